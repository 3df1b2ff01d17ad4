// The handlers of the text kinds: char buffers in a caller's record, single characters, Chaine and
// CString objects and memo blobs. They convert through a Chaine (the root Chaine) or, for the
// case-insensitive kinds, through a Chaine compared without case (the root NcChaine); every kind
// of both roots shares one body, and differs only in how it reads and stores its text.
//
// A text is parsed into the other kinds: integers by Chaine::ToInt64, floating point by
// Chaine::ToDouble, amounts by ECurrency::Parse, dates and time stamps in the current language's
// formats or else free form, times of day free form, booleans by the language's yes and no words.
// The case-insensitive kinds read booleans and time stamps through their integer value instead.
// Nothing here reports an error: a text that is no value of a kind gives what its parser gives.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "Corvane/containers/sBlob.h"
#include "Corvane/text/CString.h"
#include "Corvane/text/Chaine.h"
#include "Corvane/values/ETypeHandlerRoot.h"

class ECurrency;
class ETimeStamp;
struct sDate;
struct sTime;

constexpr bool IsTextRoot(TypeCode root) {
    return root == TypeCode::Chaine || root == TypeCode::NcChaine;
}

namespace texts {

// Where a text kind keeps its text.
enum class TextStorage : uint8_t {
    Terminated,    // a char buffer whose last byte always stays a NUL
    Unterminated,  // a char buffer that a long text fills to its end
    Fixed,         // a char buffer of which every byte belongs to the text, NULs included
    Character,     // one byte
    CString,
    Chaine,
    Memo,  // an sBlobText, which keeps the text's NUL too
};

// How GetBytes and SetBytes copy: as a C string (NUL-filled after the text), byte for byte, or as
// a whole object.
enum class ByteCopy : uint8_t { String, Raw, Object };

struct TextKind {
    TextStorage storage;
    ByteCopy byteCopy;
    bool upperCase;  // the text is stored in upper case
    bool hexForm;    // a control or high byte reads as "0x" and two hexadecimal digits
};

constexpr TextKind TextKindOf(TypeCode code) {
    using enum TypeCode;
    switch (code) {
        case ZString: return {TextStorage::Terminated, ByteCopy::String, false, false};
        case ZStringUnterminated:
            return {TextStorage::Unterminated, ByteCopy::String, false, false};
        case UpZString: return {TextStorage::Terminated, ByteCopy::Raw, true, false};
        case NcZString: return {TextStorage::Terminated, ByteCopy::Raw, false, false};
        case UpZStringUnterminated: return {TextStorage::Unterminated, ByteCopy::Raw, true, false};
        case NcZStringUnterminated: return {TextStorage::Unterminated, ByteCopy::Raw, false, false};
        case Str:
        case NcStr: return {TextStorage::Fixed, ByteCopy::Raw, false, false};
        case UpStr: return {TextStorage::Fixed, ByteCopy::Raw, true, false};
        case Character: return {TextStorage::Character, ByteCopy::Raw, false, false};
        case UpCharacter: return {TextStorage::Character, ByteCopy::Raw, true, true};
        case NcCharacter: return {TextStorage::Character, ByteCopy::Raw, false, true};
        case CString: return {TextStorage::CString, ByteCopy::Object, false, false};
        case Chaine:
        case NcChaine: return {TextStorage::Chaine, ByteCopy::Object, false, false};
        case UpChaine: return {TextStorage::Chaine, ByteCopy::Object, true, false};
        default: return {TextStorage::Memo, ByteCopy::Object, false, false};
    }
}

// SetLimit's text: 128 bytes 0xFF for the largest value, else the empty text.
Chaine LimitText(Limit which);

// TextObject when the code's descriptor calls its value an object, else Text.
TypeCategory CategoryOf(TypeCode code);

// The text of a char buffer: up to its first NUL and at most `size` bytes, or, for the Fixed
// storage, all `size` bytes. A null buffer reads as the empty text.
Chaine ReadBuffer(const char* data, uint16_t size, TextStorage storage);
// The text copied as a C string into all `size` bytes of the buffer, NULs after it; a Terminated
// buffer then ends with a NUL whatever the text's length. Nothing into a null buffer.
void WriteBuffer(char* data, uint16_t size, const Chaine& text, TextStorage storage);
// `count` bytes: those of `from` up to its first NUL, then NULs. Reads no further than `count`,
// nor than the `available` bytes of `from`.
void CopyString(char* to, const char* from, size_t count, size_t available = SIZE_MAX);

// The one-character text of the byte; in hexadecimal form ("0x09", "0xE9") for a control or high
// byte when asked.
Chaine CharacterText(char c, bool hexForm);
// "0x" and hexadecimal digits give the byte of their low 8 bits; otherwise the first character,
// upper-cased when asked, and 0 for the empty text.
char CharacterOf(const Chaine& text, bool upperCase);

// Every byte of the memo, read through GetWritableData as writing would: its bytes are made
// private and it is marked modified.
Chaine MemoText(sBlob& memo);
// The text and its NUL.
void StoreMemo(sBlob& memo, const Chaine& text);

// The parsers of the text into the other kinds. Each writes `out` and returns it.
ETimeStamp& ParseTimeStamp(const Chaine& text, ETimeStamp& out);
sTime& ParseTime(const Chaine& text, sTime& out);
sDate& ParseDate(const Chaine& text, sDate& out);
ECurrency& ParseCurrency(const Chaine& text, ECurrency& out);
// False for a text that is none of the language's words.
bool& ParseBool(const Chaine& text, bool& out);

// A new Chaine holder holding the text followed by the other's text; the direct registry's answer
// as it is when that serves no Chaine (while the library unloads).
std::unique_ptr<ETypeHandler> Concatenate(const Chaine& text, const ETypeHandler& other);
// The text with the other's text, unsigned byte by byte and then by length, or without case.
int Compare(const Chaine& text, const ETypeHandler& other, Case letters);
bool Equals(const Chaine& text, const ETypeHandler& other, Case letters);

// The whole-object copies of the object kinds, for GetBytes and SetBytes: offset 0 and a length
// of at least the object's size assign the object to the one at the destination; anything else
// fills the destination's `length` bytes with NULs. A shorter source empties the value.
template <class T>
void CopyObjectOut(const T& value, uint16_t size, void* destination, uint16_t length,
                   uint16_t offset) {
    if (offset == 0 && length >= size) {
        *static_cast<T*>(destination) = value;
    } else {
        std::memset(destination, 0, length);
    }
}

template <class T>
void CopyObjectIn(T& value, uint16_t size, const void* source, uint16_t length) {
    value = length >= size ? *static_cast<const T*>(source) : T();
}

}  // namespace texts

