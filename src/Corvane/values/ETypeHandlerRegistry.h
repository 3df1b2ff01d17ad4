// The two registries that create handlers by type code: the indirect one makes views (for binding
// a field), the direct one holders (for values and the results of arithmetic).
//
// Both are filled on first use, and at the latest while the library loads, by the registrations
// of TypeHandlerRegistration.cpp, which run in one fixed order and are removed in the reverse one
// at unload. Registration and removal take no lock: they run on the loader's thread.
#pragma once

#include <cstdint>
#include <memory>

#include "Corvane/containers/FSortedMap.h"
#include "Corvane/values/ETypeHandler.h"
#include "platform/CriticalSection.h"

class ETypeHandlerRegistry {
public:
    using Factory = ETypeHandler::Factory;

    ETypeHandlerRegistry() = default;
    ETypeHandlerRegistry(const ETypeHandlerRegistry&) = delete;
    ETypeHandlerRegistry& operator=(const ETypeHandlerRegistry&) = delete;

    // The registry objects, constructed on first call; they hold no factory until the
    // registrations have run (CreateIndirect and CreateDirect see to that).
    static ETypeHandlerRegistry& GetIndirect();
    static ETypeHandlerRegistry& GetDirect();

    // A new handler of the code, owned by the caller: a view, or a holder. A code that no factory
    // serves gives a plain handler, so the result is never null. `size` goes to the factory:
    // the buffer size of the char buffer kinds, negative meaning 256.
    static std::unique_ptr<ETypeHandler> CreateIndirect(TypeCode code, int16_t size);
    static std::unique_ptr<ETypeHandler> CreateDirect(TypeCode code, int16_t size);

    // The same on this registry, under its lock; the factory runs inside it.
    std::unique_ptr<ETypeHandler> Create(TypeCode code, int16_t size);

    // How many codes the registry serves.
    int32_t Count() const;

private:
    friend class ETypeHandlerRegistrar;

    // A code registered twice keeps the last factory.
    void Set(TypeCode code, Factory factory);
    void Remove(TypeCode code);

    FSortedMap<TypeCode, Factory> factories_;
    platform::CriticalSection lock_;
};

// One registration: a factory under a code in one of the registries, until it is removed.
class ETypeHandlerRegistrar {
public:
    using Factory = ETypeHandler::Factory;

    // Registers the factory under the code; TypeCode::Undefined asks a handler made by the
    // factory (with size 0) for its code.
    void RegisterIndirect(Factory factory, TypeCode code = TypeCode::Undefined);
    void RegisterDirect(Factory factory, TypeCode code = TypeCode::Undefined);

    // Removes this registrar's code from the registry.
    void UnregisterIndirect();
    void UnregisterDirect();

    TypeCode GetTypeCode() const { return code_; }

private:
    void Register(ETypeHandlerRegistry& registry, Factory factory, TypeCode code);

    Factory factory_ = nullptr;
    TypeCode code_ = TypeCode::Undefined;
};
