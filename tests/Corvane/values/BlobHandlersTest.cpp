/*
 * Exercises the value handlers for raw, media and rich text blobs through the common ETypeHandler
 * interface. A test makes a handler with a factory, attaches it to a blob or lets it hold its own
 * value, and then assigns, converts, compares or copies bytes through it. Changes made through an
 * attached handler show in the caller's blob and the reverse, which many checks rely on. Raw and
 * media blobs convert to empty values of other kinds, while a rich text converts by way of its
 * plain text.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Corvane/containers/sBlob.h"
#include "Corvane/time/ETimeStamp.h"
#include "Corvane/time/ETimeZone.h"
#include "Corvane/time/sDate.h"
#include "Corvane/time/sTime.h"
#include "Corvane/values/ECurrency.h"
#include "Corvane/values/ETypeHandler.h"
#include "Corvane/values/TypeHandlerFactories.h"
#include "support/Texts.h"

namespace {

using Factory = ETypeHandler::Factory;

// A literal passed here ends at its first NUL, because the view is built from a C string; the
// terminator is not part of the blob. The blob kind has to be named for anything but sBlob, as it
// can't be deduced.
template <class Blob = sBlob>
Blob BlobOf(std::string_view bytes) {
    Blob blob;
    blob.SetData(reinterpret_cast<const uint8_t*>(bytes.data()),
                 static_cast<uint32_t>(bytes.size()));
    return blob;
}

// Takes the length from the blob, so the NUL that closes a rich text is kept and can be compared.
std::string BytesOf(const sBlob& blob) {
    return {reinterpret_cast<const char*>(blob.GetData()), blob.GetLength()};
}

// The handler works on the caller's object in place, so data has to outlive the handler.
std::unique_ptr<ETypeHandler> View(Factory factory, void* data) {
    std::unique_ptr<ETypeHandler> handler = factory(-1);
    handler->Attach(data);
    return handler;
}

// A direct handler holds the Chaine itself, so the text is written straight into its storage.
std::unique_ptr<ETypeHandler> TextValue(const Chaine& text) {
    std::unique_ptr<ETypeHandler> handler = CreateDirectHandler<TypeCode::Chaine>(-1);
    *static_cast<Chaine*>(handler->GetData()) = text;
    return handler;
}

std::unique_ptr<ETypeHandler> RichText(const Chaine& text) {
    std::unique_ptr<ETypeHandler> handler = CreateDirectHandler<TypeCode::BlobRichText>(-1);
    // Assign does the conversion from text to an RTF document. The temporary source lives until
    // the end of this statement, which is long enough.
    handler->Assign(*TextValue(text));
    return handler;
}

Chaine Read(const ETypeHandler& handler) {
    Chaine text;
    // ToChaine fills the text passed to it, and returning by value gives the caller a result that
    // doesn't depend on the local.
    return handler.ToChaine(text);
}

TEST(BlobHandlers, KindsRootsAndCategories) {
    const struct {
        Factory factory;
        TypeCategory category;
        TypeCode code;
        TypeCode storage;
    } cases[] = {
        {&CreateIndirectHandler<TypeCode::Blob>, TypeCategory::Binary, TypeCode::Blob,
         TypeCode::Plain},
        {&CreateDirectHandler<TypeCode::Blob>, TypeCategory::Binary, TypeCode::Blob,
         TypeCode::Plain},
        {&CreateIndirectHandler<TypeCode::BlobImage>, TypeCategory::Image, TypeCode::BlobImage,
         TypeCode::Blob},
        {&CreateIndirectHandler<TypeCode::BlobSound>, TypeCategory::Sound, TypeCode::BlobSound,
         TypeCode::Blob},
        {&CreateIndirectHandler<TypeCode::BlobVideo>, TypeCategory::Video, TypeCode::BlobVideo,
         TypeCode::Blob},
        {&CreateIndirectHandler<TypeCode::BlobRichText>, TypeCategory::RichText,
         TypeCode::BlobRichText, TypeCode::Chaine},
        {&CreateDirectHandler<TypeCode::BlobRichText>, TypeCategory::RichText,
         TypeCode::BlobRichText, TypeCode::Chaine},
    };
    for (const auto& [factory, category, code, storage] : cases) {
        // One plain sBlob serves for each kind in the table, since they share its size, as the
        // GetSize check confirms.
        sBlob blob = BlobOf("x");
        const auto handler = View(factory, &blob);
        EXPECT_EQ(handler->GetTypeCode(), code);
        EXPECT_EQ(handler->GetRootType(), code);
        EXPECT_EQ(handler->GetCategory(), category) << ToNumber(code);
        // The storage type tells what a kind falls back to: a media blob to a raw blob, a rich
        // text to a text, and a raw blob to Plain.
        EXPECT_EQ(handler->GetStorageType(), storage) << ToNumber(code);
        EXPECT_EQ(handler->GetSize(), sizeof(sBlob));

        // Every limit is the empty blob.
        for (const Limit limit : {Limit::Largest, Limit::Smallest, Limit::Zero}) {
            // This gives a rich text something to lose before each limit is set.
            handler->Assign(*RichText("x"));
            handler->SetLimit(limit);
            EXPECT_TRUE(handler->IsNull()) << ToNumber(code);
            EXPECT_TRUE(handler->IsValid()) << ToNumber(code);
        }
    }
}

TEST(BlobHandlers, AMediaBlobTakesOnlyABlobOfItsOwnKind) {
    sBlobImage image = BlobOf<sBlobImage>("old");
    const auto target = View(&CreateIndirectHandler<TypeCode::BlobImage>, &image);

    sBlobImage otherImage = BlobOf<sBlobImage>("picture");
    target->Assign(*View(&CreateIndirectHandler<TypeCode::BlobImage>, &otherImage));
    // Equal addresses show that assignment shares the bytes instead of duplicating them. The old
    // content is gone and the length is that of "picture".
    EXPECT_EQ(image.GetData(), otherImage.GetData());
    EXPECT_EQ(image.GetLength(), 7u);

    sBlob raw = BlobOf("bytes");
    target->Assign(*View(&CreateIndirectHandler<TypeCode::Blob>, &raw));
    // An unsuitable source doesn't leave the target alone: it empties it. The blob is already
    // empty for the two assignments that follow, so they show that it stays so.
    EXPECT_TRUE(image.IsEmpty());

    sBlobSound sound = BlobOf<sBlobSound>("sound");
    target->Assign(*View(&CreateIndirectHandler<TypeCode::BlobSound>, &sound));
    EXPECT_TRUE(image.IsEmpty());
    target->Assign(*TextValue("text"));
    EXPECT_TRUE(image.IsEmpty());
}

TEST(BlobHandlers, APoorBlobGivesOtherKindsTheirEmptyValue) {
    sBlob raw = BlobOf("12");
    const auto handler = View(&CreateIndirectHandler<TypeCode::Blob>, &raw);
    EXPECT_EQ(Read(*handler), "");
    // Outputs such as this one start with a value other than the expected one, so a conversion
    // that forgot to write its result would be noticed.
    int64_t integer = 1;
    EXPECT_EQ(handler->ToInt64(integer), 0);
    double floating = 1;
    EXPECT_EQ(handler->ToDouble(floating), 0);
    bool boolean = true;
    EXPECT_FALSE(handler->ToBool(boolean));
    ECurrency amount(1);
    EXPECT_TRUE(handler->ToCurrency(amount).IsZero());
    sDate date(2000, 1, 1);
    // The empty date is the first day of year 1, and the empty time stamp below is midnight of
    // that day on the local clocks.
    EXPECT_EQ(handler->ToDate(date), sDate(1, 1, 1));
    sTime time(1, 1);
    EXPECT_EQ(handler->ToTime(time), sTime());
    ETimeStamp stamp;
    EXPECT_EQ(handler->ToTimeStamp(stamp), ETimeStamp(sDate(1, 1, 1), sTime(), ETimeZone::Local()));
    sBlobRichText rich;
    // An empty rich text is not zero bytes here: it is the RTF document of an empty text, closed
    // by a NUL that counts in the length.
    Chaine emptyDocument;
    EXPECT_EQ(BytesOf(handler->ToBlobRichText(rich)),
              std::string(emptyDocument.ToRtf().View()) + std::string(1, '\0'));
    sBlobImage image = BlobOf<sBlobImage>("x");
    EXPECT_TRUE(handler->ToBlobImage(image).IsEmpty());
    sBlob same;
    // Conversion to the blob's own kind hands over the same bytes, not a copy of them.
    EXPECT_EQ(handler->ToBlob(same).GetData(), raw.GetData());

    // Arithmetic on blobs gives a Plain value instead of failing, and Increment leaves the bytes
    // as they were.
    for (const auto& result : {handler->Add(*handler), handler->Subtract(*handler),
                               handler->Multiply(*handler), handler->Divide(*handler)}) {
        EXPECT_EQ(result->GetTypeCode(), TypeCode::Plain);
    }
    EXPECT_EQ(handler->GetResultType('+', *handler), TypeCode::Plain);
    handler->Increment();
    EXPECT_EQ(BytesOf(raw), "12");
}

TEST(BlobHandlers, BlobsAreEqualByTheirBytesAndHaveNoOrder) {
    sBlob first = BlobOf("same");
    sBlob second = BlobOf("same");
    sBlob longer = BlobOf("same!");
    sBlob different = BlobOf("sane");
    // Only the flags differ.
    sBlob unmodified = second;
    unmodified = sBlob();
    ASSERT_TRUE(second.IsModified());
    ASSERT_FALSE(unmodified.IsModified());

    const auto handler = View(&CreateIndirectHandler<TypeCode::Blob>, &first);
    // This handler keeps its own value, filled by SetBytes from the second blob. The two equal
    // blobs were set separately, so equality has to come from their content.
    const auto equal = View(&CreateDirectHandler<TypeCode::Blob>, nullptr);
    equal->SetBytes(&second, equal->GetSize());
    EXPECT_TRUE(handler->IsEqual(*equal));
    // "same!" begins with all the bytes of "same", so the length has to be compared too.
    EXPECT_FALSE(handler->IsEqual(*View(&CreateIndirectHandler<TypeCode::Blob>, &longer)));
    EXPECT_FALSE(handler->IsEqual(*View(&CreateIndirectHandler<TypeCode::Blob>, &different)));
    // Unequal blobs are neither less nor greater, so code that sorts must not take "not less and
    // not greater" for equality.
    EXPECT_FALSE(handler->IsLess(*View(&CreateIndirectHandler<TypeCode::Blob>, &longer)));
    EXPECT_FALSE(handler->IsGreater(*View(&CreateIndirectHandler<TypeCode::Blob>, &different)));

    // An image read as a raw blob is empty, so it equals only an empty blob.
    sBlobImage image = BlobOf<sBlobImage>("same");
    EXPECT_FALSE(handler->IsEqual(*View(&CreateIndirectHandler<TypeCode::BlobImage>, &image)));
    sBlob empty;
    EXPECT_TRUE(View(&CreateIndirectHandler<TypeCode::Blob>, &empty)
                    ->IsEqual(*View(&CreateIndirectHandler<TypeCode::BlobImage>, &image)));
}

TEST(BlobHandlers, ByteCopiesMoveWholeBlobsOrNothing) {
    sBlobSound sound = BlobOf<sBlobSound>("sound");
    const auto handler = View(&CreateIndirectHandler<TypeCode::BlobSound>, &sound);

    sBlobSound copy;
    // The size is that of the blob object, not of its bytes: a full copy yields a blob that shares
    // the data.
    handler->GetBytes(&copy, handler->GetSize(), 0);
    EXPECT_EQ(copy.GetData(), sound.GetData());
    EXPECT_EQ(copy.GetLength(), 5u);

    std::array<uint8_t, 4> part;
    // Filling with ones makes the next check meaningful: a request for less than the whole object
    // must zero the destination, not leave it alone or write half a blob.
    part.fill(1);
    handler->GetBytes(part.data(), static_cast<uint16_t>(part.size()), 0);
    EXPECT_EQ(part, (std::array<uint8_t, 4>{}));

    const sBlobSound other = BlobOf<sBlobSound>("other");
    handler->SetBytes(&other, handler->GetSize());
    EXPECT_EQ(sound.GetData(), other.GetData());
    // A size that doesn't match the object empties the value instead of overwriting part of it.
    handler->SetBytes(&other, 4);
    EXPECT_TRUE(sound.IsEmpty());
    EXPECT_TRUE(handler->IsNull());
}

TEST(BlobHandlers, AnOwnBufferAndEveryBlobKindConstructInPlace) {
    for (const Factory factory :
         {&CreateIndirectHandler<TypeCode::Blob>, &CreateIndirectHandler<TypeCode::BlobRichText>,
          &CreateIndirectHandler<TypeCode::BlobVideo>}) {
        // OwnStorage makes the handler use its internal buffer in place of a caller's object, and
        // that value starts out null.
        const auto handler = View(factory, ETypeHandler::OwnStorage());
        EXPECT_TRUE(handler->IsNull());

        alignas(sBlob) std::array<uint8_t, sizeof(sBlob)> place;
        // The garbage stands for uninitialised memory. ConstructValue has to build an empty blob
        // without reading what was there.
        place.fill(0xA5);
        handler->ConstructValue(place.data());
        auto* blob = reinterpret_cast<sBlob*>(place.data());
        EXPECT_TRUE(blob->IsEmpty());
        // Gives DestroyValue a filled blob to take down. The array of bytes runs no blob
        // destructor, so the explicit call is needed.
        blob->SetData(reinterpret_cast<const uint8_t*>("abc"), 3);
        handler->DestroyValue(place.data());
    }
}

TEST(BlobHandlers, ARichTextHoldsTheDocumentOfATextAndReadsAsItsPlainText) {
    const Chaine text = u"Première ligne\r\nseconde"_ansi;
    const auto handler = RichText(text);

    sBlobRichText document;
    handler->ToBlobRichText(document);
    Chaine expected = text;
    // ToRtf changes the text in place as well as returning it, so the copy is converted and the
    // original text stays plain.
    expected.ToRtf();
    EXPECT_EQ(BytesOf(document), std::string(expected.View()) + std::string(1, '\0'));
    EXPECT_TRUE(handler->IsValid());
    EXPECT_FALSE(handler->IsNull());
    const Chaine plain = Read(*handler);
    // Reading back is the same as parsing the stored document, and the direct check against the
    // source text looks at its first line alone.
    EXPECT_EQ(plain, Chaine::ParseRtf(BytesOf(document)));
    EXPECT_TRUE(plain.StartsWith(u"Première ligne"_ansi)) << plain.c_str();

    // Equality is decided on the plain text, not on the RTF bytes.
    EXPECT_TRUE(handler->IsEqual(*TextValue(plain)));
    EXPECT_FALSE(handler->IsEqual(*TextValue(text + "!")));
}

TEST(BlobHandlers, ARichTextThatIsNoDocumentIsInvalid) {
    sBlobRichText memo = BlobOf<sBlobRichText>("plain words");
    const auto handler = View(&CreateIndirectHandler<TypeCode::BlobRichText>, &memo);
    // Words without an RTF header are not a document, so the value is invalid and reads as empty,
    // not as the words themselves.
    EXPECT_FALSE(handler->IsValid());
    EXPECT_EQ(Read(*handler), "");

    // White space before the header is allowed. The handler is attached to memo, so it sees each
    // new content without being attached again.
    memo = BlobOf<sBlobRichText>(" \r\n\t{\\rtf1 words}");
    EXPECT_TRUE(handler->IsValid());
    EXPECT_EQ(Read(*handler), "words");

    // No bytes at all is a valid null, in contrast to bytes that are no document.
    memo = sBlobRichText();
    EXPECT_TRUE(handler->IsNull());
    EXPECT_TRUE(handler->IsValid());
}

TEST(BlobHandlers, ARichTextConvertsThroughItsPlainText) {
    const auto number = RichText(" -12 345");
    int64_t integer = 0;
    // Leading and inner spaces are passed over, so " -12 345" is -12345. As an unsigned number the
    // same bits read as 2^64 - 12345.
    EXPECT_EQ(number->ToInt64(integer), -12345);
    uint64_t bits = 0;
    EXPECT_EQ(number->ToUInt64(bits), static_cast<uint64_t>(-12345));
    double floating = 0;
    EXPECT_EQ(RichText("2.5")->ToDouble(floating), 2.5);
    ECurrency amount;
    // The comma is taken as the decimal separator: 12.5 is held as 125,000 units of a
    // ten-thousandth.
    EXPECT_EQ(RichText("12,5")->ToCurrency(amount).GetRaw(), 125'000);
    bool boolean = false;
    EXPECT_TRUE(RichText("oui")->ToBool(boolean));
    // A number is not a true value here, unlike the word above.
    EXPECT_FALSE(RichText("12")->ToBool(boolean));
    sDate date;
    EXPECT_EQ(RichText("25/12/2026")->ToDate(date), sDate(2026, 12, 25));
    sTime time;
    EXPECT_EQ(RichText("14:30")->ToTime(time), sTime(14, 30));
    ETimeStamp stamp;
    EXPECT_EQ(RichText("25/12/2026 14:30")->ToTimeStamp(stamp),
              ETimeStamp(sDate(2026, 12, 25), sTime(14, 30), ETimeZone::Local()));

    sBlob raw = BlobOf("x");
    // A rich text doesn't pass as a raw blob, although it holds bytes, and what raw held before is
    // cleared.
    EXPECT_TRUE(number->ToBlob(raw).IsEmpty());
}

TEST(BlobHandlers, ARichTextAnnouncesASumWithATextButAddsNothing) {
    const auto handler = RichText("a");
    // The announced type covers '+' with a text or another rich text. Add itself still returns
    // Plain, so callers can't rely on the announcement for the type of the sum.
    EXPECT_EQ(handler->GetResultType('+', *TextValue("b")), TypeCode::BlobRichText);
    EXPECT_EQ(handler->GetResultType('+', *handler), TypeCode::BlobRichText);
    EXPECT_EQ(handler->GetResultType('-', *TextValue("b")), TypeCode::Plain);
    sBlob raw;
    EXPECT_EQ(handler->GetResultType('+', *View(&CreateIndirectHandler<TypeCode::Blob>, &raw)),
              TypeCode::Plain);
    EXPECT_EQ(handler->Add(*TextValue("b"))->GetTypeCode(), TypeCode::Plain);
}

TEST(BlobHandlers, RichTextsOrderAsCStrings) {
    const auto handler = RichText("b");
    EXPECT_TRUE(handler->IsLess(*TextValue("c")));
    EXPECT_TRUE(handler->IsGreater(*TextValue("a")));
    // The accented letter is a byte above 127, so comparing signed characters would put it before
    // "b".
    EXPECT_TRUE(handler->IsLess(*TextValue(u"é"_ansi)));
    // A NUL ends the comparison, though not equality.
    const Chaine withNul(std::string_view("b\0z", 3));
    EXPECT_FALSE(handler->IsLess(*TextValue(withNul)));
    EXPECT_FALSE(handler->IsGreater(*TextValue(withNul)));
    EXPECT_FALSE(handler->IsEqual(*TextValue(withNul)));
}

}  // namespace
