// A server on 127.0.0.1 inside the test process, which plays a script on each connection.
//
//     using namespace std::chrono_literals;
//     const support::ScriptedServer server({
//         support::Script().ReadRequest().Send("HTTP/1.0 401 Who\r\n"
//                                              "WWW-Authenticate: Basic\r\n\r\n"),
//         support::Script().ReadRequest().Send("HTTP/1.0 200 OK\r\n\r\nbody",
//                                              {.size = 1, .pause = 5ms}),
//     });
//     ... the client connects to 127.0.0.1 on server.Port(), twice ...
//     EXPECT_THAT(server.Received(1), HasSubstr("Authorization: Basic "));
//     EXPECT_EQ(server.Failures(), "");
//
// Connection n plays script n, in the order the connections arrive, each in a thread of its own.
// A script that runs out of steps closes its connection. Every wait of a step for the client is
// bounded by kStepLimit; a step that cannot finish is a failure, which ends its connection. The
// destructor stops the server, ending the pauses and holds, and waits for every connection to
// end. Only loopback is ever listened on.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace support {

using std::chrono::milliseconds;

// How Send cuts its bytes: pieces of at most `size` bytes (0: one piece), a pause before each
// piece but the first.
struct Pieces {
    size_t size = 0;
    milliseconds pause{0};
};

class Script {
public:
    // Reads exactly `count` bytes.
    Script& Read(size_t count);
    // Reads up to and including the next `marker`.
    Script& ReadUntil(std::string marker);
    // Reads an HTTP head, up to its empty line, and then the body of the length its
    // Content-Length line gives (none without one).
    Script& ReadRequest();
    // Reads until the client ends its side of the connection.
    Script& ReadToEnd();
    Script& Send(std::string bytes, Pieces pieces = {});
    // Waits, reading nothing: a client that sends meanwhile fills the system's buffers.
    Script& Pause(milliseconds time);
    // Keeps the connection open, reading nothing, until the server is destroyed; Received cannot
    // be had for it before.
    Script& Hold();
    // Ends the connection now; the steps after it are not played.
    Script& Close();
    // Ends the connection now with a reset, which the client sees as an error.
    Script& Reset();

    struct Step;

private:
    friend class ScriptedServer;
    std::vector<std::shared_ptr<const Step>> steps_;
};

class ScriptedServer {
public:
    static constexpr milliseconds kStepLimit{5000};

    explicit ScriptedServer(std::vector<Script> scripts);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    uint16_t Port() const;
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path = "/") const;

    // Everything that connection n received, once its script has ended (after kStepLimit at most,
    // which is then a failure).
    std::string Received(size_t connection) const;
    // How many connections have arrived so far, each client that has connected by now among them.
    size_t Connections() const;
    // One line for each step that failed and each connection that had no script; empty when every
    // connection so far played its script as written.
    std::string Failures() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace support
