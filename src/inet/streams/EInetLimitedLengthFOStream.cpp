#include "inet/streams/EInetLimitedLengthFOStream.h"

#include <algorithm>

#include "inet/EInetException.h"

EInetLimitedLengthFOStream::~EInetLimitedLengthFOStream() {
    try {
        Finish();
    } catch (const EInetException&) {
        // A destructor has nobody to tell.
    }
}

bool EInetLimitedLengthFOStream::WriteRaw(const void* data, uint32_t size) {
    const auto allowed = static_cast<uint32_t>(std::min<uint64_t>(size, length_ - written_));
    bool passed = true;
    if (allowed > 0) {
        passed = EInetFilterOStream::WriteRaw(data, allowed);
        if (passed) written_ += allowed;
    }
    if (allowed < size) throw EInetException(Message::InetTooMuchDataSent);
    return passed;
}
