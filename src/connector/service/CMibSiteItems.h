// The items that a site's answer is cut into, and the file item that a request announces.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "connector/service/CMibFile.h"

class EInetURL;
class EXMLData;
class EXMLElement;
class EXMLGenElement;

// The text fields that an answer fills in place. Before the parse a field gets a private buffer
// of more than `limit` bytes, its text kept, and the attribute is bound to it as a NUL-terminated
// text of `limit` bytes (the terminator included); the field must then stay where it is, and
// nothing else may change it, until it is fixed up after the parse.
void BindSiteText(EXMLData& element, const Chaine& attribute, Chaine& field, uint16_t limit);
// The text up to its first NUL, in a buffer of its own size; the shared empty text when empty.
void FixUpSiteText(Chaine& field);

// One error of an answer's error list.
class CMibError {
public:
    // An empty message becomes the text of the code (empty for a code without one).
    CMibError(uint32_t code, const Chaine& message);
    CMibError(const CMibError&) = default;
    CMibError& operator=(const CMibError&) = default;
    virtual ~CMibError() = default;

    // The site's error code.
    uint32_t GetCode() const { return code_; }
    const Chaine& GetMessage() const { return message_; }

    // The text of a site error code in the user's language; empty for a code that has none.
    static Chaine GetCodeText(uint32_t siteCode);

private:
    uint32_t code_;
    Chaine message_;
};

// A server that the host request's answer names for the upload.
class CMibHost {
public:
    // The limits of the bound texts, terminator included.
    static constexpr uint16_t kProtocolLimit = 11;
    static constexpr uint16_t kAddressLimit = 51;
    static constexpr uint16_t kUserLimit = 51;
    static constexpr uint16_t kPasswordLimit = 21;
    static constexpr uint16_t kFileLimit = 51;

    // Texts empty, port 0.
    explicit CMibHost(uint32_t id = 0) : id_(id) {}
    CMibHost(const CMibHost&) = default;
    CMibHost& operator=(const CMibHost&) = default;
    virtual ~CMibHost() = default;

    // Binds the attributes "id", "protocol", "address", "port", "userid", "pw" and "file" of
    // `host` to this host's fields, which must stay where they are until FixUp.
    void Bind(EXMLElement& host);
    // Shrinks the texts after the parse; a file that does not begin with "/" gets one in front.
    void FixUp(EXMLElement& host);
    // `out` cleared and made of this host: the protocol (percent-encoded, slashes too) as the
    // scheme, the address, the port, the user and the password (percent-encoded) and the file
    // as the path. Returns `out`.
    EInetURL& GetURL(EInetURL& out) const;

    uint32_t GetId() const { return id_; }
    const Chaine& GetProtocol() const { return protocol_; }
    const Chaine& GetAddress() const { return address_; }
    uint16_t GetPort() const { return port_; }
    const Chaine& GetUserId() const { return userId_; }
    const Chaine& GetPassword() const { return password_; }
    const Chaine& GetFile() const { return file_; }

private:
    uint32_t id_;
    Chaine protocol_;
    Chaine address_;
    uint16_t port_ = 0;
    Chaine userId_;
    Chaine password_;
    Chaine file_;
};

// How far the site has come with a task, as its answer reports it. All 0 until read.
class CMibProgress {
public:
    CMibProgress() = default;
    CMibProgress(const CMibProgress&) = default;
    CMibProgress& operator=(const CMibProgress&) = default;
    virtual ~CMibProgress() = default;

    // Binds the attributes "step", "percent" and "duration" of `process` to the fields.
    void Bind(EXMLElement& process);

    uint16_t GetStep() const { return step_; }
    uint8_t GetPercent() const { return percent_; }
    uint32_t GetDuration() const { return duration_; }

private:
    uint16_t step_ = 0;
    uint8_t percent_ = 0;
    uint32_t duration_ = 0;
};

// The file that an answer names.
class CMibRecvRespFile : public CMibFile {
public:
    static constexpr uint16_t kNameLimit = 51;
    static constexpr uint16_t kPasswordLimit = 21;

    // Empty name and password.
    CMibRecvRespFile() = default;
    CMibRecvRespFile(const CMibRecvRespFile&) = default;
    CMibRecvRespFile& operator=(const CMibRecvRespFile&) = default;
    ~CMibRecvRespFile() override = default;

    // Binds the attributes "name" and "pw" of `file`; the texts stay in place until FixUp.
    void Bind(EXMLElement& file);
    // Shrinks both texts after the parse.
    void FixUp(EXMLElement& file);
};

// A local file uploaded to a host, as the end-of-upload request announces it.
class CMibSendReqFile : public CMibLocalFile {
public:
    CMibSendReqFile(const CMibHost& host, const Chaine& path, const Chaine& password,
                    DeleteAfter deleteAfter);
    CMibSendReqFile(const CMibSendReqFile&) = default;
    CMibSendReqFile& operator=(const CMibSendReqFile&) = default;
    ~CMibSendReqFile() override = default;

    const CMibHost& GetHost() const { return host_; }

    // Writes under `parent` the child "file" with "name", "size" (an unsigned 32-bit number:
    // 4294967295 for a file that does not exist), "hostid" and, when there is a password, "pw".
    // Returns `parent`. Raises what the stream raises.
    EXMLGenElement* Write(EXMLGenElement* parent) const;

private:
    CMibHost host_;
};
