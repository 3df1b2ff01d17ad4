// The handlers of the number kinds: signed and unsigned integers of 8 to 64 bits, the two
// floating-point kinds and the two booleans. Each family reads its members widened to its root
// (a 64-bit integer, a double or a bool) and narrows a root value into a member's storage without
// a range check: integers keep their low bits, a float takes the nearest float.
//
// Values are read and written as bytes, so a member may sit unaligned in a packed record; a Bool
// field is read as its byte, which may be neither 0 nor 1.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

#include "Corvane/values/ECurrency.h"
#include "Corvane/values/ETypeHandlerRoot.h"

struct sTime;

constexpr bool IsIntegerRoot(TypeCode root) {
    return root == TypeCode::Int64 || root == TypeCode::UInt64;
}

// What the families share, out of line.
namespace numbers {

// Decimal digits, with a '-' for a negative value and nothing else. Replace `out` and return it.
Chaine& IntegerText(Chaine& out, int64_t value);
Chaine& IntegerText(Chaine& out, uint64_t value);
// Six decimals at most, without trailing zeros (Chaine::SetDouble).
Chaine& FloatingText(Chaine& out, double value);

// The low 32 bits of the count, unsigned, as seconds; the days are left out.
sTime& TimeOfSeconds(sTime& out, uint64_t seconds);

// A double cut toward zero: the nearest limit where it is out of range, 0 for what is not a
// number. The unsigned reading takes values from 2^63 on as they are, and a negative value as the
// bits of the signed one.
int64_t TruncateToInt64(double value);
uint64_t TruncateToUInt64(double value);

// Times 10^4; 0 beyond the largest whole amount either way.
ECurrency CurrencyOf(int64_t value);
ECurrency CurrencyOf(uint64_t value);

// A new holder of the code from the direct registry, holding the bytes of `value`; the plain
// handler that the registry gives for a code it does not serve has no room, and holds nothing.
std::unique_ptr<ETypeHandler> MakeValueHandler(TypeCode code, const void* value, size_t size);

template <class T>
std::unique_ptr<ETypeHandler> MakeValueHandler(TypeCode code, T value) {
    return MakeValueHandler(code, &value, sizeof value);
}

template <class T>
T Load(const void* data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

template <class T>
void Store(void* data, T value) {
    std::memcpy(data, &value, sizeof value);
}

// Wrapping arithmetic on either 64-bit integer.
template <class Integer>
Integer Wrap(uint64_t bits) {
    return static_cast<Integer>(bits);
}

}  // namespace numbers

// The integers. Sums, differences and products wrap modulo 2^64 in the family's 64-bit root;
// quotients are cut toward zero, the smallest integer divided by -1 wraps to itself and a division
// by zero gives 0. Another kind is read, and compared, through its conversion to that root.
// clang-format off
template <TypeCode N>
    requires(IsIntegerRoot(TypeTraits<N>::kRoot))
class ETypeHandlerSpecialized<N> : public TypeCategorieHandler<N> {
    // clang-format on
    using Value = typename TypeTraits<N>::Value;
    static constexpr TypeCode kRoot = TypeTraits<N>::kRoot;
    using Root = RootValue<kRoot>;

public:
    TypeCode GetTypeCode() const override { return N; }
    TypeCode GetRootType() const override { return kRoot; }
    TypeCategory GetCategory() const override { return TypeCategory::Number; }

    Root GetRoot() const override { return static_cast<Root>(Get()); }
    // Keeps the low bits.
    void SetRoot(const Root& value) override { Set(static_cast<Value>(value)); }

    bool IsNull() const override { return Get() == 0; }
    // 0, or the member's largest or smallest value.
    void SetLimit(Limit which) override {
        if (which == Limit::Zero) Set(0);
        if (which == Limit::Largest) Set(std::numeric_limits<Value>::max());
        if (which == Limit::Smallest) Set(std::numeric_limits<Value>::min());
    }

    // Widened; an unsigned value gives its 64 bits.
    int64_t& ToInt64(int64_t& out) const override { return out = static_cast<int64_t>(GetRoot()); }
    // An unsigned value as it is, also from 2^63 on.
    double& ToDouble(double& out) const override { return out = static_cast<double>(GetRoot()); }
    ECurrency& ToCurrency(ECurrency& out) const override {
        return out = numbers::CurrencyOf(GetRoot());
    }
    // "-12", "0", "4294967295".
    Chaine& ToChaine(Chaine& out) const override { return numbers::IntegerText(out, GetRoot()); }
    sTime& ToTime(sTime& out) const override {
        return numbers::TimeOfSeconds(out, static_cast<uint64_t>(GetRoot()));
    }

