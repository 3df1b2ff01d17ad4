#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The numbers are those of Windows' shell, which knows more. Linux has the XDG folders for these.
enum class SpecialFolder : int32_t { Documents = 5, ApplicationData = 26, CommonDocuments = 46 };

// Empty when there is none.
std::string LocateSpecialFolder(SpecialFolder folder);

}  // namespace platform
