// The first line of an HTTP answer.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"

// Protocol versions are (major << 8) | minor.
namespace HTTPVersion {
inline constexpr uint32_t k09 = 0x0009;
inline constexpr uint32_t k10 = 0x0100;
inline constexpr uint32_t k11 = 0x0101;
}  // namespace HTTPVersion

// An answer's version, status code and reason phrase.
class EHTTPStatusLine {
public:
    EHTTPStatusLine(int32_t status, uint32_t version, const Chaine& reason)
        : version_(version), status_(status), reason_(reason) {}
    EHTTPStatusLine(const EHTTPStatusLine&) = default;
    EHTTPStatusLine& operator=(const EHTTPStatusLine&) = default;
    virtual ~EHTTPStatusLine() = default;

    // Reads "HTTP/major.minor status reason" up to the line's end, blanks and TABs in any number
    // between the three; "HTTP" in any case. A line without a reason phrase, a status that is not
    // an integer or a version that is not two numbers throws EInetHTTPException
    // InetBadHttpResponseHead and leaves the line as it was.
    void Parse(const Chaine& line);

    uint32_t GetVersion() const { return version_; }
    int32_t GetStatus() const { return status_; }
    const Chaine& GetReason() const { return reason_; }

private:
    uint32_t version_;
    int32_t status_;
    Chaine reason_;
};
