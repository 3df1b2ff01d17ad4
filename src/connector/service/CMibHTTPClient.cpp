/*
 * Adds to the library's HTTP client the host program's identification, masked copies of the
 * traffic and a rescaled percentage for the host's callback. The constructor and Open both name
 * the request, which picks its copy files, before anything is sent. SendRequest then writes the
 * XML body, and Exchange adds the check of the status. The mode and step of SetProgress last
 * across Open, while the percentage's starting point does not.
 */
#include "connector/service/CMibHTTPClient.h"

#include "connector/context/CNUVMbAPIInfos.h"
#include "connector/service/CMibMaskSecretsOStream.h"
#include "connector/service/CMibRequest.h"
#include "inet/http/EHTTPReadResponse.h"
#include "inet/mime/EHTTPHeader.h"
#include "inet/streams/Charset.h"
#include "inet/streams/EInetOStream.h"
#include "platform/Folder.h"

namespace {

// Whether the security contexts and the header of the last request survive the next one.
bool KeepsHeader(EHTTPSendRequest::Reuse reuse) {
    return reuse == EHTTPSendRequest::Reuse::KeepHeader ||
           reuse == EHTTPSendRequest::Reuse::KeepAll;
}

constexpr uint32_t kFullPercent = 100;
constexpr int32_t kFirstSuccess = 200;
constexpr int32_t kFirstAfterSuccess = 300;

}  // namespace

// The getters share one scratch string, and the first part that has text settles the answer. The
// scheme is asked for without guessing, so that only a written one counts.
bool HasBackupURL(const EInetURL& backup) {
    Chaine part;
    return !backup.GetScheme(part, EInetURL::Guess::No).IsEmpty() ||
           !backup.GetHost(part).IsEmpty() || !backup.GetUser(part).IsEmpty() ||
           !backup.GetPassword(part).IsEmpty() || !backup.GetPath(part).IsEmpty() ||
           !backup.GetQuery(part).IsEmpty() || !backup.GetFragment(part).IsEmpty();
}

CMibHTTPClient::CMibHTTPClient(CNUVMbAPIInfos& context, const Chaine& requestName,
                               const EInetURL& url, const Chaine& method)
    : EHTTPClient(url, method, context.GetProxy()), context_(&context) {
    // Both copies of every exchange go without the site's secrets.
    SetCopyFilter(
        [](EInetOStream* file, CopyDirection /*direction*/) -> std::unique_ptr<EInetOStream> {
            // A copy holds heads and chunk lines around the document, so the mask must follow the
            // HTTP framing to find the XML.
            return std::make_unique<CMibMaskSecretsOStream>(
                file, CMibMaskSecretsOStream::Content::HttpMessages);
        });
    SetIdentificationHeaders();
    SetCarbonCopy(requestName);
}

CMibHTTPClient::~CMibHTTPClient() = default;

void CMibHTTPClient::Open(const Chaine& requestName, const EInetURL& url, const Chaine& method,
                          EHTTPSendRequest::Reuse reuse) {
    // Compared before OpenRequest is given the new method and URL, while the request still holds
    // the previous ones.
    const bool keep =
        KeepsHeader(reuse) && GetRequest().GetMethod() == method && GetRequest().GetURL() == url;
    SetCarbonCopy(requestName);
    OpenRequest(url, method, reuse);
    if (!keep) SetIdentificationHeaders();
    firstPercent_ = kNoPercent;
}

void CMibHTTPClient::SetCarbonCopy(const Chaine& requestName) {
    requestName_ = requestName;
    const Chaine& folder = context_->GetCarbonDir();
    // The name is recorded even without a folder; only the copy files are left alone.
    if (folder.IsEmpty()) return;
    // A folder that cannot be made shows only as copies that cannot be written.
    (void)platform::CreateFolder(folder.c_str(), nullptr);
    const Chaine stem = Chaine::JoinPaths(folder, requestName);
    SetReceivedCopyFile(stem + kReceivedSuffix);
    SetSentCopyFile(stem + kSentSuffix);
}

void CMibHTTPClient::SendRequest(const CMibRequest& request) {
    GetRequest().GetHTTPHeader()->SetContentTypeXML(Charset::Utf8);
    // Each round writes the whole body again. The size is computed in the character set that the
    // body is sent in, since it is given before the first byte is written.
    do {
        const uint64_t size = request.ComputeSize(CodeOf(Charset::Utf8));
        std::unique_ptr<EInetOStream> body = BeginRequest(size, Charset::Utf8, EarlyStatus::Check);
        request.Write(body.get());
        EndRequest(std::move(body));
    } while (CheckAuthentication());
}

void CMibHTTPClient::Exchange(const CMibRequest& request) {
    SendRequest(request);
    const int32_t status = GetResponseReader()->GetStatus();
    // 200 and 299 pass; 199 and 300 throw.
    if (status < kFirstSuccess || status >= kFirstAfterSuccess) {
        throw EInetHTTPStatusException(status);
    }
}

void CMibHTTPClient::OnProgress(HTTPPhase /*phase*/, uint64_t /*done*/, uint64_t /*total*/) {}

void CMibHTTPClient::OnPercent(uint32_t percent) {
    if (progressMode_ != ProgressMode::Percent) return;
    // The first percentage becomes the zero point: after a first report of 20, a report of 60 goes
    // out as 40 of 80.
    if (firstPercent_ == kNoPercent) firstPercent_ = static_cast<int32_t>(percent);
    const auto first = static_cast<uint32_t>(firstPercent_);
    // A percentage below the first counts as 0, as the unsigned subtraction would wrap to a huge
    // number.
    const uint32_t done = percent > first ? percent - first : 0;
    context_->ReportProgress(progressStep_, done, 0, kFullPercent - first, 0);
}

void CMibHTTPClient::SetIdentificationHeaders() {
    EHTTPHeader& header = *GetRequest().GetHTTPHeader();
    header.SetUserAgent(context_->GetProductName(), context_->GetHostVersionText());
    GetRequest().AddLibraryAgent();
    header.SetNoCache();
}
