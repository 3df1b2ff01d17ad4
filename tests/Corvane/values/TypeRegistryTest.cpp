/*
 * Checks the two registries that turn a type code into a handler: one creates views, the other
 * holders. The built-in kinds are compared with kTypeCodeTable, then test kinds are registered and
 * removed under codes left free by the others. A code without a factory yields a plain handler
 * instead of null, which is how the tests detect that a registration is absent or gone. The last
 * test repeats registration and removal while other threads create handlers. The registries are
 * shared by the whole process, so a test must remove what it adds or the expected counts no longer
 * hold.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Corvane/values/ETypeHandlerRegistry.h"
#include "Corvane/values/TypeHandlerRegistration.h"
#include "Corvane/values/ValuesPrinting.h"

namespace {

constexpr int16_t kBufferSize = 51;
// Passed where a caller has no size to give; a character buffer then takes its default, 256 bytes.
constexpr int16_t kSizeOfKind = -1;

// The value's bytes: those of the table on a 32-bit build, which a 64-bit one keeps for every kind
// that holds no pointer.
bool HoldsPointer(const TypeCodeRow& row) {
    return row.category == TypeCategory::TextObject || row.code == TypeCode::UpChaine ||
           row.code == TypeCode::NcChaine || StorageTypeOf(row.root) == TypeCode::Blob ||
           row.root == TypeCode::Blob || row.root == TypeCode::BlobRichText;
}

// The bufferSize argument counts only for character buffers; the other kinds are compared with the
// size in their row.
void ExpectKind(const ETypeHandler& handler, const TypeCodeRow& row, uint16_t bufferSize) {
    const int code = ToNumber(row.code);
    // A row's code can be served by the handler of another kind, so the handler reports the served
    // code, which may differ from the one asked for.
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
        // Rows without a holder are still asked for one and must answer with a plain handler.
        if (row.registries == TypeRegistries::IndirectAndDirect) {
            ++direct;
            ExpectKind(*holder, row, 0);
            EXPECT_NE(holder->GetData(), nullptr) << ToNumber(row.code);
        } else {
            EXPECT_EQ(holder->GetTypeCode(), TypeCode::Plain) << ToNumber(row.code);
        }
    }
    // The fixed totals catch a kind that is missing from the table and the registries alike: 45
    // views and 16 holders make the 61 registrations. Adding a kind means changing these numbers,
    // and those in the registrar test below.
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
    // A kind of fixed size ignores the 51 it is offered and keeps its 4 bytes.
    EXPECT_EQ(ETypeHandlerRegistry::CreateIndirect(TypeCode::Long, kBufferSize)->GetSize(), 4);
}

// Kinds of the test's own, under codes that nothing else serves: one looked up by index, one
// beyond the index.
constexpr TypeCode kTestCodes[] = {static_cast<TypeCode>(ETypeHandlerRegistry::kLastIndexedCode),
                                   static_cast<TypeCode>(300)};

// The size tells which factory made a handler: Create passes on the size it was asked for, while
// CreateOther gives 1 whatever was asked.
template <TypeCode Code>
class TestKind : public ETypeHandler {
public:
    explicit TestKind(int16_t size) : size_(size) {}
    TypeCode GetTypeCode() const override { return Code; }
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

// Runs one code through registration, replacement and removal in the view registry, then through
// the holder registry. It is a template because a factory is a plain function pointer, so the code
// must be part of the type rather than captured.
template <TypeCode Code>
void ExpectRegistrarsRegisterUntilTheyAreRemoved() {
    const int code = ToNumber(Code);
    ETypeHandlerRegistrar registrar;
    // The registrar asks the factory's handler for its code.
    registrar.RegisterIndirect(&TestKind<Code>::Create);
    EXPECT_EQ(registrar.GetTypeCode(), Code);
    EXPECT_EQ(ETypeHandlerRegistry::CreateIndirect(Code, 9)->GetSize(), 9) << code;
    // Registering a view factory leaves the holder registry untouched.
    EXPECT_EQ(ETypeHandlerRegistry::CreateDirect(Code, 9)->GetTypeCode(), TypeCode::Plain) << code;

    // The last factory registered under a code serves it.
    ETypeHandlerRegistrar second;
    second.RegisterIndirect(&TestKind<Code>::CreateOther, Code);
    EXPECT_EQ(ETypeHandlerRegistry::CreateIndirect(Code, 9)->GetSize(), 1) << code;
    // Taken after the replacement, when two registrars have used the code but it counts once.
    const int32_t count = ETypeHandlerRegistry::GetIndirect().Count();

    second.UnregisterIndirect();
    // Removal clears the code altogether: the factory that was replaced does not come back, and
    // the count falls by one.
    EXPECT_EQ(ETypeHandlerRegistry::GetIndirect().Count(), count - 1) << code;
    EXPECT_EQ(ETypeHandlerRegistry::CreateIndirect(Code, 9)->GetTypeCode(), TypeCode::Plain)
        << code;
    // Removing what is gone changes nothing.
    registrar.UnregisterIndirect();
    EXPECT_EQ(ETypeHandlerRegistry::GetIndirect().Count(), count - 1) << code;

    ETypeHandlerRegistrar direct;
    direct.RegisterDirect(&TestKind<Code>::Create, Code);
    // The 16 built-in holders and this one.
    EXPECT_EQ(ETypeHandlerRegistry::GetDirect().Count(), 17) << code;
    EXPECT_EQ(ETypeHandlerRegistry::CreateDirect(Code, 2)->GetSize(), 2) << code;
    direct.UnregisterDirect();
    EXPECT_EQ(ETypeHandlerRegistry::GetDirect().Count(), 16) << code;
    EXPECT_EQ(ETypeHandlerRegistry::CreateDirect(Code, 2)->GetTypeCode(), TypeCode::Plain) << code;
}

TEST(TypeRegistrars, RegisterUntilTheyAreRemoved) {
    ExpectRegistrarsRegisterUntilTheyAreRemoved<kTestCodes[0]>();
    ExpectRegistrarsRegisterUntilTheyAreRemoved<kTestCodes[1]>();
}

// Creations that race with a registration and its removal get the factory of before or of after,
// whole; the registry's own kinds stay served meanwhile.
template <TypeCode Code>
void ExpectCreationsSeeRegistrationsWhole() {
    constexpr int kRounds = 2000;
    constexpr int kCreators = 3;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    // Declared after the two atomics and so destroyed before them: a jthread joins in its
    // destructor, which keeps the flag and the counter alive for as long as a thread uses them.
    std::vector<std::jthread> creators;
    creators.reserve(kCreators);
    for (int i = 0; i < kCreators; ++i) {
        creators.emplace_back([&] {
            while (!done.load()) {
                const auto made = ETypeHandlerRegistry::CreateIndirect(Code, 7);
                // Two outcomes are allowed: the test kind with the size asked for, or a plain
                // handler when the code is unregistered at that moment. The right code with
                // another size would be a mixed result.
                const bool whole = (made->GetTypeCode() == Code && made->GetSize() == 7) ||
                                   made->GetTypeCode() == TypeCode::Plain;
                if (!whole ||
                    ETypeHandlerRegistry::CreateDirect(TypeCode::Long, -1)->GetTypeCode() !=
                        TypeCode::Long) {
                    // Failures are counted here and checked once by the main thread, after the
                    // creators have ended.
                    torn.fetch_add(1);
                }
            }
        });
    }
    for (int round = 0; round < kRounds; ++round) {
        ETypeHandlerRegistrar registrar;
        registrar.RegisterIndirect(&TestKind<Code>::Create, Code);
        registrar.UnregisterIndirect();
    }
    // The flag must be set before the threads are cleared. Clearing joins them, and they loop
    // until they see it, so the opposite order would never finish.
    done.store(true);
    creators.clear();
    EXPECT_EQ(torn.load(), 0) << ToNumber(Code);
}

TEST(TypeRegistries, CreateWhileCodesAreRegisteredAndRemoved) {
    ExpectCreationsSeeRegistrationsWhole<kTestCodes[0]>();
    ExpectCreationsSeeRegistrationsWhole<kTestCodes[1]>();
}

}  // namespace
