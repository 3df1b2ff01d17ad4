// The program and the shared libraries of the process. Libraries go by their Windows names: on
// Linux "x.dll" and "x" both mean "libx.so".
#pragma once

#include <string>

#include "platform/Handle.h"

namespace platform {

// Names a loaded module and keeps no hold on it. Where a module is asked for, null is the program.
using Module = struct OpaqueModule*;

// The module that this code is linked into. Takes no lock of the system's loader, so it may be
// called while a lock is held that a library's start-up waits for.
Module ThisModule();

// Null when no library of that name is loaded. Loads nothing.
Module FindModule(const char* name);

// The module's file; empty when the system does not tell.
std::string ModulePath(Module module);

// The address of an exported function, or null.
void* FindExport(Module module, const char* name);

// Keeps a module mapped until the process ends, whoever unloads it. Does nothing if it is gone.
// Takes the loader's lock.
void PinModule(Module module);

// A hold on a loaded library. Releasing the last hold unloads it and runs its clean-up.
class Library {
public:
    Library() = default;

    // Empty when the library does not load. A bare name is tried beside ThisModule first.
    static Library Load(const std::string& name);

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Module Get() const { return handle_.Get(); }

private:
    struct Traits {
        using Type = Module;
        static constexpr Type kNone = nullptr;
        static void Close(Type module);
    };

    // Leaves the search to the system.
    explicit Library(const std::string& name);

    Handle<Traits> handle_;
};

}  // namespace platform
