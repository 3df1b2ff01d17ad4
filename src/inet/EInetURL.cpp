/*
 * Takes a URL apart into scheme, user, password, host, port, path, query and fragment, and joins
 * them again. The parts stay percent-encoded inside and the getters decode them, so that an
 * encoded separator can be told from a real one; port 0 means that none was given. Parse clears
 * the object and then fills it mostly through the public setters. Where the scheme is missing,
 * GuessScheme infers it from the other parts, so the answer can change as those are filled in.
 */
#include "inet/EInetURL.h"

#include <string>

namespace {

constexpr uint16_t kHttpPort = 80;
constexpr uint16_t kFtpPort = 21;
constexpr char kHttp[] = "http";
constexpr char kFtp[] = "ftp";
constexpr char kFile[] = "file";

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int HexValue(char c) {
    if (IsAsciiDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The pair after a '%', read as far as it holds hexadecimal digits: "4F" is 0x4F, "4G" is 4 and
// "G4" is 0.
char PairValue(char high, char low) {
    const int first = HexValue(high);
    if (first < 0) return 0;
    const int second = HexValue(low);
    return static_cast<char>(second < 0 ? first : first * 16 + second);
}

bool StartsWithNoCase(const Chaine& text, std::string_view prefix) {
    return text.GetLength() >= prefix.size() &&
           Chaine(text.View().substr(0, prefix.size())).EqualsNoCase(prefix);
}

constexpr unsigned char kBlank = 0x20;
constexpr unsigned char kDelete = 0x7F;

// `text` with each byte for which `encodes` is true written "%XX".
template <class Predicate>
Chaine& PercentEncoded(Chaine& out, const Chaine& text, Predicate encodes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.GetLength());
    for (const char c : text.View()) {
        if (encodes(c)) {
            // A char may be signed, and byte 0xE9 would then shift to a negative index; as
            // unsigned it comes out as "%E9".
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        } else {
            encoded += c;
        }
    }
    return out.Assign(encoded);
}

Chaine Encoded(const Chaine& text, EInetURL::Form form, EInetURL::Slash slash) {
    // Encoding such text again would turn its "%20" into "%2520".
    if (form == EInetURL::Form::Encoded) return text;
    Chaine out;
    return EInetURL::Encode(out, text, slash);
}

}  // namespace

EInetURL::EInetURL(const Chaine& text) {
    Parse(text);
}

EInetURL::EInetURL(const char* text) {
    Parse(Chaine(text));
}

void EInetURL::Clear() {
    *this = EInetURL();
}

// Keeps only ASCII letters, digits, '.', '~', '-' and, with Slash::Keep, '/'. So "a b/c_d" becomes
// "a%20b/c%5Fd" with Keep and "a%20b%2Fc%5Fd" without. A '%' is encoded too, so the text must be
// plain.
Chaine& EInetURL::Encode(Chaine& out, const Chaine& text, Slash slash) {
    return PercentEncoded(out, text, [slash](char c) {
        return !(IsAsciiDigit(c) || IsAsciiLetter(c) || c == '.' || c == '~' || c == '-' ||
                 (c == '/' && slash == Slash::Keep));
    });
}

// Leaves '%' and the separators alone, so an address that is already encoded stays valid input.
// The byte is compared unsigned, or those from 0x80 up could count as negative and be encoded too.
Chaine& EInetURL::EncodeControls(Chaine& out, const Chaine& text) {
    return PercentEncoded(out, text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= kBlank || byte == kDelete;
    });
}

// The result is built apart from the input, so out and text may be the same object, as in SetHost.
// "a%20b" gives "a b" and "50%" gives "50".
Chaine& EInetURL::Decode(Chaine& out, const Chaine& text) {
    const std::string_view in = text.View();
    std::string decoded;
    decoded.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            decoded += in[i];
            continue;
        }
        // Two letters or digits make a byte; otherwise the '%' alone is dropped.
        const auto isPairChar = [](char c) { return IsAsciiDigit(c) || IsAsciiLetter(c); };
        if (i + 2 < in.size() && isPairChar(in[i + 1]) && isPairChar(in[i + 2])) {
            decoded += PairValue(in[i + 1], in[i + 2]);
            i += 2;
        }
    }
    return out.Assign(decoded);
}

