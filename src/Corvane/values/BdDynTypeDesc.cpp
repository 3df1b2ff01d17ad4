/*
 * Answers questions about a numeric type code from one constant table. Each row of the table is
 * turned at compile time into a class of its own, whose overrides return that row's constants. At
 * run time Get creates the object for a code on the first request, keeps it in a map shared by all
 * callers, and hands out the same pointer afterwards. The map owns its descriptors, and a callback
 * registered when the map is created deletes both.
 */
#include "Corvane/values/BdDynTypeDesc.h"

#include <memory>
#include <utility>

#include "Corvane/containers/FSortedMap.h"
#include "Corvane/process/EInitInfos.h"

namespace {

// One line of the table, with its columns in the order of the initialisers below. It holds only
// constants and pointers to literals, so that it can be read during compilation.
struct DescriptorRow {
    TypeCode code;
    // The family that values are grouped under, which can differ from the base type: UInt16 has
    // storage Double but base UInt64, and Date has storage Int64 but base Date.
    TypeCode storage;
    TypeCode base;
    const char* cType;
    const char* description;  // Windows-1252
    bool isObject;
    bool isCharBuffer;
    bool flagC;
    bool flagD;
};

constexpr bool kYes = true;
constexpr bool kNo = false;

using enum TypeCode;

// Rows are found by their code, so their order carries no meaning, but a code should appear once
// because FindRow stops at the first match. Some descriptions are split into two literals, as in
// "Bool\xE9" "en": a hexadecimal escape takes in every hex digit that follows, so an "e" right
// after \xE9 would become part of the escape. Keep that split when a letter from a to f or a digit
// follows an accent.
constexpr DescriptorRow kDescriptors[] = {
    // clang-format off
    {ZString,      Chaine, Chaine,       "char *",           "Cha\xEEne de caract\xE8res",                        kNo,  kYes, kYes, kYes},
    {Long,         Double, Int64,        "long",             "Entier (32 bits)",                                  kNo,  kNo,  kYes, kYes},
    {Double,       Double, Double,       "double",           "Flottant (64 bits)",                                kNo,  kNo,  kYes, kYes},
    {Date,         Int64,  Date,         "sDate",            "Date",                                              kNo,  kNo,  kYes, kYes},
    {Time,         Int64,  Time,         "sTime",            "Heure",                                             kNo,  kNo,  kYes, kYes},
    {OldBool,      Double, Bool,         "bdBool",           "Bool\xE9" "en (vieux)",                             kNo,  kNo,  kNo,  kYes},
    {Str,          Chaine, Chaine,       "char *",           "Cha\xEEne de longueur fixe",                        kNo,  kYes, kYes, kYes},
    {Autre,        Chaine, Chaine,       "char *",           "Cha\xEEne de caract\xE8res",                        kNo,  kYes, kYes, kYes},
    {Decimal32,    Double, Currency,     "EDecimal32",       "Nombre \xE0 virgule fixe (32 bits)",                kNo,  kNo,  kYes, kNo},
    {Int8,         Double, Int64,        "__int8",           "Petit entier (8 bits)",                             kNo,  kNo,  kYes, kYes},
    {UInt8,        Double, UInt64,       "unsigned __int8",  "Petit entier non sign\xE9 (8 bits)",                kNo,  kNo,  kYes, kNo},
    {Int16,        Double, Int64,        "short",            "Entier (16 bits)",                                  kNo,  kNo,  kYes, kYes},
    {UInt16,       Double, UInt64,       "unsigned short",   "Entier non sign\xE9 (16 bits)",                     kNo,  kNo,  kYes, kYes},
    {UInt32,       Double, UInt64,       "unsigned long",    "Entier non sign\xE9 (32 bits)",                     kNo,  kNo,  kYes, kYes},
    {Bool,         Double, Bool,         "bool",             "Bool\xE9" "en",                                     kNo,  kNo,  kNo,  kYes},
    {Decimal64,    Double, Currency,     "EDecimal64",       "Nombre \xE0 virgule fixe (64 bits, pr\xE9" "cision 7)", kNo, kNo, kYes, kNo},
    {Character,    Chaine, Chaine,       "char",             "Caract\xE8re",                                      kNo,  kNo,  kYes, kYes},
    {Int,          Double, Int64,        "int",              "Entier",                                            kNo,  kNo,  kYes, kYes},
    {Float,        Double, Double,       "float",            "Flottant (32 bits)",                                kNo,  kNo,  kYes, kYes},
    {CString,      Chaine, Chaine,       "CString",          "Cha\xEEne de caract\xE8re",                         kYes, kNo,  kYes, kNo},
    {Chaine,       Chaine, Chaine,       "Chaine",           "Cha\xEEne de caract\xE8re",                         kYes, kNo,  kYes, kNo},
    {Int64,        Double, Int64,        "__int64",          "Entier (64 bits)",                                  kNo,  kNo,  kYes, kYes},
    {UInt64,       Double, UInt64,       "unsigned __int64", "Entier non sign\xE9 (64 bits)",                     kNo,  kNo,  kYes, kYes},
    {TimeStamp,    Int64,  TimeStamp,    "ETimeStamp",       "TimeStamp",                                         kNo,  kNo,  kYes, kYes},
    {Currency,     Double, Currency,     "ECurrency",        "Monnaie (64 bits, pr\xE9" "cision 4)",              kNo,  kNo,  kYes, kYes},
    {Blob,         Plain,  Blob,         "sBlob",            "Donn\xE9" "es binaires",                            kYes, kNo,  kNo,  kNo},
    {BlobText,     Chaine, Chaine,       "sBlobText",        "Texte m\xE9mo",                                     kYes, kNo,  kNo,  kYes},
    {BlobRichText, Chaine, BlobRichText, "sBlobRichText",    "Texte m\xE9mo RTF",                                 kYes, kNo,  kNo,  kNo},
    {BlobImage,    Blob,   BlobImage,    "sBlobImage",       "Image",                                             kYes, kNo,  kNo,  kNo},
    {BlobSound,    Blob,   BlobSound,    "sBlobSound",       "Son",                                               kYes, kNo,  kNo,  kNo},
    {BlobVideo,    Blob,   BlobVideo,    "sBlobVideo",       "Vid\xE9o",                                          kYes, kNo,  kNo,  kNo},
    {UpZString,    Chaine, Chaine,       "char *",           "Cha\xEEne de caract\xE8res majuscules",             kNo,  kYes, kYes, kYes},
    {UpStr,        Chaine, Chaine,       "char *",           "Cha\xEEne de longueur fixe en majuscules",          kNo,  kYes, kYes, kYes},
    {NcZString,    Chaine, NcChaine,     "char *",           "Cha\xEEne de caract\xE8res SC",                     kNo,  kYes, kYes, kYes},
    {UpAutre,      Chaine, Chaine,       "char *",           "Cha\xEEne de caract\xE8res majuscules",             kNo,  kYes, kYes, kYes},
    {NcStr,        Chaine, NcChaine,     "char *",           "Cha\xEEne de longueur fixe en SC",                  kNo,  kYes, kYes, kYes},
    {NcAutre,      Chaine, NcChaine,     "char *",           "Cha\xEEne de caract\xE8res SC",                     kNo,  kYes, kYes, kYes},
    {UpCharacter,  Chaine, Chaine,       "char",             "Caract\xE8re majuscule",                            kNo,  kNo,  kYes, kYes},
    {UpChaine,     Chaine, Chaine,       "Chaine",           "Cha\xEEne de caract\xE8res majuscules",             kNo,  kNo,  kYes, kYes},
    {NcCharacter,  Chaine, NcChaine,     "char",             "Caract\xE8re SC",                                   kNo,  kNo,  kYes, kYes},
    {NcChaine,     Chaine, NcChaine,     "Chaine",           "Cha\xEEne de caract\xE8res SC",                     kNo,  kNo,  kYes, kYes},
    // clang-format on
};

// Being constexpr, the search can run while the descriptor classes are compiled, so a lookup for a
// class costs nothing at run time.
constexpr const DescriptorRow* FindRow(TypeCode code) {
    for (const DescriptorRow& row : kDescriptors) {
        if (row.code == code) return &row;
    }
    // BdDynTypeDescFor dereferences this result in a constant expression, so instantiating it for
    // a code without a row stops the compilation instead of failing at run time.
    return nullptr;
}

using DescriptorMap = FSortedMap<int, BdDynTypeDesc*>;

// The name and line under which the table is released at exit.
constexpr const char* kCleanUpName = "RTypesInfos";
constexpr int kCleanUpLine = 35;

// Clean-up callback for the map built in Get. It acts on the delete code alone and answers true to
// everything else, including a null object.
bool ReleaseDescriptors(int code, void* object) {
    auto* map = static_cast<DescriptorMap*>(object);
    if (code != EInitInfos::kDelete || !map) return true;
    // The map stores plain pointers, so the descriptors must be deleted before the map that lists
    // them. The virtual destructor of the base class makes deleting through it correct.
    for (const auto& entry : *map) delete entry.value;
    delete map;
    return true;
}

}  // namespace

