// The streams over a connected TCP socket, on which the HTTP client talks to its server or proxy.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetIStream.h"
#include "inet/streams/EInetOStream.h"
#include "platform/Socket.h"

// The longest wait of a socket stream: both 0 means no limit.
struct EInetSocketTimeout {
    uint32_t seconds = 0;
    uint32_t microseconds = 0;

    bool IsLimited() const { return seconds != 0 || microseconds != 0; }
};

// The input side of a connection, over a socket that it does not own. Every call blocks the
// caller's thread; the sockets must have been started (platform::StartSockets).
class EInetSocketIStream : public EInetIStream {
public:
    // Each read waits at most `timeoutSeconds` and `timeoutMicroseconds` for data; both 0: as long
    // as the connection lasts.
    EInetSocketIStream(platform::SocketId socket, uint32_t timeoutSeconds,
                       uint32_t timeoutMicroseconds);

    // Whether data, or the peer's end, has arrived, after waiting at most `timeoutSeconds`
    // (kNoTimeLimit: as long as it takes). A failed wait throws EInetWinErrStreamException.
    bool WaitForData(uint32_t timeoutSeconds) override;
    // Always 1024, the preferred read size.
    uint32_t GetAvailable() override;
    // Waits for data for at most the read time-out, then returns what has arrived, at most `size`
    // bytes; 0 when the peer has closed the connection. No data in time throws
    // EInetStreamException InetTimedOut; a failed wait or receive, EInetWinErrStreamException.
    uint32_t ReadRaw(void* buffer, uint32_t size) override;

    [[noreturn]] static void ThrowSocketError(uint32_t error);

    platform::SocketId GetSocket() const { return socket_; }
    const EInetSocketTimeout& GetReadTimeout() const { return readTimeout_; }

protected:
    void SetSocket(platform::SocketId socket) { socket_ = socket; }

private:
    platform::SocketId socket_;
    EInetSocketTimeout readTimeout_;
};

// The output side of a connection, over a socket that it does not own.
class EInetSocketOStream : public EInetOStream {
public:
    // The longest wait for the peer to take a byte when the stream is given none.
    static constexpr uint32_t kDefaultWriteSeconds = 15;

    // A write fails when the peer takes no byte for `writeTimeout`; one that sets no limit is
    // kDefaultWriteSeconds.
    EInetSocketOStream(platform::SocketId socket, uint32_t charset,
                       EInetSocketTimeout writeTimeout = {kDefaultWriteSeconds, 0});
    // Waits at most the write time-out for the socket to accept data; failures are not reported.
    ~EInetSocketOStream() override;

    // Sends every byte, however many sends it takes; true. A peer that takes no byte for the
    // write time-out throws EInetStreamException InetTimedOut; a failed wait or send (a peer that
    // has closed the connection, for one), EInetWinErrStreamException.
    bool WriteRaw(const void* data, uint32_t size) override;

    // Whether the socket accepts data, after waiting at most `timeoutSeconds`
    // (EInetIStream::kNoTimeLimit: as long as it takes). A failed wait throws
    // EInetWinErrStreamException.
    virtual bool WaitForWrite(uint32_t timeoutSeconds);

    platform::SocketId GetSocket() const { return socket_; }
    const EInetSocketTimeout& GetWriteTimeout() const { return writeTimeout_; }

protected:
    void SetSocket(platform::SocketId socket) { socket_ = socket; }

private:
    platform::SocketId socket_;
    EInetSocketTimeout writeTimeout_;
};

// Both sides of one connection. Built on a socket given to it, it owns nothing; built on none, it
// owns the socket that Connect makes, and closes it when destroyed. The read time-out, when set,
// also bounds the writes and the waits of the close.
class EInetSocketIOStream : public EInetSocketIStream, public EInetSocketOStream {
public:
    // The socket may be platform::kNoSocket, for Connect to make.
    EInetSocketIOStream(platform::SocketId socket, uint32_t timeoutSeconds,
                        uint32_t timeoutMicroseconds, uint32_t charset);
    // With an own socket: waits for pending output to leave, shuts both directions down, waits
    // for the peer to see it, and closes the socket; each wait at most 15 s and 60 s, and at most
    // the read time-out. Never throws.
    ~EInetSocketIOStream() override;

    // The address of `host` (empty or "localhost": 127.0.0.1; else a dotted address, else the
    // resolver's first answer) and of `port` (0: 80). No address throws EInetException
    // InetHostNotFound.
    static void ResolveAddress(platform::SocketAddress& address, const Chaine& host, uint16_t port);

    // Makes a socket connected to `address`, which both sides then use and this stream owns,
    // and returns it. There is no time-out but the system's. A failure throws
    // EInetWinErrException and leaves no socket.
    platform::SocketId Connect(const platform::SocketAddress& address);

    // Both sides hold the same socket.
    platform::SocketId GetSocket() const { return EInetSocketIStream::GetSocket(); }
    EInetSocketIStream& Input() { return *this; }
    EInetSocketOStream& Output() { return *this; }

private:
    platform::Socket ownSocket_;
};
