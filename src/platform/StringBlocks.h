// A module's string tables, as blocks of sixteen strings: RT_STRING resources on Windows, the same
// bytes in ELF notes on Linux. Block n holds the ids 16 (n - 1) to 16 n - 1.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Module.h"

namespace platform {

struct StringBlock {
    uint16_t language;
    std::u16string_view data;  // Valid while the module is loaded.
};

// The block in each language that the module has it in, in the system's order.
std::vector<StringBlock> FindStringBlocks(Module module, uint16_t number);

}  // namespace platform