// Defined outside the unnamed namespace because it completes the template that the header declares
// and gives aliases to.
template <TypeCode N>
class BdDynTypeDescFor final : public BdDynTypeDesc {
    // Bound once per class during compilation; every override below reads this one row.
    static constexpr const DescriptorRow& kRow = *FindRow(N);

public:
    int GetStorageType() const override { return ToNumber(kRow.storage); }
    int GetBaseType() const override { return ToNumber(kRow.base); }
    const char* GetCTypeName() const override { return kRow.cType; }
    const char* GetDescription() const override { return kRow.description; }
    bool IsObject() const override { return kRow.isObject; }
    bool IsCharBuffer() const override { return kRow.isCharBuffer; }
    bool GetFlagC() const override { return kRow.flagC; }
    bool GetFlagD() const override { return kRow.flagD; }
};

namespace {

// The descriptor class of each listed code, by the order of the table.
template <size_t... I>
std::unique_ptr<BdDynTypeDesc> MakeDescriptor(TypeCode code, std::index_sequence<I...>) {
    // The fold visits every index of the table and compares its code at run time. This is how a
    // run-time number selects a compile-time class: each index names a different BdDynTypeDescFor,
    // but only the matching branch creates an object, and the others leave the pointer alone.
    std::unique_ptr<BdDynTypeDesc> made;
    ((kDescriptors[I].code == code
          ? made = std::make_unique<BdDynTypeDescFor<kDescriptors[I].code>>()
          : made),
     ...);
    // A code that has no row gets a base-class object, with -1, null and false as its answers, so
    // the caller never has to test for null.
    return made ? std::move(made) : std::make_unique<BdDynTypeDesc>();
}

}  // namespace

