// The filter that keeps the site's secrets out of the copies of the traffic.
#pragma once

#include <cstdint>
#include <memory>

#include "inet/streams/EInetFilterOStream.h"

// Writes what it is given to the inner stream, with "***" in place of the value of every "sitepw"
// and "pw" attribute and of everything between the start tag of a "ccnumber" or "cccvv2" element
// and its own end tag: text, CDATA sections, comments and nested elements alike. An empty element
// tag stays as it is. Every other byte passes exactly as it came.
//
// Names and values are what the XML parser reads: a word, a quoted string or a CDATA section,
// without the quotes at its ends and with its character references decoded; the comments,
// processing instructions and declarations between the tokens of a tag are skipped. So
// p&#119;="x", "pw"="x", <![CDATA[pw]]>="x" and pw=<!-- c -->"x" all hide x. An end tag of a
// secret that the parser ends but the mask cannot follow (markup before its name, a name written
// in a CDATA section, or more than 64 characters before the end of its name) ends nothing: the
// mask goes on.
//
// A document is read in the width that its first bytes show: UTF-16 of either byte order (a
// byte-order mark, or a zero byte beside the first character), else one byte a character, which
// serves UTF-8 and the single-byte character sets alike. The mask is written in the document's
// own encoding. Comments, CDATA sections, processing instructions and declarations end where the
// parser ends them, so nothing in them opens or closes an element.
//
// A secret is masked however the writes cut it. Memory does not grow with the input: what waits
// is an end tag's first characters inside a secret, and a chunk line that cuts a UTF-16 character
// whose second byte decides whether it shows. A chunk line too long to wait (over 64 bytes) goes
// out first, and that character after it: the one place where the order of the bytes changes.
class CMibMaskSecretsOStream : public EInetFilterOStream {
public:
    static constexpr const char* kMask = "***";

    enum class Content : uint8_t {
        // The bytes are one XML document.
        Document,
        // The traffic of a connection: HTTP messages one after the other, each a head that
        // passes unchanged and a body (framed by Content-Length, by chunks or by the end of the
        // connection) that is a document of its own. Chunk lines and trailers pass unchanged; the
        // chunks' data is one document. Answers of status 1xx, 204 and 304 have no body, nor has
        // a request without a length; a length that cannot be read runs to the end. A first line
        // that does not start with a letter is no head: from there on everything is one body.
        // An answer to HEAD, which is never sent, would be taken for one with a body.
        HttpMessages,
    };

    CMibMaskSecretsOStream(EInetOStream* inner, Content content);
    ~CMibMaskSecretsOStream() override;

    // Passes on what the bytes show in the copy; false once a write of the inner has failed.
    bool WriteRaw(const void* data, uint32_t size) override;
    // Writes what waits, then finishes the inner. A write that failed, now or before, raises
    // EInetException InetWriteFailed once the inner is finished.
    void Close() override;

private:
    // Gathers the bytes of the copy and hands them to the inner in runs.
    class Output;
    // The XML tokens of a document, one character at a time.
    class Tokens;
    // A document: its width, its characters and what of them the copy shows.
    class DocumentMask;
    // The heads and bodies of HTTP messages.
    class Messages;

    std::unique_ptr<Output> output_;
    std::unique_ptr<DocumentMask> document_;
    // Null for a bare document.
    std::unique_ptr<Messages> messages_;
};
