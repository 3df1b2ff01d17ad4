#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The numbers are those of Windows' shell, which knows more than these three; any of its numbers
// may be cast to this type. Linux has the XDG folders for these three alone.
enum class SpecialFolder : int32_t { Documents = 5, ApplicationData = 26, CommonDocuments = 46 };

// Asks the shell's older functions on Windows. Empty when there is none.
std::string LocateSpecialFolder(SpecialFolder folder);

}  // namespace platform
