/*
 * Answers HTTP requests on a loopback socket from one background thread. Serve accepts a
 * connection, Exchange reads a single request from it, drops the body and sends an answer chosen
 * by the path or the start of the body, and the connection is then closed. Input holds what recv
 * delivered beyond the part asked for, so that head, chunk sizes and data can be taken from one
 * stream. Figures on completed requests gather in seen_ under mutex_ until Take collects them.
 */
#include "LoopbackShop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kTaskId = 4242;
// The most that one recv takes, 1 MiB; each connection allocates a buffer of this size once.
constexpr size_t kBufferSize = 1 << 20;

// The length counts the bytes of the body, and HTTP/1.0 without keep-alive agrees with closing the
// connection after each answer.
std::string Answer(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Header names are case-insensitive, so they are compared in lower case. The lambda takes an
// unsigned char because tolower is undefined for negative values other than EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A header's value in a head whose names are in lower case, or empty.
std::string Header(const std::string& lowerHead, const std::string& name) {
    // The line break in front keeps a name from matching the end of a longer one.
    const size_t at = lowerHead.find("\r\n" + name + ":");
    if (at == std::string::npos) return {};
    // The 3 counts CR, LF and the colon: the value of content-length, 14 letters, is looked for
    // from at + 17, past any spaces.
    const size_t from = lowerHead.find_first_not_of(' ', at + name.size() + 3);
    return lowerHead.substr(from, lowerHead.find("\r\n", from) - from);
}

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed connection an
// error result instead of a SIGPIPE, which would by default end the whole benchmark; the rest of
// the answer is then given up.
void SendAll(int connection, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// Reads from a connection, keeping what lies beyond the part asked for.
class Input {
public:
    explicit Input(int connection) : connection_(connection), buffer_(kBufferSize) {}

    // More bytes at the end of `pending`: false at the end of the stream.
    bool Fill() {
        const ssize_t n = recv(connection_, buffer_.data(), buffer_.size(), 0);
        if (n <= 0) return false;
        pending.append(buffer_.data(), static_cast<size_t>(n));
        return true;
    }
    // Drops `count` bytes of body, from the pending ones first: false when the stream ends.
    bool Skip(uint64_t count) {
        // What is not yet pending is received into buffer_ and overwritten, never appended, so a
        // large body needs no more memory. Of 3,000,000 bytes with 65,536 pending, 2,934,464 are
        // left to receive.
        const size_t taken = static_cast<size_t>(std::min<uint64_t>(count, pending.size()));
        pending.erase(0, taken);
        count -= taken;
        while (count > 0) {
            // Asking for no more than what remains leaves the bytes after it, such as the next
            // chunk's size, in the socket for Fill.
            const ssize_t n =
                recv(connection_, buffer_.data(),
                     static_cast<size_t>(std::min<uint64_t>(count, buffer_.size())), 0);
            if (n <= 0) return false;
            count -= static_cast<uint64_t>(n);
        }
        return true;
    }
    // The next line of a chunked body, without its end.
    bool Line(std::string& line) {
        size_t end;
        while ((end = pending.find("\r\n")) == std::string::npos) {
            if (!Fill()) return false;
        }
        line = pending.substr(0, end);
        pending.erase(0, end + 2);
        return true;
    }

    // Its first byte is the next unread one; Exchange searches and trims it directly.
    std::string pending;

private:
    int connection_;
    std::vector<char> buffer_;
};

}  // namespace

LoopbackShop::LoopbackShop() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind chooses a free one, and getsockname reads it back for Url and the
    // answers.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("the loopback shop cannot listen");
    }
    port_ = ntohs(address.sin_port);
    // Started last, as the thread uses listener_ and port_ from its first moment.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackShop::~LoopbackShop() {
    // An idle Serve notices the flag within about 100 ms, a busy one after its exchange. The
    // listener is closed only after the join, since the thread polls it until then.
    stopping_ = true;
    thread_.join();
    close(listener_);
}

std::string LoopbackShop::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

LoopbackShop::Seen LoopbackShop::Take() {
    // Copy and reset share one lock, so no request falls between them or is counted in two calls.
    const std::lock_guard lock(mutex_);
    const Seen seen = seen_;
    seen_ = {};
    return seen;
}

