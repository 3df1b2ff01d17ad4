#include "connector/service/CMibHTTPUploadResponse.h"

#include "Corvane/values/EVariant.h"
#include "Corvane/values/TypeCode.h"
#include "inet/EInetException.h"
#include "inet/streams/EInetIStream.h"
#include "xml/EXMLElement.h"
#include "xml/EXMLMapElement.h"
#include "xml/EXMLParser.h"

namespace {

// Some hosts send blank lines before the document, which would hide its declaration.
void SkipLineEnds(EInetIStream& in) {
    do {
        uint32_t count = 0;
        while (count < in.UntakenCount() &&
               (in.UntakenAt(count) == '\r' || in.UntakenAt(count) == '\n')) {
            ++count;
        }
        const bool more = count == in.UntakenCount();
        in.Take(count);
        if (!more) return;
    } while (in.Fill());
}

// The attribute's value as a number, or `absent` when the element has no such attribute.
int64_t NumberOf(const EXMLData& element, const char* name, int64_t absent) {
    const EVariant* value = element.FindAttribute(name);
    if (value == nullptr) return absent;
    int64_t number = 0;
    EVariant field;
    field.Bind(TypeCode::Int64, sizeof number, &number);
    EXMLData::AssignValue(field, *value);
    return number;
}

}  // namespace

void CMibHTTPUploadResponse::Read(EInetIStream& in, uint32_t charset) {
    errorCode_ = kSucceeded;
    fileName_.Clear();
    fileSize_ = 0;

    // Each answer element fills a tree of its own, so that an attribute that it lacks is seen to
    // be absent rather than cleared to 0.
    EXMLMapElement filter(EXMLParserTemplateStack("<upload>"), nullptr,
                          EXMLMapElement::kAddMissing);
    filter.SetOwnsTarget(true);
    const auto store = [&] {
        const EXMLElement* upload = filter.GetTarget();
        if (upload == nullptr) {
            errorCode_ = kNoCode;
            return;
        }
        // Cut to fewer bits, 65536 would read as a success.
        const int64_t code = NumberOf(*upload, "errcode", kNoCode);
        errorCode_ = code >= 0 && code <= UINT32_MAX ? static_cast<uint32_t>(code) : kNoCode;
        const EXMLElement& file = upload->FindChild("file", 0);
        // Only the low 32 bits of the size are read.
        fileSize_ = static_cast<uint32_t>(NumberOf(file, "size", 0));
        const EVariant* name = file.FindAttribute("name");
        fileName_ = name != nullptr ? name->ToChaine().Left(kNameLimit) : Chaine();
    };

    try {
        SkipLineEnds(in);
        EXMLParser parser(&in, charset);
        parser.AddFilter(&filter);
        while (parser.ParseNext() != nullptr) {
        }
    } catch (const EInetException&) {
        store();
        throw;
    }
    store();
}
