#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/Error.h"
#include "platform/Handle.h"

namespace platform {

// IPv4 stream sockets. Every socket that this layer makes is non-blocking: the waits are the
// caller's, through WaitForSocket, so that each of them is bounded. No call raises SIGPIPE.

// A socket's system value, for the code that uses a socket without owning it.
using SocketId = intptr_t;
inline constexpr SocketId kNoSocket = -1;

// The system's IPv4 address record, byte for byte: port and address in network byte order.
struct SocketAddress {
    uint16_t family = kFamilyIPv4;
    uint16_t port = 0;
    uint32_t address = 0;
    uint8_t zero[8] = {};

    static constexpr uint16_t kFamilyIPv4 = 2;
};
static_assert(sizeof(SocketAddress) == 16);

// What InternetAddress gives for a text that is not one.
inline constexpr uint32_t kNoAddress = 0xFFFFFFFF;

uint16_t ToNetworkOrder(uint16_t value);
uint32_t ToNetworkOrder(uint32_t value);

// Windows needs its sockets started in the process before the first call, and stopped as often
// as they were started. Elsewhere both do nothing.
[[nodiscard]] Error StartSockets();
void StopSockets();

// The address, in network byte order, of a dotted text such as "127.0.0.1"; kNoAddress for any
// other text.
uint32_t InternetAddress(const char* dotted);

// The first IPv4 address that the system's resolver gives for a host name, in network byte order.
// An error when it gives none.
[[nodiscard]] Error LookUpHost(const char* name, uint32_t& address);

// An open socket, closed by the destructor.
class Socket {
public:
    // A new socket connected to `address`. The connection is made before it returns: there is no
    // time-out beyond the system's own. On failure nothing is left open.
    [[nodiscard]] Error Connect(const SocketAddress& address);
    // A new socket listening on `address`; a port of 0 lets the system pick one (see LocalPort).
    [[nodiscard]] Error Listen(const SocketAddress& address);
    // The next connection that has arrived at a listening socket. Wait first: it does not.
    [[nodiscard]] Error Accept(Socket& connection) const;

    [[nodiscard]] Error LocalPort(uint16_t& port) const;

    bool IsOpen() const { return static_cast<bool>(handle_); }
    SocketId Get() const { return handle_.Get(); }
    // Closes now; the peer sees an orderly end unless Abort was called.
    void Close() { handle_ = {}; }
    // Makes Close reset the connection, so that the peer sees an error instead of an end.
    [[nodiscard]] Error Abort();

private:
    struct Traits {
        using Type = SocketId;
        static constexpr Type kNone = kNoSocket;
        static void Close(Type socket);
    };

    Handle<Traits> handle_;
};

enum class SocketEvent : uint8_t { Readable, Writable, ReadableOrWritable };

// Waits until the socket is ready for the event, for at most `limit` (none: no limit). `ready`
// says whether it is. A connection that has ended is readable.
[[nodiscard]] Error WaitForSocket(SocketId socket, SocketEvent event,
                                  std::optional<std::chrono::microseconds> limit, bool& ready);

// Sends what the system takes at once, perhaps less than all; `sent` is 0 when its buffer is full.
[[nodiscard]] Error SendSome(SocketId socket, std::span<const char> bytes, size_t& sent);

// Receives at most `buffer.size()` bytes of what has arrived; nothing in `count` when nothing has
// yet, 0 when the peer has ended the connection.
[[nodiscard]] Error ReceiveSome(SocketId socket, std::span<char> buffer,
                                std::optional<size_t>& count);

// Ends both directions; what was sent is still delivered.
[[nodiscard]] Error ShutDown(SocketId socket);

}  // namespace platform
