// How the file streams report a failure of their file.
#pragma once

#include "Corvane/text/Chaine.h"
#include "inet/EInetException.h"
#include "platform/Error.h"

// Raises EInetFileStreamException for an error of the file at `path`; does nothing for none.
inline void ThrowOnFileFailure(platform::Error error, const Chaine& path) {
    if (error) throw EInetFileStreamException(EInetFileError::FromSystem(error, path));
}
