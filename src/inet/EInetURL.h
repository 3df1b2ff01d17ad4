// The parsed form of every address: service URLs, request targets, local files named as URLs.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "Corvane/text/FDictionnary.h"

// A URL held part by part. The host, user, password, path, query and fragment are kept
// percent-encoded (the path keeps its slashes) and every getter decodes them; the scheme is kept
// as written. An empty part is absent; port 0 means none was given. Copies share their texts.
// Nothing here throws but std::bad_alloc.
class EInetURL {
public:
    // How a text given to a setter stands: as the user means it, or already percent-encoded.
    enum class Form : bool { Plain, Encoded };
    // Whether a setter's text is the one part, or that part and the next after their separator.
    enum class Split : bool { None, AtSeparator };
    enum class Slash : bool { Encode, Keep };
    enum class Guess : bool { No, Yes };
    enum class DefaultPort : bool { No, Yes };
    enum class SchemeForm : bool { Full, Short };
    enum class Credentials : bool { Included, Omitted };
    enum class PathForm : bool { Url, LocalFile };

    EInetURL() = default;
    // Both parse `text`; a pointer below 0x10000 is a message id whose text is parsed.
    explicit EInetURL(const Chaine& text);
    explicit EInetURL(const char* text);
    EInetURL(const EInetURL&) = default;
    EInetURL& operator=(const EInetURL&) = default;
    virtual ~EInetURL() = default;

    // Every part empty, port 0.
    void Clear();

    // Replaces everything. "scheme://user:password@host:port/path?query#fragment"; a drive path
    // such as "C:\a\b.xml" is a "file" URL of host "C:"; a text without "//" after its scheme has
    // no host. A URL with an authority but no path gets the path "/".
    void Parse(const Chaine& text);

    // ---- Encoding. Each returns `out`, which may be `text`.

    // Keeps ASCII letters, digits, '.', '~', '-' (and '/' when asked); any other byte is "%XX".
    static Chaine& Encode(Chaine& out, const Chaine& text, Slash slash);
    // Control bytes, blanks and DEL become "%XX"; every other byte stays, '%' too. A request
    // target so encoded cannot end or split its line, and means what it meant to the server.
    static Chaine& EncodeControls(Chaine& out, const Chaine& text);
    // "%XX" becomes its byte. A '%' not followed by two letters or digits is dropped; letters
    // that are not hexadecimal digits end the number early ("%4G" gives 4).
    static Chaine& Decode(Chaine& out, const Chaine& text);

    // ---- Reading. Each getter with `out` returns it, decoded.

    // The scheme as written; with Guess::Yes and none written, what the port, the host or the
    // other parts suggest ("http", "ftp", "file", or empty for an empty URL).
    Chaine& GetScheme(Chaine& out, Guess guess) const;
    // The guessed scheme is "file".
    bool IsFile() const;
    // The port given; with DefaultPort::Yes and none given, that of the guessed scheme: 80 for
    // "http" or none, 21 for "ftp", else 0.
    uint16_t GetPort(DefaultPort defaultPort) const;
    Chaine& GetHost(Chaine& out) const;
    Chaine& GetUser(Chaine& out) const;
    Chaine& GetPassword(Chaine& out) const;
    Chaine& GetPath(Chaine& out) const;
    Chaine& GetQuery(Chaine& out) const;
    Chaine& GetFragment(Chaine& out) const;
    // The query's "key=value" fields, decoded; a repeated key keeps its last value.
    void GetQueryParameters(FDictionnaryNoCase<Chaine>& out) const;

    // The URL as text, its parts left encoded; a default port is left out, and so are the user
    // and password with Credentials::Omitted. A URL of nothing but a scheme gives the empty text.
    Chaine& Format(Chaine& out, SchemeForm schemeForm, Credentials credentials) const;
    // "path?query#fragment", encoded; with PathForm::LocalFile and a "file" URL, the decoded
    // local path ("C:\a b\c.xml").
    Chaine& GetFullPath(Chaine& out, PathForm form) const;

    // ---- Building. Each returns *this; a Plain text is encoded here.

    // With Split::AtSeparator, a ':' ends the host and the number after it is the port.
    EInetURL& SetHost(const Chaine& text, Split split, Form form);
    // With Split::AtSeparator, a ':' ends the user and the rest is the password.
    EInetURL& SetUser(const Chaine& text, Split split, Form form);
    // With Split::AtSeparator, a '?' starts the query (which may hold a fragment) or else a '#'
    // starts the fragment.
    EInetURL& SetPath(const Chaine& text, Split split, Form form);
    // With Split::AtSeparator, a '#' starts the fragment.
    EInetURL& SetQuery(const Chaine& text, Split split, Form form);
    // Kept as written.
    EInetURL& SetScheme(const Chaine& text) {
        scheme_ = text;
        return *this;
    }
    EInetURL& SetPort(uint16_t port) {
        port_ = port;
        return *this;
    }

    // Letter case does not count, and neither does encoding: decoded host, user, password, path,
    // fragment, query, guessed scheme, query parameters (values by their bytes), ports with their
    // defaults. Two URLs without any text are equal.
    bool operator==(const EInetURL& other) const;

private:
    // The scheme that the port, the host or the other parts suggest, whatever scheme is written.
    Chaine GuessScheme() const;
    bool HasNoText() const;

    Chaine scheme_;
    Chaine host_;
    uint16_t port_ = 0;
    Chaine user_;
    Chaine password_;
    Chaine path_;
    Chaine query_;
    Chaine fragment_;
};
