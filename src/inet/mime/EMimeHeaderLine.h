// Header lines: a name and a value cut into parts at semicolons, as every header of the library
// holds them, and the typed lines of the fields that it knows.
#pragma once

#include <cstdint>

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/Chaine.h"

class EInetOStream;
class EInetURL;
class ETimeStamp;

// One line of a header. The name and every value part are normalised: no blank, TAB, CR or LF at
// either end, and each inner TAB, CR, LF or CR LF is a blank, so that a folded line reads back
// unfolded. A value part is cut at the semicolons that stand outside double quotes, keeps its
// quotes and is never empty. Copies share the parts; nothing here throws but std::bad_alloc.
class EMimeHeaderLine {
public:
    // "Name: value", or only a name when there is no colon.
    explicit EMimeHeaderLine(const Chaine& text);
    EMimeHeaderLine(const Chaine& name, const Chaine& value);
    EMimeHeaderLine(const EMimeHeaderLine&) = default;
    EMimeHeaderLine& operator=(const EMimeHeaderLine&) = default;
    virtual ~EMimeHeaderLine() = default;

    // GetLine and the stream's line end. The mode of the part that holds the line plays no part.
    virtual void Write(EInetOStream& out, uint32_t mode) const;
    // The bytes that Write produces.
    virtual uint32_t GetSize(uint32_t mode) const;

    // The text without blanks, TABs, CRs or LFs at its ends and with each inner one a blank;
    // inner runs of blanks stay.
    static Chaine Normalize(const Chaine& text);

    // Both replace the name and every part.
    void Set(const Chaine& name, const Chaine& value);
    void Set(const Chaine& name, const PTableau<Chaine>& parts);
    // Both append: the parts of `value`, or those of `parts` that are not empty once normalised.
    void ParseValue(const Chaine& value);
    void AddParts(const PTableau<Chaine>& parts);

    const Chaine& GetName() const { return name_; }
    const PTableau<Chaine>& GetParts() const { return parts_; }
    // The parts joined by "; "; empty without parts.
    Chaine GetValue() const;
    // "Name: value".
    Chaine GetLine() const;

    // The parts of `value`, then charset="name" unless the name is empty.
    void SetValueWithCharset(const Chaine& value, const Chaine& charsetName);
    // Removes every part whose text before its '=' is `name`, in any case, then appends name or,
    // with a value, name="value".
    void SetParameter(const Chaine& name, const Chaine& value);
    // The value becomes exactly "no-cache".
    void SetNoCache();

    // Of a challenge or of credentials, "Scheme data": the scheme ("Basic", "NTLM",
    // "Negotiate"), and the data after it, empty when there is none.
    Chaine GetAuthScheme() const;
    Chaine GetAuthData() const;

private:
    Chaine name_;
    PTableau<Chaine> parts_;
};

// The field names that the library knows.
namespace MimeField {
inline constexpr char kHost[] = "Host";
inline constexpr char kAuthorization[] = "Authorization";
inline constexpr char kProxyAuthorization[] = "Proxy-Authorization";
inline constexpr char kWWWAuthenticate[] = "WWW-Authenticate";
inline constexpr char kProxyAuthenticate[] = "Proxy-Authenticate";
inline constexpr char kContentLength[] = "Content-Length";
inline constexpr char kContentType[] = "Content-Type";
inline constexpr char kContentTransferEncoding[] = "Content-Transfer-Encoding";
inline constexpr char kContentDisposition[] = "Content-Disposition";
inline constexpr char kDate[] = "Date";
inline constexpr char kPragma[] = "Pragma";
inline constexpr char kCacheControl[] = "Cache-Control";
inline constexpr char kConnection[] = "Connection";
inline constexpr char kServer[] = "Server";
inline constexpr char kUserAgent[] = "User-Agent";
}  // namespace MimeField

// A line that says which field it is: built empty under its field's name, or copied from a line
// of that field read from text. It adds no data, so a table of plain lines may hold it.
template <const char* Name>
class EMimeTypedHeaderLine : public EMimeHeaderLine {
public:
    static constexpr const char* kName = Name;

    EMimeTypedHeaderLine() : EMimeHeaderLine(Chaine(Name), Chaine()) {}
    explicit EMimeTypedHeaderLine(const EMimeHeaderLine& line) : EMimeHeaderLine(line) {}
};

class EMimeHeaderLineHost : public EMimeTypedHeaderLine<MimeField::kHost> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;
    // The URL's decoded host and its port, the scheme's default filled in.
    explicit EMimeHeaderLineHost(const EInetURL& url);

    // "host:port", the port always written; empty for an empty host.
    void SetHost(const Chaine& host, uint16_t port);
};

class EMimeHeaderLineAuthorization : public EMimeTypedHeaderLine<MimeField::kAuthorization> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;
};

class EMimeHeaderLineProxyAuthorization
    : public EMimeTypedHeaderLine<MimeField::kProxyAuthorization> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;
};

class EMimeHeaderLineWWWAuthenticate : public EMimeTypedHeaderLine<MimeField::kWWWAuthenticate> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;
};

class EMimeHeaderLineProxyAuthenticate
    : public EMimeTypedHeaderLine<MimeField::kProxyAuthenticate> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;
};

class EMimeHeaderLineContentLength : public EMimeTypedHeaderLine<MimeField::kContentLength> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;

    // In decimal digits.
    void SetLength(uint64_t size);
};

class EMimeHeaderLineContentType : public EMimeTypedHeaderLine<MimeField::kContentType> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;
};

class EMimeHeaderLineContentTransferEncoding
    : public EMimeTypedHeaderLine<MimeField::kContentTransferEncoding> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;
    EMimeHeaderLineContentTransferEncoding(const Chaine& name, const Chaine& value) {
        Set(name, value);
    }
};

class EMimeHeaderLineContentDisposition
    : public EMimeTypedHeaderLine<MimeField::kContentDisposition> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;
};

class EMimeHeaderLineDate : public EMimeTypedHeaderLine<MimeField::kDate> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;

    // The instant as an internet mail date in GMT: "Tue, 29 Dec 2026 10:50:00 GMT".
    void SetDate(const ETimeStamp& instant);
};

class EMimeHeaderLinePragma : public EMimeTypedHeaderLine<MimeField::kPragma> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;
};

class EMimeHeaderLineCacheControl : public EMimeTypedHeaderLine<MimeField::kCacheControl> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;
};

class EMimeHeaderLineConnection : public EMimeTypedHeaderLine<MimeField::kConnection> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;
};

class EMimeHeaderLineServer : public EMimeTypedHeaderLine<MimeField::kServer> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;
};

class EMimeHeaderLineUserAgent : public EMimeTypedHeaderLine<MimeField::kUserAgent> {
public:
    using EMimeTypedHeaderLine::EMimeTypedHeaderLine;

    // Appends "product/version", after a blank unless the value was empty.
    void AddProduct(const Chaine& product, const Chaine& version);
    // The value becomes "product/version".
    void SetProduct(const Chaine& product, const Chaine& version);
};
