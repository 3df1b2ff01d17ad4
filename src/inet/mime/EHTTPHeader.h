#pragma once

#include <cstdint>

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/Chaine.h"
#include "inet/mime/EMimeHeader.h"
#include "inet/mime/EMimeHeaderLine.h"
#include "inet/streams/Charset.h"

class EInetURL;
class ETimeStamp;

// The header of an HTTP request or answer, with the fields that the client reads and writes.
// A getter reads the field's first line; a setter gives that line its new value in its place, or
// appends one.
class EHTTPHeader : public EMimeHeader {
public:
    EHTTPHeader() = default;

    // "Basic " and the Base64 text, on one line, of "user:password".
    static Chaine MakeBasicCredentials(const Chaine& user, const Chaine& password);

    // ---- Reading

    // The leading digits of the value; 0 without the field or without a digit.
    uint64_t GetContentLength() const;
    // Both empty without the field.
    Chaine& GetConnection(Chaine& out) const;
    Chaine& GetServer(Chaine& out) const;
    // Copies of every line of the field, in the header's order; empty without one.
    PTableau<EMimeHeaderLineWWWAuthenticate> GetWWWAuthenticate() const;
    PTableau<EMimeHeaderLineProxyAuthenticate> GetProxyAuthenticate() const;

    // ---- Writing

    // "host:port" of the URL.
    void SetHost(const EInetURL& url);

    void SetAuthorization(const Chaine& value);
    void SetBasicAuthorization(const Chaine& user, const Chaine& password);
    // Basic credentials of the URL's user and password; nothing when it has no user.
    void SetAuthorizationFromURL(const EInetURL& url);
    // A security context's first token, or its answer to the challenge, taken from an
    // authentication session (`GetFirstTokenText(out)`, `GetNextTokenText(out, challenge)`).
    // False, and nothing set, when the session made no token.
    template <class Session>
    bool SetAuthorization(Session& session) {
        return SetToken(MimeField::kAuthorization, FirstTokenOf(session));
    }
    template <class Session>
    bool SetAuthorization(Session& session, const Chaine& challenge) {
        return SetToken(MimeField::kAuthorization, NextTokenOf(session, challenge));
    }

    void SetProxyAuthorization(const Chaine& value);
    void SetProxyBasicAuthorization(const Chaine& user, const Chaine& password);
    template <class Session>
    bool SetProxyAuthorization(Session& session) {
        return SetToken(MimeField::kProxyAuthorization, FirstTokenOf(session));
    }
    template <class Session>
    bool SetProxyAuthorization(Session& session, const Chaine& challenge) {
        return SetToken(MimeField::kProxyAuthorization, NextTokenOf(session, challenge));
    }

    // The current instant, or the one given, as an internet mail date in GMT.
    void SetDate();
    void SetDate(const ETimeStamp& instant);

    // The type, then charset="name" unless the charset is Undecided.
    void SetContentType(const Chaine& type, Charset charset);
    void SetContentTypeXML(Charset charset);
    // Pragma and Cache-Control both "no-cache".
    void SetNoCache();
    // Appends the token "product/version" to the User-Agent line, or makes it the whole line.
    void AddUserAgent(const Chaine& product, const Chaine& version);
    void SetUserAgent(const Chaine& product, const Chaine& version);
    void SetConnection(const Chaine& value);

private:
    // The authentication layer lies above this one, so its sessions are reached through these.
    template <class Session>
    static Chaine FirstTokenOf(Session& session) {
        Chaine token;
        session.GetFirstTokenText(token);
        return token;
    }
    template <class Session>
    static Chaine NextTokenOf(Session& session, const Chaine& challenge) {
        Chaine token;
        session.GetNextTokenText(token, challenge);
        return token;
    }
    // False, and nothing set, for an empty token.
    bool SetToken(const char* field, const Chaine& token);

    Chaine GetFirstValue(const char* field) const;
};
