/*
 * Checks the table that the other containers rest on: its elements, its growth, and the block that
 * copies share until one of them writes. Results are compared with literal lists or with a
 * std::vector that takes the same steps. Elements are reached through a table of slots, so the
 * tests also compare addresses to show that elements stay put while slots move. The later tests
 * pass a table its own elements and make allocations fail.
 */
#include "Corvane/containers/PTableau.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/Faults.h"
#include "support/Texts.h"

namespace {

using testing::ElementsAre;

// Holds a table of its own kind, and has a virtual destructor, as XML elements do.
struct Node {
    virtual ~Node() = default;
    // The element type is still incomplete here, so the table must be declarable before Node is.
    PTableau<Node> children;
};

TEST(PTableau, EveryMemberCompilesForPlainAndClassElements) {
    PTableau<bool> flags;
    // On an empty table this adds a default element, so Append makes a second.
    EXPECT_FALSE(flags.GetLastOrAdd());
    EXPECT_TRUE(flags.Append(true).GetLast());

    PTableau<const char*> pointers;
    // Index 5 grows the table to six elements, the new pointers null.
    EXPECT_EQ(pointers.GetAtGrow(5), nullptr);
    EXPECT_EQ(pointers.Count(), 6u);

    PTableau<Chaine> texts = {"a", "b"};
    const Chaine* sources[] = {&Chaine::CrLf, &Chaine::Empty};
    // Three copies from two sources start again at the first: CRLF, empty, CRLF.
    texts.InsertCopies(3, 1, sources, 2);
    EXPECT_THAT(Items(texts), ElementsAre("a", "\r\n", "", "\r\n", "b"));
    // An index past the end yields a default value and leaves the table alone.
    EXPECT_EQ(texts.GetCopy(5), "");
}

TEST(PTableau, InsertPadsAndRemoveClips) {
    PTableau<int> table = {0, 1, 2};
    // Index 5 is two past the end of three elements; the gap is filled with the inserted value
    // too.
    table.Insert(5, 9);
    EXPECT_THAT(Items(table), ElementsAre(0, 1, 2, 9, 9, 9));
    table.Remove(6, 1);
    // The count is clipped to the end. In 32 bits 2 + UINT32_MAX wraps to 1, so a plain sum would
    // give a wrong limit.
    table.Remove(2, UINT32_MAX);
    EXPECT_THAT(Items(table), ElementsAre(0, 1));
    table.SetSize(0);
    EXPECT_EQ(table.GetBlock(), nullptr);
}

TEST(PTableau, ItBehavesAsAVectorWhoseCopiesStayApart) {
    // A fixed seed makes a failing step repeatable.
    std::mt19937 random(1);
    PTableau<std::string> table;
    std::vector<std::string> model;
    for (int step = 0; step < 2000; ++step) {
        // One step in three changes a table that shares its block, the others a private one.
        const auto copy = step % 3 == 0 ? table : PTableau<std::string>();
        const auto copied = Items(copy);
        const uint32_t at = random() % (model.size() + 1);
        const uint32_t n = random() % 7;
        if (random() % 5 < 3) {
            table.Insert(at, std::string(20, 'a' + step % 26), n);
            model.insert(model.begin() + at, n, std::string(20, 'a' + step % 26));
        } else {
            // Removals take twice the count but come less often, so the table keeps shrinking back
            // and also runs into its end. The vector needs the clipping written out, as erasing
            // past its end is undefined.
            table.Remove(at, 2 * n);
            model.erase(model.begin() + at,
                        model.begin() + std::min<size_t>(at + 2 * n, model.size()));
        }
        ASSERT_EQ(Items(table), model);
        ASSERT_EQ(Items(copy), copied);
    }
}

// The spare room is an eighth of the count, at least 4 and at most 1024: 1 + 4 = 5, 40 + 5 = 45,
// 9000 + 1024 = 10024. When that is too little, the block takes just what is needed, as 3 + 10 =
// 13.
TEST(PTableau, ItGrowsByAnEighthWithinLimitsAndMovesNoElement) {
    for (const auto& [count, added, capacity] :
         {std::tuple{1u, 1u, 5u}, {32, 1, 36}, {40, 1, 45}, {9000, 1, 10024}, {3, 10, 13}}) {
        PTableau<int> table;
        table.SetSize(count);
        const int* last = &table.GetLast();
        // Inserted at the front, so the last element changes index but must keep its address.
        table.InsertDefault(added, 0);
        EXPECT_EQ(table.GetBlock()->Capacity(), capacity);
        EXPECT_EQ(&table.GetLast(), last);
    }
}

// The slots of a block of five elements and four spare slots, named by their order in memory.
class Slots {
public:
    Slots() {
        // Names go by address, so a slot keeps its letter wherever it moves; one allocated later
        // shows as '+'.
        for (uint32_t i = 0; i < block_.Capacity(); ++i) names_[block_.GetAt(i)] = char('A' + i);
    }

