#include "platform/GlobalMemory.h"

#include <windows.h>

namespace platform {

LockedGlobalBlock::LockedGlobalBlock(void* handle) noexcept {
    if (handle == nullptr) return;
    data_ = static_cast<const uint8_t*>(GlobalLock(handle));
    if (data_ != nullptr) size_ = GlobalSize(handle);
}

// The locked address leads back to its handle.
LockedGlobalBlock::~LockedGlobalBlock() {
    if (data_ != nullptr) GlobalUnlock(GlobalHandle(data_));
}

}  // namespace platform
