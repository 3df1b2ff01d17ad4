#include "platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

sockaddr_in ToSystem(const SocketAddress& address) {
    sockaddr_in system{};
    static_assert(sizeof(system) == sizeof(address));
    std::memcpy(&system, &address, sizeof(system));
    system.sin_family = AF_INET;
    return system;
}

int Descriptor(SocketId socket) {
    return static_cast<int>(socket);
}

bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

Error MakeNonBlocking(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) < 0) return Error::Last();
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
    return {};
}

void StopSockets() {}

uint32_t InternetAddress(const char* dotted) {
    return inet_addr(dotted);
}

Error LookUpHost(const char* name, uint32_t& address) {
    addrinfo wanted{};
    wanted.ai_family = AF_INET;
    wanted.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &wanted, &found) != 0 || found == nullptr) {
        return {static_cast<uint32_t>(EINVAL)};
    }
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return {};
}

void Socket::Traits::Close(Type socket) {
    close(Descriptor(socket));
}

Error Socket::Connect(const SocketAddress& address) {
    Handle<Traits> created(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!created) return Error::Last();
    const sockaddr_in system = ToSystem(address);
    int outcome = 0;
    do {
        outcome = connect(Descriptor(created.Get()), reinterpret_cast<const sockaddr*>(&system),
                          sizeof(system));
    } while (outcome < 0 && errno == EINTR);
    if (outcome < 0) return Error::Last();
    if (const Error error = MakeNonBlocking(Descriptor(created.Get()))) return error;
    handle_ = std::move(created);
    return {};
}

Error Socket::Listen(const SocketAddress& address) {
    Handle<Traits> created(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!created) return Error::Last();
    const sockaddr_in system = ToSystem(address);
    if (bind(Descriptor(created.Get()), reinterpret_cast<const sockaddr*>(&system),
             sizeof(system)) < 0 ||
        listen(Descriptor(created.Get()), SOMAXCONN) < 0) {
        return Error::Last();
    }
    handle_ = std::move(created);
    return {};
}

Error Socket::Accept(Socket& connection) const {
    Handle<Traits> accepted(
        accept4(Descriptor(handle_.Get()), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!accepted) return Error::Last();
    connection.handle_ = std::move(accepted);
    return {};
}

Error Socket::LocalPort(uint16_t& port) const {
    sockaddr_in system{};
    socklen_t size = sizeof(system);
    if (getsockname(Descriptor(handle_.Get()), reinterpret_cast<sockaddr*>(&system), &size) < 0) {
        return Error::Last();
    }
    port = ntohs(system.sin_port);
    return {};
}

Error Socket::Abort() {
    const linger reset{.l_onoff = 1, .l_linger = 0};
    if (setsockopt(Descriptor(handle_.Get()), SOL_SOCKET, SO_LINGER, &reset, sizeof(reset)) < 0) {
        return Error::Last();
    }
    return {};
}

Error WaitForSocket(SocketId socket, SocketEvent event,
                    std::optional<std::chrono::microseconds> limit, bool& ready) {
    constexpr short kEvents[] = {POLLIN, POLLOUT, POLLIN | POLLOUT};
    pollfd watched{
        .fd = Descriptor(socket), .events = kEvents[static_cast<int>(event)], .revents = 0};
    timespec wait{};
    if (limit) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(*limit);
        wait.tv_sec = static_cast<time_t>(seconds.count());
        wait.tv_nsec = static_cast<long>(std::chrono::nanoseconds(*limit - seconds).count());
    }
    const int outcome = ppoll(&watched, 1, limit ? &wait : nullptr, nullptr);
    if (outcome < 0) {
        // A signal is no failure: the caller waits again.
        if (errno != EINTR) return Error::Last();
        ready = false;
        return {};
    }
    // An error or a hang-up shows in the next call, which is what the caller makes next.
    ready = outcome > 0;
    return {};
}

Error SendSome(SocketId socket, std::span<const char> bytes, size_t& sent) {
    const ssize_t count = send(Descriptor(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count < 0) {
        if (!WouldBlock(errno)) return Error::Last();
        sent = 0;
        return {};
    }
    sent = static_cast<size_t>(count);
    return {};
}

Error ReceiveSome(SocketId socket, std::span<char> buffer, std::optional<size_t>& count) {
    const ssize_t received = recv(Descriptor(socket), buffer.data(), buffer.size(), 0);
    if (received < 0) {
        if (!WouldBlock(errno)) return Error::Last();
        count.reset();
        return {};
    }
    count = static_cast<size_t>(received);
    return {};
}

Error ShutDown(SocketId socket) {
    if (shutdown(Descriptor(socket), SHUT_RDWR) < 0) return Error::Last();
    return {};
}

}  // namespace platform
