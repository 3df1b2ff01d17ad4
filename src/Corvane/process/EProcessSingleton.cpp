#include "Corvane/process/EProcessSingleton.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <span>
#include <utility>

#include "Corvane/process/ModuleLife.h"
#include "platform/Module.h"

namespace {

using Entry = EProcessSingleton::Entry;
using Table = EProcessSingleton::Table;

static_assert(!kIs32Bit || (sizeof(Table) == 12 && sizeof(Entry) == 12));
static_assert(sizeof(EProcessSingleton) == 2 * sizeof(void*));

struct MappedData {
    Table table;
    platform::Module founder;  // The module that attached first.
};

struct ObjectName {
    explicit ObjectName(const char* kind) {
        std::snprintf(text, sizeof text, "NUV_EProcessSingleton_%s_%x", kind,
                      platform::ProcessId());
    }

    char text[48];
};

platform::ProcessMutexLock LockProcess() {
    return platform::ProcessMutexLock(ObjectName("Mutex").text);
}

Entry* AddEntry(Table& table, const char* name) {
    auto entry = std::make_unique<Entry>();
    const size_t size = std::strlen(name) + 1;
    entry->name = std::make_unique<char[]>(size);
    std::memcpy(entry->name.get(), name, size);

    const std::span slots(table.slots, table.slotCount);
    const size_t index = std::ranges::find(slots, nullptr) - slots.begin();
    if (index == slots.size()) {
        auto* grown = new Entry*[slots.size() + 1];
        std::ranges::copy(slots, grown);
        delete[] std::exchange(table.slots, grown);
        ++table.slotCount;
    }
    return table.slots[index] = entry.release();
}

Entry* FindOrAddEntry(Table& table, const char* name) {
    for (Entry* entry : std::span(table.slots, table.slotCount)) {
        if (entry && std::strcmp(entry->name.get(), name) == 0) return entry;
    }
    return AddEntry(table, name);
}

void RemoveEntry(Table& table, Entry* entry) {
    std::ranges::replace(std::span(table.slots, table.slotCount), entry, nullptr);
    delete entry;
    if (table.attachCount == 0) {
        delete[] table.slots;
        table = {};
    }
}

// The founder that this module has pinned, and itself with it. Once two modules have met, the
// table lives until the process ends and keeps its founder. So a module pins at its first attach
// only, and every later one, such as an attach from inside a shared object's constructor, finds
// the founder pinned already.
std::atomic<platform::Module> pinnedFounder = nullptr;

}  // namespace

// The loader is asked nothing with the process mutex held, not even by an attach from inside a
// shared object's constructor: a library that starts on another thread holds the loader's lock
// while it waits for that mutex.
void EProcessSingleton::Attach(const char* name) {
    Detach();
    const platform::Module self = platform::ThisModule();
    for (;;) {
        platform::Module founder = nullptr;
        {
            const auto lock = LockProcess();
            platform::ProcessMapping mapping(ObjectName("Mapping").text, sizeof(MappedData));
            const platform::ProcessMapping::View view(mapping);
            auto& data = *static_cast<MappedData*>(view.Data());
            Table& table = data.table;
            if (table.attachCount == 0) data.founder = self;

            founder = data.founder;
            if (founder == self || founder == pinnedFounder.load(std::memory_order_acquire)) {
                entry_ = FindOrAddEntry(table, name);
                ++entry_->references;
                ++table.attachCount;
                mapping_ = std::move(mapping);
                return;
            }
        }
        platform::PinModule(founder);
        platform::PinModule(self);
        pinnedFounder.store(founder, std::memory_order_release);
    }
}

void EProcessSingleton::CreateObject(void* (*create)()) {
    const auto lock = LockProcess();
    if (!entry_->object) entry_->object = create();
}

void EProcessSingleton::Detach(void (*destroy)(void*)) noexcept {
    Entry* entry = std::exchange(entry_, nullptr);
    if (!entry) return;
    try {
        const auto lock = LockProcess();
        const platform::ProcessMapping mapping = std::move(mapping_);
        const platform::ProcessMapping::View view(mapping);
        Table& table = static_cast<MappedData*>(view.Data())->table;

        if (entry->references == 1 && entry->object && destroy) destroy(entry->object);
        --table.attachCount;
        if (--entry->references == 0) RemoveEntry(table, entry);
    } catch (const std::exception&) {
        // The table is out of reach. One reference too many only keeps the object alive.
        mapping_ = {};
    }
}
