// The HTTP client of every exchange with the shop's service.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "inet/EInetException.h"
#include "inet/EInetURL.h"
#include "inet/http/EHTTPClient.h"
#include "inet/http/EHTTPSendRequest.h"

class CMibRequest;
class CNUVMbAPIInfos;

// Whether a backup URL is configured: a URL with some text besides its port.
bool HasBackupURL(const EInetURL& backup);

// Runs `send` with `main`. When that fails and `backup` is configured, `send` runs once more with
// `main` and, failing again, with `backup`, whose failure passes; without a backup the first
// failure passes. Returns the URL that answered.
template <class Send>
const EInetURL& SendWithBackup(const EInetURL& main, const EInetURL& backup, Send&& send) {
    try {
        send(main);
        return main;
    } catch (const EInetException&) {
        if (!HasBackupURL(backup)) throw;
    }
    try {
        send(main);
        return main;
    } catch (const EInetException&) {  // NOLINT(bugprone-empty-catch): the backup's turn
    }
    send(backup);
    return backup;
}

// An HTTP client through the context's proxy that names the host program in its requests, copies
// the traffic of each request into the context's carbon-copy folder (when it has one) without the
// site's secrets, and reports the progress of a transfer to the host's callback.
//
// Failures are the Internet library's; a cancel from the callback throws EInetCancelException out
// of the exchange.
class CMibHTTPClient : public EHTTPClient {
public:
    // The names of the requests, which name their carbon copies.
    static constexpr const char* kGetHost = "MibGetHost";
    static constexpr const char* kUpload = "MibUpload";
    static constexpr const char* kEndUpload = "MibEndUpload";
    static constexpr const char* kDownload = "MibDownload";
    // What the copy files' names end with.
    static constexpr const char* kReceivedSuffix = "In.http";
    static constexpr const char* kSentSuffix = "Out.http";

    // Whether the transfer's percentage goes to the host's callback.
    enum class ProgressMode : uint32_t { None = 0, Percent = 2 };

    // A request for `url` with `method`, named `requestName`. The context must outlive the
    // client.
    CMibHTTPClient(CNUVMbAPIInfos& context, const Chaine& requestName, const EInetURL& url,
                   const Chaine& method);
    ~CMibHTTPClient() override;

    // Prepares the next request, named `requestName` (EHTTPClient::OpenRequest with `reuse`).
    // Unless the header is kept for the same method and URL, it names the host program again.
    void Open(const Chaine& requestName, const EInetURL& url, const Chaine& method,
              EHTTPSendRequest::Reuse reuse);
    // Names the current request: with a carbon-copy folder, its copies go to
    // "<folder>\<name>In.http" and "<folder>\<name>Out.http", replacing those of the earlier
    // request of that name. The folder is created (one level) when missing.
    void SetCarbonCopy(const Chaine& requestName);
    // From now on, in ProgressMode::Percent, each percentage of the exchange is reported at
    // `step` as the part done of what remained at the first report since Open.
    void SetProgress(ProgressMode mode, uint32_t step) {
        progressMode_ = mode;
        progressStep_ = step;
    }

    // Sends `request` as the body of the current request, in UTF-8 with the type "text/xml",
    // again for each authentication exchange that the answer starts; the answer's head has then
    // been read. Raises what the exchange raises.
    void SendRequest(const CMibRequest& request);
    // SendRequest, then requires an answer in the 200s: else throws EInetHTTPStatusException
    // with the answer's status.
    void Exchange(const CMibRequest& request);

    const Chaine& GetRequestName() const { return requestName_; }
    ProgressMode GetProgressMode() const { return progressMode_; }
    uint32_t GetProgressStep() const { return progressStep_; }

protected:
    // Reports nothing.
    void OnProgress(HTTPPhase phase, uint64_t done, uint64_t total) override;
    void OnPercent(uint32_t percent) override;

private:
    // "User-Agent" of the host program and of the library, and the no-cache lines.
    void SetIdentificationHeaders();

    CNUVMbAPIInfos* context_;
    ProgressMode progressMode_ = ProgressMode::None;
    uint32_t progressStep_ = 0;
    // The first percentage since Open; kNoPercent while there has been none.
    static constexpr int32_t kNoPercent = -1;
    int32_t firstPercent_ = kNoPercent;
    Chaine requestName_;
};
