// The personalised variables of an order or of one of its lines.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "Corvane/text/FDictionnary.h"

class EXMLElement;
struct NMAVarPerso;

// The variables by name, letter case aside, in the order of their names; and the two buffers
// that the parser fills with the variable being read.
class CMibVarPersos {
public:
    // The limits of the read buffers, terminator included.
    static constexpr uint16_t kNameLimit = 32;
    static constexpr uint16_t kValueLimit = 1024;

    // No variables.
    CMibVarPersos() = default;
    // Copies the variables. The copy is not bound: its read buffers are its own, and an
    // assignment keeps those that it has.
    CMibVarPersos(const CMibVarPersos& other) : variables_(other.variables_) {}
    CMibVarPersos& operator=(const CMibVarPersos& other) {
        variables_ = other.variables_;
        return *this;
    }
    virtual ~CMibVarPersos() = default;

    // No variables.
    void Clear() { variables_.RemoveAll(); }
    // Binds the read buffers to the "varperso" child of `container` (BindVariable).
    void Bind(EXMLElement& container);
    // Binds the read buffers to the attributes "name" and "value" of `variable`. The buffers stay
    // in place until FixUp; binding again, to this or to another element, keeps them.
    void BindVariable(EXMLElement& variable);
    // Takes the variable in the read buffers: a new name is added, a name already there (letter
    // case aside) keeps its spelling and takes the new value.
    void Add();
    // Shrinks the read buffers and removes the "varperso" child of `container`.
    void FixUp(EXMLElement& container);

    uint32_t GetCount() const { return variables_.Count(); }
    // Writes the name and the value of variable `index` (below GetCount) into `block`; nothing
    // else of the block changes.
    void CopyPairTo(uint32_t index, NMAVarPerso* block) const;

private:
    FDictionnaryNoCase<Chaine> variables_;
    Chaine name_;
    Chaine value_;
    // Whether the read buffers are prepared: a second binding before FixUp keeps them.
    bool bound_ = false;
};
