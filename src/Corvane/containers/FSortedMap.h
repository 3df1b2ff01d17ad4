// Maps that keep their entries in ascending order of the keys, which need == and <.
#pragma once

#include <algorithm>

#include "Corvane/containers/FAssociative.h"

template <class Pair>
class ESortedMap : public EAssociative<Pair> {
public:
    using Key = typename Pair::Key;

    // Moves the entry to its new place; its value keeps its address.
    bool ChangeKey(const Key& oldKey, const Key& newKey) override {
        const int from = this->IndexOf(oldKey);
        if (from == kNotFound || this->Contains(newKey)) return false;

        // The place is counted with the entry still where it was.
        const int place = Find(newKey, FindMode::FindNearest);
        this->GetAt(from).key = newKey;
        this->MoveElement(from, place > from ? place - 1 : place);
        return true;
    }

    // -1, 0 or 1.
    int Compare(const Key& a, const Key& b) const override { return ThreeWay(a, b); }

    int Find(const Key& key, FindMode mode) override {
        return SearchSorted(
            this->Count(), this->lastFound_, mode,
            [&](int i) { return Compare(key, this->GetKeyAt(i)); },
            [&](int i) { this->InsertKey(i, key); });
    }
};

template <class K, class V>
class FSortedMap : public ESortedMap<EPair<K, V>> {
public:
    // The keys are compared as this map compares them.
    bool operator==(const FSortedMap& other) const {
        return std::ranges::equal(*this, other, [&](const auto& ours, const auto& theirs) {
            return this->Compare(ours.key, theirs.key) == 0 && ours.value == theirs.value;
        });
    }
};
