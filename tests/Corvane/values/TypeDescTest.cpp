/*
 * Checks the descriptors that BdDynTypeDesc::Get returns for numeric type codes. One test compares
 * chosen descriptors with values written out by hand, another walks kTypeCodeTable and compares
 * the descriptors with its rows, so the two sources cannot drift apart unnoticed. Codes without a
 * descriptor still yield an object that can be dereferenced, with -1 for its types, null names and
 * cleared flags. Callers can therefore recognise an undescribed code by its null C type name.
 */
#include <gtest/gtest.h>

#include "Corvane/values/BdDynTypeDesc.h"

namespace {

TEST(TypeDescriptors, AreOneObjectPerCode) {
    // The comparison is between addresses: asking twice for a code must give the same object, so
    // descriptors can be told apart by pointer.
    const BdDynTypeDesc* chaine = BdDynTypeDesc::Get(ToNumber(TypeCode::Chaine));
    EXPECT_EQ(BdDynTypeDesc::Get(ToNumber(TypeCode::Chaine)), chaine);
    EXPECT_NE(BdDynTypeDesc::Get(ToNumber(TypeCode::CString)), chaine);
}

TEST(TypeDescriptors, DescribeTheirCode) {
    struct Case {
        TypeCode code;
        // Storage and base are separate answers and often differ: UInt8 is stored as 2 but based
        // on 27, and NcChaine is stored as 25 but based on 161. Blob has a base of 32 and no
        // storage type, shown as -1.
        int storage;
        int base;
        const char* cType;
        const char* description;
        bool isObject, isCharBuffer, flagC, flagD;
    };
    // The accented letters are single bytes written as hex escapes. Some literals are split after
    // such an escape because the compiler takes as many hex digits as follow it: in one piece, the
    // e of \xE9en would be read as part of the escape.
    for (const auto& c : {
             Case{TypeCode::ZString, 25, 25, "char *", "Cha\xEEne de caract\xE8res", false, true,
                  true, true},
             Case{TypeCode::CString, 25, 25, "CString", "Cha\xEEne de caract\xE8re", true, false,
                  true, false},
             Case{TypeCode::Chaine, 25, 25, "Chaine", "Cha\xEEne de caract\xE8re", true, false,
                  true, false},
             Case{TypeCode::OldBool, 2, 19, "bdBool",
                  "Bool\xE9"
                  "en (vieux)",
                  false, false, false, true},
             Case{TypeCode::UInt8, 2, 27, "unsigned __int8", "Petit entier non sign\xE9 (8 bits)",
                  false, false, true, false},
             Case{TypeCode::Blob, -1, 32, "sBlob",
                  "Donn\xE9"
                  "es binaires",
                  true, false, false, false},
             Case{TypeCode::BlobText, 25, 25, "sBlobText", "Texte m\xE9mo", true, false, false,
                  true},
             Case{TypeCode::BlobVideo, 32, 37, "sBlobVideo", "Vid\xE9o", true, false, false, false},
             Case{TypeCode::UpAutre, 25, 25, "char *", "Cha\xEEne de caract\xE8res majuscules",
                  false, true, true, true},
             Case{TypeCode::UpChaine, 25, 25, "Chaine", "Cha\xEEne de caract\xE8res majuscules",
                  false, false, true, true},
             Case{TypeCode::NcChaine, 25, 161, "Chaine", "Cha\xEEne de caract\xE8res SC", false,
                  false, true, true},
             Case{TypeCode::Decimal64, 2, 29, "EDecimal64",
                  "Nombre \xE0 virgule fixe (64 bits, pr\xE9"
                  "cision 7)",
                  false, false, true, false},
         }) {
        const BdDynTypeDesc& desc = *BdDynTypeDesc::Get(ToNumber(c.code));
        EXPECT_EQ(desc.GetStorageType(), c.storage) << c.cType;
        EXPECT_EQ(desc.GetBaseType(), c.base) << c.cType;
        // These two compare the characters, not the pointers, so the descriptor may keep its own
        // copy of the text.
        EXPECT_STREQ(desc.GetCTypeName(), c.cType);
        EXPECT_STREQ(desc.GetDescription(), c.description);
        EXPECT_EQ(desc.IsObject(), c.isObject) << c.cType;
        EXPECT_EQ(desc.IsCharBuffer(), c.isCharBuffer) << c.cType;
        EXPECT_EQ(desc.GetFlagC(), c.flagC) << c.cType;
        EXPECT_EQ(desc.GetFlagD(), c.flagD) << c.cType;
    }
}

TEST(TypeDescriptors, DescribeNothingForUnlistedCodes) {
    // The list covers gaps, negative numbers and numbers beyond sixteen bits. 65'536 + 25 has 25
    // in its low sixteen bits, so a lookup that narrowed the code first would see 25, the base
    // type of the plain texts above.
    for (const int code : {10, 30, -1, -2, 138, 146, 162, 65'536 + 25}) {
        const BdDynTypeDesc& desc = *BdDynTypeDesc::Get(code);
        EXPECT_EQ(desc.GetStorageType(), -1) << code;
        EXPECT_EQ(desc.GetBaseType(), -1) << code;
        EXPECT_EQ(desc.GetCTypeName(), nullptr) << code;
        EXPECT_EQ(desc.GetDescription(), nullptr) << code;
        EXPECT_FALSE(desc.IsObject() || desc.IsCharBuffer() || desc.GetFlagC() || desc.GetFlagD())
            << code;
    }
}

// Every listed code has a descriptor of its own that agrees with the table of type codes.
TEST(TypeDescriptors, AgreeWithTheTypeCodes) {
    for (const TypeCodeRow& row : kTypeCodeTable) {
        const BdDynTypeDesc& desc = *BdDynTypeDesc::Get(ToNumber(row.code));
        const bool described = desc.GetCTypeName() != nullptr;
        // These four codes have a row in the table but no descriptor. A new row needs either a
        // descriptor or a place in this list, otherwise the next check fails.
        const bool ownHandlerNoDescriptor = row.code == TypeCode::ZStringUnterminated ||
                                            row.code == TypeCode::UpZStringUnterminated ||
                                            row.code == TypeCode::NcZStringUnterminated ||
                                            row.code == TypeCode::Plain;
        EXPECT_EQ(described, !ownHandlerNoDescriptor) << ToNumber(row.code);
        // An undescribed code has -1 as its base type, which would not match the row's root.
        if (!described) continue;
        EXPECT_EQ(desc.GetBaseType(), ToNumber(row.root)) << ToNumber(row.code);
        // The row's served code decides here, not its own code, because a code may be handled by
        // the handler of another.
        EXPECT_EQ(desc.IsCharBuffer(), IsCharBufferType(row.served)) << ToNumber(row.code);
        // The text kinds choose their category by it.
        if (row.root == TypeCode::Chaine || row.root == TypeCode::NcChaine) {
            EXPECT_EQ(desc.IsObject(), row.category == TypeCategory::TextObject)
                << ToNumber(row.code);
        }
    }
}

}  // namespace
