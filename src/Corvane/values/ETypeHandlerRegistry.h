// The two registries that create handlers by type code: the indirect one makes views (for binding
// a field), the direct one holders (for values and the results of arithmetic).
//
// Both are filled on first use, and at the latest while the library loads, by the registrations
// of TypeHandlerRegistration.cpp, which run in one fixed order and are removed in the reverse one
// at unload.
//
// Creating is the hot path (every value of the system makes a handler): a code from Plain to
// kLastIndexedCode, which covers every code that the system registers, is served from an array of
// atomic factories, taking no lock and searching nothing. Any other code lives in a sorted map
// under the registry's lock. Either way a registration or removal that races with creations is seen
// whole: a creation uses the factory registered before it or the one after, never a torn entry.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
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

    // The same on this registry. The factory of an indexed code runs outside any lock; that of
    // another code runs under the registry's lock.
    std::unique_ptr<ETypeHandler> Create(TypeCode code, int16_t size);

    // How many codes the registry serves.
    int32_t Count() const;

    // The codes from Plain to this one are looked up by index.
    static constexpr int16_t kLastIndexedCode = 254;

private:
    friend class ETypeHandlerRegistrar;

    static constexpr int16_t kIndexedCodes = kLastIndexedCode - ToNumber(TypeCode::Plain) + 1;

    static bool IsIndexed(TypeCode code) {
        return ToNumber(code) >= ToNumber(TypeCode::Plain) && ToNumber(code) <= kLastIndexedCode;
    }
    static size_t IndexOf(TypeCode code) {
        return static_cast<size_t>(ToNumber(code) - ToNumber(TypeCode::Plain));
    }

    // A code registered twice keeps the last factory.
    void Set(TypeCode code, Factory factory);
    void Remove(TypeCode code);

    // Null where no factory is registered.
    std::array<std::atomic<Factory>, kIndexedCodes> indexed_{};
    // The codes outside the index, under lock_.
    FSortedMap<TypeCode, Factory> others_;
    mutable platform::CriticalSection lock_;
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
