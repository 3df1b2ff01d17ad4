#include "support/ScriptedServer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/Socket.h"

namespace support {

namespace {

enum class StepKind : uint8_t {
    Read,
    ReadUntil,
    ReadRequest,
    ReadToEnd,
    Send,
    Pause,
    Hold,
    Close,
    Reset
};

// How long one wait lasts before the server looks whether it is being stopped.
constexpr std::chrono::microseconds kSlice{20000};
constexpr uint32_t kLoopback = 0x7F000001;
constexpr const char* kClientEnded = "the client ended the connection";

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

}  // namespace

struct Script::Step {
    StepKind kind;
    size_t count = 0;
    std::string bytes;
    Pieces pieces;
};

namespace {

Script::Step MakeStep(StepKind kind) {
    return Script::Step{.kind = kind, .count = 0, .bytes = {}, .pieces = {}};
}

}  // namespace

Script& Script::Read(size_t count) {
    Step step = MakeStep(StepKind::Read);
    step.count = count;
    steps_.push_back(std::make_shared<const Step>(std::move(step)));
    return *this;
}

Script& Script::ReadUntil(std::string marker) {
    Step step = MakeStep(StepKind::ReadUntil);
    step.bytes = std::move(marker);
    steps_.push_back(std::make_shared<const Step>(std::move(step)));
    return *this;
}

Script& Script::ReadRequest() {
    steps_.push_back(std::make_shared<const Step>(MakeStep(StepKind::ReadRequest)));
    return *this;
}

Script& Script::ReadToEnd() {
    steps_.push_back(std::make_shared<const Step>(MakeStep(StepKind::ReadToEnd)));
    return *this;
}

Script& Script::Send(std::string bytes, Pieces pieces) {
    Step step = MakeStep(StepKind::Send);
    step.bytes = std::move(bytes);
    step.pieces = pieces;
    steps_.push_back(std::make_shared<const Step>(std::move(step)));
    return *this;
}

Script& Script::Pause(milliseconds time) {
    Step step = MakeStep(StepKind::Pause);
    step.pieces.pause = time;
    steps_.push_back(std::make_shared<const Step>(std::move(step)));
    return *this;
}

Script& Script::Hold() {
    steps_.push_back(std::make_shared<const Step>(MakeStep(StepKind::Hold)));
    return *this;
}

Script& Script::Close() {
    steps_.push_back(std::make_shared<const Step>(MakeStep(StepKind::Close)));
    return *this;
}

Script& Script::Reset() {
    steps_.push_back(std::make_shared<const Step>(MakeStep(StepKind::Reset)));
    return *this;
}

namespace {

struct Connection {
    size_t number = 0;
    platform::Socket socket;
    std::string received;  // under the server's lock
    bool ended = false;    // under the server's lock
    size_t consumed = 0;   // what the steps so far have read; only the connection's thread
    std::thread thread;
};

}  // namespace

struct ScriptedServer::State {
    std::vector<Script> scripts;
    platform::Socket listener;
    uint16_t port = 0;

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::vector<std::unique_ptr<Connection>> connections;
    mutable std::string failures;
    std::atomic<bool> stopping{false};
    // Between the listener's readiness and the accepted connection's place in `connections`.
    bool accepting = false;  // under the lock
    std::thread acceptor;

    void Fail(const Connection& connection, const std::string& what) const {
        const std::lock_guard guard(lock);
        failures += "connection " + std::to_string(connection.number) + ": " + what + "\n";
    }

    // Waits for the socket until the deadline or the server stops; false then.
    bool WaitFor(const Connection& connection, platform::SocketEvent event,
                 std::chrono::steady_clock::time_point deadline) const {
        while (!stopping && std::chrono::steady_clock::now() < deadline) {
            bool ready = false;
            if (const platform::Error error =
                    platform::WaitForSocket(connection.socket.Get(), event, kSlice, ready)) {
                Fail(connection, "wait failed: " + error.Text());
                return false;
            }
            if (ready) return true;
        }
        return false;
    }

