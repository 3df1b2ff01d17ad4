// The table of type codes: every value kind that a handler serves, its C type, the root kind
// through which it converts, its storage family and its category.
#pragma once

#include <cstdint>

class CString;
class Chaine;
class ECurrency;
class EDecimal32;
class EDecimal64;
class ETimeStamp;
class sBlob;
class sBlobImage;
class sBlobRichText;
class sBlobSound;
class sBlobText;
class sBlobVideo;
struct sDate;
struct sTime;

// A value kind. Any 16-bit number may be given; those without a name serve no kind, and the
// registries answer them with a plain handler.
enum class TypeCode : int16_t {
    // Given to a registrar, it asks the factory's handler for its code; an empty variant's code.
    Undefined = -2,
    // The plain handler, which holds no value.
    Plain = -1,

    ZString = 0,  // char buffer; the text ends at its first NUL, whose room is kept on write
    Long = 1,
    Double = 2,
    Date = 4,
    Time = 5,
    OldBool = 6,               // a long used as a boolean
    Str = 7,                   // char buffer of fixed length, every byte part of the text
    Autre = 9,                 // served by the handler of ZString
    ZStringUnterminated = 10,  // as ZString, but writing fills the whole buffer
    Decimal32 = 12,
    Int8 = 13,
    UInt8 = 14,
    Int16 = 15,
    UInt16 = 16,
    UInt32 = 18,
    Bool = 19,
    Decimal64 = 20,
    Character = 21,
    Int = 22,
    Float = 23,
    CString = 24,
    Chaine = 25,
    Int64 = 26,
    UInt64 = 27,
    TimeStamp = 28,
    Currency = 29,
    Blob = 32,
    BlobText = 33,
    BlobRichText = 34,
    BlobImage = 35,
    BlobSound = 36,
    BlobVideo = 37,

    // Upper-case forms: base + 128. The text is stored in upper case.
    UpZString = 128,
    UpStr = 135,
    UpAutre = 137,  // served by the handler of UpZString
    UpZStringUnterminated = 138,
    UpCharacter = 149,
    UpChaine = 153,

    // Case-insensitive forms: base + 136. The text is stored as given and compared without case.
    NcZString = 136,
    NcStr = 143,
    NcAutre = 145,  // served by the handler of NcZString
    NcZStringUnterminated = 146,
    NcCharacter = 157,
    NcChaine = 161,  // also the root of every case-insensitive kind
};

inline constexpr int16_t kUpperCaseTypeOffset = 128;
inline constexpr int16_t kNoCaseTypeOffset = 136;

constexpr int16_t ToNumber(TypeCode code) {
    return static_cast<int16_t>(code);
}

// What ETypeHandler::GetCategory answers. The numbers are message ids: the names of the categories.
enum class TypeCategory : int32_t {
    Text = 16800,
    DateOrTimeStamp = 16801,
    TextObject = 16802,  // Chaine, CString, memo text
    TimeOfDay = 16803,
    Video = 16804,
    Number = 16805,  // integers, floating point, decimals and currency
    Image = 16806,
    Binary = 16807,  // raw blobs and the plain handler
    Sound = 16808,
    RichText = 16809,
    Boolean = 16810,
};

// The value of ETypeHandler::SetLimit's argument. Other numbers change nothing.
enum class Limit : int32_t { Zero = 0, Largest = 1, Smallest = 2 };

// The storage family of a root kind (ETypeHandler::GetStorageType): Double for numbers, Int64 for
// dates and times, Chaine for texts, Blob for pictures, sound and video, Plain for the rest.
constexpr TypeCode StorageTypeOf(TypeCode root) {
    switch (root) {
        case TypeCode::Double:
        case TypeCode::Int64:
        case TypeCode::UInt64:
        case TypeCode::Currency: return TypeCode::Double;
        case TypeCode::Date:
        case TypeCode::Time: return TypeCode::Int64;
        case TypeCode::Chaine:
        case TypeCode::BlobRichText:
        case TypeCode::NcChaine: return TypeCode::Chaine;
        case TypeCode::BlobImage:
        case TypeCode::BlobSound:
        case TypeCode::BlobVideo: return TypeCode::Blob;
        default: return TypeCode::Plain;
    }
}

// Which registries serve a code.
enum class TypeRegistries : uint8_t { IndirectOnly, IndirectAndDirect };

