#include "connector/orders/CMibOrdersDownloadEngine.h"

#include <cstring>
#include <exception>
#include <string_view>
#include <utility>

#include "connector/context/CNUVMbAPIInfos.h"
#include "connector/orders/CMibReadOrders.h"
#include "connector/service/CMibHTTPClient.h"
#include "connector/service/CMibMaskSecretsOStream.h"
#include "connector/service/CMibRequest.h"
#include "inet/EInetException.h"
#include "inet/EInetURL.h"
#include "inet/http/EHTTPReadResponse.h"
#include "inet/mime/EHTTPHeader.h"
#include "inet/streams/Charset.h"
#include "inet/streams/EInetFileDebugFIStream.h"
#include "inet/streams/EInetFileIStream.h"
#include "messages/Message.h"

namespace {

using Reuse = EHTTPSendRequest::Reuse;
using Success = EHTTPClient::Success;

constexpr const char* kHandheldOrders = "orders.xml";
constexpr uint32_t kDetectedCharset = CodeOf(Charset::Undecided);
constexpr int32_t kNoCopy = 0;

// The bound of a date text: null for a null or empty text, and for one that does not parse.
ETimeStamp BoundOf(const char* text) {
    ETimeStamp bound;
    if (text == nullptr) return bound;
    // Chaine takes a pointer below 0x10000 as the id of one of our texts.
    const Chaine value(text);
    if (!value.IsEmpty() && !bound.ParseFreeForm(value)) bound = ETimeStamp();
    return bound;
}

Chaine FilePathOf(const EInetURL& url) {
    Chaine path;
    return url.GetFullPath(path, EInetURL::PathForm::LocalFile);
}

}  // namespace

CMibOrdersDownloadEngine::CMibOrdersDownloadEngine(CNUVMbAPIInfos& context,
                                                   const Chaine& sourceFile,
                                                   const ETimeStamp& dateBegin,
                                                   const ETimeStamp& dateEnd, uint32_t flags)
    : context_(context),
      sourceFile_(sourceFile),
      dateBegin_(dateBegin),
      dateEnd_(dateEnd),
      flags_(flags) {
    if (sourceFile_.IsEmpty() && context_.GetInterfaceURL().IsFile()) {
        sourceFile_ = FilePathOf(context_.GetInterfaceURL());
    }
    if (IsSiteDownload()) {
        client_ = std::make_unique<CMibHTTPClient>(context_, CMibHTTPClient::kDownload,
                                                   context_.GetInterfaceURL(),
                                                   EHTTPSendRequest::MethodGet);
    }
}

CMibOrdersDownloadEngine::~CMibOrdersDownloadEngine() {
    End();
}

bool CMibOrdersDownloadEngine::Begin() {
    if (answer_ || reader_ || copy_) return false;
    serverText_ = Chaine();
    failure_ = nullptr;
    try {
        if (IsSiteDownload()) {
            BeginSiteDownload();
        } else {
            BeginFileRead();
        }
        return true;
    } catch (const EInetException& failure) {
        context_.SetError(failure);
        context_.ReportProgress(MIB_STEP_ENDED, 0, 0, 0, 0);
        return false;
    }
}

void CMibOrdersDownloadEngine::BeginSiteDownload() {
    context_.ReportProgress(MIB_STEP_REQUEST_STARTS, 0, 0, 0, 0);
    CMibDownloadOrdersRequest request(context_.GetSite(), context_.GetLanguage());
    if (!dateBegin_.IsNull()) request.SetDateBegin(dateBegin_);
    if (!dateEnd_.IsNull()) request.SetDateEnd(dateEnd_);
    SendWithBackup(context_.GetInterfaceURL(), context_.GetBackupURL(),
                   [&](const EInetURL& url) { SendRequest(request, url); });

    client_->SetProgress(CMibHTTPClient::ProgressMode::Percent, MIB_STEP_RECEIVING_ORDERS);
    answer_ = client_->GetResponse(Success::Optional);
    client_->GetResponseReader()->GetHeader().GetServer(serverText_);
    try {
        CreateCopyStream();
        CreateReader(copy_.get());
    } catch (...) {
        copy_.reset();
        client_->EndResponse(std::move(answer_));
        throw;
    }
}

void CMibOrdersDownloadEngine::BeginFileRead() {
    auto file =
        std::make_unique<EInetFileIStream>(sourceFile_, EInetFileIStream::DeleteOnClose::No);
    file_ = file.get();
    answer_ = std::move(file);
    try {
        CreateReader(answer_.get());
    } catch (...) {
        answer_.reset();
        file_ = nullptr;
        throw;
    }
}

void CMibOrdersDownloadEngine::SendRequest(CMibRequest& request, const EInetURL& url) {
    const Chaine method = client_->GetRequest().GetMethod();
    client_->Open(CMibHTTPClient::kDownload, url, method, Reuse::None);
    client_->Exchange(request);
}

void CMibOrdersDownloadEngine::CreateCopyStream() {
    if (ReadSettingNumber(kCopySetting, kNoCopy) == kNoCopy) {
        copy_ = std::make_unique<EInetFileDebugFIStream>(answer_.get(), Chaine());
        return;
    }
    Chaine path;
    path.LoadTempPath().AppendPath(Chaine(kCopyName));
    // The copy is for reading at leisure: the card data stays out of it.
    copy_ = std::make_unique<EInetFileDebugFIStream>(
        answer_.get(), path, [](EInetOStream* file) -> std::unique_ptr<EInetOStream> {
            return std::make_unique<CMibMaskSecretsOStream>(
                file, CMibMaskSecretsOStream::Content::Document);
        });
}

