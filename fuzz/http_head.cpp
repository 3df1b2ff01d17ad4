// An HTTP answer as the client reads it from a connection: the status line, the header lines,
// the fields that the client asks for, then the body that the head announces.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "inet/EInetException.h"
#include "inet/http/EHTTPReadResponse.h"
#include "inet/streams/EInetIStream.h"

namespace {

// A connection that hands over a few bytes at a time, as a slow network does, so that lines
// arrive in pieces across the reader's look-ahead.
class TricklingIStream : public EInetIStream {
public:
    explicit TricklingIStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint32_t GetAvailable() override { return PieceSize(); }
    uint32_t ReadRaw(void* buffer, uint32_t size) override {
        const uint32_t count = std::min(size, PieceSize());
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        ++reads_;
        return count;
    }

private:
    // 1 to kLongestPiece bytes, in turn.
    static constexpr uint32_t kLongestPiece = 7;
    uint32_t PieceSize() const {
        const size_t left = bytes_.size() - position_;
        return static_cast<uint32_t>(std::min<size_t>(left, 1 + reads_ % kLongestPiece));
    }

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    uint32_t reads_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TricklingIStream connection(std::span(data, size));
    EHTTPReadResponse response(&connection);
    try {
        response.ReadHeader(EHTTPReadResponse::Blocking::Yes);
        const EHTTPHeader& header = response.GetHeader();
        Chaine value;
        header.GetConnection(value);
        header.GetServer(value);
        for (const auto& challenge : header.GetWWWAuthenticate()) {
            (void)challenge.GetAuthScheme();
            (void)challenge.GetAuthData();
        }
        for (const auto& challenge : header.GetProxyAuthenticate()) {
            (void)challenge.GetAuthScheme();
            (void)challenge.GetAuthData();
        }
        (void)header.GetContentLength();

        const std::unique_ptr<EInetIStream> body = response.GetBody();
        while (body->Fill()) body->Take(EInetIStream::kAll);
    } catch (const EInetException&) {
        // A malformed head, refused.
    }
    return 0;
}
