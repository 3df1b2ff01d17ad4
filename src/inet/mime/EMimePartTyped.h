#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "inet/mime/EMimeHeader.h"
#include "inet/mime/EMimePart.h"

// A content part: its own header, which names its type, and its data.
class EMimePartTyped : public EMimePart {
public:
    // The header gets a Content-Type line with the type, and a Content-Transfer-Encoding line:
    // the encoding given, or else "binary" unless the type begins with "text" in any case.
    EMimePartTyped(const Chaine& contentType, const Chaine& transferEncoding);

    bool HasHeader() const override { return true; }
    // With MimeMode::kHeader, the header's size and its blank line; then the data's.
    uint32_t GetSize(uint32_t mode) const override;
    // With MimeMode::kHeader, the header and its blank line; then, unless MimeMode::kHeaderOnly,
    // the data.
    void Write(EInetOStream& out, uint32_t mode) const override;

    // The bytes of the data, or kUnknownSize.
    virtual uint32_t GetDataSize() const = 0;
    virtual void WriteData(EInetOStream& out, uint32_t mode) const = 0;

    EMimeHeader& GetHeader() { return header_; }
    const EMimeHeader& GetHeader() const { return header_; }

private:
    EMimeHeader header_;
};

// A part whose data is the content of a file, read when the part is measured and written. Others
// may read the file meanwhile but not write it. A file that cannot be opened or read raises
// EInetFileStreamException, so that a part is never sent empty or cut short.
class EMimePartFile : public EMimePartTyped {
public:
    // An empty type is the one that GetMimeType gives for the path.
    EMimePartFile(const Chaine& path, const Chaine& contentType, const Chaine& transferEncoding);

    // kUnknownSize for a file of 4 GB or more.
    uint32_t GetDataSize() const override;
    // The bytes that the file held when it was opened; one that ends before them raises.
    void WriteData(EInetOStream& out, uint32_t mode) const override;

    const Chaine& GetPath() const { return path_; }

    // The type that the extension of the path names, in any case: "text/xml", "text/html",
    // "text/plain", "application/rtf", "application/pdf", "application/vnd.adobe.xfdf", and the
    // types of archives and pictures; "application/octet-stream" for any other.
    static Chaine GetMimeType(const Chaine& path);

private:
    Chaine path_;
};
