#include "platform/StringBlocks.h"

#include <windows.h>

#include <new>

namespace platform {
namespace {

struct Search {
    std::vector<StringBlock> blocks;
    bool outOfMemory = false;
};

BOOL CALLBACK AddBlock(HMODULE module, LPCSTR type, LPCSTR name, WORD language, LONG_PTR context) {
    Search& search = *reinterpret_cast<Search*>(context);
    const HRSRC resource = FindResourceExA(module, type, name, language);
    const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const auto* data = static_cast<const char16_t*>(loaded ? LockResource(loaded) : nullptr);
    const size_t size = data ? SizeofResource(module, resource) / sizeof(char16_t) : 0;
    try {
        search.blocks.push_back({language, {data, size}});
    } catch (const std::bad_alloc&) {
        search.outOfMemory = true;  // No exception may pass through the system's frames.
    }
    return TRUE;
}

}  // namespace

std::vector<StringBlock> FindStringBlocks(Module module, uint16_t number) {
    Search search;
    EnumResourceLanguagesA(reinterpret_cast<HMODULE>(module), RT_STRING, MAKEINTRESOURCEA(number),
                           &AddBlock, reinterpret_cast<LONG_PTR>(&search));
    if (search.outOfMemory) throw std::bad_alloc();
    return std::move(search.blocks);
}

}  // namespace platform
