// The input filter that ends after a given length: an HTTP body within its connection.
#pragma once

#include <cstdint>

#include "inet/streams/EInetFilterIStream.h"

// Delivers at most `length` bytes of the inner, then reports the end without reading; the bytes
// after them stay for the inner's next reader. A length of 0 sets no limit. An inner that ends
// first raises EInetStreamException (InetBodyCutShort).
class EInetLimitedLengthFIStream : public EInetFilterIStream {
public:
    EInetLimitedLengthFIStream(EInetIStream* inner, uint64_t length)
        : EInetFilterIStream(inner), limit_(length), remaining_(length) {}

    // True at once when the whole length has been read.
    bool WaitForData(uint32_t timeoutSeconds) override;
    // Never more than what remains, and at least 1.
    uint32_t GetAvailable() override;
    uint32_t ReadRaw(void* buffer, uint32_t size) override;

    uint64_t GetRemaining() const { return remaining_; }

private:
    bool IsComplete() const { return limit_ != 0 && remaining_ == 0; }

    uint64_t limit_;
    uint64_t remaining_;
};
