/*
 * Checks when a filter fires and what a map filter copies. The first tests call Accept directly
 * with made-up stacks of open elements, so just masks and paths decide. The later ones run
 * documents through EXMLParser: a map filter matches an element by its path, fills its target from
 * the subtree and is returned by ParseNext once that element has ended. A target lent by the
 * caller is filled again for the next match, so its content has to be read between two calls of
 * ParseNext.
 */
#include "xml/EXMLParserFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XMLFilterFixtures.h"
#include "inet/streams/EInetChaineIStream.h"
#include "support/Texts.h"
#include "xml/EXMLMapElement.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using xmltest::Describe;
using xmltest::StackOf;

constexpr uint32_t kStart = EXMLParser::kStartOfElement;
constexpr uint32_t kText = EXMLParser::kText;
constexpr uint32_t kEnd = EXMLParser::kEndOfElement;
constexpr uint32_t kEndOfDocument = EXMLParser::kEndOfDocument;

struct Event {
    uint32_t event;
    // The names of the open elements, the outermost first. The list refers to an array that lives
    // no longer than the call it is written in, so an Event is not to be kept.
    std::initializer_list<const char*> stack;
    bool fires;
};

void ExpectFirings(EXMLParserFilter& filter, std::initializer_list<Event> events) {
    for (const auto& [event, names, fires] : events) {
        EXPECT_EQ(filter.Accept(event, StackOf(names)), fires)
            << "event " << event << " with " << names.size() << " open elements";
    }
}

TEST(ParserFilter, WithoutADefaultMaskFiresOnEveryEventButTheEnd) {
    EXMLParserFilter filter;
    // Without a default mask this entry has no say: a text inside x fires as well, though the
    // entry names neither that path nor that event.
    filter.SetEvents("<orders>", EXMLParserFilter::EventBit(kStart));
    ExpectFirings(filter, {
                              {kStart, {"orders"}, true},
                              {kText, {"x"}, true},
                              {kEnd, {"orders", "order"}, true},
                              {kEndOfDocument, {}, false},
                          });
}

TEST(ParserFilter, EventsOfTheDefaultMaskFireOnlyOnThePathsOfTheirMasks) {
    EXMLParserFilter filter;
    filter.SetDefaultMask(EXMLParserFilter::kAllEvents);
    // The default mask puts the events under the control of the paths, and this entry grants one
    // event on one path. A text in orders or a start one level deeper is therefore refused.
    filter.SetEvents("<orders>", EXMLParserFilter::EventBit(kStart));
    ExpectFirings(filter, {
                              {kStart, {"orders"}, true},
                              {kText, {"orders"}, false},
                              {kEnd, {"orders"}, false},
                              {kStart, {"orders", "order"}, false},
                              {kStart, {"order"}, false},
                          });

    // Only the start is reported on paths; texts fire everywhere.
    EXMLParserFilter starts;
    starts.SetDefaultMask(EXMLParserFilter::EventBit(kStart));
    ExpectFirings(starts, {{kStart, {"a"}, false}, {kText, {"a"}, true}});
}

TEST(ParserFilter, APathKeepsItsFirstMaskUntilRemoved) {
    EXMLParserFilter filter;
    filter.SetDefaultMask(EXMLParserFilter::kAllEvents);
    filter.SetEvents("<a>", EXMLParserFilter::EventBit(kStart));
    // The slash form and the tag form of a are the same path, so this call finds an entry and
    // changes nothing; a text still does not fire.
    filter.SetEvents("/a", EXMLParserFilter::EventBit(kText));
    ExpectFirings(filter, {{kStart, {"a"}, true}, {kText, {"a"}, false}});

    // A mask of 0 takes the entry away, which lets the next call set a new mask.
    filter.SetEvents("<a>", 0);
    ExpectFirings(filter, {{kStart, {"a"}, false}});
    filter.SetEvents("<a>", EXMLParserFilter::EventBit(kText));
    ExpectFirings(filter, {{kStart, {"a"}, false}, {kText, {"a"}, true}});
}

