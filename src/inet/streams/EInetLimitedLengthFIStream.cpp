#include "inet/streams/EInetLimitedLengthFIStream.h"

#include <algorithm>

#include "inet/EInetException.h"

bool EInetLimitedLengthFIStream::WaitForData(uint32_t timeoutSeconds) {
    return IsComplete() || EInetFilterIStream::WaitForData(timeoutSeconds);
}

uint32_t EInetLimitedLengthFIStream::GetAvailable() {
    const uint32_t available = EInetFilterIStream::GetAvailable();
    if (limit_ == 0) return available;
    return static_cast<uint32_t>(std::min<uint64_t>(available, std::max<uint64_t>(remaining_, 1)));
}

uint32_t EInetLimitedLengthFIStream::ReadRaw(void* buffer, uint32_t size) {
    if (limit_ == 0) return EInetFilterIStream::ReadRaw(buffer, size);
    if (remaining_ == 0) return 0;
    const auto wanted = static_cast<uint32_t>(std::min<uint64_t>(size, remaining_));
    const uint32_t count = EInetFilterIStream::ReadRaw(buffer, wanted);
    // A body that ends before its length is cut short, and must not pass for a whole one.
    if (count == 0 && wanted != 0) throw EInetStreamException(Message::InetBodyCutShort);
    remaining_ -= count;
    return count;
}