    // A new Int64 for the signed family, a new UInt64 for the unsigned one.
    std::unique_ptr<ETypeHandler> Add(const ETypeHandler& other) const override {
        return Result(numbers::Wrap<Root>(uint64_t(GetRoot()) + uint64_t(Read(other))));
    }
    std::unique_ptr<ETypeHandler> Subtract(const ETypeHandler& other) const override {
        return Result(numbers::Wrap<Root>(uint64_t(GetRoot()) - uint64_t(Read(other))));
    }
    std::unique_ptr<ETypeHandler> Multiply(const ETypeHandler& other) const override {
        return Result(numbers::Wrap<Root>(uint64_t(GetRoot()) * uint64_t(Read(other))));
    }
    std::unique_ptr<ETypeHandler> Divide(const ETypeHandler& other) const override {
        const Root dividend = GetRoot();
        const Root divisor = Read(other);
        if (divisor == 0) return Result(0);
        if constexpr (std::is_signed_v<Root>) {
            // The one quotient that does not fit.
            if (divisor == -1) return Result(numbers::Wrap<Root>(0 - uint64_t(dividend)));
        }
        return Result(dividend / divisor);
    }
    // Wrap at the member's width.
    void Increment() override { SetRoot(numbers::Wrap<Root>(uint64_t(GetRoot()) + 1)); }
    void Decrement() override { SetRoot(numbers::Wrap<Root>(uint64_t(GetRoot()) - 1)); }
    // The family's root with an operand of that root, a Double with any other number, else Plain;
    // the operator makes no difference.
    TypeCode GetResultType(char /*op*/, const ETypeHandler& other) const override {
        if (other.GetRootType() == kRoot) return kRoot;
        return other.GetStorageType() == TypeCode::Double ? TypeCode::Double : TypeCode::Plain;
    }

    bool IsEqual(const ETypeHandler& other) const override { return GetRoot() == Read(other); }
    bool IsLess(const ETypeHandler& other) const override { return GetRoot() < Read(other); }
    bool IsGreater(const ETypeHandler& other) const override { return GetRoot() > Read(other); }

protected:
    ETypeHandlerSpecialized() = default;
    ETypeHandlerSpecialized(const ETypeHandlerSpecialized&) = default;

private:
    static Root Read(const ETypeHandler& other) { return TypeCategorieHandler<N>::ReadRoot(other); }
    static std::unique_ptr<ETypeHandler> Result(Root value) {
        return numbers::MakeValueHandler(kRoot, value);
    }
    Value Get() const { return numbers::Load<Value>(this->GetData()); }
    void Set(Value value) const { numbers::Store(this->GetData(), value); }
};

// Double and Float. Arithmetic is done in doubles and gives a Double; another kind is read, and
// compared, as a double.
// clang-format off
template <TypeCode N>
    requires(TypeTraits<N>::kRoot == TypeCode::Double)
class ETypeHandlerSpecialized<N> : public TypeCategorieHandler<N> {
    // clang-format on
    using Value = typename TypeTraits<N>::Value;

public:
    TypeCode GetTypeCode() const override { return N; }
    TypeCode GetRootType() const override { return TypeCode::Double; }
    TypeCategory GetCategory() const override { return TypeCategory::Number; }

    double GetRoot() const override { return Get(); }
    // A float takes the nearest float.
    void SetRoot(const double& value) override { Set(static_cast<Value>(value)); }

    // Also -0.0.
    bool IsNull() const override { return Get() == 0; }
    // Finite.
    bool IsValid() const override { return std::isfinite(Get()); }
    // 0, or the member's largest finite value, or its negative.
    void SetLimit(Limit which) override {
        if (which == Limit::Zero) Set(0);
        if (which == Limit::Largest) Set(std::numeric_limits<Value>::max());
        if (which == Limit::Smallest) Set(-std::numeric_limits<Value>::max());
    }

    // Cut toward zero, so 0.5 is false (numbers::TruncateToInt64).
    int64_t& ToInt64(int64_t& out) const override { return out = numbers::TruncateToInt64(Get()); }
    uint64_t& ToUInt64(uint64_t& out) const override {
        return out = numbers::TruncateToUInt64(Get());
    }
    double& ToDouble(double& out) const override { return out = Get(); }
    // Rounded to four decimals, 0 from 10^14 on.
    ECurrency& ToCurrency(ECurrency& out) const override { return out = ECurrency(Get()); }
    // "1.5", "2", "-0.125".
    Chaine& ToChaine(Chaine& out) const override { return numbers::FloatingText(out, Get()); }
    sTime& ToTime(sTime& out) const override {
        return numbers::TimeOfSeconds(out, static_cast<uint64_t>(numbers::TruncateToInt64(Get())));
    }

