// The HTTP client's connection: a socket stream that reports the progress of the bodies and can
// copy the traffic into files.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "Corvane/text/Chaine.h"
#include "inet/http/EInetSocketStream.h"
#include "inet/streams/Charset.h"

class EHTTPClient;

// Progress counts only the bodies: while a total is unknown (kNoTotal), nothing is reported for
// that direction. Nothing here throws of its own; the socket's failures and those of the client's
// progress report pass through.
class CHTTPSocketIOStream : public EInetSocketIOStream {
public:
    static constexpr uint64_t kNoTotal = UINT64_MAX;

    // Reports Resolving, resolves `host`, reports Connecting and connects to `port`. Each read
    // waits at most `timeoutSeconds` (0: no limit). A copy file that cannot be created is left
    // out without an error; an empty name means no copy. Throws as the socket stream does.
    CHTTPSocketIOStream(EHTTPClient& client, const Chaine& host, uint16_t port,
                        uint32_t timeoutSeconds, const Chaine& receivedCopyFile,
                        const Chaine& sentCopyFile, Charset charset);
    // Closes the copy files, then the socket. Never throws.
    ~CHTTPSocketIOStream() override;

    // The socket's read and write, with the body's progress before and after, and the copies.
    uint32_t ReadRaw(void* buffer, uint32_t size) override;
    bool WriteRaw(const void* data, uint32_t size) override;

    // What follows is a head: no progress, and the copy hides credentials.
    void ForgetSendTotal();
    // The body of `total` bytes follows; the count restarts when the total changes.
    void SetSendTotal(uint64_t total);
    void SetReceiveTotal(uint64_t total);
    uint64_t GetSendTotal() const { return sendTotal_; }
    uint64_t GetReceiveTotal() const { return receiveTotal_; }
    uint64_t GetSent() const { return sent_; }
    uint64_t GetReceived() const { return received_; }

private:
    class CopyFile;

    // Copies sent bytes; in a head, the credentials of the authorization lines become "***".
    void CopySent(std::string_view bytes);
    void CopyHeadLine(const Chaine& line);

    EHTTPClient& client_;
    uint64_t sendTotal_ = kNoTotal;
    uint64_t receiveTotal_ = kNoTotal;
    uint64_t sent_ = 0;
    uint64_t received_ = 0;
    std::unique_ptr<CopyFile> receivedCopy_;
    std::unique_ptr<CopyFile> sentCopy_;
    // The start of a head line whose end has not been written yet.
    Chaine pendingHeadLine_;
};
