/*
 * Copies the bytes into a movable global memory block, which the destructor frees; when the
 * allocation fails, the handle stays null.
 */
#include "connector/pictures/HostBlock.h"

#include <windows.h>

#include <cstring>

namespace test {

HostBlock::HostBlock(const std::vector<uint8_t>& bytes) {
    handle_ = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (handle_ == nullptr) return;
    std::memcpy(GlobalLock(handle_), bytes.data(), bytes.size());
    GlobalUnlock(handle_);
}

HostBlock::~HostBlock() {
    if (handle_ != nullptr) GlobalFree(handle_);
}

}  // namespace test