    std::unique_ptr<ETypeHandler> Add(const ETypeHandler& other) const override {
        return Result(Get() + Read(other));
    }
    std::unique_ptr<ETypeHandler> Subtract(const ETypeHandler& other) const override {
        return Result(Get() - Read(other));
    }
    std::unique_ptr<ETypeHandler> Multiply(const ETypeHandler& other) const override {
        return Result(Get() * Read(other));
    }
    std::unique_ptr<ETypeHandler> Divide(const ETypeHandler& other) const override {
        return Result(Get() / Read(other));
    }
    void Increment() override { SetRoot(Get() + 1); }
    void Decrement() override { SetRoot(Get() - 1); }
    // Double with any number, else Plain.
    TypeCode GetResultType(char /*op*/, const ETypeHandler& other) const override {
        const bool number =
            other.GetRootType() == TypeCode::Double || other.GetStorageType() == TypeCode::Double;
        return number ? TypeCode::Double : TypeCode::Plain;
    }

    bool IsEqual(const ETypeHandler& other) const override { return Get() == Read(other); }
    bool IsLess(const ETypeHandler& other) const override { return Get() < Read(other); }
    bool IsGreater(const ETypeHandler& other) const override { return Get() > Read(other); }

protected:
    ETypeHandlerSpecialized() = default;
    ETypeHandlerSpecialized(const ETypeHandlerSpecialized&) = default;

private:
    static double Read(const ETypeHandler& other) {
        return TypeCategorieHandler<N>::ReadRoot(other);
    }
    static std::unique_ptr<ETypeHandler> Result(double value) {
        return numbers::MakeValueHandler(TypeCode::Double, value);
    }
    double Get() const { return numbers::Load<Value>(this->GetData()); }
    void Set(Value value) const { numbers::Store(this->GetData(), value); }
};

// Bool, one byte, and OldBool, a 32-bit integer used as a boolean. Another kind is read as a
// boolean, and false comes before true. The only arithmetic is '+'.
// clang-format off
template <TypeCode N>
    requires(TypeTraits<N>::kRoot == TypeCode::Bool)
class ETypeHandlerSpecialized<N> : public TypeCategorieHandler<N> {
    // clang-format on
    // What the field holds: a Bool's byte, whatever its value, or an OldBool's integer.
    using Stored = std::conditional_t<N == TypeCode::Bool, uint8_t, int32_t>;

public:
    TypeCode GetTypeCode() const override { return N; }
    TypeCode GetRootType() const override { return TypeCode::Bool; }
    TypeCategory GetCategory() const override { return TypeCategory::Boolean; }

    bool GetRoot() const override { return Get() != 0; }
    // 0 or 1.
    void SetRoot(const bool& value) override { Set(value ? 1 : 0); }

    bool IsNull() const override { return Get() == 0; }
    // A Bool holds 0 or 1; an OldBool is always valid.
    bool IsValid() const override { return N != TypeCode::Bool || Get() <= 1; }
    // True for the largest, false for zero and the smallest.
    void SetLimit(Limit which) override {
        if (which == Limit::Zero || which == Limit::Smallest) SetRoot(false);
        if (which == Limit::Largest) SetRoot(true);
    }

    bool& ToBool(bool& out) const override { return out = GetRoot(); }
    // A Bool's byte as it is, an OldBool's 0 or 1.
    int64_t& ToInt64(int64_t& out) const override {
        return out = N == TypeCode::Bool ? Get() : GetRoot();
    }
    // "1" or "0".
    Chaine& ToChaine(Chaine& out) const override {
        return numbers::IntegerText(out, int64_t{GetRoot()});
    }

    // A new Bool holding whether the other's ToInt64 is not 0: the value held takes no part.
    std::unique_ptr<ETypeHandler> Add(const ETypeHandler& other) const override {
        int64_t value = 0;
        return numbers::MakeValueHandler(TypeCode::Bool, uint8_t{other.ToInt64(value) != 0});
    }
    // Increment makes it true; Decrement turns it over.
    void Increment() override { SetRoot(true); }
    void Decrement() override { SetRoot(!GetRoot()); }
    // Bool for '+' with a number, else Plain.
    TypeCode GetResultType(char op, const ETypeHandler& other) const override {
        const bool sum = op == '+' && other.GetStorageType() == TypeCode::Double;
        return sum ? TypeCode::Bool : TypeCode::Plain;
    }

    bool IsEqual(const ETypeHandler& other) const override { return GetRoot() == Read(other); }
    bool IsLess(const ETypeHandler& other) const override { return !GetRoot() && Read(other); }
    bool IsGreater(const ETypeHandler& other) const override { return GetRoot() && !Read(other); }

protected:
    ETypeHandlerSpecialized() = default;
    ETypeHandlerSpecialized(const ETypeHandlerSpecialized&) = default;

private:
    static bool Read(const ETypeHandler& other) { return TypeCategorieHandler<N>::ReadRoot(other); }
    Stored Get() const { return numbers::Load<Stored>(this->GetData()); }
    void Set(Stored value) const { numbers::Store(this->GetData(), value); }
};
