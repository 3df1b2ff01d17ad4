// The failure of a document that the XML parser cannot read.
#pragma once

#include "inet/EInetException.h"
#include "inet/streams/EInetStreamPosition.h"

// A parse error: its message id, the text of that id in the user's language, and where in the
// decoded document the parser found it. The position is never part of the text.
class EXMLParsingException : public EInetException {
public:
    // The text of `id` from `module`, as EInetException loads it.
    EXMLParsingException(Message id, platform::Module module, const EInetStreamPosition& position)
        : EInetException(id, module), position_(position) {}
    // The same from the library's resource module.
    EXMLParsingException(Message id, const EInetStreamPosition& position)
        : EInetException(id), position_(position) {}

    // Line and column, both from 0, as the input stream counts them.
    const EInetStreamPosition& GetPosition() const { return position_; }

private:
    EInetStreamPosition position_;
};
