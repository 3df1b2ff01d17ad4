// The reader of an HTTP answer's head, and of the body that follows it.
#pragma once

#include <cstdint>
#include <memory>

#include "Corvane/text/Chaine.h"
#include "inet/http/EHTTPStatusLine.h"
#include "inet/mime/EHTTPHeader.h"

class EInetIStream;

// Reads the status line and the header lines of an answer from the connection's input, which it
// does not own. Blocking, each read waits for its line; polling, a read whose line has not fully
// arrived answers false, takes nothing, and can be made again. The connection's failures (a
// time-out: InetTimedOut) pass through unchanged.
class EHTTPReadResponse {
public:
    enum class Blocking : bool { No, Yes };
    // How far the answer has been read. Callers compare the numbers: never change one.
    enum class State : uint32_t {
        Nothing = 0,
        StatusLine = 1,
        // The body comes next.
        Header = 2,
        // The input has ended.
        End = 3,
    };

    explicit EHTTPReadResponse(EInetIStream* input);
    EHTTPReadResponse(const EHTTPReadResponse&) = delete;
    EHTTPReadResponse& operator=(const EHTTPReadResponse&) = delete;
    virtual ~EHTTPReadResponse() = default;

    // For a second answer on the same connection: nothing read, no header line, and the status
    // line of a new reader.
    void Clear();

    // Blocking, true; polling, whether the input has data now.
    bool CanRead(Blocking blocking);
    // The next line, its line end included: up to a LF, a CR LF or a lone CR, or every byte left
    // at the end of the input.
    bool ReadLine(Chaine& out, Blocking blocking);
    // An input that ends before any byte is an answer of status 204 that has ended; one that ends
    // within 5 bytes, or whose first 5 bytes are not "HTTP/" in any case, is an HTTP/0.9 answer
    // of status 200 that is all body. A malformed line throws EInetHTTPException
    // InetBadHttpResponseHead.
    bool ReadStatusLine(Blocking blocking);
    // The status line if it is not read yet, then the header lines up to the empty line.
    bool ReadHeader(Blocking blocking);

    // The body, read from the input after the header: as long as the Content-Length line says,
    // or to the end of the connection without one. Destroy it before the input.
    std::unique_ptr<EInetIStream> GetBody();

    State GetState() const { return state_; }
    // The header has been read: the body comes next, or the input has ended.
    bool HasHeader() const { return state_ >= State::Header; }
    const EHTTPStatusLine& GetStatusLine() const { return statusLine_; }
    // -1 until a status line is read.
    int32_t GetStatus() const { return statusLine_.GetStatus(); }
    EHTTPHeader& GetHeader() { return header_; }
    const EHTTPHeader& GetHeader() const { return header_; }
    EInetIStream* GetInput() const { return input_; }

private:
    // Whether the input holds at least `count` untaken bytes, reading as `blocking` allows;
    // nothing when it may not read now. The end of the input moves the state to End.
    enum class Supply : uint8_t { Enough, Short, NotNow };
    Supply Ensure(uint32_t count, Blocking blocking);

    EInetIStream* input_;
    State state_ = State::Nothing;
    EHTTPStatusLine statusLine_;
    EHTTPHeader header_;
};
