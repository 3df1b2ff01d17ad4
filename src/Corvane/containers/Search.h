// The two searches behind every map and set. Each starts where the last one ended, so asking for
// the same key again costs one comparison, and adding keys in ascending order costs two.
#pragma once

#include <algorithm>
#include <cstdint>

inline constexpr int kNotFound = -1;

// What a search gives when the key is absent.
enum class FindMode : uint32_t {
    FindExact = 0,     // kNotFound.
    FindNext = 1,      // The first greater key; kNotFound if there is none, or no order.
    FindPrevious = 2,  // The last smaller key; kNotFound if there is none, or no order.
    FindOrInsert = 3,  // A new entry, at its place or else at the end.
    FindNearest = 4,   // The key's place, up to the count; without order, the last entry.
};

// -1, 0 or 1.
template <class T>
int ThreeWay(const T& a, const T& b) {
    if (a < b) return -1;
    return a == b ? 0 : 1;
}

// `compareWith(i)` orders the key against entry i, and `insertAt(i)` gives the key an entry there.
// `lastFound` may be stale.
template <class Compare, class Insert>
int SearchSorted(int count, int& lastFound, FindMode mode, Compare compareWith, Insert insertAt) {
    // The key lies strictly between the entries `low` and `high`.
    int low = -1;
    int high = count;
    int probe = lastFound >= 0 && lastFound < count ? lastFound : (count - 1) / 2;
    while (high - low > 1) {
        const int order = compareWith(probe);
        if (order == 0) return lastFound = probe;
        (order < 0 ? high : low) = probe;
        // Try the table's ends before bisecting: new keys often lie beyond them.
        probe = low < 0 ? 0 : high == count ? count - 1 : low + (high - low) / 2;
    }

    switch (mode) {
        case FindMode::FindNext: return lastFound = high < count ? high : kNotFound;
        case FindMode::FindPrevious: return lastFound = low;
        case FindMode::FindNearest:
            if (count == 0) break;
            lastFound = std::min(high, count - 1);
            return high;
        case FindMode::FindOrInsert:
            insertAt(high);
            // Past the last entry, the next search starts from the entry that was last.
            lastFound = high == count && count > 0 ? count - 1 : high;
            return high;
        case FindMode::FindExact: break;
    }
    return lastFound = kNotFound;
}

// The same for entries in no order, which `matches(i)` tests: from the last found, wrapping round.
template <class Match, class Insert>
int SearchUnsorted(int count, int& lastFound, FindMode mode, Match matches, Insert insertAt) {
    int probe = lastFound >= 0 && lastFound < count ? lastFound : 0;
    for (int tried = 0; tried < count; ++tried) {
        if (matches(probe)) return lastFound = probe;
        if (++probe == count) probe = 0;
    }

    if (mode == FindMode::FindOrInsert) {
        insertAt(count);
        return lastFound = count;
    }
    return lastFound = mode == FindMode::FindNearest ? count - 1 : kNotFound;
}
