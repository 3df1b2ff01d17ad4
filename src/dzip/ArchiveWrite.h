// Every write to an archive passes here, so that a test can fill the disk at any one of them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/File.h"

namespace zipping {

[[nodiscard]] platform::Error WriteArchive(platform::File& file, uint64_t position,
                                           std::string_view bytes);

}  // namespace zipping
