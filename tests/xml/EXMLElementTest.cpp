/*
 * Fixes the behaviour of the XML tree in memory. EXMLData is a name with a value and ordered
 * attributes, EXMLElement adds children that are found by name and index, and EXMLCursor leads to
 * successive children by counting the requests for each name. A value either holds its own content
 * or is bound to a variable of the caller, and then AssignValue writes through to that variable.
 * Copies behave as separate trees, so several tests change one side and check the other, and many
 * compare addresses to tell a found node from a new one.
 */
#include "xml/EXMLElement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Corvane/time/ETimeStamp.h"
#include "support/Texts.h"
#include "xml/EXMLCursor.h"

namespace {

using testing::ElementsAre;

// Goes by index because GetAttribute adds a name that is missing, which would change the list
// under test. Each name is copied into a std::string, so reusing the same Chaine for the next one
// does no harm.
std::vector<std::string> AttributeNames(const EXMLData& data) {
    std::vector<std::string> names;
    Chaine name;
    for (uint32_t i = 0; i < data.CountAttributes(); ++i) {
        data.GetAttributeName(name, static_cast<int32_t>(i));
        names.emplace_back(name.View());
    }
    return names;
}

// The names of the children in document order.
std::vector<std::string> ChildNames(const EXMLElement& element) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < element.CountAllChildren(); ++i) {
        names.emplace_back(element.GetChildAt(i).GetName().View());
    }
    return names;
}

// The value starts as a text of length zero and not as a variant without a type.
TEST(EXMLData, ANewDataHasAnEmptyTextAndNoAttributes) {
    const EXMLData data("d");
    EXPECT_EQ(data.GetName(), "d");
    EXPECT_EQ(data.GetValue().GetTypeCode(), TypeCode::Chaine);
    EXPECT_EQ(data.GetValue().ToChaine(), "");
    EXPECT_EQ(data.CountAttributes(), 0U);
}

// Asking for an unknown attribute creates it as an empty text at the end of the list. Names are
// case-sensitive, so b and B are two attributes.
TEST(EXMLData, AttributesKeepTheOrderInWhichTheyWereFirstAskedFor) {
    EXMLData data("d");
    data.GetAttribute("b") = EVariant(Chaine("1"));
    data.GetAttribute("a");
    // Equal addresses show that a repeated request finds the existing attribute and does not add a
    // second b.
    EXPECT_EQ(&data.GetAttribute("b"), &data.GetAttribute("b"));
    data.GetAttribute("B");
    EXPECT_THAT(AttributeNames(data), ElementsAre("b", "a", "B"));
    EXPECT_EQ(data.GetAttribute("b").ToChaine(), "1");
    EXPECT_EQ(data.GetAttribute("a").GetTypeCode(), TypeCode::Chaine);
}

// Changes an attribute, adds one and sets the value, all in the copy; none of the three may show
// in the original.
TEST(EXMLData, CopiesHaveTheirOwnAttributesOnceEitherChanges) {
    EXMLData original("d");
    original.GetAttribute("a") = EVariant(Chaine("1"));
    EXMLData copy = original;
    copy.GetAttribute("a") = EVariant(Chaine("2"));
    copy.GetAttribute("b");
    copy.GetValue() = EVariant(Chaine("v"));
    EXPECT_THAT(AttributeNames(original), ElementsAre("a"));
    EXPECT_EQ(original.GetAttribute("a").ToChaine(), "1");
    EXPECT_EQ(original.GetValue().ToChaine(), "");
}

