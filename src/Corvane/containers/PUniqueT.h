// Tables that hold each value once. Texts, and records that compare like them, ignore letter case.
#pragma once

#include <utility>

#include "Corvane/containers/PTableau.h"
#include "Corvane/containers/Search.h"

// In ascending order.
template <class T>
class PUniqueT : public PTableau<T> {
public:
    int Find(const T& value, FindMode mode) {
        return SearchSorted(
            this->Count(), lastFound_, mode, [&](int i) { return Compare(value, (*this)[i]); },
            [&](int i) { this->Insert(i, value); });
    }

    bool Contains(const T& value) const {
        return PUniqueT(*this).Find(value, FindMode::FindExact) != kNotFound;
    }

    // The value replaces an equal one. Returns the count before the call.
    uint32_t Add(const T& value) {
        const uint32_t count = this->Count();
        this->SetAt(Find(value, FindMode::FindOrInsert), value);
        return count;
    }

    // By value; RemoveRange removes by index.
    void Remove(const T& value) {
        const int index = Find(value, FindMode::FindExact);
        if (index != kNotFound) this->RemoveRange(1, index);
        lastFound_ = kNotFound;
    }

private:
    static int Compare(const T& a, const T& b) {
        if constexpr (requires { a.CompareNoCase(b); }) {
            return a.CompareNoCase(b);
        } else {
            return ThreeWay(a, b);
        }
    }

    int lastFound_ = kNotFound;
};

// In the order of insertion. T has a member EqualsNoCase.
template <class T>
class PUniqueListT : public PTableau<T> {
public:
    int Find(const T& value, FindMode mode) {
        return SearchUnsorted(
            this->Count(), lastFound_, mode, [&](int i) { return value.EqualsNoCase((*this)[i]); },
            [&](int i) { this->Insert(i, value); });
    }

    // The value replaces an equal one. Returns the count before the call.
    uint32_t Add(const T& value) {
        const uint32_t count = this->Count();
        this->SetAt(Find(value, FindMode::FindOrInsert), value);
        return count;
    }

private:
    int lastFound_ = kNotFound;
};
