#include "inet/mime/Base64.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "inet/streams/Charset.h"
#include "inet/streams/EInetChaineIStream.h"

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr uint32_t kGroupBytes = 3;
constexpr uint32_t kGroupCharacters = 4;
constexpr uint32_t kSextetBits = 6;
constexpr uint32_t kByteBits = 8;
constexpr uint32_t kGroupsPerLine = 19;
constexpr uint8_t kNotInAlphabet = 0xFF;
// What Base64Decode reads at a time.
constexpr uint32_t kDecodeBlock = 4096;

constexpr std::array<uint8_t, 256> MakeSextets() {
    std::array<uint8_t, 256> sextets{};
    sextets.fill(kNotInAlphabet);
    for (uint32_t i = 0; i < kAlphabet.size(); ++i) {
        sextets[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
    }
    return sextets;
}
constexpr std::array<uint8_t, 256> kSextets = MakeSextets();

// a × b / c, to the nearest whole number.
uint32_t MulDiv(uint32_t a, uint32_t b, uint32_t c) {
    return static_cast<uint32_t>((uint64_t{a} * b * 2 + c) / (uint64_t{c} * 2));
}

// The sextets of one group, read from `start`: at most four, skipping every byte outside the
// alphabet, up to a '=' (which stays unread) or the end of the text.
struct Group {
    uint8_t sextets[kGroupCharacters] = {};
    uint32_t count = 0;
    // Where the next group starts.
    uint32_t end = 0;
    bool atPadding = false;

    bool IsWhole() const { return count == kGroupCharacters || atPadding; }
    uint32_t ByteCount() const { return count * kSextetBits / kByteBits; }
    void GetBytes(uint8_t bytes[kGroupBytes]) const {
        bytes[0] = static_cast<uint8_t>(sextets[0] << 2 | sextets[1] >> 4);
        bytes[1] = static_cast<uint8_t>(sextets[1] << 4 | sextets[2] >> 2);
        bytes[2] = static_cast<uint8_t>(sextets[2] << 6 | sextets[3]);
    }
};

Group ReadGroup(std::string_view text, uint32_t start) {
    Group group;
    uint32_t at = start;
    for (; at < text.size() && group.count < kGroupCharacters; ++at) {
        if (text[at] == kPadding) {
            group.atPadding = true;
            break;
        }
        const uint8_t sextet = kSextets[static_cast<uint8_t>(text[at])];
        if (sextet != kNotInAlphabet) group.sextets[group.count++] = sextet;
    }
    group.end = at;
    return group;
}

}  // namespace

// ---- Encoding

EInetBase64FOStream::~EInetBase64FOStream() {
    if (closed_) return;
    try {
        EInetBase64FOStream::Close();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor cannot report it.
    }
}

bool EInetBase64FOStream::WriteRaw(const void* data, uint32_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t used = 0;
    if (!pending_.IsEmpty() && pending_.GetLength() + size >= kGroupBytes) {
        used = kGroupBytes - pending_.GetLength();
        pending_.Append(std::string_view(reinterpret_cast<const char*>(bytes), used));
        WriteGroup(reinterpret_cast<const uint8_t*>(pending_.c_str()), kGroupBytes);
        pending_.Clear();
    }
    for (; size - used >= kGroupBytes; used += kGroupBytes) WriteGroup(bytes + used, kGroupBytes);
    pending_.Append(std::string_view(reinterpret_cast<const char*>(bytes) + used, size - used));
    return true;
}

void EInetBase64FOStream::Close() {
    // Set first, so that a failure below is not written again by the destructor.
    closed_ = true;
    if (!pending_.IsEmpty()) {
        const uint32_t count = pending_.GetLength();
        uint8_t group[kGroupBytes] = {};
        std::memcpy(group, pending_.c_str(), count);
        pending_.Clear();
        WriteGroup(group, count);
        GetInner()->Write(Chaine(kPadding, kGroupBytes - count));
    }
    EInetFilterOStream::Close();
}

