#include "xml/EXMLCursor.h"

namespace {

// The element of default cursors, which their requests may fill with children.
EXMLElement* SharedCursorElement() {
    static EXMLElement element;
    return &element;
}

}  // namespace

EXMLCursor::EXMLCursor() : EXMLCursor(SharedCursorElement(), ReuseFirst::No) {}

EXMLCursor::EXMLCursor(EXMLElement* element, ReuseFirst reuseFirst)
    : element_(element), reuseFirst_(reuseFirst) {}

EXMLCursor::~EXMLCursor() = default;

EXMLCursor EXMLCursor::Child(const Chaine& name) {
    uint32_t index = 0;
    if (reuseFirst_ == ReuseFirst::No) index = counts_.GetOrAdd(name)++;
    while (element_->CountChildren(name) <= index) element_->AddChild(name);
    return {&element_->GetChild(name, static_cast<int32_t>(index)), reuseFirst_};
}

EXMLElement* EXMLCursor::FindChild(const Chaine& name) {
    const uint32_t index = reuseFirst_ == ReuseFirst::No ? GetRepeatCount(name) : 0;
    EXMLElement* child = element_->FindChildAt(name, index);
    // Counted as Child counts it.
    if (child != nullptr && reuseFirst_ == ReuseFirst::No) ++counts_.GetOrAdd(name);
    return child;
}

uint32_t EXMLCursor::GetRepeatCount(const Chaine& name) const {
    const uint32_t* count = counts_.Lookup(name);
    return count ? *count : 0;
}
