// An output stream that only counts, to learn a document's size before it is sent.
#pragma once

#include <cstdint>

#include "inet/streams/EInetOStream.h"

// Counts the bytes written and keeps none. It never fails.
class EInetComputeSizeOStream : public EInetOStream {
public:
    explicit EInetComputeSizeOStream(uint32_t charset) : EInetOStream(charset) {}

    bool WriteRaw(const void* /*data*/, uint32_t size) override {
        count += size;
        return true;
    }

    // The bytes written so far.
    uint64_t count = 0;
};