void EInetBase64FOStream::WriteGroup(const uint8_t* group, uint32_t count) {
    const uint8_t b0 = group[0];
    const uint8_t b1 = count > 1 ? group[1] : 0;
    const uint8_t b2 = count > 2 ? group[2] : 0;
    const char characters[kGroupCharacters] = {
        kAlphabet[b0 >> 2],
        kAlphabet[(b0 & 3) << 4 | b1 >> 4],
        kAlphabet[(b1 & 15) << 2 | b2 >> 6],
        kAlphabet[b2 & 63],
    };

    EInetOStream& inner = *GetInner();
    inner.BeginBuffer();
    if (groupsOnLine_ < kGroupsPerLine) {
        ++groupsOnLine_;
    } else {
        inner.NewLine(EInetOStream::Force::No);
        groupsOnLine_ = 1;
    }
    inner.Write(Chaine(std::string_view(characters, count + 1)));
    inner.EndBuffer();
}

void Base64Chaine::GetNewLine(Chaine& out) {
    if (lines_ == Base64Lines::Single) {
        out.Clear();
    } else {
        EInetChaineOStream::GetNewLine(out);
    }
}

Chaine& Base64Encode(Chaine& out, const uint8_t* data, uint32_t size, Base64Lines lines) {
    Chaine result;
    Base64Chaine text(&result, static_cast<uint32_t>(Charset::UsAscii), lines);
    EInetBase64FOStream encoder(&text);
    if (size > 0) {
        encoder.Write(Chaine(std::string_view(reinterpret_cast<const char*>(data), size)));
    }
    encoder.Finish();
    return out = result;
}

// ---- Decoding

bool EInetBase64FIStream::WaitForData(uint32_t timeoutSeconds) {
    const Group next = ReadGroup(encoded_, 0);
    if (!leftover_.IsEmpty() || (next.IsWhole() && next.ByteCount() > 0)) return true;
    return EInetFilterIStream::WaitForData(timeoutSeconds);
}

uint32_t EInetBase64FIStream::GetAvailable() {
    const uint32_t available = EInetFilterIStream::GetAvailable();
    return available == 0 ? 0 : MulDiv(available, kGroupBytes, kGroupCharacters);
}

uint32_t EInetBase64FIStream::ReadRaw(void* buffer, uint32_t size) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint32_t placed = std::min(size, leftover_.GetLength());
    if (placed > 0) {
        std::memcpy(bytes, leftover_.c_str(), placed);
        leftover_ = leftover_.Mid(static_cast<int>(placed));
    }

    // Whole groups that the last call had no room for come before any wait for more.
    placed += DecodeGroups(bytes + placed, size - placed, false);
    bool inputEnded = false;
    while (placed < size && !inputEnded) {
        const uint32_t wanted = std::max(MulDiv(size - placed, kGroupCharacters, kGroupBytes), 1u);
        const uint32_t length = encoded_.GetLength();
        char* place = encoded_.GetBufferSetLength(length + wanted) + length;
        const uint32_t count = EInetFilterIStream::ReadRaw(place, wanted);
        encoded_.ReleaseBuffer(static_cast<int>(length + count));
        inputEnded = count == 0;
        placed += DecodeGroups(bytes + placed, size - placed, inputEnded);
    }
    return placed;
}

uint32_t EInetBase64FIStream::DecodeGroups(uint8_t* buffer, uint32_t room, bool inputEnded) {
    uint32_t placed = 0;
    uint32_t start = 0;
    while (placed < room) {
        const Group group = ReadGroup(encoded_, start);
        if (!group.IsWhole() && !inputEnded) break;
        const uint32_t count = group.ByteCount();
        if (count == 0) {
            // Nothing more can be decoded: a '=', or the end of the input.
            if (inputEnded) start = encoded_.GetLength();
            break;
        }
        uint8_t decoded[kGroupBytes];
        group.GetBytes(decoded);
        const uint32_t fits = std::min(count, room - placed);
        std::memcpy(buffer + placed, decoded, fits);
        leftover_.Append(
            std::string_view(reinterpret_cast<const char*>(decoded) + fits, count - fits));
        placed += fits;
        start = group.end;
    }
    encoded_ = encoded_.Mid(static_cast<int>(start));
    return placed;
}

uint32_t Base64Decode(const Chaine& text, uint8_t* buffer, uint32_t size) {
    EInetChaineIStream source(text);
    EInetBase64FIStream decoder(&source);
    uint8_t block[kDecodeBlock];
    uint32_t total = 0;
    for (uint32_t count; (count = decoder.ReadRaw(block, kDecodeBlock)) > 0; total += count) {
        if (total < size) std::memcpy(buffer + total, block, std::min(count, size - total));
    }
    return total;
}
