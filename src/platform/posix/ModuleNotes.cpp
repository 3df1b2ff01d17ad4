#include "platform/posix/ModuleNotes.h"

#include <cstring>

namespace platform {
namespace {

constexpr char kOwner[] = "NUV";
constexpr size_t kAlignment = 4;

size_t Padded(size_t size) {
    return (size + kAlignment - 1) / kAlignment * kAlignment;
}

}  // namespace

std::span<const std::byte> ModuleNotes::Next() {
    while (rest_.size() >= sizeof(ElfW(Nhdr)) || EnterNextSegment()) {
        ElfW(Nhdr) header;
        std::memcpy(&header, rest_.data(), sizeof header);
        const size_t contentOffset = sizeof header + Padded(header.n_namesz);
        const size_t size = contentOffset + Padded(header.n_descsz);
        if (size > rest_.size()) {
            rest_ = {};
            continue;
        }

        const auto note = rest_.first(size);
        rest_ = rest_.subspan(size);
        if (header.n_type == static_cast<uint32_t>(type_) && header.n_namesz == sizeof kOwner &&
            std::memcmp(&note[sizeof header], kOwner, sizeof kOwner) == 0) {
            return note.subspan(contentOffset, header.n_descsz);
        }
    }
    return {};
}

bool ModuleNotes::EnterNextSegment() {
    while (nextSegment_ < module_.dlpi_phnum) {
        const auto& segment = module_.dlpi_phdr[nextSegment_++];
        if (segment.p_type == PT_NOTE && segment.p_align == kAlignment &&
            segment.p_memsz >= sizeof(ElfW(Nhdr))) {
            rest_ = {reinterpret_cast<const std::byte*>(module_.dlpi_addr + segment.p_vaddr),
                     segment.p_memsz};
            return true;
        }
    }
    return false;
}

}  // namespace platform