void CMibOrdersDownloadEngine::CreateReader(EInetIStream* in) {
    try {
        reader_ = std::make_unique<CMibReadOrders>(in, Chaine(CMibReadOrders::kEnvelopePrefix),
                                                   flags_ & kCountryNames, kDetectedCharset);
        reader_->ReadHeader();
        if (reader_->IsFinished()) {
            const CMibResponse& response = reader_->GetResponse();
            // An answer that holds no orders is a success only when the shop says so.
            if (response.GetStatus() != CMibResponse::kStatusOk ||
                !response.GetErrors().IsEmpty()) {
                response.ThrowSiteErrors();
            }
        }
    } catch (...) {
        reader_.reset();
        throw;
    }
}

int32_t CMibOrdersDownloadEngine::NextOrder(NMAOrder* block) {
    lineCursor_ = kNoCursor;
    varCursor_ = kNoCursor;
    if (!answer_ || !reader_) {
        order_.Clear();
        context_.SetError(Message::SiteInternalError);
        return kFailed;
    }
    try {
        if (ReadNextOrder(block)) {
            lineCursor_ = 0;
            varCursor_ = 0;
            return kDelivered;
        }
        const CMibResponse& response = reader_->GetResponse();
        if (response.GetStatus() == CMibResponse::kStatusOk && response.GetErrors().IsEmpty()) {
            return kNoneLeft;
        }
        response.ThrowSiteErrors();
    } catch (const EInetException& failure) {
        context_.SetError(failure);
    }
    return kFailed;
}

bool CMibOrdersDownloadEngine::ReadNextOrder(NMAOrder* block) {
    if (failure_) {
        order_.Clear();
        std::rethrow_exception(failure_);
    }
    try {
        if (!reader_->ReadOrder(order_)) return false;
        order_.CopyTo(block);
        return true;
    } catch (...) {
        // The answer cannot be read on from inside an order, nor can an order read whole be read
        // again: going on would deliver an order cut short, or lose one.
        failure_ = std::current_exception();
        throw;
    }
}

int32_t CMibOrdersDownloadEngine::NextLine(NMAOrderLine* block) {
    if (lineCursor_ == kNoCursor || lineCursor_ >= order_.GetLines().Count()) return kNoneLeft;
    order_.CopyLineTo(lineCursor_, block);
    ++lineCursor_;
    varCursor_ = 0;
    return kDelivered;
}

int32_t CMibOrdersDownloadEngine::NextVarPerso(NMAVarPerso* block) {
    if (lineCursor_ == kNoCursor || lineCursor_ > order_.GetLines().Count()) return kNoneLeft;
    if (lineCursor_ == 0) {
        if (varCursor_ >= order_.GetVarPersos().GetCount()) return kNoneLeft;
        order_.CopyVarPersoTo(varCursor_, block);
    } else {
        const CMibItem& line = order_.GetLines()[lineCursor_ - 1];
        if (varCursor_ >= line.GetVarPersos().GetCount()) return kNoneLeft;
        line.CopyVarPersoTo(varCursor_, block);
    }
    ++varCursor_;
    return kDelivered;
}

bool CMibOrdersDownloadEngine::GetSiteInfos(NMASiteInfos* block) {
    if (!answer_ || !reader_) {
        context_.SetError(Message::SiteInternalError);
        return false;
    }
    try {
        NMASiteInfos infos{};
        reader_->GetSiteInfos(infos);
        if (!serverText_.IsEmpty()) {
            Chaine text(std::string_view(infos.serverText));
            if (!text.IsEmpty()) text.Append(" ");
            text.Append(serverText_.View());
            text.CopyToBuffer(infos.serverText, sizeof infos.serverText - 1, '\0');
        }
        // Nothing beyond the caller's count is written, and the count itself stays.
        const uint32_t count = block->byteCount;
        infos.byteCount = count;
        std::memcpy(block, &infos, count);
        return true;
    } catch (const EInetException& failure) {
        context_.SetError(failure);
        return false;
    }
}

void CMibOrdersDownloadEngine::End() noexcept {
    try {
        reader_.reset();
        if (IsSiteDownload()) {
            copy_.reset();
            if (answer_) client_->EndResponse(std::move(answer_));
        } else if (answer_) {
            file_->Close();
            answer_.reset();
            file_ = nullptr;
        }
        context_.ReportProgress(MIB_STEP_ENDED, 0, 0, 0, 0);
    } catch (...) {  // NOLINT(bugprone-empty-catch): the answer is of no use any more
    }
}

bool ChooseOrdersSource(CNUVMbAPIInfos& context, Chaine& source) {
    source = Chaine();
    if (context.GetInterfaceURL().IsFile()) {
        source = FilePathOf(context.GetInterfaceURL());
    } else if (context.GetSiteMode() == MIB_SITE_HANDHELD) {
        const Chaine folder = GetHandheldFolder();
        if (folder.IsEmpty()) {
            context.SetError(Message::SiteHandheldNotFound);
            return false;
        }
        source = folder.CombinePath(Chaine(kHandheldOrders));
    }
    return true;
}

std::unique_ptr<CMibOrdersDownloadEngine> BeginOrdersDownload(CNUVMbAPIInfos& context,
                                                              const Chaine& sourceFile,
                                                              const char* dateFrom,
                                                              const char* dateTo, uint32_t flags) {
    auto engine = std::make_unique<CMibOrdersDownloadEngine>(context, sourceFile, BoundOf(dateFrom),
                                                             BoundOf(dateTo), flags);
    if (!engine->Begin()) engine.reset();
    return engine;
}
