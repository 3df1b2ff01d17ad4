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
    if (reuseFirst_ == ReuseFirst::Yes) return element_->FindChildAt(name, 0);
    // One search gives the name's count, or the place where a new name's count belongs.
    const int found = counts_.Find(name, FindMode::FindNearest);
    const uint32_t place = found == kNotFound ? 0 : static_cast<uint32_t>(found);
    const bool counted = place < counts_.Count() && counts_.GetKeyAt(place) == name;
    EXMLElement* child = element_->FindChildAt(name, counted ? counts_[place].value : 0);
    if (child == nullptr) return nullptr;
    // Counted as Child counts it.
    if (counted) {
        ++counts_.GetAt(place).value;
    } else {
        counts_.Insert(place, {name, 1});
    }
    return child;
}

uint32_t EXMLCursor::GetRepeatCount(const Chaine& name) const {
    const uint32_t* count = counts_.Lookup(name);
    return count ? *count : 0;
}
