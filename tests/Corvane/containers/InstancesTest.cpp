// The containers on element types shaped like those of the libraries above: polymorphic records,
// keys that share their storage, and maps within maps.
#include <gtest/gtest.h>

#include <typeinfo>

#include "Corvane/containers/PUniqueT.h"
#include "Corvane/text/FDictionnary.h"
#include "support/Texts.h"

namespace {

using testing::ElementsAre;
using enum FindMode;

// A header line: its subclasses add no data and override only the destructor.
struct Line {
    // The value is built from the parameter, which hides the member of the same name.
    explicit Line(const Chaine& name) : name(name) { values.Add(name + " value"); }
    Line(const Line&) = default;
    virtual ~Line() = default;

    Chaine name;
    PTableau<Chaine> values;
};

struct Challenge : Line {
    using Line::Line;
    // Declaring the copy constructor leaves the class without a move constructor, so moving an
    // element copies it.
    Challenge(const Challenge&) = default;
    ~Challenge() override { ++destroyed; }

    static inline int destroyed = 0;
};

TEST(Instances, ALineTableGivesItsCopiesTheClassOfItsElements) {
    PTableau<Challenge> challenges;
    challenges.Insert(0, Challenge("WWW-Authenticate"));
    const auto shared = challenges;
    const Line& written = challenges.GetAt(0);
    // typeid looks through the reference at the dynamic type, so this fails if the private copy
    // was built as a plain Line.
    EXPECT_EQ(typeid(written), typeid(Challenge));
    // Copying the record leaves its texts in common: both tables' values point at the same
    // characters.
    EXPECT_EQ(challenges[0].values[0].c_str(), shared[0].values[0].c_str());

    PTableau<Line> lines;
    const Line* sources[] = {&challenges[0]};
    // The arguments are the number of elements to insert, the index, the sources and their number.
    // The Challenge is copied into a table of Line, so the new element is a Line.
    lines.InsertCopies(1, 0, sources, 1);
    const Line& copied = lines[0];
    EXPECT_EQ(typeid(copied), typeid(Line));
    EXPECT_EQ(lines[0].name, "WWW-Authenticate");

    // Reset here because the temporary passed to Insert has already been counted. The removal then
    // destroys one element, since `shared` keeps its own.
    Challenge::destroyed = 0;
    challenges.RemoveRange(1, 0);
    EXPECT_EQ(Challenge::destroyed, 1);
}

// A template path: entries shared on copy and assignment, ordered by their number, then by text.
struct Wildcard {
    explicit Wildcard(const char* name = "") : name(name) {}
    Wildcard(const Wildcard&) = default;
    virtual ~Wildcard() { ++destroyed; }

    Chaine name;
    static inline int destroyed = 0;
};

struct Path {
    Path() = default;
    Path(std::initializer_list<const char*> names) {
        for (const char* name : names) entries.Add(Wildcard(name));
    }

    // The brackets keep entry limits visible: {"a", "bc"} gives <a><bc> and {"ab", "c"} gives
    // <ab><c>, which would be equal if simply joined.
    Chaine Text() const {
        Chaine text;
        for (const Wildcard& entry : entries) text.Append("<").Append(entry.name).Append(">");
        return text;
    }
    // The number of entries decides first, so {"b"} comes before {"a", "a"}.
    bool operator<(const Path& other) const {
        if (entries.Count() != other.entries.Count()) {
            return entries.Count() < other.entries.Count();
        }
        return Text().Compare(other.Text()) < 0;
    }
    bool operator==(const Path& other) const {
        return entries.Count() == other.entries.Count() && Text() == other.Text();
    }

    PTableau<Wildcard> entries;
};

}  // namespace

// Compiles every member of the map for a class key. It stands outside the unnamed namespace
// because an explicit instantiation must be placed in a namespace that encloses the template.
template class FSortedMap<Path, uint32_t>;