// Takes any integer. Code 25, for example, yields the Chaine descriptor, while -1 yields a
// base-class one; both are kept in the map under their own number.
const BdDynTypeDesc* BdDynTypeDesc::Get(int typeCode) {
    // Created on the first call, so a program that never asks for a descriptor neither allocates
    // nor registers anything.
    static DescriptorMap* table = nullptr;
    if (!table) {
        auto made = std::make_unique<DescriptorMap>();
        // The unique_ptr still owns the map during registration, so an exception there leaves the
        // static pointer null. Ownership passes to the table only on the next line.
        EInitInfos(&ReleaseDescriptors, made.get(), kCleanUpName, nullptr, kCleanUpLine).Register();
        table = made.release();
    }
    // A reference to the map's own slot, so assigning to it below stores the new descriptor. A
    // slot that is still null marks a code not asked for before.
    BdDynTypeDesc*& descriptor = table->GetOrAdd(typeCode);
    if (!descriptor) {
        // The range is tested on the integer, before the cast to TypeCode, so that a number
        // outside it is not converted into some listed code. Numbers inside the range may still
        // lack a row, and MakeDescriptor handles those.
        const bool listable = typeCode >= 0 && typeCode <= ToNumber(TypeCode::NcChaine);
        auto made = listable ? MakeDescriptor(static_cast<TypeCode>(typeCode),
                                              std::make_index_sequence<std::size(kDescriptors)>())
                             : std::make_unique<BdDynTypeDesc>();
        // Released only once the object is complete: had its creation thrown, the slot would stay
        // null and the next request would try again.
        descriptor = made.release();
    }
    return descriptor;
}