    // Receives more bytes, waiting at most kStepLimit for them; false when the client has ended
    // its side, or on a failure or the time-out (`why` says which).
    bool ReceiveMore(Connection& connection, std::string& why) const {
        const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
        std::array<char, 65536> buffer{};
        for (;;) {
            if (!WaitFor(connection, platform::SocketEvent::Readable, deadline)) {
                why = "nothing more within the limit";
                return false;
            }
            std::optional<size_t> count;
            if (const platform::Error error =
                    platform::ReceiveSome(connection.socket.Get(), buffer, count)) {
                why = "receive failed: " + error.Text();
                return false;
            }
            if (!count) continue;
            if (*count == 0) {
                why = kClientEnded;
                return false;
            }
            const std::lock_guard guard(lock);
            connection.received.append(buffer.data(), *count);
            return true;
        }
    }

    // Reads until `complete` finds the end of what the step wants in what was received after
    // what the earlier steps read. Only this connection's thread changes what it received, so it
    // may look at it without the lock.
    template <class Complete>
    bool ReadUntilComplete(Connection& connection, const char* name, Complete complete) const {
        for (;;) {
            const std::string_view unread =
                std::string_view(connection.received).substr(connection.consumed);
            if (const std::optional<size_t> end = complete(unread)) {
                connection.consumed += *end;
                return true;
            }
            std::string why;
            if (!ReceiveMore(connection, why)) {
                Fail(connection, std::string(name) + " after " + std::to_string(unread.size()) +
                                     " bytes: " + why);
                return false;
            }
        }
    }

    static std::optional<size_t> RequestEnd(std::string_view unread) {
        size_t headEnd = unread.find("\r\n\r\n");
        size_t markerSize = 4;
        if (const size_t bare = unread.find("\n\n"); bare < headEnd) {
            headEnd = bare;
            markerSize = 2;
        }
        if (headEnd == std::string::npos) return std::nullopt;
        const std::string head = Lower(std::string(unread.substr(0, headEnd)));
        size_t bodySize = 0;
        if (const size_t line = head.find("\ncontent-length:"); line != std::string::npos) {
            bodySize = std::stoul(head.substr(line + std::strlen("\ncontent-length:")));
        }
        const size_t end = headEnd + markerSize + bodySize;
        if (unread.size() < end) return std::nullopt;
        return end;
    }

    bool SendAll(const Connection& connection, std::string_view bytes) const {
        while (!bytes.empty()) {
            const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
            if (!WaitFor(connection, platform::SocketEvent::Writable, deadline)) {
                Fail(connection, "Send: the client took no more within the limit");
                return false;
            }
            size_t sent = 0;
            if (const platform::Error error =
                    platform::SendSome(connection.socket.Get(), bytes, sent)) {
                Fail(connection, "Send failed: " + error.Text());
                return false;
            }
            bytes.remove_prefix(sent);
        }
        return true;
    }

    // Waits for the time, or until the server stops when there is none.
    void Pause(std::optional<milliseconds> time) const {
        std::unique_lock guard(lock);
        if (time) {
            changed.wait_for(guard, *time, [&] { return stopping.load(); });
        } else {
            changed.wait(guard, [&] { return stopping.load(); });
        }
    }

    // False when the connection must end.
    bool Play(Connection& connection, const Script::Step& step) const {
        switch (step.kind) {
            case StepKind::Read:
                return ReadUntilComplete(connection, "Read", [&](std::string_view unread) {
                    return unread.size() >= step.count ? std::optional(step.count) : std::nullopt;
                });
            case StepKind::ReadUntil:
                return ReadUntilComplete(connection, "ReadUntil", [&](std::string_view unread) {
                    const size_t found = unread.find(step.bytes);
                    return found == std::string::npos ? std::nullopt
                                                      : std::optional(found + step.bytes.size());
                });
            case StepKind::ReadRequest:
                return ReadUntilComplete(connection, "ReadRequest", RequestEnd);
            case StepKind::ReadToEnd: {
                std::string why;
                while (ReceiveMore(connection, why)) {
                }
                connection.consumed = connection.received.size();
                if (why != kClientEnded) {
                    Fail(connection, "ReadToEnd: " + why);
                    return false;
                }
                return true;
            }
            case StepKind::Send: {
                const std::string_view bytes = step.bytes;
                const size_t size = step.pieces.size == 0 ? bytes.size() : step.pieces.size;
                for (size_t start = 0; start < bytes.size(); start += size) {
                    if (start > 0) Pause(step.pieces.pause);
                    if (stopping || !SendAll(connection, bytes.substr(start, size))) return false;
                }
                return true;
            }
            case StepKind::Pause: Pause(step.pieces.pause); return !stopping;
            case StepKind::Hold: Pause(std::nullopt); return false;
            case StepKind::Close: return false;
            case StepKind::Reset:
                if (const platform::Error error = connection.socket.Abort()) {
                    Fail(connection, "Reset failed: " + error.Text());
                }
                return false;
        }
        return false;
    }

