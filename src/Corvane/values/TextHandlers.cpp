/*
 * Reads, stores, parses and compares text for the handler template that all text kinds share, and
 * instantiates their factories. A handler turns its field into a Chaine through ReadBuffer,
 * CharacterText or MemoText, and the parsers or comparisons work on that Chaine; storing goes the
 * other way through WriteBuffer, CharacterOf or StoreMemo. The other operand of a sum or
 * comparison is first converted to text, whatever its kind. The storage kind passed in decides how
 * a buffer ends.
 */
#include "Corvane/values/TextHandlers.h"

#include <cstring>

#include "Corvane/language/ELanguageInfos.h"
#include "Corvane/language/ELoc.h"
#include "Corvane/time/ETimeStamp.h"
#include "Corvane/time/sDate.h"
#include "Corvane/time/sTime.h"
#include "Corvane/values/BdDynTypeDesc.h"
#include "Corvane/values/ECurrency.h"
#include "Corvane/values/ETypeHandlerGeneric.h"
#include "Corvane/values/ETypeHandlerRegistry.h"

// Kinds kept in a char buffer get a view only, as do the upper-case and case-insensitive ones.
// Concatenate depends on the direct Chaine factory.
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::ZString>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::ZStringUnterminated>(
    int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Str>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Character>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::Character>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::CString>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::CString>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Chaine>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::Chaine>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::BlobText>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::BlobText>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::UpZString>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::UpZStringUnterminated>(
    int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::UpStr>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::UpCharacter>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::UpChaine>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::NcZString>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::NcZStringUnterminated>(
    int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::NcStr>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::NcCharacter>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::NcChaine>(int16_t);

namespace texts {

namespace {

constexpr uint32_t kLimitTextLength = 128;
constexpr char kLargestByte = static_cast<char>(0xFF);
constexpr std::string_view kHexPrefix = "0x";
constexpr uint32_t kByteMask = 0xFF;
// Control characters, and every byte from 0x80 on, which is negative as a signed char.
constexpr signed char kFirstPlainCharacter = 0x20;
constexpr int16_t kAnySize = -1;

// The search stops at `count`, so a buffer without a NUL is never read past its end and counts as
// full.
size_t BoundedLength(const char* text, size_t count) {
    const void* nul = std::memchr(text, '\0', count);
    return nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : count;
}

Chaine TextOf(const ETypeHandler& other) {
    Chaine text;
    return other.ToChaine(text);
}

}  // namespace

// Zero and Smallest both give the empty text. Storing cuts the largest to the field: a Terminated
// buffer of 10 bytes keeps 9 bytes 0xFF and its NUL.
Chaine LimitText(Limit which) {
    return which == Limit::Largest ? Chaine(kLargestByte, kLimitTextLength) : Chaine();
}

TypeCategory CategoryOf(TypeCode code) {
    return BdDynTypeDesc::Get(ToNumber(code))->IsObject() ? TypeCategory::TextObject
                                                          : TypeCategory::Text;
}

Chaine ReadBuffer(const char* data, uint16_t size, TextStorage storage) {
    if (!data || size == 0) return {};
    // A Fixed field of 8 bytes holding "AB" and six NULs gives a text of length 8, not 2.
    const size_t length = storage == TextStorage::Fixed ? size : BoundedLength(data, size);
    return Chaine(std::string_view(data, length));
}

void WriteBuffer(char* data, uint16_t size, const Chaine& text, TextStorage storage) {
    if (!data || size == 0) return;
    // A C string copy: the text may hold NULs, and stops at the first.
    CopyString(data, text.c_str(), size, text.GetLength());
    // Must follow the copy, which may fill the buffer: with 4 bytes, "ABCD" ends as "ABC" here but
    // stays whole in an Unterminated buffer. The size test above keeps the index from going below
    // 0.
    if (storage == TextStorage::Terminated) data[size - 1] = '\0';
}

void CopyString(char* to, const char* from, size_t count, size_t available) {
    // With a count of 5 and 2 bytes available, "AB" gives a length of 2 and three NULs of filling.
    const size_t length = BoundedLength(from, std::min(count, available));
    // Source and destination may overlap, which memcpy would not allow.
    std::memmove(to, from, length);
    // Clears what a longer earlier text left behind, up to the end of the count.
    std::memset(to + length, 0, count - length);
}

Chaine CharacterText(char c, bool hexForm) {
    // As a signed char 0xE9 is -23, so one comparison catches high bytes and control characters
    // alike; 0x20 to 0x7F stay plain.
    if (hexForm && static_cast<signed char>(c) < kFirstPlainCharacter) {
        const auto byte = static_cast<uint8_t>(c);
        return kHexPrefix.data() + Chaine().SetHex(&byte, 1);
    }
    return Chaine(std::string_view(&c, 1));
}

char CharacterOf(const Chaine& text, bool upperCase) {
    // Tested for every character kind, also those that never read back in hexadecimal form: "0x41"
    // stores 'A', not '0'. Of "0x1E9" the mask keeps 0xE9.
    if (text.StartsWith(kHexPrefix)) {
        return static_cast<char>(text.Mid(static_cast<int>(kHexPrefix.size())).HexToUInt() &
                                 kByteMask);
    }
    if (upperCase) return text.Left(1).MakeUpper()[0];
    return text[0];
}

Chaine MemoText(sBlob& memo) {
    const uint8_t* bytes = memo.GetWritableData();
    if (!bytes || memo.IsEmpty()) return {};
    return Chaine(std::string_view(reinterpret_cast<const char*>(bytes), memo.GetLength()));
}

void StoreMemo(sBlob& memo, const Chaine& text) {
    // The length counts the terminator of c_str(): "abc" hands over 4 bytes and the empty text 1.
    memo.SetData(reinterpret_cast<const uint8_t*>(text.c_str()), text.GetLength() + 1);
}

ETimeStamp& ParseTimeStamp(const Chaine& text, ETimeStamp& out) {
    // Starts from a default value, so the caller's earlier content cannot show through when the
    // text does not parse.
    out = ETimeStamp();
    return out.Parse(text);
}

sTime& ParseTime(const Chaine& text, sTime& out) {
    out = sTime();
    out.Parse(text, sTime::kFreeForm);
    return out;
}

sDate& ParseDate(const Chaine& text, sDate& out) {
    const ELanguageInfos& language = ELoc::GetCurrentLanguage();
    // Must come before shortDateFormat is read below.
    language->LoadDateSettings();
    out = sDate();
    if (!out.Parse(text, language->shortDateFormat)) {
        // Reset again, so that nothing the first attempt may have written mixes into the free-form
        // reading.
        out = sDate();
        out.ParseFreeForm(text);
    }
    return out;
}

ECurrency& ParseCurrency(const Chaine& text, ECurrency& out) {
    return out = ECurrency::Parse(text.c_str());
}

bool& ParseBool(const Chaine& text, bool& out) {
    // The parser's own answer is not looked at, so this value stands when no word matches.
    out = false;
    ELoc::ParseBool(text, out);
    return out;
}

std::unique_ptr<ETypeHandler> Concatenate(const Chaine& text, const ETypeHandler& other) {
    std::unique_ptr<ETypeHandler> sum =
        ETypeHandlerRegistry::CreateDirect(TypeCode::Chaine, kAnySize);
    // The cast below holds only for a Chaine holder; a plain handler is returned untouched. The
    // text "No " and a Long 12 give "No 12".
    if (sum->GetTypeCode() == TypeCode::Chaine) {
        *static_cast<Chaine*>(sum->GetData()) = text + TextOf(other);
    }
    return sum;
}

// Numbers compare by their digits here: the text "9" is greater than a Long 10, as '9' comes after
// '1'. Callers use only the sign.
int Compare(const Chaine& text, const ETypeHandler& other, Case letters) {
    const Chaine otherText = TextOf(other);
    return letters == Case::Ignore ? text.CompareNoCaseUnsigned(otherText)
                                   : text.Compare(otherText);
}

// The left handler's kind alone sets the case rule: an NcChaine "abc" equals a Chaine "ABC", but
// not the other way round.
bool Equals(const Chaine& text, const ETypeHandler& other, Case letters) {
    const Chaine otherText = TextOf(other);
    return letters == Case::Ignore ? text.EqualsNoCase(otherText.View()) : text == otherText;
}

}  // namespace texts
