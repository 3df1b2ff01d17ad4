// Reading a host's catalogue record, which may be shorter than the library's structure: nothing
// is read past the byte count that the host set, nor past the end of a field.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "Corvane/text/Chaine.h"

class CMibRecordReader {
public:
    // Where the field mask lies in every catalogue record.
    static constexpr uint32_t kMaskOffset = 12;

    // `record` begins with its byte count; the bytes read are those below both that count and
    // `size`, the library's size of the record. The record must outlive the reader.
    CMibRecordReader(const void* record, uint32_t size)
        : bytes_(static_cast<const unsigned char*>(record)),
          count_(std::min(ReadCount(record), size)) {}

    // Whether the count covers `width` bytes from `offset`.
    bool Covers(uint32_t offset, uint32_t width) const {
        return offset <= count_ && width <= count_ - offset;
    }

    // The mask functions' rule: bit `field` modulo 256 of the mask, none from 64 on; no bit at
    // all when the count does not cover the mask.
    bool IsSetField(uint16_t field) const {
        const uint32_t shift = field & kFieldNumberBits;
        return shift < kMaskBits && ((GetMask() >> shift) & 1) != 0;
    }
    // The mask, 0 when the count does not cover it.
    uint64_t GetMask() const {
        uint64_t mask = 0;
        Read(kMaskOffset, mask);
        return mask;
    }

    // The text of the field at `offset`: up to its first NUL, or its whole width without one.
    // False, and `out` unchanged, when the count does not cover the field.
    bool Read(uint32_t offset, uint32_t width, Chaine& out) const {
        if (!Covers(offset, width)) return false;
        const auto* text = reinterpret_cast<const char*>(bytes_ + offset);
        const auto* end = static_cast<const char*>(std::memchr(text, '\0', width));
        out = Chaine(std::string_view(text, end != nullptr ? end - text : width));
        return true;
    }
    // A number at `offset`, as the host's machine stores it. False, and `out` unchanged, when
    // the count does not cover it.
    template <class T>
    requires std::is_arithmetic_v<T>
    bool Read(uint32_t offset, T& out) const {
        if (!Covers(offset, sizeof(T))) return false;
        std::memcpy(&out, bytes_ + offset, sizeof(T));
        return true;
    }

private:
    static constexpr uint32_t kFieldNumberBits = 0xFF;
    static constexpr uint32_t kMaskBits = 64;

    static uint32_t ReadCount(const void* record) {
        uint32_t count = 0;
        std::memcpy(&count, record, sizeof(count));
        return count;
    }

    const unsigned char* bytes_;
    uint32_t count_;
};
