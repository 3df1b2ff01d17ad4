/*
 * Checks the sorted, unsorted and dictionary maps and the sets built on the same tables. MapOf
 * fills a map through Set, the test searches or changes it, and KeysOf reads the keys back in
 * table order. Several tests look past the results, at comparisons, allocations or shared blocks,
 * since the maps remember where the last search ended and share storage between copies.
 */
#include <gtest/gtest.h>

#include "Corvane/containers/PUniqueT.h"
#include "Corvane/text/FDictionnary.h"
#include "support/Faults.h"
#include "support/Texts.h"

// Every member compiles for the shapes of key and value that the library uses.
template class ESortedMap<EPair<short, void* (*)(short)>>;
template class EAssociative<EPair<Chaine, PUniqueT<uint32_t>>>;
template class FDictionnary<double>;
template class PUniqueT<Chaine>;

namespace {

using testing::ElementsAre;
using enum FindMode;

template <class Map>
auto KeysOf(const Map& map) {
    std::vector<typename Map::Key> keys;
    for (const auto& entry : map) keys.push_back(entry.key);
    return keys;
}

// Each value is the number of entries before its key was set: {40, 10, 30} gives 40 the value 0,
// 10 the value 1 and 30 the value 2. A value thus tells which key it came with.
template <class Map = FSortedMap<int, int>>
Map MapOf(std::initializer_list<typename Map::Key> keys) {
    Map map;
    for (const auto& key : keys) map.Set(key, map.Count());
    return map;
}

TEST(SortedMap, EachModeAnswersAlikeWhereverTheLastSearchEnded) {
    const auto map = MapOf({40, 10, 30, 20, 50});
    const struct {
        int key;
        // Indexed by the mode's numeric value, in the order of the loop below. For 15, between 10
        // and 20: no exact match, next is 1, previous is 0, and 1 is both the insertion place and
        // the nearest.
        int answers[5];
    } cases[] = {
        {5, {-1, 0, -1, 0, 0}},  {10, {0, 0, 0, 0, 0}},  {15, {-1, 1, 0, 1, 1}},
        {30, {2, 2, 2, 2, 2}},   {45, {-1, 4, 3, 4, 4}}, {50, {4, 4, 4, 4, 4}},
        {55, {-1, -1, 4, 5, 5}},
    };
    for (const auto& [key, answers] : cases) {
        for (const FindMode mode : {FindExact, FindNext, FindPrevious, FindOrInsert, FindNearest}) {
            for (const int last : {0, 10, 20, 30, 40, 50}) {
                auto copy = map;
                // Leaves the remembered position at a chosen entry; 0 is no key, which covers a
                // search that failed.
                copy.Find(last, FindExact);
                EXPECT_EQ(copy.Find(key, mode), answers[static_cast<int>(mode)]) << key;
                EXPECT_TRUE(std::ranges::is_sorted(KeysOf(copy)));
            }
        }
    }
    // The extra parentheses keep the comma of the template arguments from splitting the macro's.
    EXPECT_EQ((FSortedMap<int, int>().Find(1, FindNearest)), kNotFound);
}

TEST(SortedMap, RepeatedAndAscendingKeysCostFewComparisons) {
    struct CountingMap : FSortedMap<int, int> {
        int Compare(const int& a, const int& b) const override {
            ++comparisons;
            return ThreeWay(a, b);
        }
        // Mutable because Compare is const.
        mutable int comparisons = 0;
    } map;
    for (int key = 0; key < 1000; ++key) map.GetOrAdd(key);
    // Two comparisons a key at most. A full binary search would need up to ten for each, so
    // appending has to start from the last entry.
    EXPECT_LE(map.comparisons, 2000);

    map.comparisons = 0;
    map.IndexOf(333);
    // Halving 1000 entries takes about ten comparisons, and the limit leaves two for trying the
    // remembered entry. The exchange resets the count for the repeat, which must cost one.
    EXPECT_LE(std::exchange(map.comparisons, 0), 12);
    map.IndexOf(333);
    EXPECT_EQ(std::exchange(map.comparisons, 0), 1);

    // Past the end, the next search starts from the last entry.
    EXPECT_EQ(map.Find(5000, FindNearest), 1000);
    map.comparisons = 0;
    map.IndexOf(999);
    EXPECT_EQ(map.comparisons, 1);
}

TEST(SortedMap, AChangedKeyMovesToItsPlaceWithItsValue) {
    const struct {
        int from, to;
        bool changed;
        std::vector<int> keys;
    } cases[] = {
        {10, 35, true, {20, 30, 35}},  {30, 5, true, {5, 10, 20}},    {20, 15, true, {10, 15, 30}},
        {20, 25, true, {10, 25, 30}},  {10, 5, true, {5, 20, 30}},    {10, 25, true, {20, 25, 30}},
        {20, 30, false, {10, 20, 30}}, {20, 20, false, {10, 20, 30}}, {15, 16, false, {10, 20, 30}},
    };
    const auto before = MapOf({10, 20, 30});
    for (const auto& [from, to, changed, keys] : cases) {
        auto map = before;
        EXPECT_EQ(map.ChangeKey(from, to), changed);
        EXPECT_EQ(KeysOf(map), keys);
        // An unchanged case skips the look-up, as Get throws for an absent key such as 16.
        EXPECT_TRUE(!changed || map.Get(to) == before.Get(from));
    }
}

TEST(Map, ALookUpNeitherUnsharesNorAllocates) {
    const auto map = MapOf<FDictionnaryNoCase<int>>({"a", "b"});
    auto copy = map;
    // Built outside the counted call, so that an allocation for the text itself is not charged to
    // the map.
    const Chaine key = "B";
    EXPECT_EQ(support::CountAllocations([&] {
                  copy.Find(key, FindOrInsert);
                  copy.Lookup(key);
                  copy.GetKeyAt(0);
                  Chaine out;
                  EXPECT_EQ(copy.GetKeyAt(out, 1), "b");
                  std::as_const(copy).Get(key);
              }),
              0u);
    EXPECT_EQ(copy.GetBlock(), map.GetBlock());

    // Writing through the non-const Get gives the copy its own block, so the original keeps 1.
    copy.Get(key) = 7;
    EXPECT_EQ(map.Get(key), 1);

    auto spare = MapOf<FDictionnaryNoCase<int>>({"a", "b"});
    const Chaine added = "c";
    EXPECT_EQ(support::CountAllocations([&] { spare.GetOrAdd(added) = 3; }), 0u);
    EXPECT_THROW(map.Get("absent"), std::out_of_range);
}

TEST(Map, RemovingThroughTheTableLeavesSearchesSound) {
    auto sorted = MapOf({1, 2, 3});
    auto unsorted = MapOf<FAssociative<int, int>>({1, 2, 3});
    // Setting 3 ended at index 2, which this removal takes away; the next search must not trust
    // that position.
    sorted.Remove(1, 2);
    unsorted.Remove(1, 2);
    EXPECT_FALSE(sorted.Contains(3));
    EXPECT_FALSE(unsorted.Contains(3));
}

TEST(Dictionary, EachKindHasItsOrder) {
    const std::initializer_list<Chaine> keys = {"a", u"é"_ansi, "B", "A"};
    EXPECT_THAT(KeysOf(MapOf<FNamedArray<int>>(keys)), ElementsAre("a", u"é"_ansi, "B", "A"));
    EXPECT_THAT(KeysOf(MapOf<FDictionnary<int>>(keys)), ElementsAre("A", "B", "a", u"é"_ansi));
    // Here "A" finds "a", whose spelling stays, and the accented letter comes before the others,
    // unlike in the byte order above.
    EXPECT_THAT(KeysOf(MapOf<FDictionnaryNoCase<int>>(keys)), ElementsAre(u"é"_ansi, "a", "B"));

    // Bytes count as unsigned, and a NUL within a text is one of them.
    const Chaine withNul(std::string_view("a\0b", 3));
    const auto map = MapOf<FSortedMap<Chaine, int>>({u"é"_ansi, withNul, "a", "B", "A"});
    EXPECT_THAT(KeysOf(map), ElementsAre("A", "B", "a", withNul, u"é"_ansi));
    EXPECT_EQ(map.IndexOf(withNul), 3);
}

TEST(Dictionary, EqualityUsesItsOwnComparisonForKeysOnly) {
    FDictionnaryNoCase<Chaine> a, b;
    a.Set("key", "value");
    b.Set("KEY", "value");
    EXPECT_TRUE(a == b);
    // Finds the entry "KEY" and replaces its value; values are compared with their case.
    b.Set("key", "VALUE");
    EXPECT_FALSE(a == b);
}

TEST(UnsortedMap, KeysChangeInPlace) {
    auto map = MapOf<FAssociative<int, int>>({3, 1, 2});
    EXPECT_TRUE(map.ChangeKey(1, 9));
    // Refused because 2 is already a key.
    EXPECT_FALSE(map.ChangeKey(3, 2));
    EXPECT_THAT(KeysOf(map), ElementsAre(3, 9, 2));
    EXPECT_EQ(map.Find(5, FindNearest), 2);
    // Without an order an absent key has no next entry, while FindNearest gives the last index.
    EXPECT_EQ(map.Find(5, FindNext), kNotFound);
}

TEST(Set, ValuesAreHeldOnceInTheirLatestSpelling) {
    PUniqueT<uint32_t> numbers;
    // UINT32_MAX must sort last, which a comparison by signed difference would get wrong.
    for (const uint32_t value : {UINT32_MAX, 5u, 1u, 5u}) numbers.Add(value);
    numbers.Remove(1);
    numbers.Remove(7);
    EXPECT_THAT(Items(numbers), ElementsAre(5, UINT32_MAX));

    PUniqueT<Chaine> sorted;
    PUniqueListT<Chaine> list;
    for (const char* name : {"b", "a", "B"}) {
        // Add cannot be answering with an index here: "a" goes to 0 in the sorted set and to 1 in
        // the list. "B" then replaces "b" in both.
        EXPECT_EQ(sorted.Add(name), list.Add(name));
    }
    EXPECT_THAT(Items(sorted), ElementsAre("a", "B"));
    EXPECT_THAT(Items(list), ElementsAre("B", "a"));
    EXPECT_EQ(list.Find("c", FindExact), kNotFound);
}

}  // namespace
