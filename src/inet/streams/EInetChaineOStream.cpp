/*
 * Appends each block to the target text by its size, needing no terminating NUL.
 */
#include "inet/streams/EInetChaineOStream.h"

#include <string_view>

bool EInetChaineOStream::WriteRaw(const void* data, uint32_t size) {
    target_->Append(std::string_view(static_cast<const char*>(data), size));
    return true;
}
