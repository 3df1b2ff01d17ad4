#include "inet/http/EInetSocketStream.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>

#include "inet/EInetException.h"

namespace {

using std::chrono::microseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kPreferredReadSize = 1024;
constexpr uint16_t kHttpPort = 80;
constexpr const char* kLoopback = "127.0.0.1";
// The waits of the close: for pending output to leave, and for the peer to see the shutdown.
constexpr seconds kCloseWriteWait{15};
constexpr seconds kCloseEndWait{60};

microseconds Duration(const EInetSocketTimeout& timeout) {
    return seconds(timeout.seconds) + microseconds(timeout.microseconds);
}

std::optional<microseconds> WaitLimit(uint32_t timeoutSeconds) {
    if (timeoutSeconds == EInetIStream::kNoTimeLimit) return std::nullopt;
    return seconds(timeoutSeconds);
}

// Until the deadline, or without a limit for none. A wait interrupted by a signal comes back
// early, not ready, and is made again for what is left of the time.
bool WaitUntil(platform::SocketId socket, platform::SocketEvent event,
               std::optional<Clock::time_point> deadline) {
    for (;;) {
        std::optional<microseconds> limit;
        if (deadline) {
            limit = std::max(std::chrono::duration_cast<microseconds>(*deadline - Clock::now()),
                             microseconds(0));
        }
        bool ready = false;
        if (const platform::Error error = platform::WaitForSocket(socket, event, limit, ready)) {
            EInetSocketIStream::ThrowSocketError(error.code);
        }
        if (ready) return true;
        if (deadline && Clock::now() >= *deadline) return false;
    }
}

bool WaitFor(platform::SocketId socket, platform::SocketEvent event,
             std::optional<microseconds> limit) {
    if (!limit) return WaitUntil(socket, event, std::nullopt);
    return WaitUntil(socket, event, Clock::now() + *limit);
}

// For the close, which reports nothing.
void WaitQuietly(platform::SocketId socket, platform::SocketEvent event, microseconds limit) {
    bool ready = false;
    static_cast<void>(platform::WaitForSocket(socket, event, limit, ready));
}

}  // namespace

// ---- Input side

EInetSocketIStream::EInetSocketIStream(platform::SocketId socket, uint32_t timeoutSeconds,
                                       uint32_t timeoutMicroseconds)
    : socket_(socket), readTimeout_{timeoutSeconds, timeoutMicroseconds} {}

bool EInetSocketIStream::WaitForData(uint32_t timeoutSeconds) {
    return WaitFor(socket_, platform::SocketEvent::Readable, WaitLimit(timeoutSeconds));
}

uint32_t EInetSocketIStream::GetAvailable() {
    return kPreferredReadSize;
}

uint32_t EInetSocketIStream::ReadRaw(void* buffer, uint32_t size) {
    std::optional<Clock::time_point> deadline;
    if (readTimeout_.IsLimited()) deadline = Clock::now() + Duration(readTimeout_);
    const std::span<char> place(static_cast<char*>(buffer), size);
    for (;;) {
        if (!WaitUntil(socket_, platform::SocketEvent::Readable, deadline)) {
            throw EInetStreamException(Message::InetTimedOut);
        }
        std::optional<size_t> count;
        if (const platform::Error error = platform::ReceiveSome(socket_, place, count)) {
            ThrowSocketError(error.code);
        }
        // Readable yet nothing there is possible; the wait goes on for what is left of the time.
        if (count) return static_cast<uint32_t>(*count);
    }
}

void EInetSocketIStream::ThrowSocketError(uint32_t error) {
    throw EInetWinErrStreamException(error);
}

// ---- Output side

EInetSocketOStream::EInetSocketOStream(platform::SocketId socket, uint32_t charset,
                                       EInetSocketTimeout writeTimeout)
    : EInetOStream(charset),
      socket_(socket),
      writeTimeout_(writeTimeout.IsLimited() ? writeTimeout
                                             : EInetSocketTimeout{kDefaultWriteSeconds, 0}) {}

EInetSocketOStream::~EInetSocketOStream() {
    if (socket_ != platform::kNoSocket) {
        WaitQuietly(socket_, platform::SocketEvent::Writable, Duration(writeTimeout_));
    }
}

bool EInetSocketOStream::WriteRaw(const void* data, uint32_t size) {
    std::span<const char> left(static_cast<const char*>(data), size);
    // A send may take part of the bytes; the time-out runs from the last byte that the peer took.
    while (!left.empty()) {
        if (!WaitFor(socket_, platform::SocketEvent::Writable, Duration(writeTimeout_))) {
            throw EInetStreamException(Message::InetTimedOut);
        }
        size_t sent = 0;
        if (const platform::Error error = platform::SendSome(socket_, left, sent)) {
            EInetSocketIStream::ThrowSocketError(error.code);
        }
        left = left.subspan(sent);
    }
    return true;
}

bool EInetSocketOStream::WaitForWrite(uint32_t timeoutSeconds) {
    return WaitFor(socket_, platform::SocketEvent::Writable, WaitLimit(timeoutSeconds));
}

// ---- Both sides

EInetSocketIOStream::EInetSocketIOStream(platform::SocketId socket, uint32_t timeoutSeconds,
                                         uint32_t timeoutMicroseconds, uint32_t charset)
    : EInetSocketIStream(socket, timeoutSeconds, timeoutMicroseconds),
      EInetSocketOStream(socket, charset, {timeoutSeconds, timeoutMicroseconds}) {}

EInetSocketIOStream::~EInetSocketIOStream() {
    if (!ownSocket_.IsOpen()) return;
    const platform::SocketId socket = ownSocket_.Get();
    microseconds writeWait = kCloseWriteWait;
    microseconds endWait = kCloseEndWait;
    if (GetReadTimeout().IsLimited()) {
        writeWait = std::min(writeWait, Duration(GetReadTimeout()));
        endWait = std::min(endWait, Duration(GetReadTimeout()));
    }
    WaitQuietly(socket, platform::SocketEvent::Writable, writeWait);
    if (!platform::ShutDown(socket)) {
        WaitQuietly(socket, platform::SocketEvent::ReadableOrWritable, endWait);
    }
    ownSocket_.Close();
    // The output side's own wait would find the socket gone.
    EInetSocketOStream::SetSocket(platform::kNoSocket);
    EInetSocketIStream::SetSocket(platform::kNoSocket);
}

void EInetSocketIOStream::ResolveAddress(platform::SocketAddress& address, const Chaine& host,
                                         uint16_t port) {
    const Chaine name = host.IsEmpty() || host.EqualsNoCase("localhost") ? Chaine(kLoopback) : host;
    address = {};
    address.address = platform::InternetAddress(name.c_str());
    if (address.address == platform::kNoAddress &&
        platform::LookUpHost(name.c_str(), address.address)) {
        throw EInetException(Message::InetHostNotFound);
    }
    address.port = platform::ToNetworkOrder(port == 0 ? kHttpPort : port);
}

platform::SocketId EInetSocketIOStream::Connect(const platform::SocketAddress& address) {
    platform::Socket connected;
    if (const platform::Error error = connected.Connect(address)) throw EInetWinErrException(error);
    ownSocket_ = std::move(connected);
    EInetSocketIStream::SetSocket(ownSocket_.Get());
    EInetSocketOStream::SetSocket(ownSocket_.Get());
    return ownSocket_.Get();
}
