// Walks an element tree while a document fills it, creating children as elements arrive.
#pragma once

#include <cstdint>

#include "Corvane/text/FDictionnary.h"
#include "xml/EXMLElement.h"

// A position in a tree that it does not own. It counts, per child name, how often it was asked
// for that name, so that repeated elements of a document lead to successive children.
class EXMLCursor {
public:
    // Whether every request for a name leads to the first child of that name.
    enum class ReuseFirst : bool { No, Yes };

    // On a shared empty element.
    EXMLCursor();
    EXMLCursor(EXMLElement* element, ReuseFirst reuseFirst);
    // The same element, counts and flag.
    EXMLCursor(const EXMLCursor& other) = default;
    EXMLCursor& operator=(const EXMLCursor& other) = default;
    virtual ~EXMLCursor();

    // A cursor, with no counts and the same flag, on the child that this request leads to: the
    // first one with ReuseFirst::Yes, else the next one of that name. Missing children of that
    // name are appended until it exists.
    EXMLCursor Child(const Chaine& name);
    // The child that Child would lead to, when it exists already, and the request counted as
    // Child counts it; null, and nothing counted, when it does not exist.
    EXMLElement* FindChild(const Chaine& name);

    EXMLElement* GetElement() const { return element_; }
    ReuseFirst GetReuseFirst() const { return reuseFirst_; }
    // How many times Child was asked for the name: the index of the child that the next request
    // leads to, unless the flag is set.
    uint32_t GetRepeatCount(const Chaine& name) const;

private:
    EXMLElement* element_;
    FDictionnary<uint32_t> counts_;
    ReuseFirst reuseFirst_;
};
