/*
 * Drives one catalogue upload: records become XML items in the open family list, which pass
 * through the document into the stream that builds the archive. The expected order is Open, then
 * for each family a Begin call and its records, then Close; stream_, document_, list_ and zipPath_
 * together tell whether a call is in turn. A write can fail by an EInetException or by a failure
 * that the stream keeps, and both end as the context's last error and a false result.
 */
#include "connector/catalogue/CMibBuildProductsEngine.h"

#include <utility>

#include "Corvane/values/EVariant.h"
#include "connector/catalogue/CMibConfigLists.h"
#include "connector/catalogue/CMibDiscountGrid.h"
#include "connector/catalogue/CMibProduct.h"
#include "connector/catalogue/CMibUser.h"
#include "connector/catalogue/CMibZipDataOStream.h"
#include "connector/context/CNUVMbAPIInfos.h"
#include "connector/service/CMibSite.h"
#include "inet/EInetException.h"
#include "messages/Message.h"
#include "platform/File.h"
#include "xml/EXMLGenElement.h"

namespace {

constexpr char kRootName[] = "data";
constexpr char kGeneratorAttribute[] = "nuvbackoffice";
// This library's version, as the shop reads it from the generator text.
constexpr int32_t kVersionMajor = 12;
constexpr int32_t kVersionMinor = 1;
constexpr int32_t kVersionBuild = 745;
constexpr int32_t kVersionRevision = 0;
// The archive outlives its stream: the upload sends it afterwards.
constexpr bool kKeepArchive = true;

// "<product>/<host version> NUVKitwell/<our version>".
Chaine GeneratorText(const CNUVMbAPIInfos& context) {
    Chaine text;
    text.Format("%s/%s NUVKitwell/%d.%d.%d.%d", context.GetProductName().c_str(),
                context.GetHostVersionText().c_str(), kVersionMajor, kVersionMinor, kVersionBuild,
                kVersionRevision);
    return text;
}

// A file that is already gone counts as deleted.
bool RemoveArchive(const Chaine& path) {
    const platform::Error error = platform::RemoveFile(path.c_str());
    return !error || error.IsFileNotFound();
}

}  // namespace

CMibBuildProductsEngine::CMibBuildProductsEngine(CNUVMbAPIInfos& context) : context_(context) {}

CMibBuildProductsEngine::~CMibBuildProductsEngine() {
    try {
        // Close sets zipPath_ before it closes the document, so a Close that failed after that
        // point still leaves a path to delete here.
        if (!Cancel() && !zipPath_.IsEmpty()) static_cast<void>(RemoveArchive(zipPath_));
    } catch (...) {
        // Out of memory while recording a failure: the temporary folder goes in the end anyway.
    }
}

bool CMibBuildProductsEngine::Open() {
    if (stream_) return true;
    if (!zipPath_.IsEmpty()) return FailBadParameters();
    try {
        // When the constructor throws, stream_ stays null, so the engine is still unopened and
        // Open can be tried again.
        stream_ = std::make_unique<CMibZipDataOStream>(context_.GetSite().GetName(), kKeepArchive);
    } catch (const EInetException& failure) {
        return Fail(failure);
    }
    // A document half made is closed by nothing: it goes at once, with its archive.
    const auto dropDocument = [this] {
        // The order matters: the document goes before the stream it writes to, the path is copied
        // while the stream still exists, and the file is removed last.
        document_.reset();
        const Chaine zipPath = stream_->GetZipPath();
        stream_.reset();
        static_cast<void>(RemoveArchive(zipPath));
    };
    try {
        // The document holds a plain pointer to the stream, so wherever both are dropped,
        // document_ is reset first.
        document_ = std::make_unique<EXMLDoc>(kRootName, stream_.get());
        document_->GetAttribute(kGeneratorAttribute).AssignValue(EVariant(GeneratorText(context_)));
    } catch (const EInetException& failure) {
        dropDocument();
        return Fail(failure);
    } catch (...) {
        dropDocument();
        throw;
    }
    return true;
}

