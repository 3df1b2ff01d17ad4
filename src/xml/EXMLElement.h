// The element tree of an XML document.
#pragma once

#include <cstdint>

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/FDictionnary.h"
#include "xml/EXMLData.h"
#include "xml/EXMLPI.h"

// An element with its children in document order and an index of them by name. A value: copies
// share the children until one of them changes, which then copies them element by element.
//
// References to children stay valid until the children of their parent change.
class EXMLElement : public EXMLData {
public:
    // For GetChild, FindChild and RemoveChild: the last child of the name.
    static constexpr int32_t kLast = -1;

    EXMLElement() = default;
    explicit EXMLElement(const Chaine& name) : EXMLData(name) {}
    // The name, attributes and value of `data`; no children.
    explicit EXMLElement(const EXMLData& data) : EXMLData(data) {}
    EXMLElement(const EXMLElement& other) = default;
    EXMLElement(EXMLElement&& other) noexcept = default;
    EXMLElement& operator=(const EXMLElement& other) = default;
    EXMLElement& operator=(EXMLElement&& other) noexcept = default;
    ~EXMLElement() override;

    // Appends a new element of that name and returns it.
    EXMLElement& AddChild(const Chaine& name);
    // The last child of that name, or else a new one appended.
    EXMLElement& GetOrAddChild(const Chaine& name);

    // 0 for a name never used.
    uint32_t CountChildren(const Chaine& name) const;
    // The index-th child of that name (kLast: the last one), which must exist: callers check
    // CountChildren first.
    EXMLElement& GetChild(const Chaine& name, int32_t index);
    // As GetChild, but a missing child gives a shared element with no name, no attributes and no
    // children.
    const EXMLElement& FindChild(const Chaine& name, int32_t index) const;
    // The index-th child of that name, or null when there is none; it may be changed.
    EXMLElement* FindChildAt(const Chaine& name, uint32_t index);
    // Removes the index-th child of that name (kLast: the last one); nothing when there is none.
    EXMLElement& RemoveChild(const Chaine& name, uint32_t index);

    // All children, in document order.
    uint32_t CountAllChildren() const { return children_.Count(); }
    const EXMLElement& GetChildAt(uint32_t position) const { return children_[position]; }
    EXMLElement& GetChildAt(uint32_t position) { return children_.GetAt(position); }

    EXMLPIList& GetProcessingInstructions() { return instructions_; }
    const EXMLPIList& GetProcessingInstructions() const { return instructions_; }

    // EXMLData::ClearValues here and in every descendant, and no processing instruction left.
    // Names, attributes and children stay.
    void ClearValues();

private:
    // The positions in children_ of the children of one name, in document order. Never empty.
    using Positions = PTableau<uint32_t>;

    // Null for a name that no child has.
    const Positions* PositionsOf(const Chaine& name) const { return index_.Lookup(name); }

    PTableau<EXMLElement> children_;
    FDictionnary<Positions> index_;
    EXMLPIList instructions_;
};
