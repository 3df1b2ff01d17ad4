#include "xml/EXMLElement.h"

#include <cstddef>
#include <vector>

namespace {

// The room that ClearValues makes at once: more than a record's tree has elements.
constexpr size_t kClearedAtOnce = 128;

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
    try {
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
    } catch (...) {  // NOLINT(bugprone-empty-catch): the tables left go down recursively instead
        // Out of memory for the table of tables: whatever it did not take is destroyed by the
        // tables' own destructors.
    }
}

EXMLElement& EXMLElement::AddChild(const Chaine& name) {
    // The name's positions are made aside, so that a refused allocation never leaves a child out
    // of the index, nor a name in it without a child.
    const uint32_t position = children_.Count();
    Positions positions;
    if (const Positions* known = index_.Lookup(name)) positions = *known;
    positions.Add(position);
    children_.Add(EXMLElement(name));
    try {
        index_.GetOrAdd(name) = std::move(positions);
    } catch (...) {
        children_.Remove(position);
        throw;
    }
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

EXMLElement* EXMLElement::FindChildAt(const Chaine& name, uint32_t index) {
    const Positions* positions = PositionsOf(name);
    if (!positions || index >= positions->Count()) return nullptr;
    return &children_.GetAt((*positions)[index]);
}

EXMLElement& EXMLElement::RemoveChild(const Chaine& name, uint32_t index) {
    const int entry = index_.IndexOf(name);
    if (entry == kNotFound) return *this;
    const Positions& found = index_[entry].value;
    const uint32_t last = found.Count() - 1;
    if (index != static_cast<uint32_t>(kLast) && index > last) return *this;
    const uint32_t at = index == static_cast<uint32_t>(kLast) ? last : index;
    const uint32_t removed = found[at];

    // Every table that changes is made private first, and the edits after that allocate
    // nothing: a refused allocation leaves the element as it was, its index true to its children.
    children_.MakeUnique();
    index_.MakeUnique();
    for (uint32_t i = 0; i < index_.Count(); ++i) {
        const Positions& positions = index_[i].value;
        // Positions ascend, so only a table whose last one follows the removed child changes.
        if (i == static_cast<uint32_t>(entry) || positions[positions.Count() - 1] > removed) {
            index_.GetAt(i).value.MakeUnique();
        }
    }

    for (uint32_t i = 0; i < index_.Count(); ++i) {
        Positions& positions = index_.GetAt(i).value;
        for (uint32_t j = positions.Count(); j-- > 0 && positions[j] > removed;) {
            --positions.GetAt(j);
        }
    }
    Positions& positions = index_.GetAt(entry).value;
    positions.Remove(at);
    if (positions.IsEmpty()) index_.Remove(entry);
    children_.Remove(removed);
    return *this;
}

void EXMLElement::ClearValues() {
    // A loop rather than recursion, for trees of any depth: the list holds the elements in the
    // order of their depth, each after its parent, and only grows.
    std::vector<EXMLElement*> elements;
    elements.reserve(kClearedAtOnce);
    elements.push_back(this);
    for (size_t next = 0; next < elements.size(); ++next) {
        EXMLElement* element = elements[next];
        element->EXMLData::ClearValues();
        element->instructions_.RemoveAll();
        for (uint32_t i = 0; i < element->children_.Count(); ++i) {
            elements.push_back(&element->children_.GetAt(i));
        }
    }
}