bool CMibBuildProductsEngine::BeginProducts(uint16_t command, uint16_t commandcat) {
    return BeginFamily(kProducts, std::make_unique<CMibProducts>(command, commandcat));
}

bool CMibBuildProductsEngine::BeginUsers(uint16_t command, uint16_t commandcat, int32_t flags) {
    return BeginFamily(
        kUsers, std::make_unique<CMibUsers>(command, commandcat, static_cast<uint32_t>(flags)));
}

bool CMibBuildProductsEngine::BeginSalesReps(uint16_t command) {
    return BeginFamily(kSalesReps, std::make_unique<CMibSalesReps>(command));
}

bool CMibBuildProductsEngine::BeginDiscountGrids(uint16_t command) {
    return BeginFamily(kDiscountGrids, std::make_unique<CMibDiscountGrids>(command));
}

bool CMibBuildProductsEngine::BeginFamily(Family family, std::unique_ptr<CMibConfigs> list) {
    // The caller has already built `list`; when the call is refused or the family is already open,
    // it is simply destroyed.
    if (!stream_ || !document_) return FailBadParameters();
    if (list_ && listFamily_ == family) return true;
    // Each family is written at most once per document.
    if ((openedFamilies_ & family) != 0) return FailBadParameters();
    // EndList forgets the old list even when it fails, so a repeated Begin passes this step and
    // goes on to open its own list.
    if (list_ && !EndList()) return false;
    if (family == kUsers && !userCountExplicit_) userCount_ = 0;

    list_ = std::move(list);
    listFamily_ = family;
    try {
        StartList();
    } catch (const EInetException& failure) {
        // The family may be begun again.
        list_.reset();
        return Fail(failure);
    }
    // Marked before the stream is checked: a family whose opening was lost in the stream counts as
    // begun although the call returns false. After kProducts and kUsers the value is 1 | 2 = 3,
    // and beginning kProducts again finds 3 & 1 set and is refused.
    openedFamilies_ |= family;
    return IsWhole();
}

void CMibBuildProductsEngine::StartList() {
    list_->OpenList(document_.get());
}

bool CMibBuildProductsEngine::AddProduct(const NMAProduct* record) {
    return AddRecord<CMibProduct>(record);
}

bool CMibBuildProductsEngine::AddUser(const NMAUser* record) {
    if (!AddRecord<CMibUser>(record)) return false;
    // Counted only after a successful write. AddRecord has already checked through CanWrite that
    // list_ is not null.
    if (!userCountExplicit_ && list_->GetCommand() == NMA_USERS_COMMAND_COUNTED) ++userCount_;
    return true;
}

bool CMibBuildProductsEngine::AddSalesRep(const NMASalesRep* record) {
    return AddRecord<CMibSalesRep>(record);
}

bool CMibBuildProductsEngine::AddDiscountGrid(const NMADiscountGrid* record) {
    return AddRecord<CMibDiscountGrid>(record);
}

template <class Record, class Caller>
bool CMibBuildProductsEngine::AddRecord(const Caller* record) {
    if (!CanWrite()) return false;
    // The record reads only what its count covers, but never more than the structure holds.
    if (record == nullptr || record->byteCount == 0 || record->byteCount > sizeof(Caller)) {
        return FailBadParameters();
    }
    Record item(record, static_cast<uint32_t>(MibCommand::AddOrUpdate));
    return WriteRecord(item);
}

bool CMibBuildProductsEngine::AddDelProduct(const Chaine& sku) {
    return AddDeletion<CMibDeleteProduct>(sku);
}

bool CMibBuildProductsEngine::AddDelUser(const Chaine& email) {
    return AddDeletion<CMibDeleteUser>(email);
}

bool CMibBuildProductsEngine::AddDelSalesRep(const Chaine& code) {
    return AddDeletion<CMibDeleteSalesRep>(code);
}

bool CMibBuildProductsEngine::AddDelDiscountGrid(const Chaine& code) {
    return AddDeletion<CMibDeleteDiscountGrid>(code);
}

