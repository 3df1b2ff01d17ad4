/*
 * Copies each element that a path selects, with its subtree, into a target tree while the parser
 * reads it, and fires when that element closes. Accept drives it: a start event begins a copy or
 * descends into a child, a text event fills the current node, and an end event steps back out. The
 * cursors mirror the open elements that have a place in the target and a counter stands for those
 * that have none, so each start needs its matching end.
 */
#include "xml/EXMLMapElement.h"

#include "xml/EXMLParser.h"

namespace {

EXMLData::AddMissing AddMissingOf(uint32_t flags) {
    return (flags & EXMLMapElement::kAddMissing) != 0 ? EXMLData::AddMissing::Yes
                                                      : EXMLData::AddMissing::No;
}

EXMLCursor::ReuseFirst ReuseFirstOf(uint32_t flags) {
    return (flags & EXMLMapElement::kReuseFirst) != 0 ? EXMLCursor::ReuseFirst::Yes
                                                      : EXMLCursor::ReuseFirst::No;
}

}  // namespace

EXMLMapElement::EXMLMapElement(const EXMLParserTemplateStack& path, EXMLElement* target,
                               uint32_t flags)
    : target_(target), flags_(flags) {
    // A path of runs alone matches everywhere, as a filter with no path does.
    if (path.IsAnySequenceFrom(0)) return;
    SetDefaultMask(kAllEvents);
    SetEvents(path, kAllEvents);
}

EXMLMapElement::~EXMLMapElement() {
    if (ownsTarget_) delete target_;
}

bool EXMLMapElement::Accept(uint32_t event, const ElementStack& stack) {
    switch (event) {
        case EXMLParser::kStartOfElement:
            // Levels without a place are only counted. With a target a that holds just b, the
            // input a, x, y raises leftOut_ to 1 at x and 2 at y; their ends bring it back to 0,
            // and the end of a pops the last cursor.
            if (leftOut_ != 0) {
                ++leftOut_;
            } else if (!cursors_.empty()) {
                BeginChild(stack.GetLast());
            } else if (EXMLParserFilter::Accept(event, stack) && Begin(event, stack)) {
                BeginCopy(stack.GetLast());
            }
            return false;
        case EXMLParser::kText:
            if (leftOut_ == 0 && !cursors_.empty()) {
                EXMLData::AssignValue(cursors_.back().GetElement()->GetValue(),
                                      stack.GetLast().GetValue());
            }
            return false;
        case EXMLParser::kEndOfElement:
            if (leftOut_ != 0) {
                --leftOut_;
                return false;
            }
            if (cursors_.empty()) return false;
            cursors_.pop_back();
            // Complete is asked only when the outermost element closes, and under kNeverFire too,
            // so an override still sees each finished copy.
            return cursors_.empty() && Complete() && (flags_ & kNeverFire) == 0;
        default: return false;
    }
}

void EXMLMapElement::BeginCopy(const EXMLData& element) {
    if (ownsTarget_) {
        // The new tree exists before the old one goes, so a CreateElement that throws leaves
        // target_ on a live tree.
        EXMLElement* created = CreateElement(element.GetName());
        DeleteElement(target_);
        target_ = created;
    }
    cursors_.emplace_back(target_, ReuseFirstOf(flags_));
    target_->ClearValues();
    target_->Assign(element, AddMissingOf(flags_));
}

void EXMLMapElement::BeginChild(const EXMLData& element) {
    // This refers into cursors_, whose storage may move at the push below; do not use it after
    // that.
    EXMLCursor& parent = cursors_.back();
    const Chaine& name = element.GetName();
    if ((flags_ & kAddMissing) != 0) {
        const EXMLCursor child = parent.Child(name);
        child.GetElement()->Assign(element, EXMLData::AddMissing::Yes);
        cursors_.push_back(child);
        return;
    }
    EXMLElement* found = parent.FindChild(name);
    if (found == nullptr) {
        ++leftOut_;
        return;
    }
    found->Assign(element, EXMLData::AddMissing::No);
    cursors_.emplace_back(found, ReuseFirstOf(flags_));
}

bool EXMLMapElement::Begin(uint32_t /*event*/, const ElementStack& /*stack*/) {
    return true;
}

bool EXMLMapElement::Complete() {
    return true;
}

EXMLElement* EXMLMapElement::CreateElement(const Chaine& name) {
    return new EXMLElement(name);
}

void EXMLMapElement::DeleteElement(EXMLElement* element) {
    delete element;
}
