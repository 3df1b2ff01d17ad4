#include "connector/service/CMibMaskSecretsOStream.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 2> kSecretAttributes = {"sitepw", "pw"};
constexpr std::array<std::string_view, 2> kSecretElements = {"ccnumber", "cccvv2"};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

}  // namespace

bool CMibMaskSecretsOStream::WriteRaw(const void* data, uint32_t size) {
    std::string out;
    out.reserve(size);
    for (const char c : std::string_view(static_cast<const char*>(data), size)) Take(c, out);
    return out.empty() || GetInner()->WriteRaw(out.data(), static_cast<uint32_t>(out.size()));
}

void CMibMaskSecretsOStream::Take(char c, std::string& out) {
    switch (state_) {
        case State::Text:
            out += c;
            if (c == '<') state_ = State::TagOpen;
            return;
        case State::MaskedText:
            if (c == '<') state_ = State::MaskedLess;
            return;
        case State::MaskedLess:
            if (c == '/') {
                out += "</";
                state_ = State::EndTag;
            } else if (c != '<') {
                state_ = State::MaskedText;
            }
            return;
        case State::EndTag:
        case State::Markup:
            out += c;
            if (c == '>') state_ = State::Text;
            return;
        case State::TagOpen:
            out += c;
            if (c == '/') {
                state_ = State::EndTag;
            } else if (c == '!' || c == '?') {
                state_ = State::Markup;
            } else if (IsSpace(c) || c == '>') {
                state_ = State::Text;
            } else if (c != '<') {
                BeginName(c);
                state_ = State::ElementName;
            }
            return;
        case State::ElementName:
            out += c;
            if (IsSpace(c) || c == '/' || c == '>') {
                secretElement_ = NameIsSecretElement();
                TakeInTag(c, out);
            } else {
                AddToName(c);
            }
            return;
        case State::InTag:
            out += c;
            TakeInTag(c, out);
            return;
        case State::AttributeName:
            out += c;
            if (c == '=') {
                secretValue_ = NameIsSecretAttribute();
                state_ = State::BeforeValue;
            } else if (IsSpace(c)) {
                state_ = State::AfterAttributeName;
            } else if (c == '/' || c == '>') {
                TakeInTag(c, out);
            } else {
                AddToName(c);
            }
            return;
        case State::AfterAttributeName:
            out += c;
            if (c == '=') {
                secretValue_ = NameIsSecretAttribute();
                state_ = State::BeforeValue;
            } else if (!IsSpace(c)) {
                TakeInTag(c, out);
            }
            return;
        case State::BeforeValue:
            if (IsSpace(c) || c == '>') {
                out += c;
                if (c == '>') TakeInTag(c, out);
                return;
            }
            if (IsQuote(c)) {
                out += c;
                quote_ = c;
                state_ = State::QuotedValue;
            } else {
                state_ = State::UnquotedValue;
                if (!secretValue_) out += c;
            }
            if (secretValue_) out += kMask;
            return;
        case State::QuotedValue:
            if (c == quote_) {
                out += c;
                state_ = State::InTag;
            } else if (!secretValue_) {
                out += c;
            }
            return;
        case State::UnquotedValue:
            if (IsSpace(c) || c == '>') {
                out += c;
                TakeInTag(c, out);
            } else if (!secretValue_) {
                out += c;
            }
            return;
    }
}

void CMibMaskSecretsOStream::TakeInTag(char c, std::string& out) {
    if (c == '>') {
        EndStartTag(out);
    } else if (c == '/') {
        // An empty-element tag holds no text.
        secretElement_ = false;
        state_ = State::InTag;
    } else if (IsSpace(c)) {
        state_ = State::InTag;
    } else {
        BeginName(c);
        state_ = State::AttributeName;
    }
}

void CMibMaskSecretsOStream::EndStartTag(std::string& out) {
    if (secretElement_) {
        out += kMask;
        state_ = State::MaskedText;
    } else {
        state_ = State::Text;
    }
    secretElement_ = false;
}

void CMibMaskSecretsOStream::BeginName(char c) {
    name_.assign(1, c);
    nameTooLong_ = false;
}

void CMibMaskSecretsOStream::AddToName(char c) {
    if (name_.size() < kLongestName) {
        name_ += c;
    } else {
        nameTooLong_ = true;
    }
}

bool CMibMaskSecretsOStream::NameIsSecretAttribute() const {
    return !nameTooLong_ && std::ranges::find(kSecretAttributes, name_) != kSecretAttributes.end();
}

bool CMibMaskSecretsOStream::NameIsSecretElement() const {
    return !nameTooLong_ && std::ranges::find(kSecretElements, name_) != kSecretElements.end();
}
