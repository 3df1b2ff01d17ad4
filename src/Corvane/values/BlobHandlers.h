// The handlers of the blob kinds. Raw bytes, images, sounds and videos are poor kinds: they
// convert to and from no other kind, and a value moves only between handlers of the same blob
// kind. The rich-text memo reads its bytes as an RTF document and converts through its plain text
// to every other kind. (The plain memo, sBlobText, is a text kind: TextHandlers.h.)
//
// Copying a blob copies its whole information word and shares its bytes. Nothing here reports an
// error.
#pragma once

#include <cstdint>
#include <new>

#include "Corvane/containers/sBlob.h"
#include "Corvane/text/Chaine.h"
#include "Corvane/values/ETypeHandlerRoot.h"
#include "Corvane/values/TextHandlers.h"

namespace blobs {

// The same length and the same bytes; the flags do not count.
bool SameBytes(const sBlob& a, const sBlob& b);

// Every byte of the blob as a text, read through GetWritableData: the bytes are made private and
// the blob is marked modified first. A NUL at the end stays in the text.
Chaine BytesOf(sBlob& blob);
// The plain text of the RTF document that the blob holds.
Chaine PlainTextOf(sBlob& blob);

// Both texts compared as C strings, unsigned byte by byte up to the first difference or NUL.
int CompareAsCStrings(const Chaine& a, const Chaine& b);

}  // namespace blobs

// A blob of a poor kind: its own conversion (ToBlob, ToBlobImage, ToBlobSound or ToBlobVideo)
// gives the value itself, every other conversion the empty or zero value of its kind.
template <TypeCode N>
requires(IsPoorRoot(TypeTraits<N>::kRoot)) class ETypeHandlerSpecialized<N>
    : public TypeCategorieHandler<N> {
    using Value = typename TypeTraits<N>::Value;

public:
    TypeCode GetTypeCode() const override { return N; }
    TypeCode GetRootType() const override { return N; }
    TypeCategory GetCategory() const override { return TypeTraits<N>::kCategory; }

    // A copy that shares the bytes.
    Value GetRoot() const override { return Get(); }
    void SetRoot(const Value& value) override {
        if (this->GetData()) this->GetValue() = value;
    }

    bool IsNull() const override { return Get().IsEmpty(); }
    void GetBytes(void* destination, uint16_t length, uint16_t offset) const override {
        texts::CopyObjectOut(Get(), this->GetSize(), destination, length, offset);
    }
    void SetBytes(const void* source, uint16_t length) override {
        if (this->GetData()) texts::CopyObjectIn(this->GetValue(), this->GetSize(), source, length);
    }
    void ConstructValue(void* place) const override {
        if (place) new (place) Value();
    }
    void DestroyValue(void* place) const override {
        if (place) static_cast<Value*>(place)->~Value();
    }
    // The empty blob, whatever is asked.
    void SetLimit(Limit /*which*/) override { SetRoot(Value()); }

    sBlobVideo& ToBlobVideo(sBlobVideo& out) const override {
        return Convert<TypeCode::BlobVideo>(out);
    }
    sBlobSound& ToBlobSound(sBlobSound& out) const override {
        return Convert<TypeCode::BlobSound>(out);
    }
    sBlobImage& ToBlobImage(sBlobImage& out) const override {
        return Convert<TypeCode::BlobImage>(out);
    }
    sBlob& ToBlob(sBlob& out) const override { return Convert<TypeCode::Blob>(out); }

    // The other read as this kind: equal bytes. Blobs have no order.
    bool IsEqual(const ETypeHandler& other) const override {
        return blobs::SameBytes(Get(), this->ReadRoot(other));
    }

protected:
    ETypeHandlerSpecialized() = default;
    ETypeHandlerSpecialized(const ETypeHandlerSpecialized&) = default;

private:
    // A view not yet attached reads as the empty blob.
    Value Get() const { return this->GetData() ? this->GetValue() : Value(); }

    template <TypeCode K, class Out>
    Out& Convert(Out& out) const {
        if constexpr (K == N) {
            return out = Get();
        } else {
            return out = Out();
        }
    }
};

// An RTF memo. It is null when its plain text is empty, and valid when it has no bytes or when
// they begin, after blanks and line ends, with the RTF signature. It is read as its plain text by
// every conversion but ToBlobRichText, and receives any other kind as the RTF document of its text.
template <>
class ETypeHandlerSpecialized<TypeCode::BlobRichText>
    : public TypeCategorieHandler<TypeCode::BlobRichText> {
public:
    TypeCode GetTypeCode() const override { return TypeCode::BlobRichText; }
    TypeCode GetRootType() const override { return TypeCode::BlobRichText; }
    TypeCategory GetCategory() const override { return TypeCategory::RichText; }

    sBlobRichText GetRoot() const override { return GetData() ? GetValue() : sBlobRichText(); }
    void SetRoot(const sBlobRichText& value) override {
        if (GetData()) GetValue() = value;
    }

    bool IsNull() const override;
    bool IsValid() const override;
    void GetBytes(void* destination, uint16_t length, uint16_t offset) const override {
        texts::CopyObjectOut(GetRoot(), GetSize(), destination, length, offset);
    }
    void SetBytes(const void* source, uint16_t length) override {
        if (GetData()) texts::CopyObjectIn(GetValue(), GetSize(), source, length);
    }
    void ConstructValue(void* place) const override {
        if (place) new (place) sBlobRichText();
    }
    void DestroyValue(void* place) const override {
        if (place) static_cast<sBlobRichText*>(place)->~sBlobRichText();
    }
    // The empty memo, whatever is asked.
    void SetLimit(Limit /*which*/) override { SetRoot(sBlobRichText()); }

    ETimeStamp& ToTimeStamp(ETimeStamp& out) const override;
    sTime& ToTime(sTime& out) const override;
    sDate& ToDate(sDate& out) const override;
    sBlobRichText& ToBlobRichText(sBlobRichText& out) const override { return out = GetRoot(); }
    Chaine& ToChaine(Chaine& out) const override { return out = PlainText(); }
    double& ToDouble(double& out) const override;
    ECurrency& ToCurrency(ECurrency& out) const override;
    bool& ToBool(bool& out) const override;
    // The plain text's 32-bit integer, widened.
    int64_t& ToInt64(int64_t& out) const override;

    // '+' with a text announces a rich text, but no arithmetic is done: Add gives a plain handler.
    TypeCode GetResultType(char op, const ETypeHandler& other) const override;

    // The plain texts: equal bytes, or ordered as C strings.
    bool IsEqual(const ETypeHandler& other) const override;
    bool IsLess(const ETypeHandler& other) const override;
    bool IsGreater(const ETypeHandler& other) const override;

protected:
    ETypeHandlerSpecialized() = default;
    ETypeHandlerSpecialized(const ETypeHandlerSpecialized&) = default;

private:
    Chaine PlainText() const;
};
