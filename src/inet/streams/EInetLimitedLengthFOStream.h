// The output filter that lets through no more than an announced length: an HTTP body.
#pragma once

#include <cstdint>

#include "inet/streams/EInetFilterOStream.h"

// Passes on at most `length` bytes. A write that goes beyond passes what still fits, then
// raises EInetException 28143; that the whole length was written is not checked. Destroying it
// finishes the inner, and a failure then is dropped: call Finish to hear of it.
class EInetLimitedLengthFOStream : public EInetFilterOStream {
public:
    EInetLimitedLengthFOStream(EInetOStream* inner, uint64_t length)
        : EInetFilterOStream(inner), length_(length) {}
    ~EInetLimitedLengthFOStream() override;

    bool WriteRaw(const void* data, uint32_t size) override;

    uint64_t GetWritten() const { return written_; }

private:
    uint64_t length_;
    uint64_t written_ = 0;
};
