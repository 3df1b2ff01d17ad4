// The layers between the interface and the storage of a handler class (ETypeHandler.h shows the
// whole layering and how a family of kinds plugs in).
#pragma once

#include <cstring>
#include <type_traits>

#include "Corvane/values/ETypeHandler.h"

// The root layer: the value read and written as the root kind R, and Assign through them.
// The three names of the root layer are one body: roots of texts, dates, times, booleans and
// time stamps are "generic", those of numbers "numeric", those of media blobs "poor".
template <TypeCode R>
class ETypeHandlerRootGeneric : public ETypeHandler {
public:
    using Root = RootValue<R>;

    // The value converted to the root kind.
    virtual Root GetRoot() const = 0;
    // Stores a value of the root kind, converted to the code's C type by the kind's rules.
    virtual void SetRoot(const Root& value) = 0;

    void Assign(const ETypeHandler& other) override { SetRoot(ReadRoot(other)); }

    // The other handler through its conversion to R: how this kind reads any other.
    static Root ReadRoot(const ETypeHandler& other) {
        Root value{};
        if constexpr (R == TypeCode::Chaine || R == TypeCode::NcChaine) {
            other.ToChaine(value);
        } else if constexpr (R == TypeCode::Int64) {
            other.ToInt64(value);
        } else if constexpr (R == TypeCode::UInt64) {
            other.ToUInt64(value);
        } else if constexpr (R == TypeCode::Double) {
            other.ToDouble(value);
        } else if constexpr (R == TypeCode::Currency) {
            other.ToCurrency(value);
        } else if constexpr (R == TypeCode::Bool) {
            other.ToBool(value);
        } else if constexpr (R == TypeCode::Date) {
            other.ToDate(value);
        } else if constexpr (R == TypeCode::Time) {
            other.ToTime(value);
        } else if constexpr (R == TypeCode::TimeStamp) {
            other.ToTimeStamp(value);
        } else if constexpr (R == TypeCode::BlobRichText) {
            other.ToBlobRichText(value);
        } else if constexpr (R == TypeCode::Blob) {
            other.ToBlob(value);
        } else if constexpr (R == TypeCode::BlobImage) {
            other.ToBlobImage(value);
        } else if constexpr (R == TypeCode::BlobSound) {
            other.ToBlobSound(value);
        } else {
            static_assert(R == TypeCode::BlobVideo);
            other.ToBlobVideo(value);
        }
        return value;
    }

protected:
    ETypeHandlerRootGeneric() = default;
    ETypeHandlerRootGeneric(const ETypeHandlerRootGeneric&) = default;
};

constexpr bool IsNumericRoot(TypeCode root) {
    return root == TypeCode::Double || root == TypeCode::Int64 || root == TypeCode::UInt64 ||
           root == TypeCode::Currency;
}

constexpr bool IsPoorRoot(TypeCode root) {
    return root == TypeCode::Blob || root == TypeCode::BlobImage || root == TypeCode::BlobSound ||
           root == TypeCode::BlobVideo;
}

template <TypeCode R>
requires(IsNumericRoot(R)) using ETypeHandlerRootNumeric = ETypeHandlerRootGeneric<R>;

template <TypeCode R>
requires(IsPoorRoot(R)) using ETypeHandlerRootPoor = ETypeHandlerRootGeneric<R>;

// The code's layer: its constants, and typed access to the value for the kind's bodies.
template <TypeCode N>
class TypeCategorieHandler : public ETypeHandlerRootGeneric<TypeTraits<N>::kRoot> {
public:
    using Traits = TypeTraits<N>;
    using Value = typename Traits::Value;

protected:
    TypeCategorieHandler() = default;
    TypeCategorieHandler(const TypeCategorieHandler&) = default;

    // A value of plain bytes (a number, a character, a date, a time, a time stamp) is read and
    // written by copying its bytes: a field of a host's packed record may lie at any address,
    // where no reference to it may bind. The objects (texts and blobs) are reached in place, since
    // only the library's own records and buffers hold them. The char buffers are GetData() and
    // GetSize(). A view must be attached first.
    static constexpr bool kPlainBytes = std::conjunction_v<std::bool_constant<!IsCharBufferType(N)>,
                                                           std::is_trivially_copyable<Value>>;

    Value LoadValue() const requires(kPlainBytes) {
        Value value;
        std::memcpy(&value, this->GetData(), sizeof value);
        return value;
    }
    void StoreValue(const Value& value) const requires(kPlainBytes) {
        std::memcpy(this->GetData(), &value, sizeof value);
    }
    Value& GetValue() const requires(!IsCharBufferType(N) && !kPlainBytes) {
        return *static_cast<Value*>(this->GetData());
    }
};

// The kind's bodies: defined by the family of the code (see ETypeHandler.h), derived from
// TypeCategorieHandler<N>, written over GetSize and GetData so that they serve either storage.
template <TypeCode N>
class ETypeHandlerSpecialized;
