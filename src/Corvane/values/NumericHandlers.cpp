/*
 * Converts widened numbers to text, times of day, cut integers and amounts for the number handler
 * templates, and instantiates their factories. A handler widens its field to a 64-bit integer or a
 * double before passing it here. Arithmetic results go through MakeValueHandler, which takes a
 * fresh holder from the direct registry and copies the value's bytes into it.
 */
#include "Corvane/values/NumericHandlers.h"

#include <charconv>
#include <iterator>

#include "Corvane/language/NumberText.h"
#include "Corvane/language/Rounding.h"
#include "Corvane/time/sTime.h"
#include "Corvane/values/ETypeHandlerGeneric.h"
#include "Corvane/values/ETypeHandlerRegistry.h"

namespace numbers {

namespace {

constexpr uint32_t kSecondsPerMinute = 60;
constexpr uint32_t kSecondsPerHour = 3600;
constexpr uint32_t kHoursPerDay = 24;
constexpr double kTwoTo63 = 0x1p63;
constexpr double kTwoTo64 = 0x1p64;

template <class Integer>
Chaine& DecimalText(Chaine& out, Integer value) {
    // 21 bytes: the longest signed value has 20 characters, as has the largest unsigned one, so
    // to_chars cannot run out of room and its error code needs no test.
    char digits[sizeof "-9223372036854775808"];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return out.Assign(std::string_view(digits, end - digits));
}

}  // namespace

Chaine& IntegerText(Chaine& out, int64_t value) {
    return DecimalText(out, value);
}

Chaine& IntegerText(Chaine& out, uint64_t value) {
    return DecimalText(out, value);
}

Chaine& FloatingText(Chaine& out, double value) {
    return out.SetDouble(value, kAutomaticDecimals);
}

sTime& TimeOfSeconds(sTime& out, uint64_t seconds) {
    // A signed -1 arrives as 2^64 - 1 and is cut to 4294967295, which reads as 06:28:15.
    const auto daySeconds = static_cast<uint32_t>(seconds);
    // The 60 also serves as minutes per hour: 90061 seconds give 25 % 24 = 1 hour, 1501 % 60 = 1
    // minute and 1 second.
    return out = sTime(static_cast<int>(daySeconds / kSecondsPerHour % kHoursPerDay),
                       static_cast<int>(daySeconds / kSecondsPerMinute % kSecondsPerMinute),
                       static_cast<int>(daySeconds % kSecondsPerMinute));
}

int64_t TruncateToInt64(double value) {
    return SaturateToInteger(value);
}

uint64_t TruncateToUInt64(double value) {
    // Negated so that a NaN, which fails every comparison, also takes the signed path and gives 0.
    // There -1.5 is cut to -1 and becomes 2^64 - 1.
    if (!(value >= kTwoTo63)) return static_cast<uint64_t>(TruncateToInt64(value));
    // Casting a double of 2^64 or more is undefined, so the limit is tested first; infinity gives
    // UINT64_MAX.
    return value < kTwoTo64 ? static_cast<uint64_t>(value) : UINT64_MAX;
}

ECurrency CurrencyOf(int64_t value) {
    return ECurrency(value);
}

ECurrency CurrencyOf(uint64_t value) {
    // Compared unsigned, before the cast: a value from 2^63 on would turn negative and pass a
    // signed test.
    const bool fits = value <= static_cast<uint64_t>(ECurrency::kLargestWhole);
    return fits ? ECurrency(static_cast<int64_t>(value)) : ECurrency();
}

std::unique_ptr<ETypeHandler> MakeValueHandler(TypeCode code, const void* value, size_t size) {
    std::unique_ptr<ETypeHandler> result = ETypeHandlerRegistry::CreateDirect(code, -1);
    // Only the room is checked, so the caller must pair the code with the matching C++ type.
    if (void* data = result->GetData(); data && result->GetSize() >= size) {
        std::memcpy(data, value, size);
    }
    return result;
}

}  // namespace numbers

// The factories of every number kind, which the registration names.
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Int8>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::UInt8>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Int16>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::UInt16>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Long>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::UInt32>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Int64>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::UInt64>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Int>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Float>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Double>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Bool>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::OldBool>(int16_t);

// Results need holders of Int64, UInt64, Double and Bool; the narrower integers, Float and OldBool
// are instantiated here as views only.
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::Long>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::UInt32>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::Int64>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::UInt64>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::Double>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::Bool>(int16_t);