TEST(ParserFilter, TheShortestMatchingPathDecides) {
    EXMLParserFilter filter;
    filter.SetDefaultMask(EXMLParserFilter::kAllEvents);
    filter.SetEvents("<a><b>", EXMLParserFilter::EventBit(kStart));
    // One entry against two: the star is the shorter path and decides for b inside a even though
    // it was added later, so the start named by the longer path does not fire.
    filter.SetEvents("*", EXMLParserFilter::EventBit(kText));
    ExpectFirings(filter, {{kStart, {"a", "b"}, false}, {kText, {"a", "b"}, true}});
}

// The description of the target of each map filter that the parser hands out, at that moment.
std::vector<std::string> Firings(const std::string& body,
                                 std::initializer_list<EXMLMapElement*> filters) {
    EInetChaineIStream in(Chaine(R"(<?xml version="1.0"?>)" + body));
    EXMLParser parser(&in, CodeOf(Charset::Undecided));
    for (EXMLMapElement* filter : filters) parser.AddFilter(filter);
    std::vector<std::string> fired;
    while (EXMLParserFilter* filter = parser.ParseNext()) {
        // The target is described at once, since the next match writes over it. The cast holds
        // because nothing but map filters is registered here.
        fired.push_back(Describe(*static_cast<EXMLMapElement*>(filter)->GetTarget()));
    }
    return fired;
}

TEST(MapElement, FillsTheCallersFieldsOncePerMatchingElement) {
    char number[16] = {};
    EXMLElement order("order");
    // Ties the attribute to the caller's array, so a match writes its number there. The loop below
    // copies the array before the next match replaces 12 by 13.
    order.SetAttributeText("number", number, sizeof number, EXMLData::Terminated::Yes);
    EXMLMapElement filter("<orders><order>", &order, 0);

    std::vector<std::string> numbers;
    EInetChaineIStream in(Chaine(
        R"(<?xml version="1.0"?><orders><order number="12" state="new"><total>3</total></order>)"
        R"(<order number="13"/></orders>)"));
    EXMLParser parser(&in, CodeOf(Charset::Undecided));
    parser.AddFilter(&filter);
    while (EXMLParserFilter* fired = parser.ParseNext()) {
        EXPECT_EQ(fired, &filter);
        numbers.emplace_back(number);
        EXPECT_EQ(Describe(order), "order number=" + numbers.back());
    }
    EXPECT_THAT(numbers, ElementsAre("12", "13"));
}

EXMLElement OrderWithTwoItems() {
    EXMLElement order("order");
    // Asking for the attribute is enough to create it, and with flags 0 a map filter fills just
    // what the target has. Without this line number would be left out.
    order.GetAttribute("number");
    order.AddChild("item");
    order.AddChild("item");
    return order;
}

EXMLElement OrderWithTextAfterB(bool unnamedChild) {
    EXMLElement order("order");
    order.AddChild("b");
    // An unnamed child is the place for text that follows a child element; without one that text
    // has nowhere to go and is dropped.
    if (unnamedChild) order.AddChild("");
    return order;
}

TEST(MapElement, CopiesTheSubtreeAsItsFlagsSay) {
    const char* const threeItems =
        R"(<order number="1" other="x"><item>a</item><item>b</item><item>c</item></order>)";
    // The target has places for two items. With flags 0 the third item is dropped, with
    // kAddMissing it gets a new child, and with kReuseFirst a, b and c go one after another into
    // the first child, which ends as c while the second stays empty. An element that the target
    // lacks, such as box, hides its whole content, even an item inside it. An order inside an
    // order being copied starts no match of its own.
    const struct {
        const char* name;
        EXMLElement target;
        uint32_t flags;
        const char* body;
        std::vector<std::string> firings;
    } cases[] = {
        {"only what the target has",
         OrderWithTwoItems(),
         0,
         threeItems,
         {"order number=1 (item 'a', item 'b')"}},
        {"all that is missing",
         OrderWithTwoItems(),
         EXMLMapElement::kAddMissing,
         threeItems,
         {"order number=1 other=x (item 'a', item 'b', item 'c')"}},
        {"the first item again",
         OrderWithTwoItems(),
         EXMLMapElement::kReuseFirst,
         threeItems,
         {"order number=1 (item 'c', item)"}},
        {"nothing handed out", OrderWithTwoItems(), EXMLMapElement::kNeverFire, threeItems, {}},
        {"values cleared first",
         OrderWithTwoItems(),
         0,
         R"(<orders><order number="1"><item>a</item><item>b</item></order>)"
         R"(<order><item>c</item></order></orders>)",
         {"order number=1 (item 'a', item 'b')", "order number= (item 'c', item)"}},
        {"text after a child, kept",
         OrderWithTextAfterB(true),
         0,
         "<order>x<b/>y</order>",
         {"order 'x' (b, #text 'y')"}},
        {"text after a child, dropped",
         OrderWithTextAfterB(false),
         0,
         "<order>x<b/>y</order>",
         {"order 'x' (b)"}},
        {"all that a left-out element holds is left out",
         OrderWithTwoItems(),
         0,
         R"(<orders><order><box><item>x<box><item>y</item></box></item></box><item>a</item>)"
         R"(</order><order><item>b</item></order></orders>)",
         {"order number= (item 'a', item)", "order number= (item 'b', item)"}},
        {"a match inside the copy",
         EXMLElement("order"),
         0,
         "<order>1<order>2</order></order><order>3</order>",
         {"order '1'", "order '3'"}},
    };
    for (const auto& test : cases) {
        EXMLElement target = test.target;
        EXMLMapElement filter("order", &target, test.flags);
        EXPECT_EQ(Firings(test.body, {&filter}), test.firings) << test.name;
    }
}

