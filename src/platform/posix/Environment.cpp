#include "platform/Environment.h"

#include <cstdlib>
#include <string_view>

namespace platform {

std::string GetVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool SetVariable(const char* name, const char* value) {
    return (value ? setenv(name, value, /*replace=*/1) : unsetenv(name)) == 0;
}

std::optional<std::string> ExpandVariables(const char* text) {
    std::string result;
    for (std::string_view rest = text;;) {
        const size_t open = rest.find('%');
        const size_t close = open == rest.npos ? rest.npos : rest.find('%', open + 1);
        if (close == rest.npos) return result.append(rest);

        const std::string name(rest.substr(open + 1, close - open - 1));
        if (const char* value = std::getenv(name.c_str())) {
            result.append(rest.substr(0, open)).append(value);
        } else {
            result.append(rest.substr(0, close + 1));
        }
        rest.remove_prefix(close + 1);
    }
}

}  // namespace platform
