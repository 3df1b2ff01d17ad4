/*
 * Delivers a finished catalogue archive, either as a file copy or to the site over HTTP.
 * UploadArchive checks the archive and, in handheld mode, copies it into the handheld folder.
 * Otherwise one engine object asks the interface for upload hosts, posts the archive to one of
 * them and then announces it to the interface, which answers with a task id. The steps share
 * hosts_ and url_, so EndUpload must follow a successful Upload on the same object. Network and
 * site failures travel as exceptions up to Upload or EndUpload, which record them in the context
 * and return 0.
 */
#include "connector/service/CMibFileUploadEngine.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "connector/catalogue/CMibBuildProductsEngine.h"
#include "connector/context/CNUVMbAPIInfos.h"
#include "connector/service/CMibHTTPClient.h"
#include "connector/service/CMibHTTPUploadResponse.h"
#include "connector/service/CMibRequest.h"
#include "connector/service/CMibResponse.h"
#include "connector/service/CMibSiteErrorsException.h"
#include "inet/EInetException.h"
#include "inet/http/EHTTPReadResponse.h"
#include "inet/streams/Charset.h"
#include "inet/streams/EInetIStream.h"
#include "platform/File.h"
#include "platform/Folder.h"

namespace {

using Reuse = EHTTPSendRequest::Reuse;
using Success = EHTTPClient::Success;
using ProgressMode = CMibHTTPClient::ProgressMode;

// The form field that carries the archive.
constexpr char kArchiveField[] = "file";
// The end-of-upload request starts when the archive is all sent.
constexpr uint32_t kAllSent = 100;
constexpr uint32_t kAnswerCharset = CodeOf(Charset::Undecided);
// The piece in which an archive is copied.
constexpr size_t kCopyRun = 64 * 1024;
// The host id that Upload cannot give back as id + 1, since 0 stands for failure.
constexpr uint32_t kUnusableHostId = UINT32_MAX;

// The failure that an upload host's error code stands for.
Message MessageOfUploadError(uint32_t code) {
    // Any code without a case of its own becomes an internal error, kSucceeded included, so
    // callers test for success first.
    switch (code) {
        case CMibHTTPUploadResponse::kArchiveTooBig: return Message::SiteArchiveTooBig;
        case CMibHTTPUploadResponse::kServerWriteError: return Message::SiteServerWriteError;
        default: return Message::SiteInternalError;
    }
}

// Copies the file at `source` over the one at `destination`. A destination that was opened is
// removed again when the copy fails, so that no cut archive is left that looks like a whole one;
// one that could not be opened (the archive itself, for instance) is left alone.
platform::Error CopyFileOver(const Chaine& source, const Chaine& destination) {
    using platform::File;
    // The source is opened first, so a missing or locked archive ends the copy before the
    // destination is touched.
    File in;
    if (const platform::Error error = in.Open(source.c_str(), File::Access::Read, File::Share::Read,
                                              File::Creation::OpenExisting)) {
        return error;
    }
    // The source handle is still open and shares reading only. If both paths name the same file,
    // this open fails before CreateOrTruncate can empty the archive.
    File out;
    if (const platform::Error error =
            out.Open(destination.c_str(), File::Access::Write, File::Share::None,
                     File::Creation::CreateOrTruncate)) {
        return error;
    }
    std::vector<char> run(kCopyRun);
    platform::Error error;
    // The copy ends at the first read that gives no bytes. With full reads, 150000 bytes go as
    // 65536, 65536 and 18928, and the read at 150000 finds nothing.
    for (uint64_t position = 0; !error;) {
        size_t count = 0;
        error = in.ReadAt(position, run, count);
        if (error || count == 0) break;
        error = out.WriteAt(position, std::span<const char>(run.data(), count));
        position += count;
    }
    // Closing can fail too and then counts as a failed copy, but an earlier error is the one kept.
    // The file was opened without sharing, so it has to be closed before it can be removed.
    if (const platform::Error closing = out.Close(); !error) error = closing;
    if (error) (void)platform::RemoveFile(destination.c_str());
    return error;
}

// The archive may be sent or copied: the catalogue was closed and packed whole.
bool CheckArchive(CMibBuildProductsEngine& engine) {
    if (!engine.IsWriting() && !engine.GetZipPath().IsEmpty() && engine.IsArchiveComplete()) {
        return true;
    }
    engine.GetContext().SetError(Message::SiteInternalError);
    return false;
}

}  // namespace

CMibFileUploadEngine::CMibFileUploadEngine(CNUVMbAPIInfos& context, const Chaine& zipPath,
                                           uint32_t userCount, uint32_t value)
    : context_(context),
      zipPath_(zipPath),
      userCount_(userCount),
      value_(value),
      url_(context.GetInterfaceURL()) {}