TEST(MapElement, FillsEvenWhenItNeverFires) {
    EXMLElement target = OrderWithTwoItems();
    EXMLMapElement filter("order", &target, EXMLMapElement::kNeverFire);
    EXPECT_THAT(Firings(R"(<order number="7"><item>a</item></order>)", {&filter}), IsEmpty());
    EXPECT_EQ(Describe(target), "order number=7 (item 'a', item)");
}

TEST(MapElement, FiltersOnNestedPathsFireInDocumentOrder) {
    EXMLElement order("order");
    order.GetAttribute("number");
    EXMLElement item("item");
    // Both filters are at work at once: the items end inside the order, so they are handed out
    // before it. The second order has no items and fires alone.
    EXMLMapElement orders("<orders><order>", &order, 0);
    EXMLMapElement items("<orders><order><items><item>", &item, 0);
    EXPECT_THAT(Firings(R"(<orders><order number="1"><items><item>a</item><item>b</item></items>)"
                        R"(</order><order number="2"/></orders>)",
                        {&orders, &items}),
                ElementsAre("item 'a'", "item 'b'", "order number=1", "order number=2"));
}

TEST(MapElement, AnOwnedTargetIsANewTreeForEachElement) {
    EXMLMapElement filter("order", new EXMLElement("first"), EXMLMapElement::kAddMissing);
    // From here the filter answers for the tree given with new, so the test does not delete it.
    // Unlike a lent target, the tree takes the name of the element, order instead of first.
    filter.SetOwnsTarget(true);
    std::vector<const EXMLElement*> targets;
    EInetChaineIStream in(
        Chaine(R"(<?xml version="1.0"?><r><order n="1"/><order><x>2</x></order></r>)"));
    EXMLParser parser(&in, CodeOf(Charset::Undecided));
    parser.AddFilter(&filter);
    std::vector<std::string> fired;
    while (parser.ParseNext()) {
        targets.push_back(filter.GetTarget());
        fired.push_back(Describe(*filter.GetTarget()));
    }
    EXPECT_THAT(fired, ElementsAre("order n=1", "order (x '2')"));
    ASSERT_EQ(targets.size(), 2U);
    EXPECT_NE(targets[0], targets[1]);
}

TEST(MapElement, APathOfRunsAloneCopiesEachTopLevelElement) {
    EXMLElement target("x");
    // One copy is made for each top-level element, and the lent target keeps its own name x while
    // its value goes from 1 to 2.
    EXMLMapElement filter("*", &target, EXMLMapElement::kAddMissing);
    EXPECT_THAT(Firings("<a>1</a><c>2</c>", {&filter}), ElementsAre("x '1'", "x '2'"));
}

TEST(MapElement, AnEmptyPathMatchesNothing) {
    EXMLElement target;
    EXMLMapElement filter("", &target, EXMLMapElement::kAddMissing);
    EXPECT_THAT(Firings("<a><b/></a>", {&filter}), IsEmpty());
}

}  // namespace
