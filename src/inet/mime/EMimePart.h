// The parts of a MIME document: headers, typed contents, files and documents themselves.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"

class EInetOStream;

// How a part is written or measured: bits that every part understands, and others that it
// carries along to the parts inside it.
namespace MimeMode {
// The header lines and the blank line that ends them.
inline constexpr uint32_t kHeader = 1;
// Has no effect here: the HTTP client measures and writes bodies with it.
inline constexpr uint32_t kBody = 2;
// The header and no content.
inline constexpr uint32_t kHeaderOnly = 4;
// A document adds no Content-Length line, and a header leaves its own out.
inline constexpr uint32_t kNoContentLength = 8;
}  // namespace MimeMode

// A piece of a MIME document. Its failures are those of the output stream, and of the files that
// a part reads.
class EMimePart {
public:
    // From GetSize, when the size cannot be told.
    static constexpr uint32_t kUnknownSize = UINT32_MAX;

    EMimePart() = default;
    EMimePart(const EMimePart&) = delete;
    EMimePart& operator=(const EMimePart&) = delete;
    virtual ~EMimePart() = default;

    // Whether the part's output begins with its own header lines and their blank line. A
    // document that is not multipart writes that blank line itself before a part that answers
    // false.
    virtual bool HasHeader() const = 0;
    // Whether the boundary may separate this part from the others.
    virtual bool CheckBoundary(const Chaine& /*boundary*/) const { return true; }
    // Whether the part is written as a multipart body.
    virtual bool IsMultipart() const { return false; }
    // The bytes that Write produces with the same mode, or kUnknownSize.
    virtual uint32_t GetSize(uint32_t mode) const = 0;
    virtual void Write(EInetOStream& out, uint32_t mode) const = 0;
};

// Whether the mode has the bit.
constexpr bool HasMode(uint32_t mode, uint32_t bit) {
    return (mode & bit) != 0;
}
