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
            if (!cursors_.IsEmpty()) {
                BeginChild(stack.GetLast());
            } else if (EXMLParserFilter::Accept(event, stack) && Begin(event, stack)) {
                BeginCopy(stack.GetLast());
            }
            return false;
        case EXMLParser::kText:
            if (!cursors_.IsEmpty()) {
                EXMLElement* element = cursors_.GetLast().GetElement();
                if (element != &scratch_) {
                    EXMLData::AssignValue(element->GetValue(), stack.GetLast().GetValue());
                }
            }
            return false;
        case EXMLParser::kEndOfElement:
            if (cursors_.IsEmpty()) return false;
            cursors_.Remove(cursors_.Count() - 1);
            return cursors_.IsEmpty() && Complete() && (flags_ & kNeverFire) == 0;
        default: return false;
    }
}

void EXMLMapElement::BeginCopy(const EXMLData& element) {
    if (ownsTarget_) {
        EXMLElement* created = CreateElement(element.GetName());
        DeleteElement(target_);
        target_ = created;
    }
    cursors_.Add(EXMLCursor(target_, ReuseFirstOf(flags_)));
    target_->ClearValues();
    target_->Assign(element, AddMissingOf(flags_));
}

void EXMLMapElement::BeginChild(const EXMLData& element) {
    EXMLCursor& parent = cursors_.GetLast();
    const Chaine& name = element.GetName();
    EXMLCursor child;
    if ((flags_ & kAddMissing) != 0) {
        child = parent.Child(name);
    } else {
        EXMLElement* found = parent.FindChild(name);
        child = EXMLCursor(found != nullptr ? found : &scratch_, ReuseFirstOf(flags_));
    }
    if (child.GetElement() != &scratch_) child.GetElement()->Assign(element, AddMissingOf(flags_));
    cursors_.Add(child);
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
