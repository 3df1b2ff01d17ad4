#include "inet/streams/EInetOStream.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "inet/EInetException.h"

namespace {

constexpr char kTab = '\t';

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

EInetOStream::~EInetOStream() {
    // Only the base's Close is left to run.
    closed_ = true;
}

uint32_t EInetOStream::GetCharset() {
    return charset_;
}

void EInetOStream::Close() {}

void EInetOStream::GetNewLine(Chaine& out) {
    out = Chaine::CrLf;
}

void EInetOStream::GetIndent(Chaine& out, int32_t level) {
    out = level > 0 ? Chaine(kTab, static_cast<uint32_t>(level)) : Chaine();
}

void EInetOStream::Write(const Chaine& text) {
    if (muted_ || text.IsEmpty()) return;

    Advance(text);
    if (bufferDepth_ > 0) {
        held_.Append(text.View());
    } else {
        Send(text);
    }
}

void EInetOStream::Send(const Chaine& text) {
    try {
        if (!WriteRaw(text.c_str(), text.GetLength()))
            throw EInetException(Message::InetWriteFailed);
    } catch (const EInetException&) {
        muted_ = true;
        throw;
    }
}

void EInetOStream::Write(const char* text) {
    Write(Chaine(text));
}

void EInetOStream::NewLine(Force force) {
    if (force == Force::No && atLineStart_) return;
    Chaine lineEnd;
    GetNewLine(lineEnd);
    Write(lineEnd);
}

void EInetOStream::WriteIndent(int32_t level) {
    if (level == 0) return;
    Chaine indent;
    GetIndent(indent, level);
    Write(indent);
}

uint32_t EInetOStream::EndBuffer() {
    // An unbalanced call leaves the depth at 0 and writes nothing more.
    if (bufferDepth_ == 0) return 0;
    if (--bufferDepth_ == 0) {
        const Chaine held = std::exchange(held_, Chaine());
        if (!muted_ && !held.IsEmpty()) Send(held);
    }
    return bufferDepth_;
}

void EInetOStream::Finish() {
    if (closed_) return;
    closed_ = true;
    Close();
}

// Counted as the input streams count what they deliver: an LF starts a line, every other byte is
// a column. Lines count from 0 once something is written.
void EInetOStream::Advance(const Chaine& text) {
    const std::string_view bytes = text.View();
    if (position_.line == UINT32_MAX) position_.line = 0;
    const size_t lastLineFeed = bytes.rfind('\n');
    if (lastLineFeed == std::string_view::npos) {
        position_.column += static_cast<uint32_t>(bytes.size());
    } else {
        position_.line += static_cast<uint32_t>(std::ranges::count(bytes, '\n'));
        position_.column = static_cast<uint32_t>(bytes.size() - lastLineFeed - 1);
    }
    atLineStart_ = IsLineEnd(bytes.back());
}