    MiniConAArray<>& operator*() { return block_; }
    std::string Order() {
        std::string order;
        for (uint32_t i = 0; i < block_.Capacity(); ++i) {
            // The bar separates slots in use from spare ones, and is absent when there are none to
            // spare.
            if (i == MiniConAArray<>::Count(&block_)) order += '|';
            order += names_.contains(block_.GetAt(i)) ? names_[block_.GetAt(i)] : '+';
        }
        return order;
    }

private:
    MiniConAArray<> block_{4, 5, 9};
    std::map<void*, char> names_;
};

TEST(PTableau, SlotsMoveAsPointersInTheirTable) {
    // Insertion takes a count, then an index. InsertSlots(3, 1) brings the spare F, G and H in
    // before B; index 7 is cut to the end. Six slots exceed the four spare, so the block grows by
    // four to 13. Removed slots become spare, and removing all five leaves no slots.
    const struct {
        void (*change)(MiniConAArray<>& block);
        const char* order;
    } cases[] = {
        {[](auto& block) { block.InsertSlots(1, 1); }, "AFBCDE|GHI"},
        {[](auto& block) { block.InsertSlots(3, 1); }, "AFGHBCDE|I"},
        {[](auto& block) { block.InsertSlots(2, 7); }, "ABCDEFG|HI"},
        {[](auto& block) { block.InsertSlots(6, 1); }, "AFGHI++BCDE|++"},
        {[](auto& block) { block.RemoveSlots(1, 1); }, "ACDE|FGHIB"},
        {[](auto& block) { block.RemoveSlots(2, 3); }, "ABC|DEFGHI"},
        {[](auto& block) { block.RemoveSlots(5, 0); }, ""},
        {[](auto& block) { block.MoveSlot(1, 3); }, "ACDBE|FGHI"},
        {[](auto& block) { block.MoveSlot(3, 1); }, "ADBCE|FGHI"},
    };
    for (const auto& [change, order] : cases) {
        Slots slots;
        change(*slots);
        EXPECT_EQ(slots.Order(), order);
    }
}

TEST(PTableau, APrivateCopyHasNoSpareSlots) {
    PTableau<int> table;
    table.SetSize(10);
    table.Remove(9);
    const auto shared = table;
    table.MakeUnique();
    // The copy takes the nine elements without the tenth, spare slot, so the next Add grows it to
    // 9 + 4 = 13. The other holder keeps the old block of 10.
    EXPECT_EQ(table.GetBlock()->Capacity(), 9u);
    table.Add(1);
    EXPECT_EQ(table.GetBlock()->Capacity(), 13u);
    EXPECT_EQ(shared.GetBlock()->Capacity(), 10u);
}

TEST(PTableau, CopyingReadingAndAddingIntoSpareRoomAllocateNothing) {
    PTableau<int> table = {1};
    // Grows the full table of one to five slots, so the counted Add has room.
    table.Add(2);
    EXPECT_EQ(support::CountAllocations([&] {
                  table.Add(3);
                  PTableau<int> copy = table;
                  // Indexing reads without separating the copy, even though it is not const; equal
                  // addresses show that the block is shared.
                  EXPECT_EQ(&copy[2], &std::as_const(table).GetAt(2));
              }),
              0u);
}

TEST(PTableau, AValueMayComeFromTheTableItself) {
    const Chaine text('x', 100);
    PTableau<Chaine> table = {text + "0", text + "1"};
    table.SetAt(0, table[0]);
    table.Insert(0, table[1], 2);
    EXPECT_EQ(table.Add(table), 4u);
    std::string endings;
    // Character 100, after the hundred x's, is the digit that tells the elements apart.
    for (const Chaine& item : table) endings += item[100];
    EXPECT_EQ(endings, "11011101");

    // Shared, so that the insertion copies the elements first, then private; full both times.
    const auto shared = table;
    const Chaine* sources[] = {&table[0], &table[2]};
    // The sources alternate 1, 0, 1, 0, 1 after the first element. They point into this very
    // table, so they must stay readable while it separates and grows.
    table.InsertCopies(5, 1, sources, 2);
    const Chaine* own[] = {&table[2]};
    table.InsertCopies(2, 0, own, 1);
    endings.clear();
    for (const Chaine& item : table) endings += item[100];
    EXPECT_EQ(endings, "001101011011101");

    Node node;
    node.children.Add(Node());
    // The copy being added shares the table that is growing, and must hold the one child that was
    // there when the call began.
    node.children.Add(node);
    EXPECT_EQ(node.children[1].children.Count(), 1u);
    // The source lives inside the table that this assignment releases, so its block has to be held
    // first.
    node.children = node.children[1].children;
    EXPECT_EQ(node.children.Count(), 1u);
}

// Tells a copy that was built from one that was assigned; its copies allocate, and it has no move
// of its own.
struct Built {
    explicit Built(std::string from) : text(std::move(from)) {}
    Built(const Built& other) : text(other.text), copied(true) {}
    Built& operator=(const Built& other) {
        text = other.text;
        assigned = true;
        return *this;
    }
    ~Built() = default;

