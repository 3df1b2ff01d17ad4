/*
 * Keeps one request's method, URL, version and document, and writes them out as an HTTP head
 * followed by a body. Reset prepares the next request and decides which header lines outlive the
 * change. Send fixes the Content-Length line, writes the request line and the header lines, and
 * returns the stream that takes the body. The body itself is written separately, by the caller or
 * by WriteBody.
 */
#include "inet/http/EHTTPSendRequest.h"

#include "inet/mime/EMimeHeaderLine.h"
#include "inet/streams/EInetLimitedLengthFOStream.h"
#include "inet/streams/EInetOStream.h"

const Chaine EHTTPSendRequest::MethodGet("GET");
const Chaine EHTTPSendRequest::MethodHead("HEAD");
const Chaine EHTTPSendRequest::MethodPost("POST");

namespace {

constexpr const char* kLibraryProduct = "NUVKitwell";
constexpr int kLibraryVersion[] = {12, 1, 745, 0};
constexpr const char* kKeepAlive = "Keep-Alive";
constexpr const char* kNegotiateScheme = "Negotiate";
// A Negotiate value this short holds a first token, after which the server answers before any
// body: so the head announces none.
constexpr uint32_t kFirstNegotiateTokenLength = 90;

// The head alone: the header lines, a Content-Length line, and the empty line.
constexpr uint32_t kHeadMode = MimeMode::kHeader | MimeMode::kHeaderOnly;

// A value other than 1.0 and 0.9 is written as 1.1. Version 0.9 has no version text, so its line
// is just "GET /path".
const char* VersionText(uint32_t version) {
    switch (version) {
        case HTTPVersion::k10: return " HTTP/1.0";
        case HTTPVersion::k09: return "";
        default: return " HTTP/1.1";
    }
}

bool HasFirstNegotiateToken(const EHTTPHeader& header) {
    if (!header.HasLine(MimeField::kAuthorization)) return false;
    const EMimeHeaderLine& line = header.GetLine(MimeField::kAuthorization);
    // The length is that of the line's value: with 89 characters it still counts as a first token,
    // with 90 it does not.
    return line.GetAuthScheme() == kNegotiateScheme &&
           line.GetValue().GetLength() < kFirstNegotiateTokenLength;
}

}  // namespace

EHTTPSendRequest::EHTTPSendRequest(const EInetURL& url, const Chaine& method, bool absoluteURL,
                                   uint32_t version)
    : method_(method), version_(version), url_(url), absoluteURL_(absoluteURL) {
    document_.SetFormData(EMimeDocFormData::FormData::Off);
    SetDefaultHeaders();
}

void EHTTPSendRequest::Reset(const EInetURL& url, bool absoluteURL, const Chaine& method,
                             Reuse reuse) {
    // Compared before url_ is overwritten; afterwards the two would always be equal and the old
    // server's lines would stay.
    const bool sameURL = url == url_;
    url_ = url;
    absoluteURL_ = absoluteURL;
    method_ = method;
    if (reuse == Reuse::None) {
        document_.Reset(EMimeDoc::KeepHeader::No);
        SetDefaultHeaders();
        return;
    }
    // KeepAll and KeepAllSetDefaults skip this, so the document keeps its body as well as its
    // header lines.
    if (reuse == Reuse::KeepHeader) document_.Reset(EMimeDoc::KeepHeader::Yes);
    if (!sameURL) {
        // The kept lines were made for the other server.
        EHTTPHeader& header = *GetHTTPHeader();
        header.SetHost(url_);
        // Removed before the new URL is looked at, so that credentials or a token meant for the
        // old URL cannot go out with the new one.
        header.RemoveLine(MimeField::kAuthorization);
        header.SetAuthorizationFromURL(url_);
    }
    if (reuse == Reuse::KeepAllSetDefaults) SetDefaultHeaders();
}

// Reads url_, so a caller must have assigned it first.
void EHTTPSendRequest::SetDefaultHeaders() {
    EHTTPHeader& header = *GetHTTPHeader();
    header.SetHost(url_);
    header.SetAuthorizationFromURL(url_);
    header.SetDate();
    AddLibraryAgent();
}

void EHTTPSendRequest::AddLibraryAgent() {
    Chaine version;
    version.Format("%d.%d.%d.%d", kLibraryVersion[0], kLibraryVersion[1], kLibraryVersion[2],
                   kLibraryVersion[3]);
    GetHTTPHeader()->AddUserAgent(kLibraryProduct, version);
}

void EHTTPSendRequest::RemoveConnectionHeader() {
    if (version_ == HTTPVersion::k10) GetHTTPHeader()->RemoveLine(MimeField::kConnection);
}

bool EHTTPSendRequest::IsKeepAlive() const {
    // For 1.1 false does not mean that the connection closes: it persists there by default,
    // without a Keep-Alive line.
    if (version_ != HTTPVersion::k10) return false;
    Chaine connection;
    return GetHTTPHeader()->GetConnection(connection) == kKeepAlive;
}

void EHTTPSendRequest::SetKeepAlive() {
    if (version_ == HTTPVersion::k10) GetHTTPHeader()->SetConnection(kKeepAlive);
}

void EHTTPSendRequest::WriteRequestLine(EInetOStream* out) {
    Chaine target;
    if (absoluteURL_) {
        url_.Format(target, EInetURL::SchemeForm::Full, EInetURL::Credentials::Omitted);
    } else {
        url_.GetFullPath(target, EInetURL::PathForm::Url);
    }
    // Every other '#' is encoded, so the first one starts the fragment.
    target = target.BeforeFirst('#');
    // A URL's text, from a file or the registry, may hold what would end the line.
    EInetURL::EncodeControls(target, target);
    out->BeginBuffer();
    out->Write(method_ + ' ' + target + VersionText(version_));
    out->NewLine(EInetOStream::Force::No);
    out->EndBuffer();
}

void EHTTPSendRequest::WriteHeaders(EInetOStream* out) {
    // An HTTP/0.9 request is its request line alone.
    if (version_ == HTTPVersion::k09) return;
    uint32_t mode = kHeadMode;
    if (HasFirstNegotiateToken(*GetHTTPHeader())) mode |= MimeMode::kNoContentLength;
    document_.Write(*out, mode);
    out->NewLine(EInetOStream::Force::No);
}

std::unique_ptr<EInetOStream> EHTTPSendRequest::Send(EInetOStream* out, uint64_t contentLength) {
    Chaine length;
    length.Format("%llu", static_cast<unsigned long long>(contentLength));
    // Must come before WriteHeaders, which writes the lines as they stand in the document's
    // header.
    GetHTTPHeader()->SetLine(MimeField::kContentLength, length);
    // The whole head leaves in one write.
    out->BeginBuffer();
    WriteRequestLine(out);
    WriteHeaders(out);
    out->EndBuffer();
    // The limit is contentLength even when WriteHeaders has left the Content-Length line out for a
    // first Negotiate token.
    return std::make_unique<EInetLimitedLengthFOStream>(out, contentLength);
}

// Writes no header lines, so it belongs after Send, and the document's body must be as long as the
// length announced there.
void EHTTPSendRequest::WriteBody(EInetOStream* out) {
    document_.Write(*out, MimeMode::kBody);
}
