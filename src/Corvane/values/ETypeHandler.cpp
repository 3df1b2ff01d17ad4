#include "Corvane/values/ETypeHandler.h"

#include <algorithm>
#include <cstring>

#include "Corvane/containers/sBlob.h"
#include "Corvane/text/Chaine.h"
#include "Corvane/time/ETimeStamp.h"
#include "Corvane/time/ETimeZone.h"
#include "Corvane/time/sDate.h"
#include "Corvane/time/sTime.h"
#include "Corvane/values/ECurrency.h"

namespace {

constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerDay = 86'400;

// A remainder that is never negative, so that counts before midnight still give a time of day.
int64_t Modulo(int64_t value, int64_t divisor) {
    const int64_t remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

int64_t ReadInt64(const ETypeHandler& handler) {
    int64_t value = 0;
    return handler.ToInt64(value);
}

}  // namespace

std::unique_ptr<ETypeHandler> ETypeHandler::CreatePlain(int16_t /*size*/) {
    return std::make_unique<ETypeHandler>();
}

std::unique_ptr<ETypeHandler> ETypeHandler::Clone() const {
    return CreatePlain(0);
}

TypeCode ETypeHandler::GetTypeCode() const {
    return TypeCode::Plain;
}

uint16_t ETypeHandler::GetSize() const {
    return 0;
}

void* ETypeHandler::GetData() const {
    return nullptr;
}

bool ETypeHandler::IsNull() const {
    const auto* bytes = static_cast<const uint8_t*>(GetData());
    const uint16_t size = GetSize();
    return size == 0 || !bytes || std::all_of(bytes, bytes + size, [](uint8_t b) { return !b; });
}

bool ETypeHandler::IsValid() const {
    return true;
}

void ETypeHandler::Attach(void* /*storage*/) {}

void ETypeHandler::GetBytes(void* destination, uint16_t length, uint16_t offset) const {
    const auto* bytes = static_cast<const uint8_t*>(GetData());
    const uint16_t size = GetSize();
    if (!bytes || offset >= size) return;
    std::memcpy(destination, bytes + offset, std::min<size_t>(length, size - offset));
}

void ETypeHandler::SetBytes(const void* source, uint16_t length) {
    void* bytes = GetData();
    if (!bytes) return;
    std::memmove(bytes, source, std::min(length, GetSize()));
}

void ETypeHandler::ConstructValue(void* /*place*/) const {}

void ETypeHandler::DestroyValue(void* /*place*/) const {}

TypeCode ETypeHandler::GetRootType() const {
    return TypeCode::Plain;
}

TypeCategory ETypeHandler::GetCategory() const {
    return TypeCategory::Binary;
}

void ETypeHandler::Assign(const ETypeHandler& /*other*/) {}

void ETypeHandler::SetLimit(Limit /*which*/) {}

ETimeStamp& ETypeHandler::ToTimeStamp(ETimeStamp& out) const {
    sDate date;
    date.SetDayNumber(static_cast<int32_t>(ReadInt64(*this)));
    return out = ETimeStamp(date, sTime(0, 0), ETimeZone::Local());
}

sBlobVideo& ETypeHandler::ToBlobVideo(sBlobVideo& out) const {
    return out = sBlobVideo();
}

sBlobSound& ETypeHandler::ToBlobSound(sBlobSound& out) const {
    return out = sBlobSound();
}

sBlobImage& ETypeHandler::ToBlobImage(sBlobImage& out) const {
    return out = sBlobImage();
}

sTime& ETypeHandler::ToTime(sTime& out) const {
    const int64_t seconds = Modulo(ReadInt64(*this), kSecondsPerDay);
    out = sTime(static_cast<int>(seconds / kSecondsPerHour),
                static_cast<int>(seconds / kSecondsPerMinute % kSecondsPerMinute),
                static_cast<int>(seconds % kSecondsPerMinute));
    return out;
}

sDate& ETypeHandler::ToDate(sDate& out) const {
    out = sDate();
    out.SetDayNumber(static_cast<int32_t>(ReadInt64(*this)));
    return out;
}

sBlobRichText& ETypeHandler::ToBlobRichText(sBlobRichText& out) const {
    Chaine text;
    ToChaine(text).ToRtf();
    // The terminating NUL is part of the memo.
    out.SetData(reinterpret_cast<const uint8_t*>(text.c_str()), text.GetLength() + 1);
    return out;
}

Chaine& ETypeHandler::ToChaine(Chaine& out) const {
    return out = Chaine();
}

double& ETypeHandler::ToDouble(double& out) const {
    return out = static_cast<double>(ReadInt64(*this));
}

ECurrency& ETypeHandler::ToCurrency(ECurrency& out) const {
    double value = 0;
    return out = ECurrency(ToDouble(value));
}

bool& ETypeHandler::ToBool(bool& out) const {
    return out = ReadInt64(*this) != 0;
}

uint64_t& ETypeHandler::ToUInt64(uint64_t& out) const {
    return out = static_cast<uint64_t>(ReadInt64(*this));
}

int64_t& ETypeHandler::ToInt64(int64_t& out) const {
    return out = 0;
}

sBlob& ETypeHandler::ToBlob(sBlob& out) const {
    return out = sBlob();
}

std::unique_ptr<ETypeHandler> ETypeHandler::Add(const ETypeHandler& /*other*/) const {
    return CreatePlain(0);
}

std::unique_ptr<ETypeHandler> ETypeHandler::Subtract(const ETypeHandler& /*other*/) const {
    return CreatePlain(0);
}

std::unique_ptr<ETypeHandler> ETypeHandler::Multiply(const ETypeHandler& /*other*/) const {
    return CreatePlain(0);
}

std::unique_ptr<ETypeHandler> ETypeHandler::Divide(const ETypeHandler& /*other*/) const {
    return CreatePlain(0);
}

void ETypeHandler::Increment() {}

void ETypeHandler::Decrement() {}

TypeCode ETypeHandler::GetResultType(char /*op*/, const ETypeHandler& /*other*/) const {
    return TypeCode::Plain;
}

bool ETypeHandler::IsEqual(const ETypeHandler& /*other*/) const {
    return false;
}

bool ETypeHandler::IsLess(const ETypeHandler& /*other*/) const {
    return false;
}

bool ETypeHandler::IsGreater(const ETypeHandler& /*other*/) const {
    return false;
}
