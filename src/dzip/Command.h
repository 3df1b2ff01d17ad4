// What the entry point "dzip" does.
#pragma once

#include "dzip/ZipCmdStruct.h"

namespace zipping {

// Runs one command; see ZipEntryPoint. Never throws.
ZipResult RunCommand(ZIPCMDSTRUCT* command);

}  // namespace zipping
