// The log that a command writes when its caller asks for diagnostics.
#pragma once

#include "dzip/ZipCmdStruct.h"

namespace zipping {

// Appends the command's fields to the log in its temporary folder, in the texts that the caller's
// message callback gives. A text that does not format exactly the value of its field is left out,
// and so is the whole log without a callback, a log name or a temporary folder. Reports nothing.
void WriteDiagnosticLog(const ZIPCMDSTRUCT& command);

}  // namespace zipping
