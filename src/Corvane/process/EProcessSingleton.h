// Objects that exist once in a process although each module has its own copy of this library.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/ProcessObjects.h"

// A handle on one named entry of the process's table.
//
// A shared object can come to hold any module's virtual tables and static texts. So as soon as two
// modules are attached, both stay mapped until the process ends. A module that was alone unloads.
class EProcessSingleton {
public:
    struct Entry {
        std::unique_ptr<char[]> name;
        uint32_t references = 0;
        void* object = nullptr;
    };

    // What the mapping begins with.
    struct Table {
        uint32_t attachCount;
        uint32_t slotCount;
        Entry** slots;  // A null slot is free.
    };

    EProcessSingleton() = default;
    ~EProcessSingleton() { Detach(); }
    EProcessSingleton(const EProcessSingleton&) = delete;
    EProcessSingleton& operator=(const EProcessSingleton&) = delete;

    // Attaches to the entry of exactly that name, creating it without an object if need be.
    // A refusal by the system throws and changes nothing.
    void Attach(const char* name);

    // The last handle of an entry frees it. If the system refuses the mutex, the entry stays.
    void Detach() noexcept { Detach(nullptr); }

    // Null unless attached.
    Entry* GetEntry() const { return entry_; }

protected:
    // Both call their function under the process mutex: `create` when the entry has no object,
    // `destroy` when it has one and this is its last handle.
    void CreateObject(void* (*create)());
    void Detach(void (*destroy)(void*)) noexcept;

private:
    platform::ProcessMapping mapping_;
    Entry* entry_ = nullptr;
};

// A handle on the process's T of that name. The first handle creates it and the last destroys it.
template <class T>
class EProcessSingletonT : private EProcessSingleton {
public:
    explicit EProcessSingletonT(const char* name) {
        Attach(name);
        CreateObject([]() -> void* { return new T; });
    }
    ~EProcessSingletonT() {
        Detach([](void* object) { delete static_cast<T*>(object); });
    }

    T& operator*() const { return *operator->(); }
    T* operator->() const { return static_cast<T*>(GetEntry()->object); }
};

// A module's static handle: attached at the first use, detached when the module unloads.
template <class T>
class ModuleAttachment {
public:
    explicit constexpr ModuleAttachment(const char* name) : name_(name) {}
    ~ModuleAttachment() { delete handle_.exchange(nullptr); }

    T& Get() {
        const auto* handle = handle_.load(std::memory_order_acquire);
        return handle ? **handle : Attach();
    }

private:
    // Racing threads each attach and one wins. A once-flag could deadlock with the process mutex,
    // under which one shared object's constructor may ask for another.
    T& Attach() {
        auto fresh = std::make_unique<EProcessSingletonT<T>>(name_);
        EProcessSingletonT<T>* winner = nullptr;
        return handle_.compare_exchange_strong(winner, fresh.get()) ? **fresh.release() : **winner;
    }

    const char* name_;
    std::atomic<EProcessSingletonT<T>*> handle_ = nullptr;
};