// Covers the four kinds of binding: a number, a text with a NUL, a text of fixed length and a
// single character. Reads take the variable's current content, and writes change the variable.
TEST(EXMLData, BoundAttributesReadAndWriteTheCallersFields) {
    int32_t number = 7;
    char terminated[8] = "abc";
    // There is no NUL here, so the length has to come from the size: all four characters belong to
    // the text.
    char fixed[4] = {'w', 'x', 'y', 'z'};
    char single = 'q';
    EXMLData data("d");
    data.SetAttribute("n", {&number, TypeCode::Long, sizeof number})
        .SetAttributeText("t", terminated, sizeof terminated, EXMLData::Terminated::Yes)
        .SetAttributeText("f", fixed, sizeof fixed, EXMLData::Terminated::No)
        .SetAttributeText("c", &single, 0, EXMLData::Terminated::Yes);

    EXPECT_EQ(data.GetAttribute("n").ToChaine(), "7");
    EXPECT_EQ(data.GetAttribute("t").GetTypeCode(), TypeCode::ZString);
    EXPECT_EQ(data.GetAttribute("t").ToChaine(), "abc");
    EXPECT_EQ(data.GetAttribute("f").GetTypeCode(), TypeCode::Str);
    EXPECT_EQ(data.GetAttribute("f").ToChaine(), "wxyz");
    EXPECT_EQ(data.GetAttribute("c").GetTypeCode(), TypeCode::Character);

    // AssignValue converts to the type of the target and leaves that type alone: the text 12
    // becomes the number 12 in the bound variable, and the attribute is still a Long.
    EXMLData::AssignValue(data.GetAttribute("n"), EVariant(Chaine("12")));
    EXMLData::AssignValue(data.GetAttribute("t"), EVariant(Chaine("de")));
    EXMLData::AssignValue(data.GetAttribute("c"), EVariant(Chaine("r")));
    EXPECT_EQ(number, 12);
    EXPECT_STREQ(terminated, "de");
    EXPECT_EQ(single, 'r');
    EXPECT_EQ(data.GetAttribute("n").GetTypeCode(), TypeCode::Long);
}