    std::string text;
    bool copied = false;
    bool assigned = false;
};

TEST(PTableau, SetAtBuildsTheValueInPlaceOfTheElement) {
    PTableau<Built> built = {Built("a"), Built("b")};
    const Built value(std::string(30, 'v'));
    const auto texts = [&] {
        std::vector<std::string> all;
        for (const Built& element : built) all.push_back(element.text);
        return all;
    };
    // The 30-character text makes copying allocate, so a refusal can strike while the new value is
    // being built; the old element must still be there.
    support::RefuseEachAllocation([&] { built.SetAt(0, value); },
                                  [&] { EXPECT_THAT(texts(), ElementsAre("a", "b")); });
    EXPECT_THAT(texts(), ElementsAre(value.text, "b"));
    EXPECT_TRUE(built[0].copied);
    EXPECT_FALSE(built[0].assigned);

    // An element that moves without throwing is built in its own slot.
    PTableau<std::string> strings = {"a", "b"};
    const std::string* slot = &strings[1];
    strings.SetAt(1, std::string(30, 'c'));
    EXPECT_EQ(&strings[1], slot);
    EXPECT_THAT(Items(strings), ElementsAre("a", std::string(30, 'c')));
}

TEST(PTableau, ARefusalLeavesTheElementsAsTheyWere) {
    const std::string a(30, 'a'), b(30, 'b'), c(30, 'c');
    const PTableau<std::string> shared = {a, c};
    PTableau<std::string> table = shared;
    // The insertion must separate the table and then build three strings. Whichever allocation is
    // refused, the table still reads a, c, and the other holder is untouched even after success.
    support::RefuseEachAllocation([&] { table.Insert(1, b, 3); },
                                  [&] { EXPECT_THAT(Items(table), ElementsAre(a, c)); });
    EXPECT_THAT(Items(table), ElementsAre(a, b, b, b, c));
    EXPECT_THAT(Items(shared), ElementsAre(a, c));
}

}  // namespace