// Every text kind. The value is reached only through GetData and GetSize, so a view and a holder
// share the body; a view not yet attached reads as the empty text and ignores writes.
template <TypeCode N>
requires(IsTextRoot(TypeTraits<N>::kRoot)) class ETypeHandlerSpecialized<N>
    : public TypeCategorieHandler<N> {
    using Value = typename TypeTraits<N>::Value;
    static constexpr TypeCode kRoot = TypeTraits<N>::kRoot;
    static constexpr texts::TextKind kKind = texts::TextKindOf(N);
    static constexpr texts::TextStorage kStorage = kKind.storage;
    static constexpr bool kIsBuffer = IsCharBufferType(N);
    static constexpr Case kLetters = kRoot == TypeCode::NcChaine ? Case::Ignore : Case::Sensitive;

public:
    TypeCode GetTypeCode() const override { return N; }
    TypeCode GetRootType() const override { return kRoot; }
    TypeCategory GetCategory() const override { return texts::CategoryOf(N); }

    // The text as the kind reads it (TextStorage); a Chaine shares its buffer.
    Chaine GetRoot() const override {
        using texts::TextStorage;
        if constexpr (kIsBuffer) {
            return texts::ReadBuffer(Buffer(), this->GetSize(), kStorage);
        } else {
            if (!IsAttached()) return {};
            if constexpr (kStorage == TextStorage::Character) {
                return texts::CharacterText(this->LoadValue(), kKind.hexForm);
            } else if constexpr (kStorage == TextStorage::Memo) {
                return texts::MemoText(this->GetValue());
            } else {
                return Chaine(this->GetValue());
            }
        }
    }

    // The text stored by the kind's rules: upper-cased first for the upper-case kinds, cut to a
    // char buffer's size, a CString cut at the first NUL, a memo with its NUL.
    void SetRoot(const Chaine& text) override {
        // A character kind upper-cases only its character, so that "0xe9" stays hexadecimal.
        if constexpr (kKind.upperCase && kStorage != texts::TextStorage::Character) {
            Chaine upper = text;
            Store(upper.MakeUpper());
        } else {
            Store(text);
        }
    }

    // The text read is empty. A Fixed buffer of any size is never null.
    bool IsNull() const override {
        using texts::TextStorage;
        if (!IsAttached()) return true;
        if constexpr (kStorage == TextStorage::Fixed) {
            return this->GetSize() == 0;
        } else if constexpr (kIsBuffer) {
            return this->GetSize() == 0 || Buffer()[0] == '\0';
        } else if constexpr (kStorage == TextStorage::Character) {
            return false;
        } else {
            return this->GetValue().GetLength() == 0;
        }
    }

    void GetBytes(void* destination, uint16_t length, uint16_t offset) const override {
        using texts::ByteCopy;
        const uint16_t size = this->GetSize();
        if constexpr (kKind.byteCopy == ByteCopy::String) {
            if (!IsAttached() || offset >= size) return;
            texts::CopyString(static_cast<char*>(destination), Buffer() + offset,
                              std::min<size_t>(length, size - offset));
        } else if constexpr (kKind.byteCopy == ByteCopy::Object) {
            texts::CopyObjectOut(IsAttached() ? this->GetValue() : Value(), size, destination,
                                 length, offset);
        } else {
            ETypeHandler::GetBytes(destination, length, offset);
        }
    }

    void SetBytes(const void* source, uint16_t length) override {
        using texts::ByteCopy;
        if (!IsAttached()) return;
        if constexpr (kKind.byteCopy == ByteCopy::String) {
            texts::CopyString(Buffer(), static_cast<const char*>(source),
                              std::min(length, this->GetSize()));
        } else if constexpr (kKind.byteCopy == ByteCopy::Object) {
            texts::CopyObjectIn(this->GetValue(), this->GetSize(), source, length);
        } else {
            ETypeHandler::SetBytes(source, length);
        }
    }

    // A Chaine, a CString or an sBlobText; nothing for the char kinds.
    void ConstructValue(void* place) const override {
        if constexpr (kKind.byteCopy == texts::ByteCopy::Object) {
            if (place) new (place) Value();
        }
    }
    void DestroyValue(void* place) const override {
        if constexpr (kKind.byteCopy == texts::ByteCopy::Object) {
            if (place) static_cast<Value*>(place)->~Value();
        }
    }

    void SetLimit(Limit which) override { SetRoot(texts::LimitText(which)); }

    ETimeStamp& ToTimeStamp(ETimeStamp& out) const override {
        if constexpr (kLetters == Case::Ignore) {
            return ETypeHandler::ToTimeStamp(out);
        } else {
            return texts::ParseTimeStamp(GetRoot(), out);
        }
    }
    sTime& ToTime(sTime& out) const override { return texts::ParseTime(GetRoot(), out); }
    sDate& ToDate(sDate& out) const override { return texts::ParseDate(GetRoot(), out); }
    Chaine& ToChaine(Chaine& out) const override { return out = GetRoot(); }
    double& ToDouble(double& out) const override { return out = GetRoot().ToDouble(); }
    ECurrency& ToCurrency(ECurrency& out) const override {
        return texts::ParseCurrency(GetRoot(), out);
    }
    bool& ToBool(bool& out) const override {
        if constexpr (kLetters == Case::Ignore) {
            return ETypeHandler::ToBool(out);
        } else {
            return texts::ParseBool(GetRoot(), out);
        }
    }
    int64_t& ToInt64(int64_t& out) const override { return out = GetRoot().ToInt64(); }

    // A new Chaine holding this text and the other's, whatever the other's kind.
    std::unique_ptr<ETypeHandler> Add(const ETypeHandler& other) const override {
        return texts::Concatenate(GetRoot(), other);
    }
    // '+' with a text of either root (or a rich text) gives this root; nothing else is defined.
    TypeCode GetResultType(char op, const ETypeHandler& other) const override {
        return op == '+' && other.GetStorageType() == TypeCode::Chaine ? kRoot : TypeCode::Plain;
    }

    bool IsEqual(const ETypeHandler& other) const override {
        return texts::Equals(GetRoot(), other, kLetters);
    }
    bool IsLess(const ETypeHandler& other) const override {
        return texts::Compare(GetRoot(), other, kLetters) < 0;
    }
    bool IsGreater(const ETypeHandler& other) const override {
        return texts::Compare(GetRoot(), other, kLetters) > 0;
    }

protected:
    ETypeHandlerSpecialized() = default;
    ETypeHandlerSpecialized(const ETypeHandlerSpecialized&) = default;

private:
    char* Buffer() const { return static_cast<char*>(this->GetData()); }
    bool IsAttached() const { return this->GetData() != nullptr; }

    // The text, already upper-cased where the kind asks it.
    void Store(const Chaine& text) {
        using texts::TextStorage;
        if constexpr (kIsBuffer) {
            texts::WriteBuffer(Buffer(), this->GetSize(), text, kStorage);
        } else {
            if (!IsAttached()) return;
            if constexpr (kStorage == TextStorage::Character) {
                this->StoreValue(texts::CharacterOf(text, kKind.upperCase));
            } else if constexpr (kStorage == TextStorage::CString) {
                this->GetValue() = CString(text.c_str());
            } else if constexpr (kStorage == TextStorage::Memo) {
                texts::StoreMemo(this->GetValue(), text);
            } else {
                this->GetValue() = text;
            }
        }
    }
};
