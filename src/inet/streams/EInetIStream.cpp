#include "inet/streams/EInetIStream.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The most that one Fill asks of a source, and the least, so that a source that offers one byte
// still makes progress on a two-byte delimiter.
constexpr uint32_t kLargestRead = 4096;
constexpr uint32_t kSmallestRead = 2;

}  // namespace

bool EInetIStream::WaitForData(uint32_t /*timeoutSeconds*/) {
    return true;
}

uint32_t EInetIStream::GetCharset() {
    return 0;
}

bool EInetIStream::Fill() {
    uint32_t size = GetAvailable();
    if (size == 0 || size > kLargestRead) {
        size = kLargestRead;
    } else if (size < kSmallestRead) {
        size = kSmallestRead;
    }

    // The untaken bytes move to the front of a buffer with room for the read, which is then cut
    // to what arrived: two copies, and the taken bytes dropped even when the read fails.
    const std::string_view untaken =
        lookAhead.View().substr(lookAhead.GetLength() - UntakenCount());
    const auto kept = static_cast<uint32_t>(untaken.size());
    Chaine grown('\0', kept + size);
    char* buffer = grown.MakeWritable();
    std::memcpy(buffer, untaken.data(), kept);
    readOffset = 0;
    uint32_t count = 0;
    try {
        count = ReadRaw(buffer + kept, size);
    } catch (...) {
        lookAhead = Chaine(std::string_view(buffer, kept));
        throw;
    }
    // An empty text is the shared one.
    lookAhead = Chaine(std::string_view(buffer, kept + std::min(count, size)));
    return count != 0;
}

Chaine EInetIStream::Take(uint32_t count) {
    const uint32_t untaken = UntakenCount();
    // Past the untaken bytes lies what the next Fill overwrites: never take it.
    count = std::min(count, untaken);
    if (count == 0) return {};

    const std::string_view taken = lookAhead.View().substr(readOffset, count);
    const size_t lastLineFeed = taken.rfind('\n');
    if (lastLineFeed == std::string_view::npos) {
        position.column += static_cast<uint32_t>(taken.size());
    } else {
        position.line += static_cast<uint32_t>(std::ranges::count(taken, '\n'));
        position.column = static_cast<uint32_t>(taken.size() - lastLineFeed - 1);
    }
    readOffset += count;
    return Chaine(taken);
}

int32_t EInetIStream::FindChar(char c, uint32_t from) const {
    if (from >= UntakenCount()) return kNotFound;
    const size_t found = lookAhead.View().find(c, readOffset + from);
    return found == std::string_view::npos ? kNotFound : static_cast<int32_t>(found - readOffset);
}

int32_t EInetIStream::FindOneOf(const Chaine& set, uint32_t from) const {
    if (from >= UntakenCount()) return kNotFound;
    const size_t found = lookAhead.View().find_first_of(set.View(), readOffset + from);
    return found == std::string_view::npos ? kNotFound : static_cast<int32_t>(found - readOffset);
}