// Gives the chosen host's id plus one, so that a host with id 0 is not taken for failure. The end
// step is reported here only on failure; after success EndUpload reports it.
uint32_t CMibFileUploadEngine::Upload() {
    try {
        context_.ReportProgress(MIB_STEP_UPLOAD_STARTS, 0, 0, 0, 0);
        CMibHTTPClient client(context_, CMibHTTPClient::kGetHost, url_,
                              EHTTPSendRequest::MethodGet);
        RequestHosts(client);
        const CMibHost host = ChooseHost();
        // Its id would come back as 0, which is failure: the hosts answer cannot be used, and the
        // archive would go where its upload can never be announced.
        if (host.GetId() == kUnusableHostId) throw EInetException(Message::SiteInternalError);

        EInetURL hostURL;
        client.Open(CMibHTTPClient::kUpload, host.GetURL(hostURL), EHTTPSendRequest::MethodPost,
                    Reuse::None);
        client.SetProgress(ProgressMode::Percent, MIB_STEP_SENDING_ARCHIVE);
        EMimeDocFormData& form = client.GetRequest().GetDocument();
        form.SetFormData(EMimeDocFormData::FormData::On);
        form.AddFile(zipPath_, kArchiveField, Chaine(), Chaine());

        auto body = client.GetResponse(Success::Required);
        // HTTP success alone does not mean that the archive was stored: the upload host puts its
        // own result code in the body.
        CMibHTTPUploadResponse answer;
        answer.Read(*body, kAnswerCharset);
        if (answer.GetErrorCode() != CMibHTTPUploadResponse::kSucceeded) {
            const Message failure = MessageOfUploadError(answer.GetErrorCode());
            throw CMibSiteErrorsException(failure, Chaine(failure), 0);
        }
        // Reached only when the answer has been read and accepted; a refusal leaves by exception
        // without it.
        client.EndResponse(std::move(body));
        return host.GetId() + 1;
    } catch (const EInetException& failure) {
        Fail(failure);
        return 0;
    }
}

void CMibFileUploadEngine::RequestHosts(CMibHTTPClient& client) {
    // The list is fetched once per object; a later Upload uses the hosts already held.
    if (!hosts_.IsEmpty()) return;
    const CMibGetFTPRequest request(context_.GetSite(), context_.GetLanguage(), userCount_);
    // The request is sent through a callable that takes the address, so the same steps can serve
    // the main and the backup interface. Reading the answer lies outside it: an error there goes
    // straight to Upload's handler.
    SendWithBackup(context_.GetInterfaceURL(), context_.GetBackupURL(),
                   [&](const EInetURL& url) { SendXMLRequest(client, request, url); });

    CMibResponse response;
    auto body = client.GetResponse(Success::Required);
    response.ReadAll(body.get(), kAnswerCharset);
    // Stored before the status check, so info_ has the count even when CheckStatus throws.
    info_.maxUserCount = response.GetMaxUserCount();
    CheckStatus(response);
    hosts_ = response.GetHosts();
    if (hosts_.IsEmpty()) throw EInetException(Message::SiteNoServer);
    client.EndResponse(std::move(body));
}

void CMibFileUploadEngine::SendXMLRequest(CMibHTTPClient& client, const CMibRequest& request,
                                          const EInetURL& url) {
    client.Open(CMibHTTPClient::kGetHost, url, EHTTPSendRequest::MethodGet, Reuse::KeepAll);
    client.SetProgress(ProgressMode::None, MIB_STEP_ENDED);
    client.Exchange(request);
    // Set only after Exchange has returned without throwing, so url_ names an address that took
    // the request. EndUpload sends its announcement there.
    url_ = url;
}

// Takes the first host in the site's order whose scheme is http in any letter case; others, such
// as ftp, are passed over. The reference points into hosts_ and holds only while that list is
// unchanged.
const CMibHost& CMibFileUploadEngine::ChooseHost() const {
    for (const CMibHost& host : hosts_) {
        EInetURL url;
        Chaine scheme;
        if (host.GetURL(url).GetScheme(scheme, EInetURL::Guess::Yes).EqualsNoCase("http")) {
            return host;
        }
    }
    throw EInetException(Message::SiteNoServer);
}

void CMibFileUploadEngine::CopyInfo(MibUploadInfo& info) const {
    // The caller sets byteCount to the room it has before the call. It is saved first because the
    // copy below may overwrite it. A count of 6 copies 6 bytes, a count of 0 copies nothing, and a
    // count above kInfoSize is cut to it, so neither structure is overrun.
    uint32_t count = 0;
    std::memcpy(&count, &info.byteCount, sizeof count);
    const size_t size = std::min<size_t>(count, kInfoSize);
    std::memcpy(&info, &info_, size);
    // The count's own bytes, when it does not cover them whole, are given back unchanged.
    std::memcpy(&info.byteCount, &count, std::min(size, sizeof count));
}

