// What decides whether a reader hears of a parser's event.
#pragma once

#include <cstdint>

#include "Corvane/containers/FSortedMap.h"
#include "xml/EXMLParserTemplateStack.h"

// A filter registered with a parser, which asks it after every element event (end of document
// 0, start of element 1, text 2, end of element 3) whether it fires. An event is tested as the
// bit 1 << event of a mask.
//
// The default mask holds the events that the filter reports only on its paths: an event outside
// it fires wherever it happens; one inside it fires when the first path that matches the stack,
// in the paths' order, has the event in its own mask. The end of the document never fires.
class EXMLParserFilter {
public:
    using ElementStack = EXMLParserTemplateStack::ElementStack;

    static constexpr uint32_t kAllEvents = UINT32_MAX;
    static constexpr uint32_t EventBit(uint32_t event) { return event < 32 ? 1U << event : 0; }

    // Default mask 0 and no paths: a filter that fires on every event.
    EXMLParserFilter() = default;
    EXMLParserFilter(const EXMLParserFilter&) = default;
    EXMLParserFilter& operator=(const EXMLParserFilter&) = default;
    virtual ~EXMLParserFilter() = default;

    // Whether the filter fires on `event`, of which `stack` holds the open elements, the
    // element of the event on top.
    virtual bool Accept(uint32_t event, const ElementStack& stack);

    uint32_t GetDefaultMask() const { return defaultMask_; }
    void SetDefaultMask(uint32_t mask) { defaultMask_ = mask; }

    // Adds the path with `mask`, unless it is there already: it then keeps its mask. A mask of
    // 0 removes the path.
    void SetEvents(const EXMLParserTemplateStack& path, uint32_t mask);

private:
    uint32_t defaultMask_ = 0;
    FSortedMap<EXMLParserTemplateStack, uint32_t> paths_;
};
