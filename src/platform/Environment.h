#pragma once

#include <optional>
#include <string>

namespace platform {

// Empty when the variable is not set.
std::string GetVariable(const char* name);

// A null value removes the variable.
bool SetVariable(const char* name, const char* value);

// Replaces each %NAME% that names a variable with its value. Nothing when the system refuses.
std::optional<std::string> ExpandVariables(const char* text);

}  // namespace platform
