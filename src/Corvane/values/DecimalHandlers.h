// The handlers of the amounts: Currency, Decimal64 and Decimal32. All three read and write
// through ECurrency, their root: arithmetic, comparison and text are an amount's, at four
// decimals whatever the kind's own precision. An amount that a kind cannot hold is 0 there.
#pragma once

#include <memory>

#include "Corvane/values/ECurrency.h"
#include "Corvane/values/ETypeHandlerRoot.h"
#include "Corvane/values/NumericHandlers.h"

// clang-format off
template <TypeCode N>
    requires(TypeTraits<N>::kRoot == TypeCode::Currency)
class ETypeHandlerSpecialized<N> : public TypeCategorieHandler<N> {
    // clang-format on
    using Value = typename TypeTraits<N>::Value;

public:
    TypeCode GetTypeCode() const override { return N; }
    TypeCode GetRootType() const override { return TypeCode::Currency; }
    TypeCategory GetCategory() const override { return TypeCategory::Number; }

    // A Decimal64 is cut toward zero to four decimals.
    ECurrency GetRoot() const override { return AmountOf(Get()); }
    // A Decimal32 is cut toward zero to three decimals.
    void SetRoot(const ECurrency& amount) override { Set(ValueOf(amount)); }

    // The amount is 0, so a Decimal64 below a ten-thousandth is null too.
    bool IsNull() const override { return GetRoot().IsZero(); }
    // 0, or the kind's largest or smallest value: the whole range of a Currency, plus or minus
    // 10^11 for a Decimal64 and 1999999.999 for a Decimal32.
    void SetLimit(Limit which) override {
        if (which == Limit::Zero) Set(Value());
        if (which == Limit::Largest) Set(Largest());
        if (which == Limit::Smallest) Set(Smallest());
    }

    ECurrency& ToCurrency(ECurrency& out) const override { return out = GetRoot(); }
    double& ToDouble(double& out) const override { return out = GetRoot().ToDouble(); }
    // Cut toward zero: 2.75 gives 2, -2.75 gives -2.
    int64_t& ToInt64(int64_t& out) const override { return out = GetRoot().ToInt64(); }
    // "12.5000", "-0.2500"; the amount 0 is the empty text.
    Chaine& ToChaine(Chaine& out) const override { return GetRoot().Format(out); }

    // A new Currency: the sum, the difference, the product rounded half up, the quotient.
    std::unique_ptr<ETypeHandler> Add(const ETypeHandler& other) const override {
        return Result(GetRoot() + Read(other));
    }
    std::unique_ptr<ETypeHandler> Subtract(const ETypeHandler& other) const override {
        return Result(GetRoot() - Read(other));
    }
    std::unique_ptr<ETypeHandler> Multiply(const ETypeHandler& other) const override {
        return Result(GetRoot().Multiply(Read(other)));
    }
    std::unique_ptr<ETypeHandler> Divide(const ETypeHandler& other) const override {
        return Result(GetRoot().Divide(Read(other)));
    }
    // One unit up or down.
    void Increment() override { SetRoot(GetRoot() + ECurrency(1)); }
    void Decrement() override { SetRoot(GetRoot() - ECurrency(1)); }
    // Currency with another amount, Double with any other number, else Plain.
    TypeCode GetResultType(char /*op*/, const ETypeHandler& other) const override {
        if (other.GetRootType() == TypeCode::Currency) return TypeCode::Currency;
        return other.GetStorageType() == TypeCode::Double ? TypeCode::Double : TypeCode::Plain;
    }

    bool IsEqual(const ETypeHandler& other) const override { return GetRoot() == Read(other); }
    bool IsLess(const ETypeHandler& other) const override { return GetRoot() < Read(other); }
    bool IsGreater(const ETypeHandler& other) const override { return GetRoot() > Read(other); }

protected:
    ETypeHandlerSpecialized() = default;
    ETypeHandlerSpecialized(const ETypeHandlerSpecialized&) = default;

private:
    static ECurrency AmountOf(ECurrency amount) { return amount; }
    static ECurrency AmountOf(EDecimal64 value) { return value.ToCurrency(); }
    static ECurrency AmountOf(EDecimal32 value) { return value.ToCurrency(); }

    static Value ValueOf(ECurrency amount) {
        if constexpr (N == TypeCode::Currency) return amount;
        if constexpr (N == TypeCode::Decimal64) return amount.ToDecimal64();
        if constexpr (N == TypeCode::Decimal32) return EDecimal32(amount);
    }
    static Value Largest() {
        if constexpr (N == TypeCode::Currency) return ECurrency::MaxValue();
        if constexpr (N != TypeCode::Currency) return Value(Value::kLimit);
    }
    static Value Smallest() {
        if constexpr (N == TypeCode::Currency) return ECurrency::MinValue();
        if constexpr (N != TypeCode::Currency) return Value(-Value::kLimit);
    }

    static ECurrency Read(const ETypeHandler& other) {
        return TypeCategorieHandler<N>::ReadRoot(other);
    }
    static std::unique_ptr<ETypeHandler> Result(ECurrency amount) {
        return numbers::MakeValueHandler(TypeCode::Currency, amount);
    }
    Value Get() const { return numbers::Load<Value>(this->GetData()); }
    void Set(Value value) const { numbers::Store(this->GetData(), value); }
};
