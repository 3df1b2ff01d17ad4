// The registration of every handler class in the two registries.
#pragma once

#include <span>

#include "Corvane/values/ETypeHandler.h"

enum class TypeRegistry : uint8_t { Indirect, Direct };

struct TypeHandlerRegistration {
    TypeRegistry registry;
    // TypeCode::Undefined: the code that the factory's handler reports.
    TypeCode code;
    ETypeHandler::Factory factory;
};

// The registrations, in the order in which they run; unload removes them in the reverse order.
std::span<const TypeHandlerRegistration> GetTypeHandlerRegistrations();

// Runs the registrations once, on the first call, and removes them when the module unloads.
void RegisterTypeHandlers();
