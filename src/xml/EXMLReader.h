// A whole XML file read into one element tree.
#pragma once

#include <cstdint>
#include <memory>

#include "Corvane/text/Chaine.h"
#include "xml/EXMLElement.h"

// Holds the tree of the last file it read. The tree mirrors the document: attribute values are
// texts, an element's value is its text before its first child, and a text after a child is an
// unnamed child of its own. Of several top-level elements, the tree is the last.
class EXMLReader {
public:
    EXMLReader();
    EXMLReader(const EXMLReader&) = delete;
    EXMLReader& operator=(const EXMLReader&) = delete;
    virtual ~EXMLReader();

    // Reads the file at `path` in the character set `charset` (0: the one the document names,
    // or that its byte-order mark gives) and returns its tree, which the reader owns until the
    // next Read or its destruction. The tree of the read before is deleted once the file is
    // open. Raises what the file stream or the parser raises; the reader then holds what was
    // built of the tree, or none when the fault came before the first element.
    EXMLElement* Read(const Chaine& path, uint32_t charset);

    // The tree of the last Read, or null.
    EXMLElement* GetTree() const { return tree_.get(); }

private:
    std::unique_ptr<EXMLElement> tree_;
};