template <class Deletion>
bool CMibBuildProductsEngine::AddDeletion(const Chaine& key) {
    if (!CanWrite()) return false;
    if (key.IsEmpty()) return FailBadParameters();
    Deletion item(key);
    return WriteRecord(item);
}

bool CMibBuildProductsEngine::CanWrite() {
    if (!stream_ || !document_ || !list_) return FailBadParameters();
    return true;
}

bool CMibBuildProductsEngine::WriteRecord(CMibConfig& record) {
    try {
        list_->WriteItem(&record);
    } catch (const EInetException& failure) {
        return Fail(failure);
    }
    // WriteItem can return normally although the stream has lost bytes, so the stream is asked
    // after each record.
    return IsWhole();
}

bool CMibBuildProductsEngine::IsWhole() {
    // Once a write failed the stream falls silent: what follows is lost too.
    const EInetException* failure = stream_->GetFailure();
    // The stream keeps its failure, so from then on every record, Begin and EndList that gets this
    // far returns false with the same error.
    return failure == nullptr || Fail(*failure);
}

bool CMibBuildProductsEngine::EndList() {
    if (!list_) return FailBadParameters();
    // Forgotten whatever its end tag gives.
    const std::unique_ptr<CMibConfigs> list = std::move(list_);
    try {
        list->CloseList();
    } catch (const EInetException& failure) {
        return Fail(failure);
    }
    return IsWhole();
}

bool CMibBuildProductsEngine::Close() {
    if (!stream_) {
        // Built already: the first call's outcome stands.
        if (!zipPath_.IsEmpty()) return false;
        return FailBadParameters();
    }
    // A failure here stops before anything is closed: the stream and document stay, zipPath_ is
    // still empty, and a further Close passes this line because the list is forgotten.
    if (list_ && !EndList()) return false;

    // Set before the steps that can fail, so that Cancel can find the archive after a failed
    // Close.
    zipPath_ = stream_->GetZipPath();
    try {
        // Closed first, since destroying it could not report a failure.
        document_->Close();
        document_.reset();
    } catch (const EInetException& failure) {
        document_.reset();
        stream_.reset();
        return Fail(failure);
    } catch (...) {
        // A document that failed to close cannot be closed again.
        document_.reset();
        stream_.reset();
        throw;
    }
    try {
        // Packs the document and the waiting files, or reports why the archive is not whole.
        stream_->Finish();
        // The stream is dropped on every way out of this block, so IsWriting turns false whatever
        // Finish gives.
        stream_.reset();
    } catch (const EInetException& failure) {
        stream_.reset();
        return Fail(failure);
    } catch (...) {
        stream_.reset();
        throw;
    }
    archiveComplete_ = true;
    return true;
}

bool CMibBuildProductsEngine::Cancel() {
    // When Close fails after dropping the document and stream, this call returns false, but a
    // second Cancel skips Close and deletes the archive.
    if (IsWriting() && !Close()) return false;
    if (zipPath_.IsEmpty()) return true;
    // Cleared before the deletion is tried, so an archive that cannot be deleted no longer counts
    // as complete.
    archiveComplete_ = false;
    if (!RemoveArchive(zipPath_)) {
        context_.SetError(Message::SiteInternalError);
        return false;
    }
    // Emptied only once the file is gone. After a failed deletion the path remains and Cancel can
    // be tried again; after a successful one, another Cancel returns true at once.
    zipPath_ = Chaine();
    return true;
}

bool CMibBuildProductsEngine::SetUserCount(uint32_t count) {
    if (!zipPath_.IsEmpty()) return FailBadParameters();
    userCount_ = count;
    // From here on BeginUsers and AddUser leave the count alone, even when the count given is 0.
    userCountExplicit_ = true;
    return true;
}

bool CMibBuildProductsEngine::FailBadParameters() {
    context_.SetError(Message::SiteBadParameters);
    return false;
}

bool CMibBuildProductsEngine::Fail(const EInetException& failure) {
    context_.SetError(failure);
    return false;
}
