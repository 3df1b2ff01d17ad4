#include "Corvane/files/EDllModule.h"

EDllModule::EDllModule(const Chaine& name, Location location)
    : path_(location == Location::AsNamed
                ? name
                : Chaine().LoadExeFolder().CombinePath(name.GetFileName())) {}

platform::Module EDllModule::Load() {
    if (!tried_) library_ = platform::Library::Load(path_.c_str());
    tried_ = true;
    return library_.Get();
}

EDllFunction::EDllFunction(const char* function, const char* library)
    : library_(library ? platform::Library::Load(library) : platform::Library()) {
    if (library_ && function) address_ = platform::FindExport(library_.Get(), function);
}

EDllFunction::EDllFunction(const Chaine& function, platform::Module module)
    : address_(module ? platform::FindExport(module, function.c_str()) : nullptr) {}
