/*
 * Reads an answer's head from a buffered input that may still be filling. Ensure is the one place
 * that fills the input and notes its end; ReadLine takes a line only once its end is known, and
 * ReadStatusLine and ReadHeader build on both. The state and the header lines already added record
 * what has been taken, so a polling call made again goes on where the last one stopped.
 */
#include "inet/http/EHTTPReadResponse.h"

#include "inet/streams/EInetIStream.h"
#include "inet/streams/EInetLimitedLengthFIStream.h"

namespace {

constexpr int32_t kNoStatus = -1;
// An answer that ends before its first byte has no content; one that does not begin with the
// protocol name is an HTTP/0.9 answer, all body.
constexpr int32_t kStatusNoContent = 204;
constexpr int32_t kStatusOk = 200;
constexpr std::string_view kProtocol = "HTTP/";
constexpr uint32_t kProtocolSize = kProtocol.size();
constexpr std::string_view kLineEnds = "\r\n";

EHTTPStatusLine NewStatusLine() {
    return {kNoStatus, HTTPVersion::k11, Chaine()};
}

bool StartsWithProtocol(const EInetIStream& input) {
    for (uint32_t i = 0; i < kProtocolSize; ++i) {
        char c = input.UntakenAt(i);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != kProtocol[i]) return false;
    }
    return true;
}

}  // namespace

EHTTPReadResponse::EHTTPReadResponse(EInetIStream* input)
    : input_(input), statusLine_(NewStatusLine()) {}

// Takes nothing from the input: the rest of the previous answer's body must be gone before the
// next status line is read.
void EHTTPReadResponse::Clear() {
    state_ = State::Nothing;
    statusLine_ = NewStatusLine();
    while (!header_.GetLines().IsEmpty()) {
        const Chaine name = header_.GetLines().GetAt(0).GetName();
        header_.RemoveLine(name);
    }
}

bool EHTTPReadResponse::CanRead(Blocking blocking) {
    return blocking == Blocking::Yes || input_->WaitForData(0);
}

EHTTPReadResponse::Supply EHTTPReadResponse::Ensure(uint32_t count, Blocking blocking) {
    while (input_->UntakenCount() < count) {
        // Tested before polling, so that an input that has ended gives Short even to a caller that
        // may not wait.
        if (state_ == State::End) return Supply::Short;
        if (!CanRead(blocking)) return Supply::NotNow;
        if (!input_->Fill()) state_ = State::End;
    }
    return Supply::Enough;
}

bool EHTTPReadResponse::ReadLine(Chaine& out, Blocking blocking) {
    const Chaine lineEnds(kLineEnds);
    int32_t end = input_->FindOneOf(lineEnds, 0);
    while (end == kNotFound) {
        // Only what has not been searched yet needs searching.
        const uint32_t searched = input_->UntakenCount();
        // With 10 bytes searched, this asks for an 11th, and the next search starts at index 10.
        switch (Ensure(searched + 1, blocking)) {
            case Supply::NotNow: return false;
            case Supply::Short: out = input_->Take(EInetIStream::kAll); return true;
            case Supply::Enough: end = input_->FindOneOf(lineEnds, searched); break;
        }
    }
    auto length = static_cast<uint32_t>(end) + 1;
    if (input_->UntakenAt(static_cast<uint32_t>(end)) == '\r') {
        // A CR LF is one line end; the LF may not have arrived yet.
        const Supply next = Ensure(length + 1, blocking);
        if (next == Supply::NotNow) return false;
        // For "AB\r\n", end is 2 and length goes from 3 to 4. A CR before any other byte, or at
        // the end of the input, ends the line alone.
        if (next == Supply::Enough && input_->UntakenAt(length) == '\n') ++length;
    }
    out = input_->Take(length);
    return true;
}

bool EHTTPReadResponse::ReadStatusLine(Blocking blocking) {
    if (state_ != State::Nothing) return true;
    switch (Ensure(kProtocolSize, blocking)) {
        case Supply::NotNow: return false;
        case Supply::Short:
            if (input_->UntakenCount() == 0) {
                statusLine_ = EHTTPStatusLine(kStatusNoContent, HTTPVersion::k09, Chaine());
                state_ = State::End;
            } else {
                statusLine_ = EHTTPStatusLine(kStatusOk, HTTPVersion::k09, Chaine());
                // Replaces the End that Ensure has just set: the 1 to 4 bytes that came are still
                // untaken, and are the body.
                state_ = State::Header;
            }
            return true;
        case Supply::Enough: break;
    }
    if (!StartsWithProtocol(*input_)) {
        statusLine_ = EHTTPStatusLine(kStatusOk, HTTPVersion::k09, Chaine());
        state_ = State::Header;
        return true;
    }
    Chaine line;
    if (!ReadLine(line, blocking)) return false;
    statusLine_.Parse(line);
    // ReadLine may have met the end of the input; End must then stay, so that ReadHeader looks for
    // no header lines.
    if (state_ == State::Nothing) state_ = State::StatusLine;
    return true;
}

bool EHTTPReadResponse::ReadHeader(Blocking blocking) {
    if (state_ >= State::Header) return true;
    if (!ReadStatusLine(blocking)) return false;
    if (state_ >= State::Header) return true;
    for (;;) {
        Chaine line;
        if (!ReadLine(line, blocking)) return false;
        line.TrimRight('\n').TrimRight('\r').TrimRight(' ').TrimLeft(' ');
        if (line.IsEmpty()) {
            // An input that ends without an empty line also gets here, as ReadLine then gives an
            // empty text; its End is kept.
            if (state_ == State::StatusLine) state_ = State::Header;
            return true;
        }
        header_.AddLine(line);
    }
}

std::unique_ptr<EInetIStream> EHTTPReadResponse::GetBody() {
    return std::make_unique<EInetLimitedLengthFIStream>(input_, header_.GetContentLength());
}
