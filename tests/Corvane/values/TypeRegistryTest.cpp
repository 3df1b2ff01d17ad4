#include <gtest/gtest.h>

#include "Corvane/values/ETypeHandlerRegistry.h"
#include "Corvane/values/TypeHandlerRegistration.h"
#include "Corvane/values/ValuesPrinting.h"

namespace {

constexpr int16_t kBufferSize = 51;
constexpr int16_t kSizeOfKind = -1;

// The value's bytes: those of the table on a 32-bit build, which a 64-bit one keeps for every kind
// that holds no pointer.
bool HoldsPointer(const TypeCodeRow& row) {
    return row.category == TypeCategory::TextObject || row.code == TypeCode::UpChaine ||
           row.code == TypeCode::NcChaine || StorageTypeOf(row.root) == TypeCode::Blob ||
           row.root == TypeCode::Blob || row.root == TypeCode::BlobRichText;
}

void ExpectKind(const ETypeHandler& handler, const TypeCodeRow& row, uint16_t bufferSize) {
    const int code = ToNumber(row.code);
    EXPECT_EQ(handler.GetTypeCode(), row.served) << code;
    EXPECT_EQ(handler.GetRootType(), row.root) << code;
    EXPECT_EQ(handler.GetStorageType(), StorageTypeOf(row.root)) << code;
    EXPECT_EQ(handler.GetCategory(), row.category) << code;
    if (IsCharBufferType(row.served)) {
        EXPECT_EQ(handler.GetSize(), bufferSize) << code;
    } else if (sizeof(void*) == 4 || !HoldsPointer(row)) {
        EXPECT_EQ(handler.GetSize(), row.size) << code;
    }
}

TEST(TypeRegistries, ServeEveryCodeOfTheTable) {
    int32_t direct = 0;
    for (const TypeCodeRow& row : kTypeCodeTable) {
        const auto view = ETypeHandlerRegistry::CreateIndirect(row.code, kBufferSize);
        ASSERT_NE(view, nullptr);
        ExpectKind(*view, row, kBufferSize);
        // A view starts unattached.
        EXPECT_EQ(view->GetData(), nullptr) << ToNumber(row.code);

        const auto holder = ETypeHandlerRegistry::CreateDirect(row.code, kSizeOfKind);
        if (row.registries == TypeRegistries::IndirectAndDirect) {
            ++direct;
            ExpectKind(*holder, row, 0);
            EXPECT_NE(holder->GetData(), nullptr) << ToNumber(row.code);
        } else {
            EXPECT_EQ(holder->GetTypeCode(), TypeCode::Plain) << ToNumber(row.code);
        }
    }
    EXPECT_EQ(direct, 16);
    EXPECT_EQ(ETypeHandlerRegistry::GetIndirect().Count(), 45);
    EXPECT_EQ(ETypeHandlerRegistry::GetDirect().Count(), 16);
    EXPECT_EQ(GetTypeHandlerRegistrations().size(), 61U);
}

TEST(TypeRegistries, AnswerUnknownCodesWithAPlainHandler) {
    for (const int16_t code : {3, 8, 30, 200, -3, 1000}) {
        const auto view = ETypeHandlerRegistry::CreateIndirect(static_cast<TypeCode>(code), 0);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetTypeCode(), TypeCode::Plain) << code;
    }
    // Str and the case-insensitive kinds have no holder class.
    for (const TypeCode code : {TypeCode::Str, TypeCode::NcChaine, TypeCode::Int8}) {
        EXPECT_EQ(ETypeHandlerRegistry::CreateDirect(code, kSizeOfKind)->GetTypeCode(),
                  TypeCode::Plain);
    }
}

TEST(TypeRegistries, ViewsOfTextsTakeTheirBufferSize) {
    EXPECT_EQ(ETypeHandlerRegistry::CreateIndirect(TypeCode::ZString, kSizeOfKind)->GetSize(), 256);
    EXPECT_EQ(ETypeHandlerRegistry::CreateIndirect(TypeCode::Autre, kBufferSize)->GetSize(), 51);
    EXPECT_EQ(ETypeHandlerRegistry::CreateIndirect(TypeCode::Long, kBufferSize)->GetSize(), 4);
}

// A kind of the test's own, under a code that nothing else serves.
constexpr auto kTestCode = static_cast<TypeCode>(300);

class TestKind : public ETypeHandler {
public:
    explicit TestKind(int16_t size) : size_(size) {}
    TypeCode GetTypeCode() const override { return kTestCode; }
    uint16_t GetSize() const override { return size_; }

    static std::unique_ptr<ETypeHandler> Create(int16_t size) {
        return std::make_unique<TestKind>(size);
    }
    static std::unique_ptr<ETypeHandler> CreateOther(int16_t /*size*/) {
        return std::make_unique<TestKind>(1);
    }

private:
    uint16_t size_;
};

TEST(TypeRegistrars, RegisterUntilTheyAreRemoved) {
    ETypeHandlerRegistrar registrar;
    // The registrar asks the factory's handler for its code.
    registrar.RegisterIndirect(&TestKind::Create);
    EXPECT_EQ(registrar.GetTypeCode(), kTestCode);
    EXPECT_EQ(ETypeHandlerRegistry::CreateIndirect(kTestCode, 9)->GetSize(), 9);
    EXPECT_EQ(ETypeHandlerRegistry::CreateDirect(kTestCode, 9)->GetTypeCode(), TypeCode::Plain);

    // The last factory registered under a code serves it.
    ETypeHandlerRegistrar second;
    second.RegisterIndirect(&TestKind::CreateOther, kTestCode);
    EXPECT_EQ(ETypeHandlerRegistry::CreateIndirect(kTestCode, 9)->GetSize(), 1);
    const int32_t count = ETypeHandlerRegistry::GetIndirect().Count();

    second.UnregisterIndirect();
    EXPECT_EQ(ETypeHandlerRegistry::GetIndirect().Count(), count - 1);
    EXPECT_EQ(ETypeHandlerRegistry::CreateIndirect(kTestCode, 9)->GetTypeCode(), TypeCode::Plain);
    // Removing what is gone changes nothing.
    registrar.UnregisterIndirect();
    EXPECT_EQ(ETypeHandlerRegistry::GetIndirect().Count(), count - 1);

    ETypeHandlerRegistrar direct;
    direct.RegisterDirect(&TestKind::Create, kTestCode);
    EXPECT_EQ(ETypeHandlerRegistry::CreateDirect(kTestCode, 2)->GetSize(), 2);
    direct.UnregisterDirect();
    EXPECT_EQ(ETypeHandlerRegistry::CreateDirect(kTestCode, 2)->GetTypeCode(), TypeCode::Plain);
}

}  // namespace
