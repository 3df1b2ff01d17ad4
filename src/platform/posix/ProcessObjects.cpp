// Linux has no names private to a process, so the objects lie on the heap and each module lists
// those it holds open. A note leads the other modules to that list, and the loader's lock guards
// all the lists. Nothing outlives the process, and a forked child has its own copy.
#include "platform/ProcessObjects.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/CriticalSection.h"
#include "platform/posix/ModuleNotes.h"

namespace platform {
namespace {

struct NamedObject {
    NamedObject(const char* objectName, size_t size) : name(objectName), memory(size) {}

    std::string name;
    uint32_t openCount = 0;
    CriticalSection mutex;
    std::vector<std::byte> memory;
};

}  // namespace

struct OpenObject {
    NamedObject* object = nullptr;
    OpenObject* next = nullptr;
};

extern "C" {
[[gnu::used, gnu::visibility("hidden")]] OpenObject* nuvOpenObjects = nullptr;
}

// A note of NoteType::OpenObjects. It holds the distance to the list, which needs no relocation.
asm(R"(
    .pushsection .note.nuv, "a", @note
    .balign 4
    .long 4, 4, 1
    .asciz "NUV"
    .long nuvOpenObjects - .
    .popsection
)");

namespace {

const OpenObject* OpenObjectsOf(const dl_phdr_info& module) {
    const auto note = ModuleNotes(module, NoteType::OpenObjects).Next();
    int32_t distance = 0;
    if (note.size() != sizeof distance) return nullptr;
    std::memcpy(&distance, note.data(), sizeof distance);
    return *reinterpret_cast<OpenObject* const*>(note.data() + distance);
}

NamedObject* FindObject(const char* name) {
    NamedObject* found = nullptr;
    VisitModules([&](const dl_phdr_info& module) {
        for (const OpenObject* open = OpenObjectsOf(module); open && !found; open = open->next) {
            if (open->object->name == name) found = open->object;
        }
        return found != nullptr;
    });
    return found;
}

void* OpenByName(const char* name, size_t size) {
    auto open = std::make_unique<OpenObject>();
    UnderLoaderLock([&] {
        open->object = FindObject(name);
        if (!open->object) open->object = new NamedObject(name, size);
        ++open->object->openCount;
        open->next = nuvOpenObjects;
        nuvOpenObjects = open.get();
    });
    return open.release();
}

void CloseObject(void* handle) {
    const std::unique_ptr<OpenObject> open(static_cast<OpenObject*>(handle));
    UnderLoaderLock([&] {
        OpenObject** link = &nuvOpenObjects;
        while (*link != open.get()) link = &(*link)->next;
        *link = open->next;
        if (--open->object->openCount == 0) delete open->object;
    });
}

NamedObject& ObjectOf(void* handle) {
    return *static_cast<OpenObject*>(handle)->object;
}

}  // namespace

uint32_t ProcessId() {
    return static_cast<uint32_t>(getpid());
}

ProcessMutexLock::ProcessMutexLock(const char* name) : handle_(OpenByName(name, 0)) {
    ObjectOf(handle_).mutex.lock();
}

ProcessMutexLock::~ProcessMutexLock() {
    ObjectOf(handle_).mutex.unlock();
    CloseObject(handle_);
}

ProcessMapping::ProcessMapping(const char* name, size_t size) : handle_(OpenByName(name, size)) {}

void ProcessMapping::Traits::Close(void* mapping) {
    CloseObject(mapping);
}

ProcessMapping::View::View(const ProcessMapping& mapping)
    : data_(ObjectOf(mapping.handle_.Get()).memory.data()) {}

ProcessMapping::View::~View() = default;

}  // namespace platform
