// What an HTTP request sends: its request line, its head and its body.
#pragma once

#include <cstdint>
#include <memory>

#include "Corvane/text/Chaine.h"
#include "inet/EInetURL.h"
#include "inet/http/EHTTPStatusLine.h"
#include "inet/mime/EHTTPHeader.h"
#include "inet/mime/EMimeDoc.h"

class EInetOStream;

// A request: a method, a protocol version, a URL and a MIME document whose header part is the
// HTTP header and whose content parts are the body. The writes' failures are those of the
// output stream.
class EHTTPSendRequest {
public:
    static const Chaine MethodGet;
    static const Chaine MethodHead;
    static const Chaine MethodPost;

    // What Reset keeps of the document, and whether it sets the default header lines again.
    // Callers store the numbers: never change one.
    enum class Reuse : uint32_t {
        // A new empty header, with the default lines.
        None = 0,
        // The header without the content parts; no default lines.
        KeepHeader = 1,
        // Everything, and the default lines set again.
        KeepAllSetDefaults = 2,
        // Everything as it is.
        KeepAll = 3,
    };

    // The request line holds the whole URL with `absoluteURL` (for a proxy), else its path and
    // query. The document is a "mixed" one, with the default header lines.
    EHTTPSendRequest(const EInetURL& url, const Chaine& method, bool absoluteURL,
                     uint32_t version = HTTPVersion::k10);
    EHTTPSendRequest(const EHTTPSendRequest&) = delete;
    EHTTPSendRequest& operator=(const EHTTPSendRequest&) = delete;
    virtual ~EHTTPSendRequest() = default;

    // The next request. A header kept for another URL has its "Host" and "Authorization" lines
    // made from the new URL, since the old ones were another server's.
    void Reset(const EInetURL& url, bool absoluteURL, const Chaine& method, Reuse reuse);

    // "Host" from the URL; "Authorization" with Basic credentials when the URL has a user;
    // "Date" now; then AddLibraryAgent. Each replaces the line of its name in its place, or is
    // appended.
    void SetDefaultHeaders();
    // Adds the library's product token to the "User-Agent" line.
    void AddLibraryAgent();
    // For HTTP/1.0 only: every "Connection" line goes.
    void RemoveConnectionHeader();
    // HTTP/1.0 with a "Connection" line of exactly "Keep-Alive".
    bool IsKeepAlive() const;
    // For HTTP/1.0 only: "Connection: Keep-Alive".
    void SetKeepAlive();

    // Method, target and version, ended by the stream's line end. The target never holds the
    // URL's fragment, nor, in its absolute form, its user and password; its control bytes,
    // blanks and DEL are percent-encoded, so that it is one word of one line.
    void WriteRequestLine(EInetOStream* out);
    // The header lines and the empty line after them; nothing for HTTP/0.9. A Content-Length line
    // of the document's size is written when the header has none; a first Negotiate token goes
    // without any.
    void WriteHeaders(EInetOStream* out);
    // Sets the "Content-Length" line to `contentLength`, writes the request line and the header
    // lines, and returns the stream through which the caller writes exactly that many body bytes
    // (more throws EInetException InetTooMuchDataSent). Destroy it before `out`.
    std::unique_ptr<EInetOStream> Send(EInetOStream* out, uint64_t contentLength);
    // The document's content parts: the multipart body, the one part, or nothing.
    void WriteBody(EInetOStream* out);

    EHTTPHeader* GetHTTPHeader() { return document_.GetHTTPHeader(); }
    const EHTTPHeader* GetHTTPHeader() const { return document_.GetHTTPHeader(); }
    EMimeDocFormData& GetDocument() { return document_; }
    const EMimeDocFormData& GetDocument() const { return document_; }
    const Chaine& GetMethod() const { return method_; }
    uint32_t GetVersion() const { return version_; }
    const EInetURL& GetURL() const { return url_; }
    bool IsAbsoluteURL() const { return absoluteURL_; }

private:
    Chaine method_;
    uint32_t version_;
    EInetURL url_;
    EMimeDocFormData document_;
    bool absoluteURL_;
};