    void Serve(Connection& connection) const {
        if (connection.number >= scripts.size()) {
            Fail(connection, "no script for it");
        } else {
            for (const auto& step : scripts[connection.number].steps_) {
                if (!Play(connection, *step)) break;
            }
        }
        connection.socket.Close();
        const std::lock_guard guard(lock);
        connection.ended = true;
        changed.notify_all();
    }

    void SetAccepting(bool now) {
        const std::lock_guard guard(lock);
        accepting = now;
        changed.notify_all();
    }

    // Whether a connection waits in the listener's queue; a failed look counts as one.
    bool Pending() const {
        bool ready = false;
        return platform::WaitForSocket(listener.Get(), platform::SocketEvent::Readable,
                                       std::chrono::microseconds{0}, ready) ||
               ready;
    }

    void Accept() {
        while (!stopping) {
            bool ready = false;
            if (platform::WaitForSocket(listener.Get(), platform::SocketEvent::Readable, kSlice,
                                        ready) ||
                !ready) {
                continue;
            }
            SetAccepting(true);
            auto connection = std::make_unique<Connection>();
            if (listener.Accept(connection->socket)) {
                SetAccepting(false);
                continue;
            }
            Connection& accepted = *connection;
            const std::lock_guard guard(lock);
            accepting = false;
            accepted.number = connections.size();
            connections.push_back(std::move(connection));
            accepted.thread = std::thread([this, &accepted] { Serve(accepted); });
            changed.notify_all();
        }
    }
};

ScriptedServer::ScriptedServer(std::vector<Script> scripts) : state_(std::make_unique<State>()) {
    state_->scripts = std::move(scripts);
    if (platform::StartSockets()) throw std::runtime_error("the sockets cannot be started");
    platform::SocketAddress address;
    address.address = platform::ToNetworkOrder(kLoopback);
    if (const platform::Error error = state_->listener.Listen(address)) {
        platform::StopSockets();
        throw std::runtime_error("the scripted server cannot listen: " + error.Text());
    }
    if (const platform::Error error = state_->listener.LocalPort(state_->port)) {
        platform::StopSockets();
        throw std::runtime_error("the scripted server has no port: " + error.Text());
    }
    state_->acceptor = std::thread([this] { state_->Accept(); });
}

ScriptedServer::~ScriptedServer() {
    {
        const std::lock_guard guard(state_->lock);
        state_->stopping = true;
        state_->changed.notify_all();
    }
    state_->acceptor.join();
    // No connection is added once the acceptor has ended.
    for (const auto& connection : state_->connections) connection->thread.join();
    state_->listener.Close();
    platform::StopSockets();
}

uint16_t ScriptedServer::Port() const {
    return state_->port;
}

std::string ScriptedServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

std::string ScriptedServer::Received(size_t connection) const {
    std::unique_lock guard(state_->lock);
    const bool ended = state_->changed.wait_for(guard, kStepLimit, [&] {
        return connection < state_->connections.size() && state_->connections[connection]->ended;
    });
    if (!ended) {
        state_->failures += "connection " + std::to_string(connection) + " did not end in time\n";
    }
    if (connection >= state_->connections.size()) return {};
    return state_->connections[connection]->received;
}

size_t ScriptedServer::Connections() const {
    // A client that has connected and gone may still wait in the listener's queue: it is counted
    // once the acceptor has taken it. The queue is looked at before the flag, which the acceptor
    // raises before it takes a connection from there.
    const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
    for (;;) {
        const bool pending = state_->Pending();
        std::unique_lock guard(state_->lock);
        if ((!pending && !state_->accepting) || state_->stopping) {
            return state_->connections.size();
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            state_->failures += "a connection was not accepted in time\n";
            return state_->connections.size();
        }
        state_->changed.wait_for(guard, std::chrono::milliseconds{1});
    }
}

std::string ScriptedServer::Failures() const {
    const std::lock_guard guard(state_->lock);
    return state_->failures;
}

}  // namespace support
