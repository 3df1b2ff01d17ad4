// The version that a module's file declares of the product it belongs to.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Module.h"

namespace platform {

struct ProductVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t build = 0;
    uint16_t revision = 0;

    friend bool operator==(const ProductVersion&, const ProductVersion&) = default;
};

// The product version of the module's version resource (null: the program's); nothing when the
// file has no such resource, as on a system that has no version resources at all.
std::optional<ProductVersion> ModuleProductVersion(Module module);

}  // namespace platform