namespace {

TEST(Instances, PathKeysRunByLengthAndAreSharedNotCopied) {
    FSortedMap<Path, uint32_t> masks;
    for (const Path& path : {Path{"a", "c"}, Path{"b"}, Path{"a", "b"}, Path{"a", "a"}}) {
        // The value is the count before the insertion, so {"a", "a"}, set last, gets 3; that 3
        // must follow it to its new key below.
        masks.Set(path, masks.Count());
    }
    std::vector<Chaine> texts;
    for (const auto& entry : masks) texts.push_back(entry.key.Text());
    EXPECT_THAT(texts, ElementsAre("<b>", "<a><a>", "<a><b>", "<a><c>"));
    EXPECT_EQ(masks.IndexOf(Path{"a", "b"}), 2);

    // The entry takes the new path's entries; the old ones live on while a copy holds them.
    const Path old = {"a", "a"};
    const Path replacement = {"z"};
    {
        // Shares the entries of <a><a> at index 1, so changing that key destroys nothing until
        // this copy leaves the scope; then its two entries go. The new key <z> also lands at index
        // 1, after <b>.
        const Path held = masks.GetKeyAt(1);
        Wildcard::destroyed = 0;
        EXPECT_TRUE(masks.ChangeKey(old, replacement));
        EXPECT_EQ(masks.GetKeyAt(1).entries.GetBlock(), replacement.entries.GetBlock());
        EXPECT_EQ(masks.Get(replacement), 3u);
        EXPECT_EQ(Wildcard::destroyed, 0);
    }
    EXPECT_EQ(Wildcard::destroyed, 2);
}

// A discount-grid column: a value that holds a map of its own.
struct Column {
    FSortedMap<uint32_t, double> values;
};

TEST(Instances, AMapWithinAMapIsUnsharedLevelByLevel) {
    FSortedMap<uint32_t, Column> grid;
    grid.GetOrAdd(1).values.Set(0, 5.0);
    auto copy = grid;
    // Get on the non-const copy separates the outer maps, yet the inner map is still one block for
    // the grid and this column.
    const Column column = copy.Get(1);
    EXPECT_EQ(column.values.GetBlock(), grid.Get(1).values.GetBlock());

    copy.Get(1).values.Set(0, 7.0);
    // Read through as_const, so that the check itself does not ask for write access.
    EXPECT_EQ(std::as_const(grid).Get(1).values.Get(0), 5.0);
    EXPECT_EQ(std::as_const(column).values.Get(0), 5.0);
    EXPECT_EQ(std::as_const(copy).Get(1).values.Get(0), 7.0);
}

TEST(Instances, TheNameIndexOfAHeaderIgnoresLetterCase) {
    FDictionnaryNoCase<PUniqueT<uint32_t>> index;
    // A new name gets an empty set, which has no block until a number is added.
    EXPECT_EQ(index.GetOrAdd("Content-Length").GetBlock(), nullptr);
    index.GetOrAdd("content-length").Add(3);
    index.GetOrAdd("CONTENT-LENGTH").Add(1);
    index.GetOrAdd("Host").Add(0);
    EXPECT_THAT(Items(index.Get("content-length")), ElementsAre(1, 3));
    // The entry keeps the spelling it was first added with, whichever case later look-ups use.
    EXPECT_EQ(index.GetKeyAt(0), "Content-Length");

    const auto before = index;
    index.RemoveRange(index.Count(), 0);
    EXPECT_EQ(index.GetBlock(), nullptr);
    EXPECT_THAT(Items(before.Get("HOST")), ElementsAre(0));
}

// A file sent with the closing request, known by its name.
struct SentFile {
    // The list recognises equal records by this member, so the size plays no part.
    bool EqualsNoCase(const SentFile& other) const { return name.EqualsNoCase(other.name); }

    Chaine name;
    uint32_t size;
};

TEST(Instances, AListOfRecordsHoldsEachNameOnce) {
    PUniqueListT<SentFile> files;
    EXPECT_EQ(files.Find({"A.JPG", 1}, FindOrInsert), 0);
    EXPECT_EQ(files.Find({"b.jpg", 2}, FindOrInsert), 1);
    // The name is found in another case, and the record already there stays: its size is still 1
    // below.
    EXPECT_EQ(files.Find({"a.jpg", 3}, FindOrInsert), 0);
    EXPECT_EQ(files.Find({"c.jpg", 4}, FindExact), kNotFound);
    EXPECT_EQ(files.Count(), 2u);
    EXPECT_EQ(files[0].size, 1u);
}

}  // namespace
