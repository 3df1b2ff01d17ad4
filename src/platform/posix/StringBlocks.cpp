#include "platform/StringBlocks.h"

#include "platform/posix/ModuleNotes.h"

namespace platform {

// A note holds 16-bit words: the block's number, its language, then the block.
std::vector<StringBlock> FindStringBlocks(Module module, uint16_t number) {
    constexpr size_t kHeaderWords = 2;
    const auto* map = reinterpret_cast<const link_map*>(module);

    std::vector<StringBlock> blocks;
    VisitModules([&](const dl_phdr_info& loaded) {
        // The program comes first.
        if (map && loaded.dlpi_addr != map->l_addr) return false;

        ModuleNotes notes(loaded, NoteType::StringBlock);
        for (auto note = notes.Next(); !note.empty(); note = notes.Next()) {
            const std::u16string_view words(reinterpret_cast<const char16_t*>(note.data()),
                                            note.size() / sizeof(char16_t));
            if (words.size() >= kHeaderWords && words[0] == number) {
                blocks.push_back({words[1], words.substr(kHeaderWords)});
            }
        }
        return true;
    });
    return blocks;
}

}  // namespace platform
