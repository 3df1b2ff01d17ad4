#include "platform/ModuleVersion.h"

namespace platform {

// ELF files carry no version resource.
std::optional<ProductVersion> ModuleProductVersion(Module /*module*/) {
    return std::nullopt;
}

}  // namespace platform
