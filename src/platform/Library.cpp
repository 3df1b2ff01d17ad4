/*
 * Loads a library by name, trying this module's own folder before the system's search.
 */
#include "platform/Module.h"

namespace platform {

Library Library::Load(const std::string& name) {
    constexpr char kSeparators[] = "\\/";
    if (name.empty()) return {};
    if (name.find_first_of(kSeparators) == std::string::npos) {
        const std::string ours = ModulePath(ThisModule());
        // Without a separator in `ours`, npos + 1 wraps to 0, leaving the bare name.
        Library beside(ours.substr(0, ours.find_last_of(kSeparators) + 1) + name);
        if (beside) return beside;
    }
    return Library(name);
}

}  // namespace platform
