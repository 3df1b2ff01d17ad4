// The factories of the handler classes, one per code and storage form. They are declared here and
// instantiated by the family of each code (ETypeHandler.h), so that the registration names them
// without seeing the bodies of the kinds.
#pragma once

#include <cstdint>
#include <memory>

#include "Corvane/values/TypeCode.h"

class ETypeHandler;

// A new, unattached view of code N.
template <TypeCode N>
std::unique_ptr<ETypeHandler> CreateIndirectHandler(int16_t size);

// A new holder of code N, its value empty or zero.
template <TypeCode N>
std::unique_ptr<ETypeHandler> CreateDirectHandler(int16_t size);
