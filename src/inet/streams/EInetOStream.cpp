#include "inet/streams/EInetOStream.h"

#include <cstring>
#include <string>
#include <string_view>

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

void EInetOStream::Write(std::string_view text) {
    if (muted_ || text.empty()) return;

    atLineStart_ = IsLineEnd(text.back());
    if (bufferDepth_ > 0) {
        // Counted with its unit.
        held_.append(text);
    } else {
        Advance(position_, text);
        Send(text);
    }
}

void EInetOStream::Send(std::string_view text) {
    try {
        if (!WriteRaw(text.data(), static_cast<uint32_t>(text.size())))
            throw EInetException(Message::InetWriteFailed);
    } catch (const EInetException&) {
        muted_ = true;
        throw;
    }
}

void EInetOStream::Write(const char* text) {
    if (reinterpret_cast<uintptr_t>(text) <= UINT16_MAX) {
        Write(Chaine(text));
    } else {
        Write(std::string_view(text));
    }
}

void EInetOStream::NewLine(Force force) {
    if (force == Force::No && atLineStart_) return;
    Chaine lineEnd;
    GetNewLine(lineEnd);
    Write(lineEnd);
}

void EInetOStream::WriteIndent(int32_t level) {
    if (level <= 0) {
        // No indentation of the base, but a derived stream may have one.
        if (level == 0) return;
        Chaine indent;
        GetIndent(indent, level);
        Write(indent);
        return;
    }
    const auto index = static_cast<uint32_t>(level - 1);
    if (index >= indents_.Count() || indents_[index].IsEmpty()) {
        Chaine indent;
        GetIndent(indent, level);
        indents_.GetAtGrow(index) = indent;
    }
    Write(indents_[index]);
}

uint32_t EInetOStream::EndBuffer() {
    // An unbalanced call leaves the depth at 0 and writes nothing more.
    if (bufferDepth_ == 0) return 0;
    if (--bufferDepth_ == 0 && !held_.empty()) {
        Advance(position_, held_);
        // Emptied whatever Send gives; the next unit reuses the buffer.
        const struct Emptying {
            std::string& held;
            ~Emptying() { held.clear(); }
        } emptying{held_};
        if (!muted_) Send(held_);
    }
    return bufferDepth_;
}

EInetStreamPosition EInetOStream::GetPosition() const {
    EInetStreamPosition position = position_;
    if (!held_.empty()) Advance(position, held_);
    return position;
}

void EInetOStream::Finish() {
    if (closed_) return;
    closed_ = true;
    Close();
}

// Counted as the input streams count what they deliver: an LF starts a line, every other byte is
// a column. Lines count from 0 once something is written.
void EInetOStream::Advance(EInetStreamPosition& position, std::string_view text) {
    if (position.line == UINT32_MAX) position.line = 0;
    const char* const end = text.data() + text.size();
    const char* lastLineFeed = nullptr;
    for (const char* at = text.data();
         (at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr; ++at) {
        ++position.line;
        lastLineFeed = at;
    }
    if (lastLineFeed == nullptr) {
        position.column += static_cast<uint32_t>(text.size());
    } else {
        position.column = static_cast<uint32_t>(end - lastLineFeed - 1);
    }
}
