#include "platform/GlobalMemory.h"

namespace platform {

// A block is its address, and keeps no size.
LockedGlobalBlock::LockedGlobalBlock(void* handle) noexcept
    : data_(static_cast<const uint8_t*>(handle)) {}

LockedGlobalBlock::~LockedGlobalBlock() = default;

}  // namespace platform
