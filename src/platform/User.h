// The person at the keyboard.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The logged-on user's name; empty when the system does not tell.
std::string UserName();

// Shows a warning with the buttons Retry and Cancel, and returns true for Retry. On Linux it is a
// line on standard error, and the answer is Cancel.
bool AskRetry(const char* warning);

// Shows an error with the button OK, under a help context (-1 for none). On Linux it is a line on
// standard error.
void ShowError(const char* text, int32_t helpContext);

// Never on Linux.
bool IsCtrlKeyHeld();

}  // namespace platform
