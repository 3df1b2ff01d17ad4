/*
 * Checks that text handlers, each a view of a char buffer, a single byte or a string object in the
 * test's own memory, convert, compare and copy that memory as their kind requires. Most tests
 * attach a handler made by a factory to a local variable, write through it, then check both the
 * raw memory and the text read back. Operands come from handlers that hold their own value, so one
 * handler is always tested against another. Expected words, dates and decimal commas are French,
 * so the results depend on that locale being in force.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "Corvane/containers/sBlob.h"
#include "Corvane/text/CString.h"
#include "Corvane/time/ETimeStamp.h"
#include "Corvane/time/ETimeZone.h"
#include "Corvane/time/sDate.h"
#include "Corvane/time/sTime.h"
#include "Corvane/values/ECurrency.h"
#include "Corvane/values/ETypeHandler.h"
#include "Corvane/values/TypeHandlerFactories.h"
#include "support/Texts.h"

// A French machine: "oui" and "non", dates as 31/12/1999.
namespace {

using Factory = ETypeHandler::Factory;

// Each constant is a plain function pointer that takes a size in bytes, so a table row can choose
// the kind under test at run time.
constexpr Factory kZString = &CreateIndirectHandler<TypeCode::ZString>;
constexpr Factory kUnterminated = &CreateIndirectHandler<TypeCode::ZStringUnterminated>;
constexpr Factory kStr = &CreateIndirectHandler<TypeCode::Str>;
constexpr Factory kUpZString = &CreateIndirectHandler<TypeCode::UpZString>;
constexpr Factory kUpUnterminated = &CreateIndirectHandler<TypeCode::UpZStringUnterminated>;
constexpr Factory kUpStr = &CreateIndirectHandler<TypeCode::UpStr>;
constexpr Factory kNcZString = &CreateIndirectHandler<TypeCode::NcZString>;
constexpr Factory kNcUnterminated = &CreateIndirectHandler<TypeCode::NcZStringUnterminated>;
constexpr Factory kNcStr = &CreateIndirectHandler<TypeCode::NcStr>;
constexpr Factory kCharacter = &CreateIndirectHandler<TypeCode::Character>;
constexpr Factory kUpCharacter = &CreateIndirectHandler<TypeCode::UpCharacter>;
constexpr Factory kNcCharacter = &CreateIndirectHandler<TypeCode::NcCharacter>;

// The handler works directly on the caller's memory, so data must outlive it. Object and
// one-character kinds are viewed with the default size, but for a char buffer 0 means a field
// without room, which stores and reads nothing.
std::unique_ptr<ETypeHandler> View(Factory factory, void* data, int16_t size = 0) {
    std::unique_ptr<ETypeHandler> handler = factory(size);
    handler->Attach(data);
    return handler;
}

// A value of its own, as the typed values and the sums are.
std::unique_ptr<ETypeHandler> TextValue(const Chaine& text) {
    // The cast below is right only because this type code stores a Chaine; the two must change
    // together.
    std::unique_ptr<ETypeHandler> handler = CreateDirectHandler<TypeCode::Chaine>(-1);
    *static_cast<Chaine*>(handler->GetData()) = text;
    return handler;
}

// Serves as the non-text operand, to show that adding and assigning go through the other side's
// text.
std::unique_ptr<ETypeHandler> LongValue(int32_t value) {
    std::unique_ptr<ETypeHandler> handler = CreateDirectHandler<TypeCode::Long>(-1);
    *static_cast<int32_t*>(handler->GetData()) = value;
    return handler;
}

// Returns by value, so the result stays usable after the local text and the handler are gone.
// Copying a Chaine shares its characters, which the pointer comparisons further down rely on.
Chaine Read(const ETypeHandler& handler) {
    Chaine text;
    return handler.ToChaine(text);
}

// The temporary operand lives until the end of the full expression, so Assign can still read from
// it.
void Store(ETypeHandler& handler, const Chaine& text) {
    handler.Assign(*TextValue(text));
}

// The explicit size keeps NUL bytes, where building from a bare pointer would stop at the first
// one.
std::string Bytes(const char* data, size_t size) {
    return {data, size};
}

TEST(TextHandlers, CharBuffersCutTerminateAndUpperCaseByTheirKind) {
    // All rows use a six-byte field. A terminated kind keeps five characters and a NUL, so
    // "abcdefgh" becomes "abcde"; an unterminated one fills all six with "abcdef". The Str kinds
    // read back all six bytes, padding included, so "ab" returns with four NULs.
    const struct {
        Factory factory;
        std::string_view stored;
        std::string buffer;
        std::string read;
    } cases[] = {
        {kZString, "abcdefgh", {"abcde\0", 6}, "abcde"},
        {kUnterminated, "abcdefgh", "abcdef", "abcdef"},
        {kStr, "ab", {"ab\0\0\0\0", 6}, {"ab\0\0\0\0", 6}},
        {kZString, "ab", {"ab\0\0\0\0", 6}, "ab"},
        {kUpZString, u"déjà vu"_ansi, {u"DÉJÀ \0"_ansi, 6}, u"DÉJÀ "_ansi},
        {kUpUnterminated, u"déjà vu"_ansi, u"DÉJÀ V"_ansi, u"DÉJÀ V"_ansi},
        {kUpStr, "ab", {"AB\0\0\0\0", 6}, {"AB\0\0\0\0", 6}},
        {kNcZString, "Paris!", {"Paris\0", 6}, "Paris"},
        {kNcUnterminated, "Paris!", "Paris!", "Paris!"},
        {kNcStr, "Pa", {"Pa\0\0\0\0", 6}, {"Pa\0\0\0\0", 6}},
        // A NUL inside the text ends what a char buffer takes of it.
        {kUnterminated, {"a\0b", 3}, {"a\0\0\0\0\0", 6}, "a"},
    };
    for (const auto& [factory, stored, buffer, read] : cases) {
        std::array<char, 6> field;
        // The filler makes any byte the handler fails to write visible, which proves that short
        // texts are padded with NULs to the end of the field.
        field.fill('x');
        const auto handler = View(factory, field.data(), static_cast<int16_t>(field.size()));
        Store(*handler, Chaine(stored));
        EXPECT_EQ(Bytes(field.data(), field.size()), buffer) << stored;
        EXPECT_EQ(Read(*handler).View(), read) << stored;
    }
}

TEST(TextHandlers, AFixedLengthBufferIsNeverNullAndAnEmptyOneReadsNothing) {
    std::array<char, 6> field{};
    const auto fixed = View(kStr, field.data(), 6);
    Store(*fixed, "");
    EXPECT_FALSE(fixed->IsNull());
    EXPECT_EQ(Read(*fixed).GetLength(), 6u);

    // Both views share the same zeroed field: six NULs are a value for the fixed-length kind but
    // null for the terminated one.
    const auto terminated = View(kZString, field.data(), 6);
    EXPECT_TRUE(terminated->IsNull());
    Store(*terminated, "a");
    EXPECT_FALSE(terminated->IsNull());

    char untouched = 'x';
    // With size 0 even the fixed-length kind is null, and the one real byte behind the pointer
    // shows that nothing was written.
    for (const Factory factory : {kZString, kUnterminated, kStr}) {
        const auto empty = View(factory, &untouched, 0);
        Store(*empty, "abc");
        EXPECT_EQ(untouched, 'x');
        EXPECT_EQ(Read(*empty), "");
        EXPECT_TRUE(empty->IsNull());
    }
    // Not yet attached: the empty text.
    EXPECT_EQ(Read(*kZString(6)), "");
}

TEST(TextHandlers, LimitsAreTheEmptyTextOrBytesOfValue0xFF) {
    std::array<char, 6> field{};
    const auto buffer = View(kZString, field.data(), 6);
    // The last byte stays a NUL even at the largest limit, so only five of the six bytes become
    // 0xFF.
    buffer->SetLimit(Limit::Largest);
    EXPECT_EQ(Bytes(field.data(), 6), "\xFF\xFF\xFF\xFF\xFF" + std::string(1, '\0'));
    buffer->SetLimit(Limit::Smallest);
    EXPECT_TRUE(buffer->IsNull());

    Chaine text = "abc";
    const auto chaine = View(&CreateIndirectHandler<TypeCode::Chaine>, &text);
    // A string object has no field size to fill, so its largest value is a fixed 128 characters of
    // 0xFF.
    chaine->SetLimit(Limit::Largest);
    EXPECT_EQ(text, Chaine('\xFF', 128));
    chaine->SetLimit(Limit::Zero);
    EXPECT_EQ(text, "");
}

TEST(TextHandlers, OneCharacterKindsStoreAByteAndReadItInPlainOrHexadecimalForm) {
    // A lower-case "0x" prefix gives the byte's value, and "0x1ff", too big for a byte, ends as
    // 0xFF. "0X41" is not taken as hexadecimal, so its first character '0' is stored. Upper-casing
    // applies to plain characters only: "é" becomes 0xC9, but "0xe9" stays 0xE9. The plain kind
    // reads back the raw byte, while the other two spell bytes such as tab, NUL or 0xC9 as "0x09",
    // "0x00" or "0xC9".
    const struct {
        Factory factory;
        const char* stored;
        char byte;
        std::string read;
    } cases[] = {
        {kCharacter, "0x41", 'A', "A"},
        {kCharacter, "0x1ff", '\xFF', "\xFF"},
        {kCharacter, "A", 'A', "A"},
        {kCharacter, "abc", 'a', "a"},
        {kCharacter, "", '\0', {"\0", 1}},
        {kCharacter, "0X41", '0', "0"},
        {kUpCharacter, u"é"_ansi, '\xC9', "0xC9"},
        {kUpCharacter, "0xe9", '\xE9', "0xE9"},
        {kUpCharacter, "a", 'A', "A"},
        {kNcCharacter, "0x09", '\t', "0x09"},
        {kNcCharacter, "a", 'a', "a"},
        {kNcCharacter, "", '\0', "0x00"},
    };
    for (const auto& [factory, stored, byte, read] : cases) {
        char field = 'x';
        const auto handler = View(factory, &field);
        Store(*handler, stored);
        EXPECT_EQ(field, byte) << stored;
        EXPECT_EQ(Read(*handler).View(), read) << stored;
        // Even the NUL byte stored from the empty text counts as a value here, unlike in a
        // terminated buffer.
        EXPECT_FALSE(handler->IsNull()) << stored;

        // The hexadecimal form reads back to the same byte.
        char copy = 'x';
        // For the upper-case kind this works because hexadecimal input is not upper-cased;
        // otherwise 0xE9 would come back as 0xC9.
        Store(*View(factory, &copy), Read(*handler));
        EXPECT_EQ(copy, byte) << stored;
    }
}

TEST(TextHandlers, ObjectKindsShareTheTextOrTakeItAsTheirKindDoes) {
    const Chaine source = "Abc";

    Chaine chaine;
    const auto shared = View(&CreateIndirectHandler<TypeCode::Chaine>, &chaine);
    Store(*shared, source);
    // Equal pointers, not just equal texts, show that storing and reading share one buffer instead
    // of copying characters.
    EXPECT_EQ(chaine.c_str(), source.c_str());
    EXPECT_EQ(Read(*shared).c_str(), source.c_str());

    Chaine upper;
    // Upper-casing must work on a separate buffer, since the operand shares its characters with
    // source.
    Store(*View(&CreateIndirectHandler<TypeCode::UpChaine>, &upper), source);
    EXPECT_EQ(upper, "ABC");
    EXPECT_EQ(source, "Abc");

    CString cString;
    const auto framework = View(&CreateIndirectHandler<TypeCode::CString>, &cString);
    // The length is given so that the NUL and the "b" really reach the handler; the CString then
    // ends at the NUL.
    Store(*framework, Chaine(std::string_view("a\0b", 3)));
    EXPECT_EQ(std::string(cString.c_str()), "a");
    EXPECT_EQ(Read(*framework), "a");

    // A memo keeps the text's NUL, so even the empty text is not null.
    sBlobText memo;
    const auto memoHandler = View(&CreateIndirectHandler<TypeCode::BlobText>, &memo);
    // Only a memo without any bytes is null. Storing "ab" gives three bytes and storing "" gives
    // one, so after the first store it is no longer null.
    EXPECT_TRUE(memoHandler->IsNull());
    Store(*memoHandler, "ab");
    EXPECT_EQ(memo.GetLength(), 3u);
    EXPECT_EQ(Read(*memoHandler).View(), std::string_view("ab\0", 3));
    Store(*memoHandler, "");
    EXPECT_EQ(memo.GetLength(), 1u);
    EXPECT_FALSE(memoHandler->IsNull());
}

TEST(TextHandlers, CategoriesAndRootsFollowTheKind) {
    // Ignoring case changes the root type, while upper-casing does not. UpChaine and NcChaine hold
    // string objects too, yet their category is Text and not TextObject.
    const struct {
        Factory factory;
        TypeCode root;
        TypeCategory category;
    } cases[] = {
        {kZString, TypeCode::Chaine, TypeCategory::Text},
        {kUpStr, TypeCode::Chaine, TypeCategory::Text},
        {kNcZString, TypeCode::NcChaine, TypeCategory::Text},
        {kNcCharacter, TypeCode::NcChaine, TypeCategory::Text},
        {&CreateIndirectHandler<TypeCode::Chaine>, TypeCode::Chaine, TypeCategory::TextObject},
        {&CreateIndirectHandler<TypeCode::CString>, TypeCode::Chaine, TypeCategory::TextObject},
        {&CreateIndirectHandler<TypeCode::BlobText>, TypeCode::Chaine, TypeCategory::TextObject},
        {&CreateIndirectHandler<TypeCode::UpChaine>, TypeCode::Chaine, TypeCategory::Text},
        {&CreateIndirectHandler<TypeCode::NcChaine>, TypeCode::NcChaine, TypeCategory::Text},
    };
    for (const auto& [factory, root, category] : cases) {
        // No data is attached, as these questions are answered from the kind alone.
        const auto handler = factory(-1);
        EXPECT_EQ(handler->GetRootType(), root) << ToNumber(handler->GetTypeCode());
        EXPECT_EQ(handler->GetCategory(), category) << ToNumber(handler->GetTypeCode());
        EXPECT_EQ(handler->GetStorageType(), TypeCode::Chaine);
    }
}

TEST(TextHandlers, CaseInsensitiveKindsCompareWithoutCase) {
    char paris[] = "Paris";
    // sizeof counts the literal's NUL, giving six bytes, so the terminated kinds can hold all five
    // letters.
    const auto noCase = View(kNcZString, paris, sizeof paris);
    const auto exact = View(kZString, paris, sizeof paris);
    // The operand is a plain Chaine in both calls, so it is the left side's kind that decides
    // whether case counts.
    EXPECT_TRUE(noCase->IsEqual(*TextValue("PARIS")));
    EXPECT_FALSE(exact->IsEqual(*TextValue("PARIS")));
    EXPECT_TRUE(exact->IsEqual(*TextValue("Paris")));

    // Bytes compare unsigned: 'a' comes after 'B', and 'é' after 'z', unless case is ignored.
    const auto letters = TextValue("a");
    // 'a' is 0x61, 'B' 0x42 and 'é' 0xE9. As a signed char, 'é' would be negative and sort before
    // 'a'.
    EXPECT_TRUE(letters->IsGreater(*TextValue("B")));
    EXPECT_TRUE(letters->IsLess(*TextValue(u"é"_ansi)));
    EXPECT_TRUE(letters->IsLess(*TextValue("ab")));
    char a[] = "a";
    EXPECT_TRUE(View(kNcZString, a, sizeof a)->IsLess(*TextValue("B")));
    EXPECT_FALSE(View(kNcZString, a, sizeof a)->IsGreater(*TextValue("A")));
}

TEST(TextHandlers, TextsAreParsedIntoTheOtherKinds) {
    // The inner space groups thousands and the comma marks decimals, so the integer is -1234, not
    // -1235.
    const auto number = TextValue(" -1 234,5 ");
    int64_t integer = 0;
    EXPECT_EQ(number->ToInt64(integer), -1234);
    uint64_t bits = 0;
    // A negative number wraps modulo 2^64 instead of becoming zero.
    EXPECT_EQ(number->ToUInt64(bits), static_cast<uint64_t>(-1234));
    double floating = 0;
    EXPECT_EQ(TextValue(" -2.5")->ToDouble(floating), -2.5);
    ECurrency amount;
    // The raw amount counts ten-thousandths: 12.5 × 10,000 = 125,000.
    EXPECT_EQ(TextValue("12,5")->ToCurrency(amount).GetRaw(), 125'000);

    sDate date;
    // Day-first and year-first dates are both understood and give the same day.
    EXPECT_EQ(TextValue("25/12/2026")->ToDate(date), sDate(2026, 12, 25));
    EXPECT_EQ(TextValue("2026-12-25")->ToDate(date), sDate(2026, 12, 25));
    sTime time;
    EXPECT_EQ(TextValue("14:30")->ToTime(time), sTime(14, 30));
    ETimeStamp stamp;
    EXPECT_EQ(TextValue("25/12/2026 14:30")->ToTimeStamp(stamp),
              ETimeStamp(sDate(2026, 12, 25), sTime(14, 30), ETimeZone::Local()));
    EXPECT_TRUE(TextValue("")->ToTimeStamp(stamp).IsNull());
}

TEST(TextHandlers, BooleansAreTheLanguagesWordsUnlessCaseIsIgnored) {
    // Exact kinds accept the word "oui" or "1" as true, so "12" is false. Kinds that ignore case
    // go by the number instead: "12" is true, and "oui", which has none, is false.
    const struct {
        const char* text;
        bool exact;
        bool noCase;
    } cases[] = {
        {"oui", true, false}, {"non", false, false}, {"1", true, true},
        {"12", false, true},  {"0", false, false},   {"peut-être", false, false},
    };
    for (const auto& [text, exact, noCase] : cases) {
        // Starting from the opposite of the expected answer keeps an untouched variable from
        // passing the check.
        bool value = !exact;
        EXPECT_EQ(TextValue(text)->ToBool(value), exact) << text;
        char field[16] = {};
        const auto handler = View(kNcZString, field, sizeof field);
        Store(*handler, text);
        value = !noCase;
        EXPECT_EQ(handler->ToBool(value), noCase) << text;
    }

    // Their time stamps are the day numbered by their integer, too.
    char one[] = "1";
    ETimeStamp stamp;
    // Day 0 is 1 January of year 1, so "1" gives 2 January at midnight, local time.
    EXPECT_EQ(View(kNcZString, one, sizeof one)->ToTimeStamp(stamp),
              ETimeStamp(sDate(1, 1, 2), sTime(0, 0), ETimeZone::Local()));
}

TEST(TextHandlers, AddingAppendsAnyKindsTextButOnlyTextsAnnounceASum) {
    char twelve[] = "12";
    const auto text = View(kZString, twelve, sizeof twelve);
    const auto three = LongValue(3);

    // The number is appended as text, "12" and "3" giving "123" and not 15. The sum is a new
    // value, and the viewed field keeps "12".
    const auto sum = text->Add(*three);
    EXPECT_EQ(sum->GetTypeCode(), TypeCode::Chaine);
    EXPECT_EQ(Read(*sum), "123");
    // Add has just produced a text for this same pair, yet the announced type is Plain because the
    // right side is not a text.
    EXPECT_EQ(text->GetResultType('+', *three), TypeCode::Plain);
    EXPECT_EQ(text->GetResultType('+', *TextValue("a")), TypeCode::Chaine);
    EXPECT_EQ(text->GetResultType('-', *TextValue("a")), TypeCode::Plain);

    const auto noCase = View(kNcZString, twelve, sizeof twelve);
    // The announced type keeps the left side's case rule, but the value Add returns is a plain
    // Chaine.
    EXPECT_EQ(noCase->GetResultType('+', *TextValue("a")), TypeCode::NcChaine);
    EXPECT_EQ(noCase->Add(*TextValue("a"))->GetTypeCode(), TypeCode::Chaine);

    for (const auto& result :
         {text->Subtract(*three), text->Multiply(*three), text->Divide(*three)}) {
        EXPECT_EQ(result->GetTypeCode(), TypeCode::Plain);
    }
    // Incrementing leaves a text as it is, so "12" does not become "13".
    text->Increment();
    EXPECT_EQ(Read(*text), "12");

    // Assigning takes the other's text.
    text->Assign(*LongValue(7));
    // The old '2' must be gone: the shorter text is followed by NULs.
    EXPECT_EQ(Bytes(twelve, 3), std::string("7\0\0", 3));
}

TEST(TextHandlers, ByteCopiesFollowTheKind) {
    char field[] = {'a', 'b', '\0', 'c', 'd'};
    char copied[5];

    // Codes 0 and 10 copy as C strings; the other char kinds byte for byte.
    copied[4] = 'x';
    // The arguments are the target, the byte count and the offset. Copying stops at the NUL and
    // fills the rest with zeros, so "cd" never arrives.
    View(kZString, field, 5)->GetBytes(copied, 5, 0);
    EXPECT_EQ(Bytes(copied, 5), std::string("ab\0\0\0", 5));
    View(kUpZString, field, 5)->GetBytes(copied, 5, 0);
    EXPECT_EQ(Bytes(copied, 5), std::string("ab\0cd", 5));
    View(kUnterminated, field, 5)->GetBytes(copied, 2, 3);
    EXPECT_EQ(Bytes(copied, 2), "cd");
    std::fill(std::begin(copied), std::end(copied), 'x');
    // An offset equal to the field's size leaves the target untouched, without even filling it
    // with zeros.
    View(kZString, field, 5)->GetBytes(copied, 5, 5);
    EXPECT_EQ(Bytes(copied, 5), "xxxxx");

    char target[5] = {'x', 'x', 'x', 'x', 'x'};
    // Only the three bytes given are written, the "b" after the NUL becoming zero; the last two
    // keep their 'x'.
    View(kZString, target, 5)->SetBytes("a\0b", 3);
    EXPECT_EQ(Bytes(target, 5), std::string("a\0\0xx", 5));
    View(kStr, target, 5)->SetBytes("a\0b", 3);
    EXPECT_EQ(Bytes(target, 5), std::string("a\0bxx", 5));

    // Objects are copied whole, or not at all.
    Chaine value = "shared";
    const auto chaine = View(&CreateIndirectHandler<TypeCode::Chaine>, &value);
    Chaine out;
    // A full-size copy goes through the object, so out must already be a constructed Chaine; it
    // then shares the same buffer.
    chaine->GetBytes(&out, chaine->GetSize(), 0);
    EXPECT_EQ(out.c_str(), value.c_str());
    std::array<uint8_t, 2> half = {1, 1};
    // Part of an object would be meaningless bytes, so a shorter copy fills the target with zeros.
    chaine->GetBytes(half.data(), static_cast<uint16_t>(half.size()), 0);
    EXPECT_EQ(half, (std::array<uint8_t, 2>{0, 0}));

    const Chaine other = "other";
    chaine->SetBytes(&other, chaine->GetSize());
    EXPECT_EQ(value.c_str(), other.c_str());
    // In this direction a wrong size empties the value instead of leaving the old one.
    chaine->SetBytes(&other, 1);
    EXPECT_EQ(value, "");
}

TEST(TextHandlers, ObjectKindsConstructAndDestroyTheirValueInPlace) {
    const Chaine shared = Chaine("shared").MakeUpper();
    for (const Factory factory :
         {&CreateIndirectHandler<TypeCode::Chaine>, &CreateIndirectHandler<TypeCode::NcChaine>,
          &CreateIndirectHandler<TypeCode::UpChaine>}) {
        // Raw, suitably aligned memory holds no object until ConstructValue runs, and each
        // construction needs exactly one DestroyValue.
        alignas(Chaine) std::array<uint8_t, sizeof(Chaine)> place;
        const auto handler = factory(-1);
        handler->ConstructValue(place.data());
        auto* text = reinterpret_cast<Chaine*>(place.data());
        EXPECT_EQ(*text, "");
        *text = shared;
        // The two holders are shared and the text in place. The count falling back to 1 proves
        // that destroying released its reference instead of leaking it.
        EXPECT_EQ(shared.GetData()->references, 2);
        handler->DestroyValue(place.data());
        EXPECT_EQ(shared.GetData()->references, 1);
    }

    // Nothing happens to a char kind's place.
    std::array<uint8_t, 8> place;
    // A non-zero pattern would reveal a handler that cleared the memory.
    place.fill(7);
    kZString(-1)->ConstructValue(place.data());
    kCharacter(-1)->DestroyValue(place.data());
    EXPECT_EQ(place[0], 7);
}

}  // namespace
