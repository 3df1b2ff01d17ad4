// Addresses: parsed, read part by part, written back, and their parts set from the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Corvane/text/FDictionnary.h"
#include "FuzzInput.h"
#include "inet/EInetURL.h"

namespace {

// Calls the getters for their own sake: the values are dropped, so only a fault inside a getter
// can show here. One `part` serves them all, so each getter writes over what the one before it
// left.
void ReadEveryPart(const EInetURL& url) {
    Chaine part;
    url.GetScheme(part, EInetURL::Guess::Yes);
    url.GetScheme(part, EInetURL::Guess::No);
    (void)url.IsFile();
    (void)url.GetPort(EInetURL::DefaultPort::Yes);
    url.GetHost(part);
    url.GetUser(part);
    url.GetPassword(part);
    url.GetPath(part);
    url.GetQuery(part);
    url.GetFragment(part);
    FDictionnaryNoCase<Chaine> parameters;
    url.GetQueryParameters(parameters);
    url.GetFullPath(part, EInetURL::PathForm::Url);
    // Asked for whatever IsFile answered, so addresses that name no file take this path too.
    url.GetFullPath(part, EInetURL::PathForm::LocalFile);
    url.Format(part, EInetURL::SchemeForm::Short, EInetURL::Credentials::Omitted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Chaine text(std::string_view(reinterpret_cast<const char*>(data), size));

    const EInetURL url(text);
    ReadEveryPart(url);
    Chaine formatted;
    // The credentials are included so that the second parse also meets the user and password.
    url.Format(formatted, EInetURL::SchemeForm::Full, EInetURL::Credentials::Included);
    const EInetURL reparsed(formatted);
    ReadEveryPart(reparsed);
    (void)(url == reparsed);

    // Every byte survives the encoding.
    for (const auto slash : {EInetURL::Slash::Encode, EInetURL::Slash::Keep}) {
        Chaine encoded;
        Chaine decoded;
        // Encode runs first, as an argument, and its result is what Decode reads.
        EInetURL::Decode(decoded, EInetURL::Encode(encoded, text, slash));
        fuzz::Require(decoded == text);
    }

    // Kept across both passes: the Encoded setters replace parts that the Plain pass left, instead
    // of starting from an empty address.
    EInetURL built;
    for (const auto form : {EInetURL::Form::Plain, EInetURL::Form::Encoded}) {
        built.SetHost(text, EInetURL::Split::AtSeparator, form)
            .SetUser(text, EInetURL::Split::AtSeparator, form)
            .SetPath(text, EInetURL::Split::AtSeparator, form)
            .SetQuery(text, EInetURL::Split::AtSeparator, form);
        ReadEveryPart(built);
    }
    return 0;
}
