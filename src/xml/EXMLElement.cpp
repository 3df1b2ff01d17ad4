#include "xml/EXMLElement.h"

namespace {

const EXMLElement& SharedEmptyElement() {
    static const EXMLElement empty;
    return empty;
}

}  // namespace

EXMLElement::~EXMLElement() {
    // The members' own destructors would go down the tree recursively, which a deep document
    // would pay for with the whole stack. Instead the children tables that die with this element
    // are taken out one by one, each child's own table first, so that every element is destroyed
    // childless. Tables that a copy shares only lose a share.
    if (children_.IsEmpty() || !children_.GetBlock()->IsUnique()) return;
    PTableau<PTableau<EXMLElement>> dying;
    dying.Add(std::move(children_));
    while (!dying.IsEmpty()) {
        PTableau<EXMLElement> children = std::move(dying.GetLast());
        dying.Remove(dying.Count() - 1);
        for (uint32_t i = 0; i < children.Count(); ++i) {
            PTableau<EXMLElement>& grandchildren = children.GetAt(i).children_;
            if (!grandchildren.IsEmpty() && grandchildren.GetBlock()->IsUnique()) {
                dying.Add(std::move(grandchildren));
            }
        }
    }
}

EXMLElement& EXMLElement::AddChild(const Chaine& name) {
    const uint32_t position = children_.Add(EXMLElement(name));
    index_.GetOrAdd(name).Add(position);
    return children_.GetAt(position);
}

EXMLElement& EXMLElement::GetOrAddChild(const Chaine& name) {
    return CountChildren(name) != 0 ? GetChild(name, kLast) : AddChild(name);
}

uint32_t EXMLElement::CountChildren(const Chaine& name) const {
    const Positions* positions = PositionsOf(name);
    return positions ? positions->Count() : 0;
}

EXMLElement& EXMLElement::GetChild(const Chaine& name, int32_t index) {
    const Positions& positions = index_.Get(name);
    const uint32_t at = index == kLast ? positions.Count() - 1 : static_cast<uint32_t>(index);
    return children_.GetAt(positions[at]);
}

const EXMLElement& EXMLElement::FindChild(const Chaine& name, int32_t index) const {
    const Positions* positions = PositionsOf(name);
    // Every name in the index has a child, so kLast always finds one there.
    if (!positions || (index != kLast && static_cast<uint32_t>(index) >= positions->Count())) {
        return SharedEmptyElement();
    }
    return children_[(*positions)[index == kLast ? positions->Count() - 1 : index]];
}

EXMLElement& EXMLElement::RemoveChild(const Chaine& name, uint32_t index) {
    const int entry = index_.IndexOf(name);
    if (entry == kNotFound) return *this;
    Positions& positions = index_.GetAt(entry).value;
    const uint32_t last = positions.Count() - 1;
    if (index != static_cast<uint32_t>(kLast) && index > last) return *this;

    const uint32_t at = index == static_cast<uint32_t>(kLast) ? last : index;
    const uint32_t removed = positions[at];
    positions.Remove(at);
    if (positions.IsEmpty()) index_.Remove(entry);
    for (uint32_t i = 0; i < index_.Count(); ++i) {
        Positions& namePositions = index_.GetAt(i).value;
        for (uint32_t j = 0; j < namePositions.Count(); ++j) {
            if (namePositions[j] > removed) --namePositions.GetAt(j);
        }
    }
    children_.Remove(removed);
    return *this;
}

void EXMLElement::ClearValues() {
    // A loop rather than recursion, for trees of any depth.
    PTableau<EXMLElement*> pending{this};
    while (!pending.IsEmpty()) {
        EXMLElement* element = pending.GetLast();
        pending.Remove(pending.Count() - 1);
        element->EXMLData::ClearValues();
        element->instructions_.RemoveAll();
        for (uint32_t i = 0; i < element->children_.Count(); ++i) {
            pending.Add(&element->children_.GetAt(i));
        }
    }
}
