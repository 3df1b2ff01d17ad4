/*
 * Writes an XML document straight to a stream as its elements are opened and closed, holding only
 * the open path from the root down. Each writer passes from Nothing through StartTag and
 * StartTagAndValue to Closed, and that state decides which parts are still due. Opening a child
 * first forces out the parent's start tag and value, then closes the sibling before it, so output
 * follows document order. All writers of one document share the root's stream, with its encoding
 * filter if there is one. Text is composed before the stream is touched, then written between
 * BeginBuffer and EndBuffer.
 */
#include "xml/EXMLGenElement.h"

#include <string_view>
#include <utility>

#include "inet/streams/Charset.h"
#include "inet/streams/EInetEncodeFOStream.h"
#include "xml/XMLEntities.h"

namespace {

using namespace std::string_view_literals;

// The encoding filter that a writer on `out` needs, or none when `out` takes the text as it is in
// memory.
std::unique_ptr<EInetOStream> EncoderFor(EInetOStream* out) {
    if (CharsetOf(out->GetCharset()) == Charset::Windows1252) return nullptr;
    return std::make_unique<EInetEncodeFOStream>(out);
}

}  // namespace

// stream_ is chosen from ownedStream_, so this relies on ownedStream_ being declared, and thus
// initialised, first.
EXMLGenElement::EXMLGenElement(const Chaine& name, EInetOStream* out, uint32_t depth)
    : ownedStream_(EncoderFor(out)),
      stream_(ownedStream_ ? ownedStream_.get() : out),
      data_(name),
      depth_(depth) {}

// ownedStream_ stays null here: the parent's stream already encodes, and a second filter would
// encode the text twice.
EXMLGenElement::EXMLGenElement(const Chaine& name, EInetOStream& stream, uint32_t depth,
                               ChildTag /*unused*/)
    : stream_(&stream), data_(name), depth_(depth) {}

EXMLGenElement::~EXMLGenElement() {
    try {
        Close();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor cannot report it. The stream
        // has fallen silent, or memory ran out; Close, called by the owner beforehand, is where
        // a failure shows.
    }
}

// Any writer returned earlier for this element is destroyed here, so pointers to it dangle
// afterwards.
EXMLGenElement* EXMLGenElement::AddChild(const Chaine& name) {
    StartContent();
    CloseChild();
    stream_->NewLine(EInetOStream::Force::No);
    // kNoIndent is UINT32_MAX: adding 1 would wrap to 0 and turn indentation back on for the
    // children.
    const uint32_t depth = depth_ == kNoIndent ? kNoIndent : depth_ + 1;
    child_.reset(new EXMLGenElement(name, *stream_, depth, ChildTag{}));
    return child_.get();
}

// Repeated calls with one name go on in the same element; two siblings of that name need AddChild,
// or a CloseChild between them. The state is checked because a child closed through its own Close
// stays in child_.
EXMLGenElement* EXMLGenElement::GetChild(const Chaine& name) {
    if (child_ && child_->state_ != State::Closed && child_->data_.GetName() == name) {
        return child_.get();
    }
    return AddChild(name);
}

EInetOStream* EXMLGenElement::GetOutputStream() const {
    // The filter is this writer's own or, for a child, its document's.
    auto* filter = dynamic_cast<EInetEncodeFOStream*>(stream_);
    return filter != nullptr ? filter->GetInner() : stream_;
}

void EXMLGenElement::Close() {
    if (state_ == State::Closed) return;
    CloseChild();
    // An element that ever had a child is past Nothing, since AddChild writes the start tag, so
    // the short form cannot swallow children.
    if (state_ == State::Nothing && data_.GetValue().IsNull()) {
        WriteStartTag(Empty::Yes);
        return;
    }
    // What can fail is composed first; then what is left of the element leaves as one unit.
    const Content content = ComposeContent();
    stream_->BeginBuffer();
    WriteContent(content);
    if (!data_.GetName().IsEmpty()) {
        // After children, or after a value that ended its line.
        if (stream_->IsAtLineStart()) WriteIndent();
        // With a value "x" and no children the line is still open, giving <a>x</a> without
        // indentation inside.
        stream_->Write("</"sv);
        stream_->Write(data_.GetName());
        stream_->Write(">"sv);
        stream_->NewLine(EInetOStream::Force::No);
    }
    stream_->EndBuffer();
    state_ = State::Closed;
}

