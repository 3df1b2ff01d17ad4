// Code that is reached at run time. Its absence is a normal case: nothing here reports one.
#pragma once

#include "Corvane/text/Chaine.h"
#include "platform/Module.h"

// A library that is loaded on request and freed with its holder.
class EDllModule {
public:
    enum class Location { AsNamed, BesideExecutable };

    // Beside the executable, only the file name of `name` counts.
    EDllModule(const Chaine& name, Location location);

    const Chaine& GetPath() const { return path_; }

    // Null when it does not load. It is tried once: later calls give the same answer.
    platform::Module Load();

private:
    Chaine path_;
    platform::Library library_;
    bool tried_ = false;
};

// One function, bound by name.
class EDllFunction {
public:
    // Loads the library, and frees it with the holder. A null name gives an invalid holder.
    EDllFunction(const char* function, const char* library);
    // Keeps no hold on the module, which may be null.
    EDllFunction(const Chaine& function, platform::Module module);

    bool IsValid() const { return address_ != nullptr; }

    template <class Function>
    Function* As() const {
        return reinterpret_cast<Function*>(address_);
    }

private:
    void* address_ = nullptr;
    platform::Library library_;
};

// Null when it is not loaded. Loads nothing and keeps no hold.
inline platform::Module FindLoadedModule(const Chaine& name) {
    return platform::FindModule(name.c_str());
}
