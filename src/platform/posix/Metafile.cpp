#include "platform/Metafile.h"

namespace platform {

bool CanPlayMetafiles() {
    return false;
}

bool PlayMetafile(std::span<const uint8_t> /*metafile*/,
                  const std::optional<MetafileFrame>& /*frame*/, int32_t /*width*/,
                  int32_t /*height*/, std::span<uint8_t> /*rows*/) {
    return false;
}

}  // namespace platform
