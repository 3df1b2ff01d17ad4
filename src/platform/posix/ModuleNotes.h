// ELF notes of the owner "NUV". They let one of our modules find data in another although neither
// exports a symbol for it.
#pragma once

#include <link.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

namespace platform {

enum class NoteType : uint32_t {
    OpenObjects = 1,  // See ProcessObjects.cpp.
    StringBlock = 2,  // See StringBlocks.cpp.
};

// Walks the notes of one type in one module.
class ModuleNotes {
public:
    ModuleNotes(const dl_phdr_info& module, NoteType type) : module_(module), type_(type) {}

    // The content of the next note; empty after the last.
    std::span<const std::byte> Next();

private:
    bool EnterNextSegment();

    const dl_phdr_info& module_;
    NoteType type_;
    size_t nextSegment_ = 0;
    std::span<const std::byte> rest_;
};

// Calls `visit(const dl_phdr_info&)` for each loaded module until it returns true. The loader holds
// its recursive lock of the list of modules meanwhile: no module comes or goes, and no other thread
// is in here. No library starts or cleans up under that lock, so a lock that a library's start-up
// waits for may be held around this call.
template <class Visitor>
void VisitModules(Visitor visit) {
    struct Call {
        Visitor& visit;
        std::exception_ptr failure;
    } call{visit, nullptr};

    dl_iterate_phdr(
        [](dl_phdr_info* module, size_t /*size*/, void* data) -> int {
            Call& call = *static_cast<Call*>(data);
            try {
                return call.visit(*module);
            } catch (...) {
                call.failure = std::current_exception();
                return 1;
            }
        },
        &call);
    if (call.failure) std::rethrow_exception(call.failure);
}

template <class Action>
void UnderLoaderLock(Action action) {
    VisitModules([&](const dl_phdr_info& /*first*/) {
        action();
        return true;
    });
}

}  // namespace platform