Chaine EInetURL::GuessScheme() const {
    if (port_ == kHttpPort) return kHttp;
    if (port_ == kFtpPort) return kFtp;
    Chaine host;
    GetHost(host);
    if (host.IsEmpty()) {
        const bool nothing = path_.IsEmpty() && query_.IsEmpty() && fragment_.IsEmpty();
        return nothing ? Chaine() : Chaine(kFile);
    }
    if (host.GetLength() == 2 && host[1] == ':') return kFile;
    if (StartsWithNoCase(host, "www.")) return kHttp;
    if (StartsWithNoCase(host, "ftp.")) return kFtp;
    return kHttp;
}

Chaine& EInetURL::GetScheme(Chaine& out, Guess guess) const {
    if (guess == Guess::Yes && scheme_.IsEmpty()) return out = GuessScheme();
    return Decode(out, scheme_);
}

bool EInetURL::IsFile() const {
    Chaine scheme;
    return GetScheme(scheme, Guess::Yes).EqualsNoCase(kFile);
}

// With DefaultPort::Yes a missing port follows the scheme, guessed if need be: 80 for http or no
// scheme, 21 for ftp, 0 for others such as file.
uint16_t EInetURL::GetPort(DefaultPort defaultPort) const {
    if (port_ != 0 || defaultPort == DefaultPort::No) return port_;
    Chaine scheme;
    GetScheme(scheme, Guess::Yes);
    if (scheme.IsEmpty() || scheme.EqualsNoCase(kHttp)) return kHttpPort;
    if (scheme.EqualsNoCase(kFtp)) return kFtpPort;
    return 0;
}

Chaine& EInetURL::GetHost(Chaine& out) const {
    return Decode(out, host_);
}
Chaine& EInetURL::GetUser(Chaine& out) const {
    return Decode(out, user_);
}
Chaine& EInetURL::GetPassword(Chaine& out) const {
    return Decode(out, password_);
}
Chaine& EInetURL::GetPath(Chaine& out) const {
    return Decode(out, path_);
}
Chaine& EInetURL::GetQuery(Chaine& out) const {
    return Decode(out, query_);
}
Chaine& EInetURL::GetFragment(Chaine& out) const {
    return Decode(out, fragment_);
}

void EInetURL::GetQueryParameters(FDictionnaryNoCase<Chaine>& out) const {
    out.RemoveAll();
    // Split before decoding, so that a "%26" inside a value does not end it. "a=1&b&c=2" gives a
    // as "1", b as an empty text and c as "2".
    for (const Chaine& field : query_.SplitFields('&')) {
        const int equals = field.Find('=');
        Chaine key;
        Chaine value;
        Decode(key, equals == kNotFound ? field : field.Left(equals));
        if (equals != kNotFound) Decode(value, field.Mid(equals + 1));
        out.Set(key, value);
    }
}

