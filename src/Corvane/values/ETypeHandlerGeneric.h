// The concrete handler classes: a kind's bodies over one of the two storage forms. Only the
// family of a kind includes this header, with the header that defines its bodies.
#pragma once

#include <memory>

#include "Corvane/values/ETypeHandlerRoot.h"
#include "Corvane/values/TypeHandlerFactories.h"
#include "Corvane/values/TypeStorage.h"

template <TypeCode N, class Storage>
class ETypeHandlerGeneric final : public ETypeHandlerSpecialized<N> {
public:
    explicit ETypeHandlerGeneric(int16_t size) : storage_(size) {}
    ETypeHandlerGeneric(const ETypeHandlerGeneric&) = default;

    // The factory of the class.
    static std::unique_ptr<ETypeHandler> Create(int16_t size) {
        return std::make_unique<ETypeHandlerGeneric>(size);
    }

    ~ETypeHandlerGeneric() override = default;
    std::unique_ptr<ETypeHandler> Clone() const override {
        return std::make_unique<ETypeHandlerGeneric>(*this);
    }
    uint16_t GetSize() const override { return storage_.GetSize(); }
    void* GetData() const override { return storage_.GetData(); }
    void Attach(void* storage) override { storage_.Attach(storage); }

private:
    Storage storage_;
};

template <TypeCode N>
using ETypeHandlerIndirect =
    ETypeHandlerGeneric<N, TypeIndirectHandler<typename TypeTraits<N>::Value>>;

template <TypeCode N>
using ETypeHandlerDirect = ETypeHandlerGeneric<N, TypeDirectHandler<typename TypeTraits<N>::Value>>;

template <TypeCode N>
std::unique_ptr<ETypeHandler> CreateIndirectHandler(int16_t size) {
    return ETypeHandlerIndirect<N>::Create(size);
}

template <TypeCode N>
std::unique_ptr<ETypeHandler> CreateDirectHandler(int16_t size) {
    static_assert(TypeTraits<N>::kHasDirect, "the code has no holder class");
    return ETypeHandlerDirect<N>::Create(size);
}
