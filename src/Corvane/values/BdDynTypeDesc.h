// The descriptor of a type code: its storage family, its canonical type, the C type that holds it,
// a description and four flags, all constants.
#pragma once

#include "Corvane/values/TypeCode.h"

// A descriptor of the base class describes no kind: -1, -1, null, null and false.
class BdDynTypeDesc {
public:
    BdDynTypeDesc() = default;
    BdDynTypeDesc(const BdDynTypeDesc&) = delete;
    BdDynTypeDesc& operator=(const BdDynTypeDesc&) = delete;
    virtual ~BdDynTypeDesc() = default;

    // The descriptor of the code, the same object for every request; never null. The table grows
    // by one descriptor per code asked for, and is freed by the module's exit clean-up. It has no
    // lock: it is read on the caller's thread.
    static const BdDynTypeDesc* Get(int typeCode);

    // Text, number, date or time, picture (sound, video), or none (Plain).
    virtual int GetStorageType() const { return -1; }
    // The root type; NcChaine for the case-insensitive texts.
    virtual int GetBaseType() const { return -1; }
    virtual const char* GetCTypeName() const { return nullptr; }
    // In French, in Windows-1252.
    virtual const char* GetDescription() const { return nullptr; }
    // An object constructed in place: CString, the Chaine of code 25, the blobs.
    virtual bool IsObject() const { return false; }
    virtual bool IsCharBuffer() const { return false; }
    virtual bool GetFlagC() const { return false; }
    virtual bool GetFlagD() const { return false; }
};

// The descriptor of one listed code: the constants of its row of the table.
template <TypeCode N>
class BdDynTypeDescFor;

using BdDynTypeDescTYPE_ZSTRING = BdDynTypeDescFor<TypeCode::ZString>;
using BdDynTypeDescTYPE_LONG = BdDynTypeDescFor<TypeCode::Long>;
using BdDynTypeDescTYPE_DOUBLE = BdDynTypeDescFor<TypeCode::Double>;
using BdDynTypeDescTYPE_DATE = BdDynTypeDescFor<TypeCode::Date>;
using BdDynTypeDescTYPE_TIME = BdDynTypeDescFor<TypeCode::Time>;
using BdDynTypeDescTYPE_OLDBOOL = BdDynTypeDescFor<TypeCode::OldBool>;
using BdDynTypeDescTYPE_STR = BdDynTypeDescFor<TypeCode::Str>;
using BdDynTypeDescTYPE_AUTRE = BdDynTypeDescFor<TypeCode::Autre>;
using BdDynTypeDescTYPE_DECIMAL32 = BdDynTypeDescFor<TypeCode::Decimal32>;
using BdDynTypeDescTYPE_INT8 = BdDynTypeDescFor<TypeCode::Int8>;
using BdDynTypeDescTYPE_UINT8 = BdDynTypeDescFor<TypeCode::UInt8>;
using BdDynTypeDescTYPE_INT16 = BdDynTypeDescFor<TypeCode::Int16>;
using BdDynTypeDescTYPE_UINT16 = BdDynTypeDescFor<TypeCode::UInt16>;
using BdDynTypeDescTYPE_UINT32 = BdDynTypeDescFor<TypeCode::UInt32>;
using BdDynTypeDescTYPE_BOOL = BdDynTypeDescFor<TypeCode::Bool>;
using BdDynTypeDescTYPE_DECIMAL64 = BdDynTypeDescFor<TypeCode::Decimal64>;
using BdDynTypeDescTYPE_CHARACTER = BdDynTypeDescFor<TypeCode::Character>;
using BdDynTypeDescTYPE_INT = BdDynTypeDescFor<TypeCode::Int>;
using BdDynTypeDescTYPE_FLOAT = BdDynTypeDescFor<TypeCode::Float>;
using BdDynTypeDescTYPE_CSTRING = BdDynTypeDescFor<TypeCode::CString>;
using BdDynTypeDescTYPE_CHAINE = BdDynTypeDescFor<TypeCode::Chaine>;
using BdDynTypeDescTYPE_INT64 = BdDynTypeDescFor<TypeCode::Int64>;
using BdDynTypeDescTYPE_UINT64 = BdDynTypeDescFor<TypeCode::UInt64>;
using BdDynTypeDescTYPE_TIMESTAMP = BdDynTypeDescFor<TypeCode::TimeStamp>;
using BdDynTypeDescTYPE_CURRENCY = BdDynTypeDescFor<TypeCode::Currency>;
using BdDynTypeDescTYPE_BLOB = BdDynTypeDescFor<TypeCode::Blob>;
using BdDynTypeDescTYPE_BLOBTEXT = BdDynTypeDescFor<TypeCode::BlobText>;
using BdDynTypeDescTYPE_BLOBRICHTEXT = BdDynTypeDescFor<TypeCode::BlobRichText>;
using BdDynTypeDescTYPE_BLOBIMAGE = BdDynTypeDescFor<TypeCode::BlobImage>;
using BdDynTypeDescTYPE_BLOBSOUND = BdDynTypeDescFor<TypeCode::BlobSound>;
using BdDynTypeDescTYPE_BLOBVIDEO = BdDynTypeDescFor<TypeCode::BlobVideo>;
using BdDynTypeDescTYPE_UP_ZSTRING = BdDynTypeDescFor<TypeCode::UpZString>;
using BdDynTypeDescTYPE_UP_STR = BdDynTypeDescFor<TypeCode::UpStr>;
using BdDynTypeDescTYPE_NC_ZSTRING = BdDynTypeDescFor<TypeCode::NcZString>;
using BdDynTypeDescTYPE_UP_AUTRE = BdDynTypeDescFor<TypeCode::UpAutre>;
using BdDynTypeDescTYPE_NC_STR = BdDynTypeDescFor<TypeCode::NcStr>;
using BdDynTypeDescTYPE_NC_AUTRE = BdDynTypeDescFor<TypeCode::NcAutre>;
using BdDynTypeDescTYPE_UP_CHARACTER = BdDynTypeDescFor<TypeCode::UpCharacter>;
using BdDynTypeDescTYPE_UP_CHAINE = BdDynTypeDescFor<TypeCode::UpChaine>;
using BdDynTypeDescTYPE_NC_CHARACTER = BdDynTypeDescFor<TypeCode::NcCharacter>;
using BdDynTypeDescTYPE_NC_CHAINE = BdDynTypeDescFor<TypeCode::NcChaine>;