uint32_t CMibFileUploadEngine::EndUpload(uint32_t hostIdPlusOne) {
    try {
        context_.ReportProgress(MIB_STEP_REQUEST_STARTS, kAllSent, 0, kAllSent, 0);
        CMibHTTPClient client(context_, CMibHTTPClient::kEndUpload, url_,
                              EHTTPSendRequest::MethodGet);
        client.SetProgress(ProgressMode::None, MIB_STEP_ENDED);

        // Undoes the shift made by Upload: a value of 8 looks for the host with id 7. The value
        // must come from Upload on this object, since an id that is not in hosts_ leaves a default
        // host in the request.
        CMibHost host;
        for (const CMibHost& known : hosts_) {
            if (known.GetId() == hostIdPlusOne - 1) {
                host = known;
                break;
            }
        }

        CMibUploadRequest request(context_.GetSite(), context_.GetLanguage());
        request.AddFile(host, zipPath_, Chaine());
        request.AddReport(context_.GetReportEmail());
        client.Exchange(request);

        CMibResponse response;
        auto body = client.GetResponse(Success::Required);
        response.ReadAll(body.get(), kAnswerCharset);
        CheckStatus(response);
        client.EndResponse(std::move(body));
        // A task id of 0, or none, would read as failure with no error of its own.
        if (response.GetTaskId() == 0) throw EInetException(Message::SiteInternalError);
        context_.ReportProgress(MIB_STEP_ENDED, 0, 0, 0, 0);
        return response.GetTaskId();
    } catch (const EInetException& failure) {
        Fail(failure);
        return 0;
    }
}

// Callers go on to use the response after this call, so they depend on ThrowSiteErrors not
// returning for a refused request.
void CMibFileUploadEngine::CheckStatus(const CMibResponse& response) {
    if (response.GetStatus() != CMibResponse::kStatusOk) response.ThrowSiteErrors();
}

void CMibFileUploadEngine::Fail(const EInetException& failure) {
    // The error is recorded before the end step is reported, so it is already in the context when
    // that report goes out.
    context_.SetError(failure);
    context_.ReportProgress(MIB_STEP_ENDED, 0, 0, 0, 0);
}

bool SaveArchiveTo(CMibBuildProductsEngine& engine, const Chaine& destination) {
    if (!CheckArchive(engine)) return false;
    const Chaine& archive = engine.GetZipPath();
    // An existing folder receives the archive under its own name; anything else is taken as the
    // full path of the new file. With an archive a.zip, an existing folder D:\Out gives
    // D:\Out\a.zip.
    const Chaine target =
        destination.FolderExists() ? destination.CombinePath(archive.GetFileName()) : destination;
    // An Error tests true on failure. Whatever the cause, the context gets the bad-file-name
    // message.
    if (CopyFileOver(archive, target)) {
        engine.GetContext().SetError(Message::SiteBadFileName);
        return false;
    }
    return true;
}

// Returns 0 for failure, 1 for a handheld copy and the site's task id for an upload. `info` may be
// null, and a handheld copy leaves it untouched.
uint32_t UploadArchive(CMibBuildProductsEngine& engine, MibUploadInfo* info, uint32_t value) {
    constexpr uint32_t kFailed = 0;
    constexpr uint32_t kCopied = 1;
    if (!CheckArchive(engine)) return kFailed;
    CNUVMbAPIInfos& context = engine.GetContext();

    if (context.GetSiteMode() == MIB_SITE_HANDHELD) {
        const Chaine folder = GetHandheldFolder();
        if (folder.IsEmpty()) {
            context.SetError(Message::SiteHandheldNotFound);
            return kFailed;
        }
        // The folder must exist before the copy, which creates only the file.
        if (!folder.FolderExists()) {
            if (const platform::Error error = platform::CreateFolder(folder.c_str(), nullptr)) {
                context.SetError(EInetWinErrException(error));
                return kFailed;
            }
        }
        return SaveArchiveTo(engine, folder.CombinePath(engine.GetZipPath().GetFileName()))
                   ? kCopied
                   : kFailed;
    }

    // One object serves both steps, because EndUpload needs the host list and the address that
    // Upload left in it.
    CMibFileUploadEngine upload(context, engine.GetZipPath(), engine.GetUserCount(), value);
    const uint32_t hostIdPlusOne = upload.Upload();
    if (hostIdPlusOne == 0) return kFailed;
    // Filled between the two steps, so the caller has the information even when EndUpload then
    // fails.
    if (info != nullptr) upload.CopyInfo(*info);
    return upload.EndUpload(hostIdPlusOne);
}
