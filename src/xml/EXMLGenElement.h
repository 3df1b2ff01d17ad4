// The streaming writer of XML documents: one writer per open element, and nothing of the document
// kept once it is written.
#pragma once

#include <cstdint>
#include <memory>

#include "Corvane/text/Chaine.h"
#include "Corvane/values/EVariant.h"
#include "inet/streams/EInetOStream.h"
#include "xml/EXMLData.h"

// Writes one element: its start tag with the attributes and value that the caller set on its data,
// then its children, one open at a time, then its end tag, each tag on its own line indented by
// its depth. What is set on the data after the start tag was written is not written.
//
// Writes raise what the stream raises (EInetException); the writer checks nothing itself. The
// destructor closes the element but cannot report a failure: call Close first, or look at the
// stream, which falls silent after a failure (EInetOStream::IsMuted).
class EXMLGenElement {
public:
    // The depth that writes no indentation at all.
    static constexpr uint32_t kNoIndent = UINT32_MAX;

    enum class State : int32_t { Nothing, StartTag, StartTagAndValue, Closed };
    // For WriteStartTag: whether to write the empty-element tag.
    enum class Empty : bool { No, Yes };

    // Writes to `out` in its character set (1 to 8), through an encoding filter of its own unless
    // it is Windows-1252. `out` must outlive the writer.
    EXMLGenElement(const Chaine& name, EInetOStream* out, uint32_t depth);
    EXMLGenElement(const EXMLGenElement&) = delete;
    EXMLGenElement& operator=(const EXMLGenElement&) = delete;
    virtual ~EXMLGenElement();

    // The name, attributes and value to write.
    EXMLData& GetData() { return data_; }
    // EXMLData::GetAttribute of the data.
    EVariant& GetAttribute(const Chaine& name) { return data_.GetAttribute(name); }
    EVariant& GetValue() { return data_.GetValue(); }
    void GetAttributeName(Chaine& out, int32_t index) const { data_.GetAttributeName(out, index); }
    State GetState() const { return state_; }
    // The stream that the document goes to: the one under the writer's encoding filter when there
    // is one, else the writer's own.
    EInetOStream* GetOutputStream() const;

    // Writes this element's start tag and value if not yet written, closes the open child and
    // opens a new child writer one level deeper. The child belongs to this element and lives until
    // the next child is opened or this element closes.
    EXMLGenElement* AddChild(const Chaine& name);
    // The open child when it has this name (byte for byte) and is not closed, else AddChild.
    EXMLGenElement* GetChild(const Chaine& name);

    // Writes what is missing of the element and its end tag (or its empty-element tag when it has
    // neither value nor children); nothing when it is closed already.
    void Close();
    // Closes and deletes the open child, if any; it is deleted even when closing raises.
    void CloseChild();

    // The start tag, or the empty-element tag; only when nothing has been written yet.
    void WriteStartTag(Empty empty);
    // The text form of the value, entities escaped.
    static void FormatValue(Chaine& out, const EVariant& value);

protected:
    EInetOStream& Stream() { return *stream_; }

private:
    struct ChildTag {};
    // A child on its parent's stream, which it does not own.
    EXMLGenElement(const Chaine& name, EInetOStream& stream, uint32_t depth, ChildTag unused);

    // What is left to write before the children or the end tag: the attributes when the start
    // tag is due, the value when it is. Composed before anything is written, since composing may
    // fail and a unit that the stream holds must not be left half made.
    struct Content {
        Chaine attributes;
        Chaine value;
    };
    Content ComposeContent() const;
    // The attributes as they stand in the start tag, each after a blank; empty without a name.
    Chaine ComposeAttributes() const;
    // The start tag, or the empty-element tag, into the stream; nothing for an element without a
    // name. The state follows.
    void WriteTag(const Chaine& attributes, Empty empty);
    // The start tag when not yet written, then the value; afterwards nothing.
    void WriteContent(const Content& content);
    // WriteContent as one unit of the stream.
    void StartContent();
    // The TABs of the depth, or nothing.
    void WriteIndent();

    std::unique_ptr<EInetOStream> ownedStream_;
    EInetOStream* stream_;
    std::unique_ptr<EXMLGenElement> child_;
    EXMLData data_;
    State state_ = State::Nothing;
    uint32_t depth_;
};

// The root element of a document, which first writes the XML declaration.
class EXMLDoc : public EXMLGenElement {
public:
    EXMLDoc(const Chaine& rootName, EInetOStream* out);
};
