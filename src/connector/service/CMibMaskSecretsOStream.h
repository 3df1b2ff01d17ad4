// The filter that keeps the site's secrets out of the copies of the traffic.
#pragma once

#include <cstdint>
#include <string>

#include "inet/streams/EInetFilterOStream.h"

// Writes what it is given to the inner stream, with "***" in place of the value of every "sitepw"
// and "pw" attribute and of the text of every "ccnumber" and "cccvv2" element. It follows the
// XML tokens across writes, so that a secret cut over any number of writes is masked all the
// same; everything else passes byte for byte. Text that is no XML passes as it is.
class CMibMaskSecretsOStream : public EInetFilterOStream {
public:
    static constexpr const char* kMask = "***";

    explicit CMibMaskSecretsOStream(EInetOStream* inner) : EInetFilterOStream(inner) {}

    bool WriteRaw(const void* data, uint32_t size) override;

private:
    enum class State : uint8_t {
        Text,         // between tags
        MaskedText,   // the text of a secret element
        MaskedLess,   // a '<' in a secret text, which an end tag may follow
        TagOpen,      // after '<'
        ElementName,  // the name of a start tag
        EndTag,       // an end tag, up to its '>'
        Markup,       // a declaration, comment or processing instruction, up to its '>'
        InTag,        // between the attributes of a start tag
        AttributeName,
        AfterAttributeName,
        BeforeValue,    // after '='
        QuotedValue,    // up to the closing quote
        UnquotedValue,  // up to a blank or '>'
    };

    // The longest name that is followed; longer names are none of the secrets.
    static constexpr size_t kLongestName = 16;

    // Appends to `out` what the byte `c` shows in the copy, and moves on.
    void Take(char c, std::string& out);
    // A byte between the attributes of a start tag, already in `out`.
    void TakeInTag(char c, std::string& out);
    // After the '>' of a start tag: the mask of a secret text follows.
    void EndStartTag(std::string& out);
    void BeginName(char c);
    void AddToName(char c);
    bool NameIsSecretAttribute() const;
    bool NameIsSecretElement() const;

    State state_ = State::Text;
    std::string name_;
    bool nameTooLong_ = false;
    // The element being opened holds a secret text.
    bool secretElement_ = false;
    // The value being read is a secret.
    bool secretValue_ = false;
    char quote_ = 0;
};
