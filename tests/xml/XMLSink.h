// An output stream for the writer's tests: it keeps every raw write and fails when told to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inet/streams/EInetOStream.h"

class XMLSink : public EInetOStream {
public:
    explicit XMLSink(uint32_t charset) : EInetOStream(charset) {}

    bool WriteRaw(const void* data, uint32_t size) override {
        if (writes.size() == failingWrite) return false;
        writes.emplace_back(static_cast<const char*>(data), size);
        bytes.append(writes.back());
        return true;
    }

    std::vector<std::string> writes;
    std::string bytes;
    // The index of the write that fails.
    size_t failingWrite = SIZE_MAX;
};
