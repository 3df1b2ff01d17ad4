#include "platform/Socket.h"

// Before windows.h, which would bring in the older sockets.
#include <winsock2.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Windows Sockets 1.1 is all that is needed.
constexpr WORD kSocketsVersion = MAKEWORD(1, 1);

sockaddr_in ToSystem(const SocketAddress& address) {
    sockaddr_in system{};
    static_assert(sizeof(system) == sizeof(address));
    std::memcpy(&system, &address, sizeof(system));
    system.sin_family = AF_INET;
    return system;
}

SOCKET System(SocketId socket) {
    return static_cast<SOCKET>(socket);
}

Error LastSocketError() {
    return {static_cast<uint32_t>(WSAGetLastError())};
}

Error MakeNonBlocking(SOCKET socket) {
    u_long nonBlocking = 1;
    if (ioctlsocket(socket, FIONBIO, &nonBlocking) == SOCKET_ERROR) return LastSocketError();
    return {};
}

}  // namespace

uint16_t ToNetworkOrder(uint16_t value) {
    return htons(value);
}

uint32_t ToNetworkOrder(uint32_t value) {
    return htonl(value);
}

Error StartSockets() {
    WSADATA data;
    if (const int error = WSAStartup(kSocketsVersion, &data)) return {static_cast<uint32_t>(error)};
    return {};
}

void StopSockets() {
    WSACleanup();
}

uint32_t InternetAddress(const char* dotted) {
    return inet_addr(dotted);
}

Error LookUpHost(const char* name, uint32_t& address) {
    const hostent* found = gethostbyname(name);
    if (found == nullptr || found->h_addrtype != AF_INET || found->h_addr_list[0] == nullptr) {
        return {WSAEINVAL};
    }
    std::memcpy(&address, found->h_addr_list[0], sizeof(address));
    return {};
}

void Socket::Traits::Close(Type socket) {
    closesocket(System(socket));
}

Error Socket::Connect(const SocketAddress& address) {
    Handle<Traits> created(static_cast<SocketId>(socket(AF_INET, SOCK_STREAM, 0)));
    if (!created) return LastSocketError();
    const sockaddr_in system = ToSystem(address);
    if (connect(System(created.Get()), reinterpret_cast<const sockaddr*>(&system),
                sizeof(system)) == SOCKET_ERROR) {
        return LastSocketError();
    }
    if (const Error error = MakeNonBlocking(System(created.Get()))) return error;
    handle_ = std::move(created);
    return {};
}

Error Socket::Listen(const SocketAddress& address) {
    Handle<Traits> created(static_cast<SocketId>(socket(AF_INET, SOCK_STREAM, 0)));
    if (!created) return LastSocketError();
    const sockaddr_in system = ToSystem(address);
    if (bind(System(created.Get()), reinterpret_cast<const sockaddr*>(&system), sizeof(system)) ==
            SOCKET_ERROR ||
        listen(System(created.Get()), SOMAXCONN) == SOCKET_ERROR) {
        return LastSocketError();
    }
    if (const Error error = MakeNonBlocking(System(created.Get()))) return error;
    handle_ = std::move(created);
    return {};
}

Error Socket::Accept(Socket& connection) const {
    Handle<Traits> accepted(static_cast<SocketId>(accept(System(handle_.Get()), nullptr, nullptr)));
    if (!accepted) return LastSocketError();
    if (const Error error = MakeNonBlocking(System(accepted.Get()))) return error;
    connection.handle_ = std::move(accepted);
    return {};
}

Error Socket::LocalPort(uint16_t& port) const {
    sockaddr_in system{};
    int size = sizeof(system);
    if (getsockname(System(handle_.Get()), reinterpret_cast<sockaddr*>(&system), &size) ==
        SOCKET_ERROR) {
        return LastSocketError();
    }
    port = ntohs(system.sin_port);
    return {};
}

Error Socket::Abort() {
    const linger reset{1, 0};
    if (setsockopt(System(handle_.Get()), SOL_SOCKET, SO_LINGER,
                   reinterpret_cast<const char*>(&reset), sizeof(reset)) == SOCKET_ERROR) {
        return LastSocketError();
    }
    return {};
}

Error WaitForSocket(SocketId socket, SocketEvent event,
                    std::optional<std::chrono::microseconds> limit, bool& ready) {
    fd_set readable;
    fd_set writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    if (event != SocketEvent::Writable) FD_SET(System(socket), &readable);
    if (event != SocketEvent::Readable) FD_SET(System(socket), &writable);
    timeval wait{};
    if (limit) {
        wait.tv_sec = static_cast<long>(limit->count() / std::micro::den);
        wait.tv_usec = static_cast<long>(limit->count() % std::micro::den);
    }
    // The first argument is ignored by Windows Sockets.
    const int outcome = select(0, &readable, &writable, nullptr, limit ? &wait : nullptr);
    if (outcome == SOCKET_ERROR) return LastSocketError();
    ready = outcome > 0;
    return {};
}

Error SendSome(SocketId socket, std::span<const char> bytes, size_t& sent) {
    // Windows takes a whole send into its buffers as soon as they have room, however large it
    // is; smaller sends keep what it holds for a peer that has stopped reading small too.
    constexpr size_t kMostAtOnce = 1U << 16;
    const int count = send(System(socket), bytes.data(),
                           static_cast<int>(std::min(bytes.size(), kMostAtOnce)), 0);
    if (count == SOCKET_ERROR) {
        const Error error = LastSocketError();
        if (error.code != WSAEWOULDBLOCK) return error;
        sent = 0;
        return {};
    }
    sent = static_cast<size_t>(count);
    return {};
}

Error ReceiveSome(SocketId socket, std::span<char> buffer, std::optional<size_t>& count) {
    constexpr size_t kMostAtOnce = 1U << 30;
    const int received = recv(System(socket), buffer.data(),
                              static_cast<int>(std::min(buffer.size(), kMostAtOnce)), 0);
    if (received == SOCKET_ERROR) {
        const Error error = LastSocketError();
        if (error.code != WSAEWOULDBLOCK) return error;
        count.reset();
        return {};
    }
    count = static_cast<size_t>(received);
    return {};
}

Error ShutDown(SocketId socket) {
    if (shutdown(System(socket), SD_BOTH) == SOCKET_ERROR) return LastSocketError();
    return {};
}

}  // namespace platform
