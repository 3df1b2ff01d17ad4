#include "platform/Environment.h"

#include "platform/win32/Calls.h"

namespace platform {

std::string GetVariable(const char* name) {
    return QueryText(
        [&](char* buffer, DWORD size) { return GetEnvironmentVariableA(name, buffer, size); });
}

bool SetVariable(const char* name, const char* value) {
    return SetEnvironmentVariableA(name, value) ||
           (!value && GetLastError() == ERROR_ENVVAR_NOT_FOUND);
}

std::optional<std::string> ExpandVariables(const char* text) {
    const auto expand = [&](char* buffer, DWORD size) {
        return ExpandEnvironmentStringsA(text, buffer, size);
    };
    if (expand(nullptr, 0) == 0) return std::nullopt;
    return QueryText(expand);
}

}  // namespace platform
