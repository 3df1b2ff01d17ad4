/*
 * Copies the next bytes of the held text and moves past them; at its end, returns 0.
 */
#include "inet/streams/EInetChaineIStream.h"

#include <algorithm>
#include <cstring>

uint32_t EInetChaineIStream::ReadRaw(void* buffer, uint32_t size) {
    const uint32_t count = std::min(size, GetAvailable());
    std::memcpy(buffer, text_.c_str() + readPosition_, count);
    readPosition_ += count;
    return count;
}
