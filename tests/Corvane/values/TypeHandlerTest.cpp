/*
 * Checks the behaviour that ETypeHandler gives its subclasses, then the two storage templates that
 * handlers are built on. The first tests use the base class itself and NumberOnly, whose few
 * overrides feed the inherited conversions and byte copies. The later ones distinguish views,
 * which point at a field or at a shared buffer, from holders, which contain their value. Counted
 * tracks live objects so that the lifetime of a view's buffer can be followed through cloning,
 * reattaching and destruction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "Corvane/containers/sBlob.h"
#include "Corvane/time/ETimeStamp.h"
#include "Corvane/time/ETimeZone.h"
#include "Corvane/time/sDate.h"
#include "Corvane/time/sTime.h"
#include "Corvane/values/ECurrency.h"
#include "Corvane/values/TypeStorage.h"
#include "Corvane/values/ValuesPrinting.h"
#include "support/Texts.h"

namespace {

// A handler that defines nothing but its storage and the two conversions from which the base
// bodies derive the others.
class NumberOnly : public ETypeHandler {
public:
    explicit NumberOnly(int64_t number, Chaine text = {})
        : number_(number), text_(std::move(text)) {
        // The bytes are a copy of the number made once, here. Later writes through GetData change
        // bytes_ alone and leave ToInt64 at the old number.
        std::memcpy(bytes_.data(), &number_, sizeof(number_));
    }

    uint16_t GetSize() const override { return bytes_.size(); }
    void* GetData() const override { return bytes_.data(); }
    int64_t& ToInt64(int64_t& out) const override { return out = number_; }
    Chaine& ToChaine(Chaine& out) const override { return out = text_; }

private:
    int64_t number_;
    Chaine text_;
    // Mutable because GetData is const yet hands out a writable pointer, through which the
    // inherited SetBytes stores.
    mutable std::array<uint8_t, 8> bytes_{};
};

TEST(PlainHandler, HasNoValueAndGivesTheEmptyResults) {
    const ETypeHandler plain;
    EXPECT_EQ(plain.GetTypeCode(), TypeCode::Plain);
    EXPECT_EQ(plain.GetSize(), 0);
    EXPECT_EQ(plain.GetData(), nullptr);
    EXPECT_TRUE(plain.IsNull());
    EXPECT_TRUE(plain.IsValid());
    EXPECT_EQ(plain.GetRootType(), TypeCode::Plain);
    EXPECT_EQ(plain.GetStorageType(), TypeCode::Plain);
    EXPECT_EQ(plain.GetCategory(), TypeCategory::Binary);

    // The outputs below start with contents of their own, so a conversion that left its argument
    // untouched would be caught.
    Chaine text = "kept?";
    EXPECT_EQ(plain.ToChaine(text), "");
    int64_t integer = 5;
    EXPECT_EQ(plain.ToInt64(integer), 0);
    uint64_t unsignedInteger = 5;
    EXPECT_EQ(plain.ToUInt64(unsignedInteger), 0U);
    double real = 5;
    EXPECT_EQ(plain.ToDouble(real), 0.0);
    bool flag = true;
    EXPECT_FALSE(plain.ToBool(flag));
    ECurrency amount(int32_t{5});
    EXPECT_EQ(plain.ToCurrency(amount).GetRaw(), 0);
    sBlob blob;
    blob.SetData(reinterpret_cast<const uint8_t*>("ab"), 2);
    EXPECT_EQ(plain.ToBlob(blob).GetLength(), 0U);
    sBlobImage image;
    image.SetSize(3);
    EXPECT_EQ(plain.ToBlobImage(image).GetLength(), 0U);

    // Day number 0, at local midnight.
    ETimeStamp stamp;
    sDate dayZero;
    dayZero.SetDayNumber(0);
    EXPECT_EQ(plain.ToTimeStamp(stamp), ETimeStamp(dayZero, sTime(0, 0), ETimeZone::Local()));
}

TEST(PlainHandler, CombinesIntoPlainHandlersAndComparesFalse) {
    const ETypeHandler plain;
    const NumberOnly other(1);
    // The loop takes the handlers by reference because an initializer list holds const elements,
    // and a unique_ptr cannot be copied out of it. The list lives until the loop ends.
    for (const auto& made : {plain.Clone(), plain.Add(other), plain.Subtract(other),
                             plain.Multiply(other), plain.Divide(other)}) {
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTypeCode(), TypeCode::Plain);
    }
    for (const char op : {'+', '-', '*', '/'})
        EXPECT_EQ(plain.GetResultType(op, other), TypeCode::Plain);
    // Even compared with itself a plain handler is not equal, so equality cannot be used to
    // recognise one.
    EXPECT_FALSE(plain.IsEqual(plain));
    EXPECT_FALSE(plain.IsLess(other));
    EXPECT_FALSE(plain.IsGreater(other));
}

TEST(BaseConversions, DeriveFromTheIntegerValue) {
    struct Case {
        int64_t number;
        sTime time;
    };
    for (const auto& [number, time] : {
             // The number counts seconds and whole days are dropped: 3'723 is 3'600 + 2 * 60 + 3,
             // giving 1:02:03, and 86'400 + 61 leaves 61 seconds, giving 0:01:01. The last case
             // needs a remainder brought back into the day, since -1 % 86'400 is -1 in C++.
             Case{0, sTime(0, 0)},
             Case{3'723, sTime(1, 2, 3)},
             Case{86'400 + 61, sTime(0, 1, 1)},
             // Before midnight counts back from it.
             Case{-1, sTime(23, 59, 59)},
         }) {
        const NumberOnly handler(number);
        sTime out(9, 9);
        EXPECT_EQ(handler.ToTime(out), time) << number;
    }

    const NumberOnly minusTwo(-2);
    double real = 0;
    EXPECT_EQ(minusTwo.ToDouble(real), -2.0);
    bool flag = false;
    EXPECT_TRUE(minusTwo.ToBool(flag));
    uint64_t bits = 0;
    // The bits are kept rather than the value clamped: -2 becomes 2^64 - 2, which is UINT64_MAX -
    // 1.
    EXPECT_EQ(minusTwo.ToUInt64(bits), UINT64_MAX - 1);
    ECurrency amount;
    // The raw amount is the integer times the scale, so the sign and the whole units survive.
    EXPECT_EQ(minusTwo.ToCurrency(amount).GetRaw(), -2 * ECurrency::kScale);

    // For a date the same integer is a day number, not a count of seconds.
    const NumberOnly day(730'000);
    sDate expected;
    expected.SetDayNumber(730'000);
    sDate date;
    EXPECT_EQ(day.ToDate(date), expected);
    EXPECT_EQ(date.GetDayNumber(), 730'000);
}

TEST(BaseConversions, RichTextIsTheTextAsADocumentWithItsNul) {
    const NumberOnly handler(0, "a\r\nb");
    sBlobRichText memo;
    handler.ToBlobRichText(memo);

    Chaine document = "a\r\nb";
    document.ToRtf();
    // The extra byte is the terminating NUL, which the comparison below covers as well.
    ASSERT_EQ(memo.GetLength(), document.GetLength() + 1);
    EXPECT_EQ(std::memcmp(memo.GetData(), document.c_str(), memo.GetLength()), 0);
}

TEST(BaseBytes, CopyWithinTheValue) {
    // Stored with the low byte first, this number lies in memory as 1, 2, 3 up to 8, so a byte's
    // value is its offset plus one. The expected arrays below rely on that order.
    const NumberOnly handler(0x0807060504030201);
    struct Case {
        uint16_t length;
        uint16_t offset;
        std::array<uint8_t, 4> expected;
    };
    for (const auto& [length, offset, expected] : {
             // From offset 6 only two of the eight bytes remain, so a request for ten copies 7 and
             // 8 and stops; this also keeps the copy inside the four-byte output. An offset at or
             // past the end copies nothing, so the remaining length must not be computed as an
             // unsigned 8 - 200.
             Case{10, 6, {7, 8, 0xEE, 0xEE}},
             Case{2, 0, {1, 2, 0xEE, 0xEE}},
             Case{4, 8, {0xEE, 0xEE, 0xEE, 0xEE}},
             Case{4, 200, {0xEE, 0xEE, 0xEE, 0xEE}},
         }) {
        std::array<uint8_t, 4> out;
        // The filler differs from the value's bytes, which makes an extra written byte visible.
        out.fill(0xEE);
        handler.GetBytes(out.data(), length, offset);
        EXPECT_EQ(out, expected) << length << " from " << offset;
    }

    NumberOnly written(0);
    EXPECT_TRUE(written.IsNull());
    const std::array<uint8_t, 12> source = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    // Twelve bytes are offered to a value of eight and the surplus is ignored. SetBytes cannot
    // reach number_, which stays 0, so the change in IsNull shows that it looks at the stored
    // bytes and not at ToInt64.
    written.SetBytes(source.data(), source.size());
    EXPECT_FALSE(written.IsNull());
    std::array<uint8_t, 8> all{};
    written.GetBytes(all.data(), all.size(), 0);
    EXPECT_EQ(all, (std::array<uint8_t, 8>{9, 9, 9, 9, 9, 9, 9, 9}));
}

// Counts its live instances, to show who destroys a view's own buffer.
struct Counted {
    Counted() { ++alive; }
    ~Counted() { --alive; }
    // Without copying, a clone cannot quietly duplicate the object and spoil the count.
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    int32_t value = 0;
    static inline int alive = 0;
};

TEST(ViewStorage, OwnBufferIsSharedByClonesAndFreedByTheLast) {
    auto first = std::make_unique<TypeIndirectHandler<Counted>>(0);
    EXPECT_EQ(first->GetData(), nullptr);
    // OwnStorage is a marker passed in place of a field address; it makes the view create a
    // buffer, and until then GetData is null.
    first->Attach(ETypeHandler::OwnStorage());
    ASSERT_EQ(Counted::alive, 1);

    auto clone = std::make_unique<TypeIndirectHandler<Counted>>(*first);
    EXPECT_EQ(clone->GetData(), first->GetData());
    static_cast<Counted*>(first->GetData())->value = 7;
    // Destroying the view that made the buffer must not free it while the clone still points
    // there.
    first.reset();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(static_cast<Counted*>(clone->GetData())->value, 7);
    clone.reset();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(ViewStorage, AttachingElsewhereLetsGoOfTheOwnBuffer) {
    Counted field;
    TypeIndirectHandler<Counted> view(0);
    view.Attach(ETypeHandler::OwnStorage());
    // A second request makes a new buffer and releases the first, which no other view shares.
    view.Attach(ETypeHandler::OwnStorage());
    EXPECT_EQ(Counted::alive, 2);  // the field, and the second buffer
    TypeIndirectHandler<Counted> clone(view);
    view.Attach(&field);
    EXPECT_EQ(view.GetData(), &field);
    EXPECT_EQ(Counted::alive, 2);  // the clone keeps the buffer
    clone.Attach(&field);
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(TypeIndirectHandler<Counted>::GetSize(), sizeof(Counted));
}

TEST(ViewStorage, CharBuffersHaveTheirSizeAndStartEmpty) {
    struct Case {
        int16_t size;
        uint16_t expected;
    };
    // A size of -1 selects the default of 256 bytes, while 1 leaves room for the terminator alone.
    for (const auto& [size, expected] : {Case{51, 51}, Case{-1, 256}, Case{1, 1}}) {
        TypeIndirectHandler<CharBuffer> view(size);
        EXPECT_EQ(view.GetSize(), expected);
        view.Attach(ETypeHandler::OwnStorage());
        const auto* bytes = static_cast<const char*>(view.GetData());
        EXPECT_EQ(std::count(bytes, bytes + expected, '\0'), expected);
        TypeIndirectHandler<CharBuffer> clone(view);
        EXPECT_EQ(clone.GetSize(), expected);
        EXPECT_EQ(clone.GetData(), view.GetData());
    }
}

TEST(HolderStorage, HoldsAnEmptyValueOfItsOwn) {
    TypeDirectHandler<Chaine> holder(-1);
    auto& text = *static_cast<Chaine*>(holder.GetData());
    EXPECT_EQ(text, "");
    text = "shared";
    // A holder ignores Attach: its data stays at the same address, whatever pointer it is given.
    holder.Attach(nullptr);
    EXPECT_EQ(holder.GetData(), &text);

    const TypeDirectHandler<Chaine> copy(holder);
    // The copy has a Chaine object of its own, but both point at the same characters until one of
    // them is changed.
    EXPECT_NE(copy.GetData(), holder.GetData());
    EXPECT_EQ(static_cast<Chaine*>(copy.GetData())->c_str(), text.c_str());

    TypeDirectHandler<ECurrency> amount(-1);
    EXPECT_EQ(static_cast<ECurrency*>(amount.GetData())->GetRaw(), 0);
}

}  // namespace
