// Sending a built catalogue archive: to the shop's upload host over HTTP, or into the handheld
// device's folder, or into any file that the host names.
#pragma once

#include <cstdint>

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/Chaine.h"
#include "NUVMbAPI.h"
#include "connector/service/CMibSiteItems.h"
#include "inet/EInetURL.h"

class CMibBuildProductsEngine;
class CMibHTTPClient;
class CMibRequest;
class CMibResponse;
class CNUVMbAPIInfos;
class EInetException;

// One upload of one archive: the host request and the archive's POST (Upload), then the
// end-of-upload request (EndUpload), each step on an HTTP client of its own that it closes. Both
// steps record their failure as the context's last error, report MIB_STEP_ENDED and give 0;
// nothing but std::bad_alloc leaves them. The parts in between raise what they meet.
class CMibFileUploadEngine {
public:
    // The size of the information block that the engine fills.
    static constexpr uint32_t kInfoSize = sizeof(MibUploadInfo);

    // `context` must outlive the engine. `userCount` goes with the host request; `value` is the
    // export's, kept and not used.
    CMibFileUploadEngine(CNUVMbAPIInfos& context, const Chaine& zipPath, uint32_t userCount,
                         uint32_t value);
    CMibFileUploadEngine(const CMibFileUploadEngine&) = delete;
    CMibFileUploadEngine& operator=(const CMibFileUploadEngine&) = delete;
    virtual ~CMibFileUploadEngine() = default;

    // Reports MIB_STEP_UPLOAD_STARTS, asks for the upload hosts, and posts the archive to the
    // first HTTP one, reporting MIB_STEP_SENDING_ARCHIVE. The chosen host's id + 1, or 0. A host
    // whose id is 4294967295 fails with SiteInternalError before anything is posted.
    uint32_t Upload();

    // Fills the host table from the host request's answer, unless it holds hosts already. The
    // request goes to the interface URL; when that fails and a backup URL is set, once more to
    // the interface URL and then to the backup URL, whose failure passes on. Raises
    // CMibSiteErrorsException for an answer that refuses, EInetException SiteNoServer for one
    // without hosts, and what the exchange raises.
    void RequestHosts(CMibHTTPClient& client);
    // Sends `request` to `url` on `client`, again for each authentication exchange, and reads
    // the answer's head; a status outside 2xx raises EInetHTTPStatusException. The URL then
    // becomes the engine's interface URL. The answer's body is left to the caller.
    void SendXMLRequest(CMibHTTPClient& client, const CMibRequest& request, const EInetURL& url);
    // The first host of the table whose URL is "http" (in any case; a URL without a scheme as its
    // parts suggest). Raises EInetException SiteNoServer when there is none.
    const CMibHost& ChooseHost() const;
    // Copies min(count, kInfoSize) bytes of the engine's information block over the caller's,
    // whose byte count, in the first word, stays the caller's. Any count is taken.
    void CopyInfo(MibUploadInfo& info) const;
    // Reports MIB_STEP_REQUEST_STARTS and announces the archive, as uploaded to the host of id
    // `hostIdPlusOne` - 1, to the interface URL that answered the host request, with the
    // context's report address. The task id of the answer, or 0; an answer whose task id is 0
    // or missing fails with SiteInternalError.
    uint32_t EndUpload(uint32_t hostIdPlusOne);

    const PTableau<CMibHost>& GetHosts() const { return hosts_; }
    uint32_t GetValue() const { return value_; }
    // The interface URL that answered the host request; the context's until then.
    const EInetURL& GetURL() const { return url_; }

private:
    // Raises CMibSiteErrorsException for an answer whose status is not a success.
    static void CheckStatus(const CMibResponse& response);
    // Records the failure of a step and reports the end of the exchange.
    void Fail(const EInetException& failure);

    CNUVMbAPIInfos& context_;
    Chaine zipPath_;
    uint32_t userCount_;
    uint32_t value_;
    MibUploadInfo info_{kInfoSize, 0, {}};
    PTableau<CMibHost> hosts_;
    EInetURL url_;
};

// The File family's work on a build engine. Each records its failure as the engine's context's
// last error; an archive that is not complete (the catalogue's end not reached, or failed) is
// neither sent nor copied: SiteInternalError.

// Copies the archive to `destination`, or into it under its own name when it is a folder, over
// any file there; SiteBadFileName when the copy fails, which leaves no partial copy behind.
bool SaveArchiveTo(CMibBuildProductsEngine& engine, const Chaine& destination);
// Handheld mode: copies the archive into the device's folder, which is created when missing
// (SiteHandheldNotFound without a device, the system's error when it cannot be created); 1 when
// copied, else 0, and `info` is not touched. Otherwise uploads it: the site's task id, or 0;
// `info`, when given, is filled once the archive is on the upload host.
uint32_t UploadArchive(CMibBuildProductsEngine& engine, MibUploadInfo* info, uint32_t value);