void LoopbackShop::Serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The time limit brings the loop back to stopping_; a bare accept would block until the
        // next client came.
        if (poll(&waiting, 1, 100) != 1) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        Exchange(connection);
        close(connection);
    }
}

void LoopbackShop::Exchange(int connection) {
    Input input(connection);
    size_t headEnd;
    while ((headEnd = input.pending.find("\r\n\r\n")) == std::string::npos) {
        if (!input.Fill()) return;
    }
    // Keeps the last header's line end, which Header needs to find where a value stops. The erase
    // then drops all four bytes, so `pending` starts with the body.
    const std::string head = input.pending.substr(0, headEnd + 2);
    input.pending.erase(0, headEnd + 4);
    const std::string lowerHead = Lower(head);
    const Clock::time_point headSeen = Clock::now();

    // The first byte of the body tells how long the client held it back.
    const std::string length = Header(lowerHead, "content-length");
    const bool chunked =
        Header(lowerHead, "transfer-encoding").find("chunked") != std::string::npos;
    const uint64_t announced = length.empty() ? 0 : std::stoull(length);
    double wait = 0;
    // A body that arrived along with the head was not held back, so its wait stays 0.
    if ((announced > 0 || chunked) && input.pending.empty()) {
        if (!input.Fill()) return;
        wait = std::chrono::duration<double>(Clock::now() - headSeen).count();
    }
    // The start of the body says which request this is; the rest is counted and dropped.
    std::string start;
    uint64_t received = 0;
    if (chunked) {
        std::string line;
        for (;;) {
            if (!input.Line(line)) return;
            // Chunk sizes are hexadecimal, so 1000 means 4096 bytes; stoull stops at the first
            // other character, which passes over a chunk extension.
            const uint64_t size = std::stoull(line, nullptr, 16);
            if (size == 0) break;
            while (start.size() < 4096 && input.pending.size() < size && input.Fill()) {
            }
            // Bounded by the chunk's size, so that its line end and the next size line don't get
            // into `start`.
            start += input.pending.substr(0, std::min<uint64_t>(size, 4096));
            // Line consumes the line end that follows the chunk's data; otherwise it would be read
            // as the next size.
            if (!input.Skip(size) || !input.Line(line)) return;
            received += size;
        }
    } else {
        while (input.pending.size() < std::min<uint64_t>(announced, 4096) && input.Fill()) {
        }
        start = input.pending.substr(0, std::min<uint64_t>(announced, 4096));
        if (!input.Skip(announced)) return;
        received = announced;
    }

    std::string answer;
    // Looks in the head as received, since paths are case-sensitive.
    if (head.find(" /upload") != std::string::npos) {
        answer = Answer(
            "<?xml version=\"1.0\"?><upload errcode=\"0\"><file name=\"catalogue.zip\" size=\"" +
            std::to_string(received) + "\"/></upload>");
    } else if (start.find("code=\"1\"") != std::string::npos) {
        // Names this same server, through port_, as the host to upload to.
        answer = Answer(
            "<?xml version=\"1.0\"?>\r\n<response version=\"1\" nuvserver=\"bench\">"
            "<task id=\"0\" status=\"1\" nuvmaxusercount=\"40\"><hosts><host id=\"7\" "
            "protocol=\"http\" address=\"127.0.0.1\" port=\"" +
            std::to_string(port_) +
            "\" userid=\"\" pw=\"bench\" file=\"upload\"/></hosts></task></response>");
    } else {
        answer = Answer("<?xml version=\"1.0\"?><response version=\"1\"><task id=\"" +
                        std::to_string(kTaskId) + "\" status=\"1\"/></response>");
    }
    SendAll(connection, answer);
    // Tells the client that the answer is complete; Serve closes the socket afterwards.
    shutdown(connection, SHUT_WR);
    {
        // Only requests read to their end arrive here; the early returns above leave the figures
        // unchanged.
        const std::lock_guard lock(mutex_);
        seen_.waits += wait;
        seen_.bodyBytes += received;
        ++seen_.requests;
    }
}

}  // namespace bench