Chaine& EInetURL::Format(Chaine& out, SchemeForm schemeForm, Credentials credentials) const {
    Chaine scheme = scheme_;
    if (scheme.IsEmpty()) scheme = GuessScheme();
    // With a host, the short form drops a scheme that equals the guess, and writes a missing one
    // only when the guess is not http. Without a host the scheme stays.
    if (schemeForm == SchemeForm::Short) {
        const Chaine guess = GuessScheme();
        if (scheme_.IsEmpty()) {
            scheme = !guess.EqualsNoCase(kHttp) || host_.IsEmpty() ? guess : Chaine();
        } else if (!host_.IsEmpty() && scheme_.EqualsNoCase(guess)) {
            scheme.Clear();
        }
    }

    bool writePort = port_ != 0;
    if (port_ == kHttpPort && (scheme.IsEmpty() || scheme.EqualsNoCase(kHttp))) writePort = false;
    if (port_ == kFtpPort && (scheme.IsEmpty() || scheme.EqualsNoCase(kFtp))) {
        writePort = false;
        if (scheme.IsEmpty()) scheme = kFtp;
    }

    Chaine authority;
    if (!host_.IsEmpty()) {
        // A password without a user still needs its '@', or it would run into the host.
        if (credentials == Credentials::Included && (!user_.IsEmpty() || !password_.IsEmpty())) {
            authority.Append(user_.View());
            if (!password_.IsEmpty()) authority.Append(':').Append(password_.View());
            authority.Append('@');
        }
        authority.Append(host_.View());
        if (writePort) authority.Append(':').Append(Chaine().SetUInt(port_).View());
    }

    Chaine fullPath;
    GetFullPath(fullPath, PathForm::Url);
    Chaine result;
    if (!scheme.IsEmpty()) result.Append(scheme.View()).Append(':');
    if (!authority.IsEmpty()) {
        result.Append("//").Append(authority.View());
        if (!fullPath.StartsWith("/")) result.Append('/');
    }
    result.Append(fullPath.View());

    // A scheme with nothing behind it, such as "file:", counts as no address.
    if (result.EqualsNoCase((scheme + ':').View()) ||
        result.EqualsNoCase((scheme + "://").View())) {
        result.Clear();
    }
    return out = result;
}

Chaine& EInetURL::GetFullPath(Chaine& out, PathForm form) const {
    // A query without a path is kept too: leaving it out would change the request's target.
    Chaine full = path_;
    if (!query_.IsEmpty()) full.Append('?').Append(query_.View());
    if (!fragment_.IsEmpty()) full.Append('#').Append(fragment_.View());
    if (form == PathForm::Url || !IsFile()) return out = full;

    // Parse keeps a drive as the host, so host "C:" and path "/a/b" give "C:\a\b". Slashes are
    // turned before decoding, so one written as "%2F" stays a '/'.
    full = host_ + full;
    full.Replace('/', '\\');
    if (full.StartsWith("\\") && full.Find(':', Case::Sensitive, 1) != kNotFound) full.Delete(0, 1);
    return Decode(out, full);
}

// "h:8080" sets both host and port. Without a colon, or with Split::None, port_ keeps its former
// value.
EInetURL& EInetURL::SetHost(const Chaine& text, Split split, Form form) {
    const int colon = text.Find(':');
    if (split == Split::None || colon == kNotFound) {
        host_ = Encoded(text, form, Slash::Encode);
        return *this;
    }
    host_ = Encoded(text.Left(colon), form, Slash::Encode);
    Chaine port = text.Mid(colon + 1);
    if (form == Form::Encoded) Decode(port, port);
    port_ = static_cast<uint16_t>(port.ToInt());
    return *this;
}

// A text without a colon, or Split::None, leaves a password set earlier in place.
EInetURL& EInetURL::SetUser(const Chaine& text, Split split, Form form) {
    const int colon = text.Find(':');
    if (split == Split::None || colon == kNotFound) {
        user_ = Encoded(text, form, Slash::Encode);
        return *this;
    }
    user_ = Encoded(text.Left(colon), form, Slash::Encode);
    password_ = Encoded(text.Mid(colon + 1), form, Slash::Encode);
    return *this;
}

// After a '?' the rest goes to SetQuery, which splits off the fragment itself. A text with neither
// '?' nor '#' leaves the former query and fragment in place. Slashes stay unencoded, since they
// separate the parts of the path.
EInetURL& EInetURL::SetPath(const Chaine& text, Split split, Form form) {
    Chaine path = text;
    if (split == Split::AtSeparator) {
        if (const int question = text.Find('?'); question != kNotFound) {
            path = text.Left(question);
            SetQuery(text.Mid(question + 1), Split::AtSeparator, form);
        } else if (const int hash = text.Find('#'); hash != kNotFound) {
            path = text.Left(hash);
            fragment_ = Encoded(text.Mid(hash + 1), form, Slash::Encode);
        }
    }
    path_ = Encoded(path, form, Slash::Keep);
    return *this;
}

