#include "dzip/ArchiveWrite.h"

namespace zipping {

platform::Error WriteArchive(platform::File& file, uint64_t position, std::string_view bytes) {
    return file.WriteAt(position, bytes);
}

}  // namespace zipping
