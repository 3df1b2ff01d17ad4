// The person at the keyboard.
#pragma once

#include <string>

namespace platform {

// The logged-on user's name; empty when the system does not tell.
std::string UserName();

// Shows a warning with the buttons Retry and Cancel, and returns true for Retry. On Linux it is a
// line on standard error, and the answer is Cancel.
bool AskRetry(const char* warning);

// Never on Linux.
bool IsCtrlKeyHeld();

}  // namespace platform
