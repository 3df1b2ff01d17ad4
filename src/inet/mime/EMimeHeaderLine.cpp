#include "inet/mime/EMimeHeaderLine.h"

#include "Corvane/time/ETimeStamp.h"
#include "Corvane/time/ETimeZone.h"
#include "inet/EInetURL.h"
#include "inet/streams/EInetOStream.h"

namespace {

constexpr char kColon = ':';
constexpr char kSemicolon = ';';
constexpr char kQuote = '"';
constexpr char kBlank = ' ';
constexpr char kEquals = '=';
constexpr char kPartSeparator[] = "; ";
constexpr char kNameSeparator[] = ": ";
constexpr uint32_t kLineEndSize = 2;

// The parts that are not empty once normalised.
PTableau<Chaine> NormalParts(const PTableau<Chaine>& parts) {
    PTableau<Chaine> normal;
    for (const Chaine& part : parts) {
        Chaine text = EMimeHeaderLine::Normalize(part);
        if (!text.IsEmpty()) normal.Add(std::move(text));
    }
    return normal;
}

// "name" or, with a value, name="value".
Chaine MakeParameter(const Chaine& name, const Chaine& value) {
    return value.IsEmpty() ? name : name + "=\"" + value + '"';
}

}  // namespace

EMimeHeaderLine::EMimeHeaderLine(const Chaine& text) {
    const int colon = text.Find(kColon);
    if (colon == kNotFound) {
        Set(text, Chaine());
    } else {
        Set(text.Left(colon), text.Mid(colon + 1));
    }
}

EMimeHeaderLine::EMimeHeaderLine(const Chaine& name, const Chaine& value) {
    Set(name, value);
}

void EMimeHeaderLine::Write(EInetOStream& out, uint32_t /*mode*/) const {
    out.Write(GetLine());
    out.NewLine(EInetOStream::Force::No);
}

uint32_t EMimeHeaderLine::GetSize(uint32_t /*mode*/) const {
    return GetLine().GetLength() + kLineEndSize;
}

Chaine EMimeHeaderLine::Normalize(const Chaine& text) {
    Chaine result = text;
    for (;;) {
        const Chaine before = result;
        for (const char end : {' ', '\t', '\r', '\n'}) {
            result.TrimRight(end);
            result.TrimLeft(end);
        }
        result.Replace('\t', kBlank);
        result.Replace("\r\r\n", " ");
        result.Replace("\r\n", " ");
        result.Replace('\r', kBlank);
        result.Replace('\n', kBlank);
        // Trimming may uncover another kind of character at an end.
        if (result == before) return result;
    }
}

void EMimeHeaderLine::Set(const Chaine& name, const Chaine& value) {
    name_ = Normalize(name);
    parts_.RemoveAll();
    ParseValue(value);
}

void EMimeHeaderLine::Set(const Chaine& name, const PTableau<Chaine>& parts) {
    // First, since `parts` may be this line's own.
    PTableau<Chaine> normal = NormalParts(parts);
    name_ = Normalize(name);
    parts_ = std::move(normal);
}

void EMimeHeaderLine::ParseValue(const Chaine& value) {
    if (!value.IsEmpty()) AddParts(value.Split(kSemicolon, kQuote));
}

void EMimeHeaderLine::AddParts(const PTableau<Chaine>& parts) {
    for (const Chaine& part : NormalParts(parts)) parts_.Add(part);
}

Chaine EMimeHeaderLine::GetValue() const {
    Chaine value;
    for (uint32_t i = 0; i < parts_.Count(); ++i) {
        if (i > 0) value.Append(kPartSeparator);
        value.Append(parts_[i].View());
    }
    return value;
}

Chaine EMimeHeaderLine::GetLine() const {
    return name_ + kNameSeparator + GetValue();
}

void EMimeHeaderLine::SetValueWithCharset(const Chaine& value, const Chaine& charsetName) {
    parts_.RemoveAll();
    ParseValue(value);
    if (!charsetName.IsEmpty()) parts_.Add(MakeParameter("charset", charsetName));
}

void EMimeHeaderLine::SetParameter(const Chaine& name, const Chaine& value) {
    for (uint32_t i = parts_.Count(); i-- > 0;) {
        if (Normalize(parts_[i].BeforeFirst(kEquals)).EqualsNoCase(name.View())) parts_.Remove(i);
    }
    parts_.Add(MakeParameter(name, value));
}

void EMimeHeaderLine::SetNoCache() {
    parts_.RemoveAll();
    SetParameter("no-cache", Chaine());
}

Chaine EMimeHeaderLine::GetAuthScheme() const {
    Chaine value = GetValue();
    value.TrimLeft(kBlank).TrimRight(kBlank);
    return value.BeforeFirst(kBlank);
}

Chaine EMimeHeaderLine::GetAuthData() const {
    const Chaine value = GetValue();
    const int blank = value.Find(kBlank);
    if (blank == kNotFound) return {};
    Chaine data = value.Mid(blank + 1);
    data.TrimLeft(kBlank).TrimRight(kBlank);
    return data;
}

// ---- Typed lines

EMimeHeaderLineHost::EMimeHeaderLineHost(const EInetURL& url) {
    Chaine host;
    SetHost(url.GetHost(host), url.GetPort(EInetURL::DefaultPort::Yes));
}

void EMimeHeaderLineHost::SetHost(const Chaine& host, uint16_t port) {
    // Servers refuse a request without the host it names, local ones included.
    Set(GetName(), host.IsEmpty() ? Chaine() : Chaine().Format("%s:%d", host, port));
}

void EMimeHeaderLineContentLength::SetLength(uint64_t size) {
    Set(GetName(), Chaine().Format("%I64u", size));
}

void EMimeHeaderLineDate::SetDate(const ETimeStamp& instant) {
    const EDateTimeFormat mailDate(EDateTimeFormat::Preset::Rfc1123);
    Set(GetName(), instant.Format(mailDate, ETimeZone(ZoneId::Gmt)));
}

void EMimeHeaderLineUserAgent::AddProduct(const Chaine& product, const Chaine& version) {
    Chaine value = GetValue();
    if (!value.IsEmpty()) value.Append(kBlank);
    Set(GetName(), value + product + '/' + version);
}

void EMimeHeaderLineUserAgent::SetProduct(const Chaine& product, const Chaine& version) {
    Set(GetName(), product + '/' + version);
}
