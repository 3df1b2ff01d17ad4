/*
 * Compares blobs byte by byte and gives the rich-text memo its conversions and comparisons. Nearly
 * all of the memo's methods start from PlainText, which extracts the text of the RTF document anew
 * at each call, and then apply the same parsers as ordinary texts. Validity is the exception,
 * since it looks at the raw bytes.
 */
#include "Corvane/values/BlobHandlers.h"

#include <algorithm>
#include <cstring>

#include "Corvane/time/ETimeStamp.h"
#include "Corvane/time/sDate.h"
#include "Corvane/time/sTime.h"
#include "Corvane/values/ECurrency.h"
#include "Corvane/values/ETypeHandlerGeneric.h"

// Explicit instantiations place these factories in this object file. Images, sounds and videos get
// only the indirect factory here.
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Blob>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::Blob>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::BlobRichText>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::BlobRichText>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::BlobImage>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::BlobSound>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::BlobVideo>(int16_t);

namespace blobs {

bool SameBytes(const sBlob& a, const sBlob& b) {
    if (a.GetLength() != b.GetLength()) return false;
    // Copies share their bytes, so equal pointers settle the matter without a scan. The length
    // test must come first, because the scan reads as many bytes from b as a has.
    return a.GetData() == b.GetData() ||
           std::equal(a.GetData(), a.GetData() + a.GetLength(), b.GetData());
}

Chaine BytesOf(sBlob& blob) {
    return texts::MemoText(blob);
}

Chaine PlainTextOf(sBlob& blob) {
    return BytesOf(blob).RtfToText();
}

int CompareAsCStrings(const Chaine& a, const Chaine& b) {
    return std::strcmp(a.c_str(), b.c_str());
}

}  // namespace blobs

using RichTextHandler = ETypeHandlerSpecialized<TypeCode::BlobRichText>;

// A handler with no data attached reads as the empty text. Although const, this passes through
// BytesOf, with its effects on the blob.
Chaine RichTextHandler::PlainText() const {
    return GetData() ? blobs::PlainTextOf(GetValue()) : Chaine();
}

// A document with formatting but no text is therefore null, even though it has bytes.
bool RichTextHandler::IsNull() const {
    return PlainText().IsEmpty();
}

// The plain text of bytes that are no document is empty too, so it is the bytes that must be
// missing for a memo to be valid without the signature.
bool RichTextHandler::IsValid() const {
    if (!GetData() || GetValue().IsEmpty()) return true;
    return blobs::BytesOf(GetValue()).IsRtf();
}

ETimeStamp& RichTextHandler::ToTimeStamp(ETimeStamp& out) const {
    return texts::ParseTimeStamp(PlainText(), out);
}

sTime& RichTextHandler::ToTime(sTime& out) const {
    return texts::ParseTime(PlainText(), out);
}

sDate& RichTextHandler::ToDate(sDate& out) const {
    return texts::ParseDate(PlainText(), out);
}

double& RichTextHandler::ToDouble(double& out) const {
    return out = PlainText().ToDouble();
}

ECurrency& RichTextHandler::ToCurrency(ECurrency& out) const {
    return texts::ParseCurrency(PlainText(), out);
}

bool& RichTextHandler::ToBool(bool& out) const {
    return texts::ParseBool(PlainText(), out);
}

int64_t& RichTextHandler::ToInt64(int64_t& out) const {
    return out = PlainText().ToInt();
}

TypeCode RichTextHandler::GetResultType(char op, const ETypeHandler& other) const {
    return op == '+' && other.GetStorageType() == TypeCode::Chaine ? TypeCode::BlobRichText
                                                                   : TypeCode::Plain;
}

// Equality covers the whole texts, whereas the order below stops at a NUL: two texts that differ
// only after one are unequal, yet neither is less.
bool RichTextHandler::IsEqual(const ETypeHandler& other) const {
    Chaine otherText;
    return PlainText() == other.ToChaine(otherText);
}

bool RichTextHandler::IsLess(const ETypeHandler& other) const {
    Chaine otherText;
    return blobs::CompareAsCStrings(PlainText(), other.ToChaine(otherText)) < 0;
}

bool RichTextHandler::IsGreater(const ETypeHandler& other) const {
    Chaine otherText;
    return blobs::CompareAsCStrings(PlainText(), other.ToChaine(otherText)) > 0;
}