// One row of the table. `served` is the code whose handler serves this one (and which that
// handler reports): the code itself but for Autre, UpAutre and NcAutre.
struct TypeCodeRow {
    TypeCode code;
    TypeCode served;
    TypeCode root;
    TypeCategory category;
    TypeRegistries registries;
    // GetSize: bytes of the value on a 32-bit build; 0 for a char buffer, whose size is the one
    // given at creation, and for the plain handler.
    uint16_t size;
};

inline constexpr TypeCodeRow kTypeCodeTable[] = {
    // clang-format off
    {TypeCode::ZString,               TypeCode::ZString,   TypeCode::Chaine,       TypeCategory::Text,            TypeRegistries::IndirectOnly,      0},
    {TypeCode::Long,                  TypeCode::Long,      TypeCode::Int64,        TypeCategory::Number,          TypeRegistries::IndirectAndDirect, 4},
    {TypeCode::Double,                TypeCode::Double,    TypeCode::Double,       TypeCategory::Number,          TypeRegistries::IndirectAndDirect, 8},
    {TypeCode::Date,                  TypeCode::Date,      TypeCode::Date,         TypeCategory::DateOrTimeStamp, TypeRegistries::IndirectAndDirect, 4},
    {TypeCode::Time,                  TypeCode::Time,      TypeCode::Time,         TypeCategory::TimeOfDay,       TypeRegistries::IndirectAndDirect, 4},
    {TypeCode::OldBool,               TypeCode::OldBool,   TypeCode::Bool,         TypeCategory::Boolean,         TypeRegistries::IndirectOnly,      4},
    {TypeCode::Str,                   TypeCode::Str,       TypeCode::Chaine,       TypeCategory::Text,            TypeRegistries::IndirectOnly,      0},
    {TypeCode::Autre,                 TypeCode::ZString,   TypeCode::Chaine,       TypeCategory::Text,            TypeRegistries::IndirectOnly,      0},
    {TypeCode::ZStringUnterminated,   TypeCode::ZStringUnterminated, TypeCode::Chaine, TypeCategory::Text,        TypeRegistries::IndirectOnly,      0},
    {TypeCode::Decimal32,             TypeCode::Decimal32, TypeCode::Currency,     TypeCategory::Number,          TypeRegistries::IndirectOnly,      4},
    {TypeCode::Int8,                  TypeCode::Int8,      TypeCode::Int64,        TypeCategory::Number,          TypeRegistries::IndirectOnly,      1},
    {TypeCode::UInt8,                 TypeCode::UInt8,     TypeCode::UInt64,       TypeCategory::Number,          TypeRegistries::IndirectOnly,      1},
    {TypeCode::Int16,                 TypeCode::Int16,     TypeCode::Int64,        TypeCategory::Number,          TypeRegistries::IndirectOnly,      2},
    {TypeCode::UInt16,                TypeCode::UInt16,    TypeCode::UInt64,       TypeCategory::Number,          TypeRegistries::IndirectOnly,      2},
    {TypeCode::UInt32,                TypeCode::UInt32,    TypeCode::UInt64,       TypeCategory::Number,          TypeRegistries::IndirectAndDirect, 4},
    {TypeCode::Bool,                  TypeCode::Bool,      TypeCode::Bool,         TypeCategory::Boolean,         TypeRegistries::IndirectAndDirect, 1},
    {TypeCode::Decimal64,             TypeCode::Decimal64, TypeCode::Currency,     TypeCategory::Number,          TypeRegistries::IndirectOnly,      8},
    {TypeCode::Character,             TypeCode::Character, TypeCode::Chaine,       TypeCategory::Text,            TypeRegistries::IndirectAndDirect, 1},
    {TypeCode::Int,                   TypeCode::Int,       TypeCode::Int64,        TypeCategory::Number,          TypeRegistries::IndirectOnly,      4},
    {TypeCode::Float,                 TypeCode::Float,     TypeCode::Double,       TypeCategory::Number,          TypeRegistries::IndirectOnly,      4},
    {TypeCode::CString,               TypeCode::CString,   TypeCode::Chaine,       TypeCategory::TextObject,      TypeRegistries::IndirectAndDirect, 4},
    {TypeCode::Chaine,                TypeCode::Chaine,    TypeCode::Chaine,       TypeCategory::TextObject,      TypeRegistries::IndirectAndDirect, 4},
    {TypeCode::Int64,                 TypeCode::Int64,     TypeCode::Int64,        TypeCategory::Number,          TypeRegistries::IndirectAndDirect, 8},
    {TypeCode::UInt64,                TypeCode::UInt64,    TypeCode::UInt64,       TypeCategory::Number,          TypeRegistries::IndirectAndDirect, 8},
    {TypeCode::TimeStamp,             TypeCode::TimeStamp, TypeCode::TimeStamp,    TypeCategory::DateOrTimeStamp, TypeRegistries::IndirectAndDirect, 8},
    {TypeCode::Currency,              TypeCode::Currency,  TypeCode::Currency,     TypeCategory::Number,          TypeRegistries::IndirectAndDirect, 8},
    {TypeCode::Blob,                  TypeCode::Blob,      TypeCode::Blob,         TypeCategory::Binary,          TypeRegistries::IndirectAndDirect, 8},
    {TypeCode::BlobText,              TypeCode::BlobText,  TypeCode::Chaine,       TypeCategory::TextObject,      TypeRegistries::IndirectAndDirect, 8},
    {TypeCode::BlobRichText,          TypeCode::BlobRichText, TypeCode::BlobRichText, TypeCategory::RichText,     TypeRegistries::IndirectAndDirect, 8},
    {TypeCode::BlobImage,             TypeCode::BlobImage, TypeCode::BlobImage,    TypeCategory::Image,           TypeRegistries::IndirectOnly,      8},
    {TypeCode::BlobSound,             TypeCode::BlobSound, TypeCode::BlobSound,    TypeCategory::Sound,           TypeRegistries::IndirectOnly,      8},
    {TypeCode::BlobVideo,             TypeCode::BlobVideo, TypeCode::BlobVideo,    TypeCategory::Video,           TypeRegistries::IndirectOnly,      8},
    {TypeCode::UpZString,             TypeCode::UpZString, TypeCode::Chaine,       TypeCategory::Text,            TypeRegistries::IndirectOnly,      0},
    {TypeCode::UpStr,                 TypeCode::UpStr,     TypeCode::Chaine,       TypeCategory::Text,            TypeRegistries::IndirectOnly,      0},
    {TypeCode::UpAutre,               TypeCode::UpZString, TypeCode::Chaine,       TypeCategory::Text,            TypeRegistries::IndirectOnly,      0},
    {TypeCode::UpZStringUnterminated, TypeCode::UpZStringUnterminated, TypeCode::Chaine, TypeCategory::Text,      TypeRegistries::IndirectOnly,      0},
    {TypeCode::UpCharacter,           TypeCode::UpCharacter, TypeCode::Chaine,     TypeCategory::Text,            TypeRegistries::IndirectOnly,      1},
    {TypeCode::UpChaine,              TypeCode::UpChaine,  TypeCode::Chaine,       TypeCategory::Text,            TypeRegistries::IndirectOnly,      4},
    {TypeCode::NcZString,             TypeCode::NcZString, TypeCode::NcChaine,     TypeCategory::Text,            TypeRegistries::IndirectOnly,      0},
    {TypeCode::NcStr,                 TypeCode::NcStr,     TypeCode::NcChaine,     TypeCategory::Text,            TypeRegistries::IndirectOnly,      0},
    {TypeCode::NcAutre,               TypeCode::NcZString, TypeCode::NcChaine,     TypeCategory::Text,            TypeRegistries::IndirectOnly,      0},
    {TypeCode::NcZStringUnterminated, TypeCode::NcZStringUnterminated, TypeCode::NcChaine, TypeCategory::Text,    TypeRegistries::IndirectOnly,      0},
    {TypeCode::NcCharacter,           TypeCode::NcCharacter, TypeCode::NcChaine,   TypeCategory::Text,            TypeRegistries::IndirectOnly,      1},
    {TypeCode::NcChaine,              TypeCode::NcChaine,  TypeCode::NcChaine,     TypeCategory::Text,            TypeRegistries::IndirectOnly,      4},
    {TypeCode::Plain,                 TypeCode::Plain,     TypeCode::Plain,        TypeCategory::Binary,          TypeRegistries::IndirectOnly,      0},
    // clang-format on
};

