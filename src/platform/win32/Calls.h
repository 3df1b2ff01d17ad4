// The habits of the Win32 functions.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/Error.h"

namespace platform {

inline Error Outcome(BOOL succeeded) {
    return succeeded ? Error{} : Error::Last();
}

// The text of a `query(buffer, size)` that returns the size it needs when the buffer is too small,
// and 0 when it has nothing to give.
template <class Query>
std::string QueryText(Query query) {
    std::string text;
    for (size_t needed = query(nullptr, 0); needed > text.size();) {
        text.assign(needed + 1, '\0');
        needed = query(text.data(), text.size());
        if (needed == 0) return {};
    }
    text.resize(std::strlen(text.c_str()));
    return text;
}

}  // namespace platform
