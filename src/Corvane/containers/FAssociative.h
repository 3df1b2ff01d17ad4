// Maps that keep their entries in the order of insertion. A map is a table of pairs: walk it, and
// remove entries, as in any table.
#pragma once

#include <stdexcept>
#include <utility>

#include "Corvane/containers/PTableau.h"
#include "Corvane/containers/Search.h"

template <class K, class V>
struct EPair {
    using Key = K;
    using Value = V;

    K key;
    V value;
};

// Modules share maps, so the order of the virtual operations is fixed. Even a const search moves
// the starting point of the next: a map serves one thread at a time.
template <class Pair>
class EAssociative : public PTableau<Pair> {
public:
    using Key = typename Pair::Key;
    using Value = typename Pair::Value;

    EAssociative() = default;
    EAssociative(const EAssociative&) = default;
    EAssociative& operator=(const EAssociative&) = default;
    virtual ~EAssociative() = default;

    // False, and nothing changed, unless the old key is present and the new one absent.
    virtual bool ChangeKey(const Key& oldKey, const Key& newKey) {
        const int index = IndexOf(oldKey);
        if (index == kNotFound || Contains(newKey)) return false;
        this->GetAt(index).key = newKey;
        return true;
    }

    // 0 for equal keys, otherwise 1.
    virtual int Compare(const Key& a, const Key& b) const { return a == b ? 0 : 1; }

    // The index of the key's entry, or what the mode says. Only an insertion unshares the map.
    virtual int Find(const Key& key, FindMode mode) {
        return SearchUnsorted(
            this->Count(), lastFound_, mode, [&](int i) { return Compare(key, GetKeyAt(i)) == 0; },
            [&](int i) { InsertKey(i, key); });
    }

    int IndexOf(const Key& key) const {
        // An exact search changes nothing but the mutable starting point.
        return const_cast<EAssociative*>(this)->Find(key, FindMode::FindExact);
    }
    bool Contains(const Key& key) const { return IndexOf(key) != kNotFound; }

    const Key& GetKeyAt(uint32_t index) const { return (*this)[index].key; }
    // A copy into `out`, which is returned.
    Key& GetKeyAt(Key& out, uint32_t index) const { return out = GetKeyAt(index); }

    // Null when the key is absent.
    const Value* Lookup(const Key& key) const {
        const int index = IndexOf(key);
        return index == kNotFound ? nullptr : &(*this)[index].value;
    }

    // Throws std::out_of_range when the key is absent.
    const Value& Get(const Key& key) const { return (*this)[IndexOfPresent(key)].value; }
    Value& Get(const Key& key) { return this->GetAt(IndexOfPresent(key)).value; }

    // A new entry holds a default value.
    Value& GetOrAdd(const Key& key) { return this->GetAt(Find(key, FindMode::FindOrInsert)).value; }
    void Set(const Key& key, Value value) { GetOrAdd(key) = std::move(value); }

protected:
    void InsertKey(int index, const Key& key) { this->Insert(index, Pair{key, Value()}); }

    mutable int lastFound_ = kNotFound;

private:
    int IndexOfPresent(const Key& key) const {
        const int index = IndexOf(key);
        if (index == kNotFound) throw std::out_of_range("The map lacks the key");
        return index;
    }
};

template <class K, class V>
class FAssociative : public EAssociative<EPair<K, V>> {};
