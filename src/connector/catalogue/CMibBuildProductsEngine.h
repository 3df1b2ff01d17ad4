// A catalogue upload: the document "data.xml" written list by list, then packed with its pictures
// into the archive that the upload sends.
#pragma once

#include <cstdint>
#include <memory>

#include "Corvane/text/Chaine.h"
#include "NUVMbAPI.h"

class CMibConfig;
class CMibConfigs;
class CMibZipDataOStream;
class CNUVMbAPIInfos;
class EInetException;
class EXMLDoc;

// Writes one catalogue document and builds its archive. Every operation returns true on success;
// a failure is recorded as the context's last error (SiteBadParameters for a call out of turn)
// and returns false. A failed Add, AddDel or EndList leaves the document open and well formed.
//
// States: writing (from Open: the data stream and the document exist, one list at most is open),
// built (after Close: both are gone, the archive path is set), cancelled (archive deleted). One
// thread at a time.
class CMibBuildProductsEngine {
public:
    // The families, as bits of the families already opened.
    enum Family : uint32_t {
        kProducts = 1,
        kUsers = 2,
        kSalesReps = 4,
        kDiscountGrids = 8,
    };

    // Not open yet; `context` must outlive the engine and receives its failures.
    explicit CMibBuildProductsEngine(CNUVMbAPIInfos& context);
    CMibBuildProductsEngine(const CMibBuildProductsEngine&) = delete;
    CMibBuildProductsEngine& operator=(const CMibBuildProductsEngine&) = delete;
    // Cancel; when that fails with an archive left, one more attempt to delete it, ignored.
    virtual ~CMibBuildProductsEngine();

    // Creates "data.xml" in the temporary folder (others denied writing, so a second engine
    // writing fails without harming the first) and writes the root element. True at once when
    // already writing; fails once the archive was built.
    bool Open();

    // Opens a family's list under the root, ending another family's list first. Begun again while
    // its list is open: true, the new arguments ignored. A family is begun at most once.
    bool BeginProducts(uint16_t command, uint16_t commandcat);
    // Bit 0 of `flags`: the users are not specific to a sales representative. Unless it was set
    // explicitly, the user count starts again from 0.
    bool BeginUsers(uint16_t command, uint16_t commandcat, int32_t flags);
    bool BeginSalesReps(uint16_t command);
    bool BeginDiscountGrids(uint16_t command);

    // Writes a record into whichever list is open (null or a byte count out of the family's
    // range: SiteBadParameters). The record is read, written and released within the call.
    bool AddProduct(const NMAProduct* record);
    // In a list whose command is NMA_USERS_COMMAND_COUNTED, also counts the user unless the
    // count was set explicitly.
    bool AddUser(const NMAUser* record);
    bool AddSalesRep(const NMASalesRep* record);
    bool AddDiscountGrid(const NMADiscountGrid* record);

    // Writes the deletion of a key into the open list; an empty key is refused.
    bool AddDelProduct(const Chaine& sku);
    bool AddDelUser(const Chaine& email);
    bool AddDelSalesRep(const Chaine& code);
    bool AddDelDiscountGrid(const Chaine& code);

    // Ends the open list, whichever it is; the list is forgotten even when its end tag fails.
    bool EndList();

    // Ends the open list and the document and packs the archive. A second call fails and leaves
    // the last error alone. After a failure the archive path is set but the archive is not
    // complete (IsArchiveComplete) and must not be sent.
    bool Close();

    // Close when still writing, then deletes the archive (SiteInternalError when it stays).
    bool Cancel();

    // The user count given to the upload; fails once the archive was built.
    bool SetUserCount(uint32_t count);

    // ---- What the upload reads

    CNUVMbAPIInfos& GetContext() const { return context_; }
    // True while the document is being written (Open done, Close not yet).
    bool IsWriting() const { return stream_ != nullptr || document_ != nullptr; }
    // The archive's path once Close has run, even a failed one; empty before, and after Cancel.
    const Chaine& GetZipPath() const { return zipPath_; }
    // True when Close succeeded: the archive holds the whole document and every picture that it
    // names, and it has not been deleted since.
    bool IsArchiveComplete() const { return archiveComplete_; }
    uint32_t GetUserCount() const { return userCount_; }
    bool IsUserCountExplicit() const { return userCountExplicit_; }
    // The bits of the families begun so far.
    uint32_t GetOpenedFamilies() const { return openedFamilies_; }

private:
    // Opens `list` as the family's list, unless its list is open already.
    bool BeginFamily(Family family, std::unique_ptr<CMibConfigs> list);
    // The open list's OpenList under the root.
    void StartList();
    // Writing, with a list open; else SiteBadParameters.
    bool CanWrite();
    // Builds a record from the caller's one, whose byte count must lie within its structure.
    template <class Record, class Caller>
    bool AddRecord(const Caller* record);
    template <class Deletion>
    bool AddDeletion(const Chaine& key);
    // Writes the record into the open list; an EInetException becomes the last error.
    bool WriteRecord(CMibConfig& record);
    // False, with the stream's first failure as the last error, once the document has lost a byte
    // or a picture that it names.
    bool IsWhole();
    // SiteBadParameters, or the failure, as the last error; false.
    bool FailBadParameters();
    bool Fail(const EInetException& failure);

    CNUVMbAPIInfos& context_;
    std::unique_ptr<CMibZipDataOStream> stream_;
    std::unique_ptr<EXMLDoc> document_;
    std::unique_ptr<CMibConfigs> list_;
    Family listFamily_ = kProducts;
    Chaine zipPath_;
    uint32_t userCount_ = 0;
    bool userCountExplicit_ = false;
    uint32_t openedFamilies_ = 0;
    bool archiveComplete_ = false;
};

// The objects behind the NMAConfig handles.
inline CMibBuildProductsEngine* FromHandle(NMAConfig* handle) {
    return reinterpret_cast<CMibBuildProductsEngine*>(handle);
}
inline NMAConfig* ToHandle(CMibBuildProductsEngine* engine) {
    return reinterpret_cast<NMAConfig*>(engine);
}
inline CNUVMbAPIInfos& ContextOf(CMibBuildProductsEngine& engine) {
    return engine.GetContext();
}
