// The type handler: one value of one kind, reached through a fixed virtual interface.
//
// A handler either views a value stored elsewhere (a field of a caller's record, or a buffer of its
// own that its clones share) or holds the value itself. Every conversion goes through the root
// kind of the handler (TypeCode.h): a handler reads another through that other's conversion to its
// own root, so any two kinds convert, and nothing here throws but std::bad_alloc.
//
// The plain ETypeHandler is the handler of no kind: the registries give it for a code that nobody
// serves. Its bodies below are the defaults that a kind keeps where it defines nothing better.
//
// How the handler classes are layered (ETypeHandlerRoot.h, ETypeHandlerGeneric.h):
//
//   ETypeHandler
//     ETypeHandlerRootGeneric<R>     GetRoot and SetRoot for the root R, Assign through them
//       TypeCategorieHandler<N>      the code's constants and typed access, no virtual
//         ETypeHandlerSpecialized<N> the kind's bodies, over GetSize and GetData only
//           ETypeHandlerGeneric<N, TypeIndirectHandler<T> or TypeDirectHandler<T>>  the storage
//
// A family of kinds (texts, numbers, dates, decimals, blobs) plugs in with two files:
//
// - its header defines ETypeHandlerSpecialized<N> for its codes: one partial specialisation,
//   constrained on the codes' root, so that the kinds of one root share one body, e.g.
//
//       template <TypeCode N>
//           requires(TypeTraits<N>::kRoot == TypeCode::Int64 ||
//                    TypeTraits<N>::kRoot == TypeCode::UInt64)
//       class ETypeHandlerSpecialized<N> : public TypeCategorieHandler<N> { ... };
//
//   (or a full specialisation for a code alone). It overrides the operations of its kind, GetRoot
//   and SetRoot, GetTypeCode, GetRootType and GetCategory, reaching the value only through
//   this->LoadValue() and this->StoreValue() (plain bytes, at any address), this->GetValue()
//   (objects) or this->GetData() and this->GetSize();
// - its .cpp includes that header and ETypeHandlerGeneric.h and instantiates one factory per
//   registry that serves each code (the table's TypeRegistries), e.g.
//
//       template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Int8>(int16_t);
//       template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::Long>(int16_t);
//
// TypeHandlerRegistration.cpp registers those factories, in one table that names each of them, so
// the linker keeps every one; a factory that no family instantiates fails the link.
#pragma once

#include <cstdint>
#include <memory>

#include "Corvane/values/TypeCode.h"

class ETypeHandler {
public:
    // Makes a new handler, owned by the caller. `size` is the buffer size of the char buffer
    // kinds, negative meaning kDefaultBufferSize; other kinds ignore it.
    using Factory = std::unique_ptr<ETypeHandler> (*)(int16_t size);

    static constexpr uint16_t kDefaultBufferSize = 256;

    // Given to Attach, asks for a buffer of the handler's own.
    static void* OwnStorage() { return reinterpret_cast<void*>(~uintptr_t{0}); }

    // A plain handler.
    ETypeHandler() = default;
    ETypeHandler& operator=(const ETypeHandler&) = delete;

    // The factory of the plain handler; the size is not used.
    static std::unique_ptr<ETypeHandler> CreatePlain(int16_t size);

    // The family of the root kind, by which result types accept an operand of another kind.
    TypeCode GetStorageType() const { return StorageTypeOf(GetRootType()); }

    // ---- The forty operations, in this order. Results are owned by the caller.

    // Releases the storage: a share of the own buffer, or the value held.
    virtual ~ETypeHandler() = default;

    // A handler of the same class on the same storage: a view shares its own buffer, a holder
    // copies its value (texts and blobs share theirs).
    virtual std::unique_ptr<ETypeHandler> Clone() const;

    virtual TypeCode GetTypeCode() const;
    // Bytes of the value; the buffer size for the char buffer kinds.
    virtual uint16_t GetSize() const;
    // The value's address: null for a view not yet attached.
    virtual void* GetData() const;

    // The kind's null value. Here: no size, or every byte zero.
    virtual bool IsNull() const;
    virtual bool IsValid() const;

    // A view takes `storage` as the value's address, or OwnStorage() for a new buffer of its own,
    // letting go of the one it had; a holder ignores it.
    virtual void Attach(void* storage);

    // Copies min(length, size - offset) bytes from `offset` on; nothing from an offset at or past
    // the size. Texts and blobs have their own rules.
    virtual void GetBytes(void* destination, uint16_t length, uint16_t offset) const;
    // Copies min(length, size) bytes over the start of the value.
    virtual void SetBytes(const void* source, uint16_t length);

    // Constructs an empty value of an object kind at `place` (when not null), or destroys one;
    // nothing for the plain kinds.
    virtual void ConstructValue(void* place) const;
    virtual void DestroyValue(void* place) const;

    virtual TypeCode GetRootType() const;
    virtual TypeCategory GetCategory() const;

    // Takes the other's value, read as this handler's root kind; keeps this code and storage.
    virtual void Assign(const ETypeHandler& other);
    virtual void SetLimit(Limit which);

    // The conversions to the fourteen root kinds. Each writes `out` and returns it.
    // Here: local midnight of the day numbered by ToInt64.
    virtual ETimeStamp& ToTimeStamp(ETimeStamp& out) const;
    // Here: `out` emptied.
    virtual sBlobVideo& ToBlobVideo(sBlobVideo& out) const;
    virtual sBlobSound& ToBlobSound(sBlobSound& out) const;
    virtual sBlobImage& ToBlobImage(sBlobImage& out) const;
    // Here: ToInt64 read as seconds of the day.
    virtual sTime& ToTime(sTime& out) const;
    // Here: the day numbered by ToInt64.
    virtual sDate& ToDate(sDate& out) const;
    // Here: ToChaine as an RTF document with the default header, its NUL part of the blob.
    virtual sBlobRichText& ToBlobRichText(sBlobRichText& out) const;
    // Here: the empty text.
    virtual Chaine& ToChaine(Chaine& out) const;
    // Here: ToInt64.
    virtual double& ToDouble(double& out) const;
    // Here: ToDouble as an amount.
    virtual ECurrency& ToCurrency(ECurrency& out) const;
    // Here: ToInt64 is not 0.
    virtual bool& ToBool(bool& out) const;
    // Here: the bits of ToInt64.
    virtual uint64_t& ToUInt64(uint64_t& out) const;
    // Here: 0.
    virtual int64_t& ToInt64(int64_t& out) const;
    // Here: `out` emptied.
    virtual sBlob& ToBlob(sBlob& out) const;

    // A new holder of the result kind; a new plain handler when the kinds do not combine, never
    // null.
    virtual std::unique_ptr<ETypeHandler> Add(const ETypeHandler& other) const;
    virtual std::unique_ptr<ETypeHandler> Subtract(const ETypeHandler& other) const;
    virtual std::unique_ptr<ETypeHandler> Multiply(const ETypeHandler& other) const;
    virtual std::unique_ptr<ETypeHandler> Divide(const ETypeHandler& other) const;
    // One step up or down.
    virtual void Increment();
    virtual void Decrement();
    // The code of (this op other), op one of '+', '-', '*', '/'; Plain when not defined.
    virtual TypeCode GetResultType(char op, const ETypeHandler& other) const;

    // This value against the other read as this root kind: not symmetric between kinds.
    virtual bool IsEqual(const ETypeHandler& other) const;
    virtual bool IsLess(const ETypeHandler& other) const;
    virtual bool IsGreater(const ETypeHandler& other) const;

protected:
    // For the clones of the classes above.
    ETypeHandler(const ETypeHandler&) = default;
};
