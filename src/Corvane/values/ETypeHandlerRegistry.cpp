#include "Corvane/values/ETypeHandlerRegistry.h"

#include <mutex>

#include "Corvane/values/TypeHandlerRegistration.h"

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
    const std::lock_guard hold(lock_);
    const int index = factories_.IndexOf(code);
    if (index != kNotFound) {
        if (const Factory factory = factories_[index].value) return factory(size);
    }
    return ETypeHandler::CreatePlain(size);
}

int32_t ETypeHandlerRegistry::Count() const {
    return static_cast<int32_t>(factories_.Count());
}

void ETypeHandlerRegistry::Set(TypeCode code, Factory factory) {
    factories_.GetOrAdd(code) = factory;
}

void ETypeHandlerRegistry::Remove(TypeCode code) {
    const int index = factories_.IndexOf(code);
    if (index != kNotFound) factories_.Remove(index);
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