// The size and the ending choose the type, and the size limits what is written. With size 3 and a
// NUL only xy fits; without a NUL xyz fills the three bytes and the old d stays, giving xyzd. Size
// 0 or less means one character, so only the a is replaced.
TEST(EXMLData, TheValueBindsToATextFieldAsAnAttributeDoes) {
    struct Case {
        int16_t size;
        EXMLData::Terminated terminated;
        TypeCode type;
        const char* stored;
    };
    // The buffer holds "abcd" and a NUL; the text written is "xyz".
    const Case cases[] = {
        {5, EXMLData::Terminated::Yes, TypeCode::ZString, "xyz"},
        {3, EXMLData::Terminated::Yes, TypeCode::ZString, "xy"},
        {3, EXMLData::Terminated::No, TypeCode::Str, "xyzd"},
        {0, EXMLData::Terminated::Yes, TypeCode::Character, "xbcd"},
        {-1, EXMLData::Terminated::No, TypeCode::Character, "xbcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The initializer leaves the bytes after abcd at zero, so reading the buffer as a C string
        // ends even in the cases that write no NUL.
        char buffer[8] = "abcd";
        EXMLData data("d");
        EVariant& value = data.BindValue(buffer, c.size, c.terminated);
        // BindValue returns the data's own value and not a copy, so writing through the reference
        // changes the node.
        EXPECT_EQ(&value, &data.GetValue());
        EXPECT_EQ(value.GetTypeCode(), c.type);
        EXMLData::AssignValue(value, EVariant(Chaine("xyz")));
        EXPECT_STREQ(buffer, c.stored);
    }
}

// The descriptor's size is that of the whole buffer, here 4, with the byte for the NUL counted in;
// only the type code tells the two endings apart.
TEST(EXMLData, ATextFieldDescriptorTellsHowTheTextEnds) {
    char buffer[4];
    const sFieldDesc terminated(buffer, sizeof buffer, sFieldDesc::Terminated::Yes);
    const sFieldDesc fixed(buffer, sizeof buffer, sFieldDesc::Terminated::No);
    EXPECT_EQ(terminated.data, buffer);
    EXPECT_EQ(terminated.typeCode, TypeCode::ZString);
    EXPECT_EQ(terminated.size, sizeof buffer);
    EXPECT_EQ(fixed.typeCode, TypeCode::Str);
}

// Clearing writes through a binding, so the caller's number becomes 0, and unbound texts become
// empty. The attributes themselves stay, in their order.
TEST(EXMLData, ClearingEmptiesEveryValueAndKeepsNamesAndBindings) {
    int32_t number = 7;
    EXMLData data("d");
    data.GetValue() = EVariant(Chaine("v"));
    data.GetAttribute("t") = EVariant(Chaine("x"));
    data.SetAttribute("n", {&number, TypeCode::Long, sizeof number});
    data.ClearValues();
    EXPECT_EQ(number, 0);
    EXPECT_EQ(data.GetValue().ToChaine(), "");
    EXPECT_EQ(data.GetAttribute("t").ToChaine(), "");
    EXPECT_THAT(AttributeNames(data), ElementsAre("t", "n"));

    // A write after the clearing still reaches the variable, which shows that the binding was kept
    // and not replaced by a plain value.
    EXMLData::AssignValue(data.GetAttribute("n"), EVariant(int32_t{5}));
    EXPECT_EQ(number, 5);
}

TEST(EXMLData, ATimeStampReadsTheTextInFreeForm) {
    const Chaine text = "2024-03-05 10:20:30";
    ETimeStamp expected;
    // If the text could not be parsed, two unset time stamps might compare equal and the test
    // would prove nothing.
    ASSERT_TRUE(expected.ParseFreeForm(text));

    // The target's type decides how the text is read: because it already holds a time stamp, the
    // text is parsed and not stored as it is.
    EVariant target{ETimeStamp()};
    EXMLData::AssignValue(target, EVariant(text));
    ETimeStamp got;
    target.GetHandler()->ToTimeStamp(got);
    EXPECT_EQ(target.GetTypeCode(), TypeCode::TimeStamp);
    EXPECT_EQ(got.GetTicks(), expected.GetTicks());
}

// With No, id is converted into the bound number, extra is passed over, and mine is emptied
// because the source has no such attribute. With Yes, extra is added at the end. The name of the
// target is kept in both cases.
TEST(EXMLData, AssignCopiesOnlyTheAttributesThatItHasUnlessToldToAddThem) {
    EXMLData other("o");
    other.GetValue() = EVariant(Chaine("value"));
    other.GetAttribute("id") = EVariant(Chaine("7"));
    other.GetAttribute("extra") = EVariant(Chaine("x"));

    int32_t id = 0;
    EXMLData data("d");
    data.SetAttribute("id", {&id, TypeCode::Long, sizeof id});
    data.GetAttribute("mine") = EVariant(Chaine("stale"));
    data.Assign(other, EXMLData::AddMissing::No);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(data.GetValue().ToChaine(), "value");
    EXPECT_EQ(data.GetAttribute("mine").ToChaine(), "");
    EXPECT_THAT(AttributeNames(data), ElementsAre("id", "mine"));
    EXPECT_EQ(data.GetName(), "d");

    data.Assign(other, EXMLData::AddMissing::Yes);
    EXPECT_THAT(AttributeNames(data), ElementsAre("id", "mine", "extra"));
    EXPECT_EQ(data.GetAttribute("extra").ToChaine(), "x");

    // Assigning a node to itself must not empty the values before they are read.
    data.Assign(data, EXMLData::AddMissing::Yes);
    EXPECT_EQ(data.GetValue().ToChaine(), "value");
}

// The children a, b, a of the edge cases, each with its position as value.
EXMLElement ThreeChildren() {
    EXMLElement element("e");
    for (const char* name : {"a", "b", "a"}) {
        EXMLElement& child = element.AddChild(name);
        // The child is already counted when this runs, so the values are 1 - 1 = 0, 2 - 1 = 1 and
        // 3 - 1 = 2.
        child.GetValue() = EVariant(int32_t(element.CountAllChildren() - 1));
    }
    return element;
}

// The index counts only the children of the same name: the second a has index 1 although it is at
// position 2 of the element, and kLast finds it too.
TEST(EXMLElement, FindsChildrenByNameInDocumentOrder) {
    EXMLElement element = ThreeChildren();
    EXPECT_EQ(element.CountChildren("a"), 2U);
    EXPECT_EQ(element.CountChildren("b"), 1U);
    EXPECT_EQ(element.CountChildren("c"), 0U);
    EXPECT_EQ(element.GetChild("a", EXMLElement::kLast).GetValue().ToInt64(), 2);
    EXPECT_EQ(element.GetChild("a", 0).GetValue().ToInt64(), 0);
    EXPECT_EQ(element.GetChild("b", 0).GetValue().ToInt64(), 1);
    EXPECT_EQ(&element.FindChild("a", 1), &element.GetChild("a", 1));
}

// With several children of the name the last one is returned, here the one with n = 2, and nothing
// is added. A child is added only when the name is missing, and a second request then finds it.
TEST(EXMLElement, GetOrAddChildTakesTheLastOfTheNameOrAddsOne) {
    EXMLElement root("root");
    root.AddChild("a").GetAttribute("n") = EVariant(Chaine("1"));
    root.AddChild("a").GetAttribute("n") = EVariant(Chaine("2"));
    EXPECT_EQ(root.GetOrAddChild("a").GetAttribute("n").ToChaine(), "2");
    EXPECT_EQ(root.CountChildren("a"), 2U);

    EXMLElement& added = root.GetOrAddChild("b");
    EXPECT_EQ(added.GetName(), "b");
    EXPECT_EQ(root.CountAllChildren(), 3U);
    EXPECT_EQ(&root.GetOrAddChild("b"), &root.GetChild("b", EXMLElement::kLast));
    EXPECT_EQ(root.CountAllChildren(), 3U);
}

// Tries a name that does not exist, an index one past the two children called a, and the last
// child of an unknown name.
TEST(EXMLElement, AMissingChildIsFoundAsTheSharedEmptyElement) {
    const EXMLElement element = ThreeChildren();
    for (const auto& [name, index] : {std::pair{"x", 0}, {"a", 2}, {"x", EXMLElement::kLast}}) {
        const EXMLElement& found = element.FindChild(name, index);
        EXPECT_EQ(found.GetName(), "") << name << index;
        EXPECT_EQ(found.CountAttributes(), 0U);
        EXPECT_EQ(found.CountAllChildren(), 0U);
        // The right side asks a temporary element, so the empty element cannot belong to any
        // single tree: every failed search gives the same address. A caller can therefore
        // recognise it, and need not test for null.
        EXPECT_EQ(&found, &EXMLElement().FindChild("y", 0));
    }
}

// Looks up children by name and by position after each removal, since both have to agree once the
// positions have moved.
TEST(EXMLElement, RemovingAChildRenumbersTheOthers) {
    EXMLElement element = ThreeChildren();
    element.RemoveChild("a", 0);
    EXPECT_THAT(ChildNames(element), ElementsAre("b", "a"));
    // The value 1 is the child's old position. It shows that the same node moved to position 0 and
    // was not made anew.
    EXPECT_EQ(element.GetChild("b", 0).GetValue().ToInt64(), 1);
    EXPECT_EQ(&element.GetChild("b", 0), &element.GetChildAt(0));
    EXPECT_EQ(&element.GetChild("a", 0), &element.GetChildAt(1));

    // None of these matches: one a is left, so index 1 is past the end, z does not exist, and b
    // has no index 3. Such a removal changes nothing, and the calls can still be chained.
    element.RemoveChild("a", 1).RemoveChild("z", 0).RemoveChild("b", 3);
    EXPECT_THAT(ChildNames(element), ElementsAre("b", "a"));

    element.RemoveChild("a", EXMLElement::kLast);
    EXPECT_EQ(element.CountChildren("a"), 0U);
    EXPECT_EQ(element.FindChild("a", EXMLElement::kLast).GetName(), "");
    EXPECT_THAT(ChildNames(element), ElementsAre("b"));

    // The name had no children left, so its numbering has to start again at 0, here for the child
    // at position 1.
    element.AddChild("a");
    EXPECT_EQ(&element.GetChild("a", 0), &element.GetChildAt(1));
}

// Adds, changes and removes children of the copy only. The copy goes from a, b, a to a, a, c,
// while the original keeps its names and its first value.
TEST(EXMLElement, CopiesShareChildrenUntilOneOfThemChanges) {
    const EXMLElement original = ThreeChildren();
    EXMLElement copy = original;
    copy.AddChild("c");
    copy.GetChild("a", 0).GetValue() = EVariant(Chaine("changed"));
    copy.RemoveChild("b", 0);
    EXPECT_THAT(ChildNames(original), ElementsAre("a", "b", "a"));
    EXPECT_EQ(original.FindChild("a", 0).GetValue().ToInt64(), 0);
    EXPECT_THAT(ChildNames(copy), ElementsAre("a", "a", "c"));

    const EXMLElement fromData(EXMLData("d"));
    EXPECT_EQ(fromData.GetName(), "d");
}

// Clearing goes down through 1000 levels and keeps the types, so a Long becomes 0 and not an empty
// text. Processing instructions are removed altogether, but every child stays in place.
TEST(EXMLElement, ClearingEmptiesTheValuesOfTheWholeTreeAndKeepsItsShape) {
    EXMLElement root("r");
    root.GetValue() = EVariant(Chaine("v"));
    root.GetProcessingInstructions().Add({"target", "data"});
    EXMLElement* deepest = &root;
    for (int level = 0; level < 1000; ++level) {
        deepest = &deepest->AddChild("c");
        deepest->GetAttribute("a") = EVariant(Chaine("x"));
        deepest->GetValue() = EVariant(int32_t{level});
    }
    root.ClearValues();
    EXPECT_EQ(root.GetValue().ToChaine(), "");
    EXPECT_TRUE(root.GetProcessingInstructions().IsEmpty());
    EXPECT_EQ(deepest->GetValue().ToInt64(), 0);
    EXPECT_EQ(deepest->GetValue().GetTypeCode(), TypeCode::Long);
    EXPECT_EQ(deepest->GetAttribute("a").ToChaine(), "");
    EXPECT_EQ(root.GetChild("c", 0).CountChildren("c"), 1U);
}

// With 100000 levels, one nested call for each level could use up the stack. Copying, clearing and
// destroying a tree must therefore not recurse by depth.
TEST(EXMLElement, TreesOfAnyDepthAreCopiedClearedAndDestroyed) {
    constexpr int kLevels = 100000;
    auto root = std::make_unique<EXMLElement>("r");
    EXMLElement* deepest = root.get();
    for (int level = 0; level < kLevels; ++level) {
        deepest = &deepest->AddChild("c");
        deepest->GetValue() = EVariant(int32_t{level});
    }
    const EXMLElement copy = *root;
    root->ClearValues();
    // Walks down in a loop for the same reason: the test itself must cope with the depth.
    const auto deepestOf = [](const EXMLElement& element) {
        const EXMLElement* last = &element;
        while (last->CountAllChildren() > 0) last = &last->GetChildAt(0);
        return last;
    };
    EXPECT_EQ(deepestOf(*root)->GetValue().ToInt64(), 0);
    EXPECT_EQ(deepestOf(*root)->GetValue().GetTypeCode(), TypeCode::Long);
    root.reset();
    // Clearing the root gave it nodes of its own and left the original ones to the copy. The old
    // pointer is thus still valid after the root is gone, and its value is 100000 - 1 = 99999.
    EXPECT_EQ(deepestOf(copy), deepest);
    EXPECT_EQ(deepest->GetValue().ToInt64(), kLevels - 1);
}

// The first request leads to the item that already exists, and the next two add one each because
// the children have run out. Three requests thus end with three items.
TEST(EXMLCursor, SuccessiveRequestsLeadToSuccessiveChildren) {
    EXMLElement root("r");
    root.AddChild("item").GetValue() = EVariant(Chaine("existing"));
    EXMLCursor cursor(&root, EXMLCursor::ReuseFirst::No);
    EXMLElement* first = cursor.Child("item").GetElement();
    EXMLElement* second = cursor.Child("item").GetElement();
    EXMLElement* third = cursor.Child("item").GetElement();
    EXPECT_EQ(cursor.GetRepeatCount("item"), 3U);
    EXPECT_EQ(cursor.GetRepeatCount("other"), 0U);
    ASSERT_EQ(root.CountChildren("item"), 3U);
    EXPECT_EQ(first->GetValue().ToChaine(), "existing");
    EXPECT_EQ(second, &root.GetChild("item", 1));
    EXPECT_EQ(third, &root.GetChild("item", 2));
}

TEST(EXMLCursor, WithReuseFirstEveryRequestLeadsToTheFirstChild) {
    EXMLElement root("r");
    const EXMLCursor cursor(&root, EXMLCursor::ReuseFirst::Yes);
    // Child counts the request and so changes the cursor, which is why the test works on a copy of
    // the const one. The copy takes over the mode.
    EXMLCursor copy = cursor;
    EXPECT_EQ(copy.GetReuseFirst(), EXMLCursor::ReuseFirst::Yes);
    EXMLCursor child = copy.Child("item");
    EXPECT_EQ(copy.Child("item").GetElement(), child.GetElement());
    EXPECT_EQ(copy.Child("item").GetElement(), child.GetElement());
    EXPECT_EQ(root.CountChildren("item"), 1U);
    // The mode is handed down to the cursor of the child, so it holds for the whole subtree.
    EXPECT_EQ(child.GetReuseFirst(), EXMLCursor::ReuseFirst::Yes);
    const EXMLElement* sub = child.Child("sub").GetElement();
    EXPECT_EQ(sub, &root.GetChild("item", 0).GetChild("sub", 0));
}

// FindChild moves on like Child but never adds an element, and gives null when the children of a
// name have run out. Failed searches are not counted, so a stays at 3.
TEST(EXMLCursor, FindChildCountsOnlyTheChildrenItFinds) {
    EXMLElement root("r");
    for (const char* name : {"b", "a", "c", "a", "b", "a"}) root.AddChild(name);
    EXMLCursor cursor(&root, EXMLCursor::ReuseFirst::No);
    EXPECT_EQ(cursor.FindChild("b"), &root.GetChild("b", 0));
    // Taken after one b was found. The copy must keep that count while the loop goes on with the
    // other cursor.
    const EXMLCursor before = cursor;
    // New names that sort before and after the known one.
    for (const char* name : {"a", "c", "a", "b", "a"}) {
        // The count has to be read before the search, which raises it: the number of children
        // found so far is the index of the next one.
        const uint32_t index = cursor.GetRepeatCount(name);
        EXPECT_EQ(cursor.FindChild(name), &root.GetChild(name, static_cast<int32_t>(index)));
    }
    EXPECT_EQ(cursor.FindChild("a"), nullptr);
    EXPECT_EQ(cursor.FindChild("b"), nullptr);
    EXPECT_EQ(cursor.FindChild("d"), nullptr);
    EXPECT_EQ(cursor.GetRepeatCount("a"), 3U);
    EXPECT_EQ(cursor.GetRepeatCount("b"), 2U);
    EXPECT_EQ(cursor.GetRepeatCount("c"), 1U);
    EXPECT_EQ(cursor.GetRepeatCount("d"), 0U);
    EXPECT_EQ(before.GetRepeatCount("a"), 0U);
    EXPECT_EQ(before.GetRepeatCount("b"), 1U);
}

// A copied cursor carries on from the counts that it was given, so its first request for a leads
// to the second a. Later requests to the copy do not change the counts of the original.
TEST(EXMLCursor, ACopyKeepsTheCountsAndAChildStartsWithNone) {
    EXMLElement root("r");
    EXMLCursor cursor(&root, EXMLCursor::ReuseFirst::No);
    EXMLCursor child = cursor.Child("a");
    child.Child("b");
    EXMLCursor copy = cursor;
    EXPECT_EQ(copy.GetElement(), &root);
    EXPECT_EQ(copy.GetRepeatCount("a"), 1U);
    const EXMLElement* second = copy.Child("a").GetElement();
    EXPECT_EQ(second, &root.GetChild("a", 1));
    // Each call of Child makes a cursor with counts of its own, so the earlier request for b, made
    // through another child cursor, does not appear here.
    EXPECT_EQ(cursor.Child("a").GetRepeatCount("b"), 0U);

    // A cursor made without an element still has one to work on.
    const EXMLCursor standalone;
    EXPECT_NE(standalone.GetElement(), nullptr);
    EXPECT_EQ(standalone.GetReuseFirst(), EXMLCursor::ReuseFirst::No);
}

}  // namespace
