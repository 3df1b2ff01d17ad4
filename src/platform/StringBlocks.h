// A module's string tables, as blocks of sixteen strings: RT_STRING resources on Windows, the same
// bytes in ELF notes on Linux.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Module.h"

namespace platform {

inline constexpr uint32_t kStringsPerBlock = 16;

constexpr uint16_t StringBlockOf(uint32_t id) {
    return id / kStringsPerBlock + 1;
}

struct StringBlock {
    uint16_t language;
    std::u16string_view data;  // Valid while the module is loaded.
};

// The block in each language that the module has it in, in the system's order.
std::vector<StringBlock> FindStringBlocks(Module module, uint16_t number);

}  // namespace platform
