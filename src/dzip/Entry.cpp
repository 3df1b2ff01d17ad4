// The one function that the library exports.
#include "dzip/Command.h"

extern "C" int32_t dzip(ZIPCMDSTRUCT* command) {
    return static_cast<int32_t>(zipping::RunCommand(command));
}