// The row of a code of the table; null for a code that serves no kind.
constexpr const TypeCodeRow* FindTypeCode(TypeCode code) {
    for (const TypeCodeRow& row : kTypeCodeTable) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

constexpr bool IsCharBufferType(TypeCode code) {
    switch (code) {
        case TypeCode::ZString:
        case TypeCode::Str:
        case TypeCode::ZStringUnterminated:
        case TypeCode::UpZString:
        case TypeCode::UpStr:
        case TypeCode::UpZStringUnterminated:
        case TypeCode::NcZString:
        case TypeCode::NcStr:
        case TypeCode::NcZStringUnterminated: return true;
        default: return false;
    }
}

// A char buffer: the C type of the buffer kinds, whose size is given at creation.
struct CharBuffer;

// The C type of each code that has a handler class of its own (every code of the table but Autre,
// UpAutre, NcAutre and Plain), with the row of the table as constants.
template <TypeCode N>
struct TypeTraits;

template <TypeCode N, class T>
struct TypeTraitsOf {
    using Value = T;
    static constexpr TypeCode kCode = N;
    static constexpr TypeCode kRoot = FindTypeCode(N)->root;
    static constexpr TypeCategory kCategory = FindTypeCode(N)->category;
    static constexpr bool kHasDirect =
        FindTypeCode(N)->registries == TypeRegistries::IndirectAndDirect;
};

// clang-format off
template <> struct TypeTraits<TypeCode::ZString> : TypeTraitsOf<TypeCode::ZString, CharBuffer> {};
template <> struct TypeTraits<TypeCode::Long> : TypeTraitsOf<TypeCode::Long, int32_t> {};
template <> struct TypeTraits<TypeCode::Double> : TypeTraitsOf<TypeCode::Double, double> {};
template <> struct TypeTraits<TypeCode::Date> : TypeTraitsOf<TypeCode::Date, sDate> {};
template <> struct TypeTraits<TypeCode::Time> : TypeTraitsOf<TypeCode::Time, sTime> {};
template <> struct TypeTraits<TypeCode::OldBool> : TypeTraitsOf<TypeCode::OldBool, int32_t> {};
template <> struct TypeTraits<TypeCode::Str> : TypeTraitsOf<TypeCode::Str, CharBuffer> {};
template <> struct TypeTraits<TypeCode::ZStringUnterminated> : TypeTraitsOf<TypeCode::ZStringUnterminated, CharBuffer> {};
template <> struct TypeTraits<TypeCode::Decimal32> : TypeTraitsOf<TypeCode::Decimal32, EDecimal32> {};
template <> struct TypeTraits<TypeCode::Int8> : TypeTraitsOf<TypeCode::Int8, int8_t> {};
template <> struct TypeTraits<TypeCode::UInt8> : TypeTraitsOf<TypeCode::UInt8, uint8_t> {};
template <> struct TypeTraits<TypeCode::Int16> : TypeTraitsOf<TypeCode::Int16, int16_t> {};
template <> struct TypeTraits<TypeCode::UInt16> : TypeTraitsOf<TypeCode::UInt16, uint16_t> {};
template <> struct TypeTraits<TypeCode::UInt32> : TypeTraitsOf<TypeCode::UInt32, uint32_t> {};
template <> struct TypeTraits<TypeCode::Bool> : TypeTraitsOf<TypeCode::Bool, bool> {};
template <> struct TypeTraits<TypeCode::Decimal64> : TypeTraitsOf<TypeCode::Decimal64, EDecimal64> {};
template <> struct TypeTraits<TypeCode::Character> : TypeTraitsOf<TypeCode::Character, char> {};
template <> struct TypeTraits<TypeCode::Int> : TypeTraitsOf<TypeCode::Int, int32_t> {};
template <> struct TypeTraits<TypeCode::Float> : TypeTraitsOf<TypeCode::Float, float> {};
template <> struct TypeTraits<TypeCode::CString> : TypeTraitsOf<TypeCode::CString, ::CString> {};
template <> struct TypeTraits<TypeCode::Chaine> : TypeTraitsOf<TypeCode::Chaine, ::Chaine> {};
template <> struct TypeTraits<TypeCode::Int64> : TypeTraitsOf<TypeCode::Int64, int64_t> {};
template <> struct TypeTraits<TypeCode::UInt64> : TypeTraitsOf<TypeCode::UInt64, uint64_t> {};
template <> struct TypeTraits<TypeCode::TimeStamp> : TypeTraitsOf<TypeCode::TimeStamp, ETimeStamp> {};
template <> struct TypeTraits<TypeCode::Currency> : TypeTraitsOf<TypeCode::Currency, ECurrency> {};
template <> struct TypeTraits<TypeCode::Blob> : TypeTraitsOf<TypeCode::Blob, sBlob> {};
template <> struct TypeTraits<TypeCode::BlobText> : TypeTraitsOf<TypeCode::BlobText, sBlobText> {};
template <> struct TypeTraits<TypeCode::BlobRichText> : TypeTraitsOf<TypeCode::BlobRichText, sBlobRichText> {};
template <> struct TypeTraits<TypeCode::BlobImage> : TypeTraitsOf<TypeCode::BlobImage, sBlobImage> {};
template <> struct TypeTraits<TypeCode::BlobSound> : TypeTraitsOf<TypeCode::BlobSound, sBlobSound> {};
template <> struct TypeTraits<TypeCode::BlobVideo> : TypeTraitsOf<TypeCode::BlobVideo, sBlobVideo> {};
template <> struct TypeTraits<TypeCode::UpZString> : TypeTraitsOf<TypeCode::UpZString, CharBuffer> {};
template <> struct TypeTraits<TypeCode::UpStr> : TypeTraitsOf<TypeCode::UpStr, CharBuffer> {};
template <> struct TypeTraits<TypeCode::UpZStringUnterminated> : TypeTraitsOf<TypeCode::UpZStringUnterminated, CharBuffer> {};
template <> struct TypeTraits<TypeCode::UpCharacter> : TypeTraitsOf<TypeCode::UpCharacter, char> {};
template <> struct TypeTraits<TypeCode::UpChaine> : TypeTraitsOf<TypeCode::UpChaine, ::Chaine> {};
template <> struct TypeTraits<TypeCode::NcZString> : TypeTraitsOf<TypeCode::NcZString, CharBuffer> {};
template <> struct TypeTraits<TypeCode::NcStr> : TypeTraitsOf<TypeCode::NcStr, CharBuffer> {};
template <> struct TypeTraits<TypeCode::NcZStringUnterminated> : TypeTraitsOf<TypeCode::NcZStringUnterminated, CharBuffer> {};
template <> struct TypeTraits<TypeCode::NcCharacter> : TypeTraitsOf<TypeCode::NcCharacter, char> {};
template <> struct TypeTraits<TypeCode::NcChaine> : TypeTraitsOf<TypeCode::NcChaine, ::Chaine> {};

// clang-format on

// The C type of each root kind: what GetRoot gives and SetRoot takes.
template <TypeCode R>
struct RootTraits;

// clang-format off
template <> struct RootTraits<TypeCode::TimeStamp> { using Value = ETimeStamp; };
template <> struct RootTraits<TypeCode::BlobVideo> { using Value = sBlobVideo; };
template <> struct RootTraits<TypeCode::BlobSound> { using Value = sBlobSound; };
template <> struct RootTraits<TypeCode::BlobImage> { using Value = sBlobImage; };
template <> struct RootTraits<TypeCode::Time> { using Value = sTime; };
template <> struct RootTraits<TypeCode::Date> { using Value = sDate; };
template <> struct RootTraits<TypeCode::BlobRichText> { using Value = sBlobRichText; };
template <> struct RootTraits<TypeCode::Chaine> { using Value = ::Chaine; };
template <> struct RootTraits<TypeCode::NcChaine> { using Value = ::Chaine; };
template <> struct RootTraits<TypeCode::Double> { using Value = double; };
template <> struct RootTraits<TypeCode::Currency> { using Value = ECurrency; };
template <> struct RootTraits<TypeCode::Bool> { using Value = bool; };
template <> struct RootTraits<TypeCode::UInt64> { using Value = uint64_t; };
template <> struct RootTraits<TypeCode::Int64> { using Value = int64_t; };
template <> struct RootTraits<TypeCode::Blob> { using Value = sBlob; };

// clang-format on

template <TypeCode R>
using RootValue = typename RootTraits<R>::Value;
