// Memory blocks that a host hands over by handle, as the clipboard's formats travel.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Read access to a host's block while the object lives. On Windows the handle is a global-memory
// handle, locked here and unlocked by the destructor; elsewhere it is the block's address.
class LockedGlobalBlock {
public:
    explicit LockedGlobalBlock(void* handle) noexcept;
    ~LockedGlobalBlock();
    LockedGlobalBlock(const LockedGlobalBlock&) = delete;
    LockedGlobalBlock& operator=(const LockedGlobalBlock&) = delete;

    // Null for a null handle or one that cannot be locked.
    const uint8_t* Data() const { return data_; }
    // The bytes that the system gives the block, which may be more than the caller asked for;
    // nothing where the system keeps no size, and the block's own contents must tell.
    std::optional<uint64_t> Size() const { return size_; }

private:
    const uint8_t* data_ = nullptr;
    std::optional<uint64_t> size_;
};

}  // namespace platform
