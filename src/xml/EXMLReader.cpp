#include "xml/EXMLReader.h"

#include "Corvane/containers/PTableau.h"
#include "inet/streams/EInetFileIStream.h"
#include "xml/EXMLParser.h"
#include "xml/EXMLParserFilter.h"

namespace {

// The parser whose events build the tree, element by element, as they arrive.
class CParser : public EXMLParser {
public:
    CParser(EInetIStream* in, uint32_t charset, std::unique_ptr<EXMLElement>& root)
        : EXMLParser(in, charset), root_(root) {
        // A filter with no path lets every event through to OnEvent.
        SetPreFilter(&everyEvent_);
    }

protected:
    void OnEvent(uint32_t event) override;

private:
    std::unique_ptr<EXMLElement>& root_;
    EXMLParserFilter everyEvent_;
    EXMLElement* current_ = nullptr;
    // The current element of each open element's parent, outermost first.
    PTableau<EXMLElement*> parents_;
};

void CParser::OnEvent(uint32_t event) {
    switch (event) {
        case kStartOfElement:
            parents_.Add(current_);
            if (current_) {
                EXMLElement& child = current_->AddChild(Top().GetName());
                child.Assign(Top(), EXMLData::AddMissing::Yes);
                current_ = &child;
            } else {
                // A later top-level element replaces the tree of the one before.
                root_ = std::make_unique<EXMLElement>(Top());
                current_ = root_.get();
            }
            break;
        case kText:
            if (current_) EXMLData::AssignValue(current_->GetValue(), Top().GetValue());
            break;
        case kEndOfElement:
            if (parents_.IsEmpty()) {
                current_ = nullptr;
            } else {
                current_ = parents_.GetLast();
                parents_.Remove(parents_.Count() - 1);
            }
            break;
        default: break;
    }
}

}  // namespace

EXMLReader::EXMLReader() = default;

EXMLReader::~EXMLReader() = default;

EXMLElement* EXMLReader::Read(const Chaine& path, uint32_t charset) {
    EInetFileIStream file(path, EInetFileIStream::DeleteOnClose::No);
    tree_.reset();
    CParser parser(&file, charset, tree_);
    parser.ParseAll();
    return tree_.get();
}