void EXMLGenElement::CloseChild() {
    // Deleted on the way out, whether or not closing raises.
    const std::unique_ptr<EXMLGenElement> child = std::move(child_);
    if (child) child->Close();
}

void EXMLGenElement::WriteStartTag(Empty empty) {
    // With Empty::Yes the element ends Closed, so a value set on the data is never written.
    if (state_ != State::Nothing) return;
    const Chaine attributes = ComposeAttributes();
    stream_->BeginBuffer();
    WriteTag(attributes, empty);
    stream_->EndBuffer();
}

void EXMLGenElement::FormatValue(Chaine& out, const EVariant& value) {
    out = value.ToChaine();
    EncodeXMLEntities(out);
}

Chaine EXMLGenElement::ComposeAttributes() const {
    Chaine attributes;
    if (data_.GetName().IsEmpty()) return attributes;
    Chaine attributeName;
    Chaine value;
    for (uint32_t i = 0; i < data_.CountAttributes(); ++i) {
        data_.GetAttributeName(attributeName, static_cast<int32_t>(i));
        FormatValue(value, data_.GetAttributeAt(i));
        // Attributes a=1 and b=2 give ` a="1" b="2"`; the leading blank lets WriteTag append the
        // result directly to the name.
        attributes.Append(' ').Append(attributeName.View()).Append("=\"");
        attributes.Append(value.View()).Append('"');
    }
    return attributes;
}

EXMLGenElement::Content EXMLGenElement::ComposeContent() const {
    Content content;
    if (state_ == State::Nothing) content.attributes = ComposeAttributes();
    const EVariant& value = data_.GetValue();
    if ((state_ == State::Nothing || state_ == State::StartTag) && !value.IsNull()) {
        FormatValue(content.value, value);
    }
    return content;
}

void EXMLGenElement::WriteTag(const Chaine& attributes, Empty empty) {
    if (!data_.GetName().IsEmpty()) {
        stream_->NewLine(EInetOStream::Force::No);
        WriteIndent();
        stream_->Write("<"sv);
        stream_->Write(data_.GetName());
        stream_->Write(attributes);
        stream_->Write(empty == Empty::Yes ? "/>"sv : ">"sv);
        if (empty == Empty::Yes) stream_->NewLine(EInetOStream::Force::No);
    }
    // The state advances even for a nameless element, whose value and children are then written
    // without tags around them.
    state_ = empty == Empty::Yes ? State::Closed : State::StartTag;
}

void EXMLGenElement::WriteContent(const Content& content) {
    if (state_ != State::Nothing && state_ != State::StartTag) return;
    if (state_ == State::Nothing) WriteTag(content.attributes, Empty::No);
    stream_->Write(content.value);
    // Set even when the value was null: from here on the content has begun, and a value set later
    // is ignored.
    state_ = State::StartTagAndValue;
}

void EXMLGenElement::StartContent() {
    if (state_ != State::Nothing && state_ != State::StartTag) return;
    const Content content = ComposeContent();
    stream_->BeginBuffer();
    WriteContent(content);
    stream_->EndBuffer();
}

void EXMLGenElement::WriteIndent() {
    if (depth_ != kNoIndent) stream_->WriteIndent(static_cast<int32_t>(depth_));
}

EXMLDoc::EXMLDoc(const Chaine& rootName, EInetOStream* out) : EXMLGenElement(rootName, out, 0) {
    const Charset charset = CharsetOf(out->GetCharset());
    Chaine declaration = "<?xml version=\"1.0\"";
    // Without an encoding XML readers assume UTF-8, which also covers US-ASCII as its subset.
    if (charset != Charset::Undecided && charset != Charset::Utf8 && charset != Charset::UsAscii) {
        declaration.Append(" encoding=\"").Append(GetCharsetName(charset).View()).Append('"');
    }
    declaration.Append("?>");
    // Goes through the same filter as the elements, so the declaration's bytes are in the charset
    // it names.
    Stream().Write(declaration);
    Stream().NewLine(EInetOStream::Force::No);
}
