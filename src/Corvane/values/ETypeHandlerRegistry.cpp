#include "Corvane/values/ETypeHandlerRegistry.h"

#include <algorithm>
#include <mutex>

#include "Corvane/values/TypeHandlerRegistration.h"

// The system's own kinds take the path without a lock.
static_assert(std::ranges::all_of(kTypeCodeTable, [](const TypeCodeRow& row) {
    return ToNumber(row.code) >= ToNumber(TypeCode::Plain) &&
           ToNumber(row.code) <= ETypeHandlerRegistry::kLastIndexedCode;
}));

ETypeHandlerRegistry& ETypeHandlerRegistry::GetIndirect() {
    static ETypeHandlerRegistry registry;
    return registry;
}

ETypeHandlerRegistry& ETypeHandlerRegistry::GetDirect() {
    static ETypeHandlerRegistry registry;
    return registry;
}

std::unique_ptr<ETypeHandler> ETypeHandlerRegistry::CreateIndirect(TypeCode code, int16_t size) {
    RegisterTypeHandlers();
    return GetIndirect().Create(code, size);
}

std::unique_ptr<ETypeHandler> ETypeHandlerRegistry::CreateDirect(TypeCode code, int16_t size) {
    RegisterTypeHandlers();
    return GetDirect().Create(code, size);
}

std::unique_ptr<ETypeHandler> ETypeHandlerRegistry::Create(TypeCode code, int16_t size) {
    if (IsIndexed(code)) {
        // A factory is code, not data: the load publishes all that it needs.
        const Factory factory = indexed_[IndexOf(code)].load(std::memory_order_acquire);
        return factory ? factory(size) : ETypeHandler::CreatePlain(size);
    }
    const std::lock_guard hold(lock_);
    const int index = others_.IndexOf(code);
    if (index != kNotFound) {
        if (const Factory factory = others_[index].value) return factory(size);
    }
    return ETypeHandler::CreatePlain(size);
}

int32_t ETypeHandlerRegistry::Count() const {
    const auto served = std::ranges::count_if(indexed_, [](const std::atomic<Factory>& entry) {
        return entry.load(std::memory_order_acquire) != nullptr;
    });
    const std::lock_guard hold(lock_);
    return static_cast<int32_t>(served + others_.Count());
}

void ETypeHandlerRegistry::Set(TypeCode code, Factory factory) {
    if (IsIndexed(code)) {
        indexed_[IndexOf(code)].store(factory, std::memory_order_release);
        return;
    }
    const std::lock_guard hold(lock_);
    others_.GetOrAdd(code) = factory;
}

void ETypeHandlerRegistry::Remove(TypeCode code) {
    if (IsIndexed(code)) {
        indexed_[IndexOf(code)].store(nullptr, std::memory_order_release);
        return;
    }
    const std::lock_guard hold(lock_);
    const int index = others_.IndexOf(code);
    if (index != kNotFound) others_.Remove(index);
}

void ETypeHandlerRegistrar::RegisterIndirect(Factory factory, TypeCode code) {
    Register(ETypeHandlerRegistry::GetIndirect(), factory, code);
}

void ETypeHandlerRegistrar::RegisterDirect(Factory factory, TypeCode code) {
    Register(ETypeHandlerRegistry::GetDirect(), factory, code);
}

void ETypeHandlerRegistrar::UnregisterIndirect() {
    ETypeHandlerRegistry::GetIndirect().Remove(code_);
}

void ETypeHandlerRegistrar::UnregisterDirect() {
    ETypeHandlerRegistry::GetDirect().Remove(code_);
}

void ETypeHandlerRegistrar::Register(ETypeHandlerRegistry& registry, Factory factory,
                                     TypeCode code) {
    factory_ = factory;
    code_ = code == TypeCode::Undefined ? factory(0)->GetTypeCode() : code;
    registry.Set(code_, factory_);
}
