#include "inet/mime/EHTTPHeader.h"

#include "Corvane/time/ETimeStamp.h"
#include "inet/EInetURL.h"
#include "inet/mime/Base64.h"

namespace {

constexpr char kBasicScheme[] = "Basic ";
constexpr char kXmlType[] = "text/xml";

template <class Line>
PTableau<Line> CopyLines(const EMimeHeader& header) {
    PTableau<Line> lines;
    for (uint32_t i = 0; i < header.CountLines(Line::kName); ++i) {
        lines.Add(Line(header.GetLine(Line::kName, i)));
    }
    return lines;
}

}  // namespace

Chaine EHTTPHeader::MakeBasicCredentials(const Chaine& user, const Chaine& password) {
    const Chaine pair = user + ':' + password;
    Chaine encoded;
    Base64Encode(encoded, reinterpret_cast<const uint8_t*>(pair.c_str()), pair.GetLength(),
                 Base64Lines::Single);
    return kBasicScheme + encoded;
}

uint64_t EHTTPHeader::GetContentLength() const {
    const Chaine value = GetFirstValue(MimeField::kContentLength);
    uint64_t length = 0;
    for (const char c : value.View()) {
        if (c < '0' || c > '9') break;
        const auto digit = static_cast<uint64_t>(c - '0');
        // A length past 64 bits is as unreadable as none.
        if (length > (UINT64_MAX - digit) / 10) return 0;
        length = length * 10 + digit;
    }
    return length;
}

Chaine& EHTTPHeader::GetConnection(Chaine& out) const {
    return out = GetFirstValue(MimeField::kConnection);
}

Chaine& EHTTPHeader::GetServer(Chaine& out) const {
    return out = GetFirstValue(MimeField::kServer);
}

PTableau<EMimeHeaderLineWWWAuthenticate> EHTTPHeader::GetWWWAuthenticate() const {
    return CopyLines<EMimeHeaderLineWWWAuthenticate>(*this);
}

PTableau<EMimeHeaderLineProxyAuthenticate> EHTTPHeader::GetProxyAuthenticate() const {
    return CopyLines<EMimeHeaderLineProxyAuthenticate>(*this);
}

void EHTTPHeader::SetHost(const EInetURL& url) {
    SetLine(MimeField::kHost, EMimeHeaderLineHost(url).GetValue());
}

void EHTTPHeader::SetAuthorization(const Chaine& value) {
    SetLine(MimeField::kAuthorization, value);
}

void EHTTPHeader::SetBasicAuthorization(const Chaine& user, const Chaine& password) {
    SetAuthorization(MakeBasicCredentials(user, password));
}

void EHTTPHeader::SetAuthorizationFromURL(const EInetURL& url) {
    Chaine user;
    if (url.GetUser(user).IsEmpty()) return;
    Chaine password;
    SetBasicAuthorization(user, url.GetPassword(password));
}

void EHTTPHeader::SetProxyAuthorization(const Chaine& value) {
    SetLine(MimeField::kProxyAuthorization, value);
}

void EHTTPHeader::SetProxyBasicAuthorization(const Chaine& user, const Chaine& password) {
    SetProxyAuthorization(MakeBasicCredentials(user, password));
}

void EHTTPHeader::SetDate() {
    ETimeStamp now;
    now.SetSpecial(SpecialValue::Now);
    SetDate(now);
}

void EHTTPHeader::SetDate(const ETimeStamp& instant) {
    EMimeHeaderLineDate line;
    line.SetDate(instant);
    SetLine(MimeField::kDate, line.GetValue());
}

void EHTTPHeader::SetContentType(const Chaine& type, Charset charset) {
    EMimeHeaderLineContentType line;
    line.SetValueWithCharset(type, GetCharsetName(charset));
    SetLine(MimeField::kContentType, line.GetValue());
}

void EHTTPHeader::SetContentTypeXML(Charset charset) {
    SetContentType(kXmlType, charset);
}

void EHTTPHeader::SetNoCache() {
    EMimeHeaderLinePragma pragma;
    pragma.SetNoCache();
    SetLine(MimeField::kPragma, pragma.GetValue());
    EMimeHeaderLineCacheControl cacheControl;
    cacheControl.SetNoCache();
    SetLine(MimeField::kCacheControl, cacheControl.GetValue());
}

void EHTTPHeader::AddUserAgent(const Chaine& product, const Chaine& version) {
    EMimeHeaderLineUserAgent line;
    if (HasLine(MimeField::kUserAgent))
        line = EMimeHeaderLineUserAgent(GetLine(MimeField::kUserAgent));
    line.AddProduct(product, version);
    SetLine(MimeField::kUserAgent, line.GetValue());
}

void EHTTPHeader::SetUserAgent(const Chaine& product, const Chaine& version) {
    EMimeHeaderLineUserAgent line;
    line.SetProduct(product, version);
    SetLine(MimeField::kUserAgent, line.GetValue());
}

void EHTTPHeader::SetConnection(const Chaine& value) {
    SetLine(MimeField::kConnection, value);
}

bool EHTTPHeader::SetToken(const char* field, const Chaine& token) {
    if (token.IsEmpty()) return false;
    SetLine(field, token);
    return true;
}

Chaine EHTTPHeader::GetFirstValue(const char* field) const {
    return HasLine(field) ? GetLine(field).GetValue() : Chaine();
}