EInetURL& EInetURL::SetQuery(const Chaine& text, Split split, Form form) {
    const int hash = text.Find('#');
    if (split == Split::None || hash == kNotFound) {
        query_ = Encoded(text, form, Slash::Encode);
        return *this;
    }
    query_ = Encoded(text.Left(hash), form, Slash::Encode);
    fragment_ = Encoded(text.Mid(hash + 1), form, Slash::Encode);
    return *this;
}

void EInetURL::Parse(const Chaine& text) {
    Clear();
    if (text.IsEmpty()) return;

    Chaine rest = text;
    // A text that begins with '/' has no scheme, so the colon in "/a:b" stays in the path.
    if (text[0] != '/') {
        const int colon = text.Find(':');
        if (colon == 1) {
            // A drive path: "C:\a\b" reads as "file://C:/a/b".
            scheme_ = kFile;
            rest.Replace('\\', '/');
            rest = "//" + rest;
        } else if (colon != kNotFound) {
            scheme_ = text.Left(colon);
            rest = text.Mid(colon + 1);
        }
    }

    if (!rest.StartsWith("//")) {
        SetPath(rest, Split::AtSeparator, Form::Encoded);
        return;
    }
    // Asked while everything but the scheme is still empty: for "//h/a" GuessScheme then finds
    // nothing, so it is not taken for a file. A file's authority is stored as it stands, because
    // SetHost would cut "C:" at its colon to read a port.
    const bool isFile = IsFile();
    rest = rest.Mid(2);
    const int slash = rest.Find('/');
    const Chaine authority = slash == kNotFound ? rest : rest.Left(slash);
    if (isFile) {
        host_ = authority;
    } else if (const int at = authority.Find('@'); at != kNotFound) {
        SetUser(authority.Left(at), Split::AtSeparator, Form::Encoded);
        SetHost(authority.Mid(at + 1), Split::AtSeparator, Form::Plain);
    } else {
        SetHost(authority, Split::AtSeparator, Form::Plain);
    }
    SetPath('/' + (slash == kNotFound ? Chaine() : rest.Mid(slash + 1)), Split::AtSeparator,
            Form::Encoded);
}

bool EInetURL::HasNoText() const {
    return scheme_.IsEmpty() && host_.IsEmpty() && user_.IsEmpty() && password_.IsEmpty() &&
           path_.IsEmpty() && query_.IsEmpty() && fragment_.IsEmpty();
}

bool EInetURL::operator==(const EInetURL& other) const {
    if (HasNoText() && other.HasNoText()) return true;

    using Getter = Chaine& (EInetURL::*)(Chaine&) const;
    static constexpr Getter kParts[] = {&EInetURL::GetHost,     &EInetURL::GetUser,
                                        &EInetURL::GetPassword, &EInetURL::GetPath,
                                        &EInetURL::GetFragment, &EInetURL::GetQuery};
    Chaine ours;
    Chaine theirs;
    for (const Getter get : kParts) {
        if (!(this->*get)(ours).EqualsNoCase((other.*get)(theirs).View())) return false;
    }
    if (!GetScheme(ours, Guess::Yes).EqualsNoCase(other.GetScheme(theirs, Guess::Yes).View())) {
        return false;
    }

    // Queries that decode alike may still differ in their parameters: "a=1%26b=2" holds one and
    // "a=1&b=2" holds two.
    FDictionnaryNoCase<Chaine> ourParameters;
    FDictionnaryNoCase<Chaine> theirParameters;
    GetQueryParameters(ourParameters);
    other.GetQueryParameters(theirParameters);
    if (!(ourParameters == theirParameters)) return false;
    return GetPort(DefaultPort::Yes) == other.GetPort(DefaultPort::Yes);
}
