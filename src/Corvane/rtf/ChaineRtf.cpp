// From plain text to RTF and back.
#include <string>

#include "Corvane/rtf/RtfState.h"
#include "Corvane/text/Chaine.h"
#include "Corvane/text/Characters.h"
#include "platform/CodePage.h"
#include "platform/Scanning.h"

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kSignature = R"({\rtf1)";
constexpr std::string_view kDefaultHeader =
    R"(\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\froman Arial;}}\f0\fs20 )";
constexpr std::string_view kDocumentEnd = R"(\par })";

// One pass over a document. Every step takes at least one byte from it.
class RtfReader {
public:
    explicit RtfReader(std::string_view rtf) : rest_(rtf) {
        state_.SetDestination(RtfDestination::Nowhere);
    }

    Chaine Read() {
        static constexpr CharSet kMarkup("{}\\\t\n\r");
        while (!rest_.empty()) {
            if (!kMarkup(rest_.front())) {
                state_.Output(Chaine(TakeWhile(rest_, [](char c) { return !kMarkup(c); })));
                continue;
            }
            switch (Take(rest_, 1).front()) {
                case '{': OpenGroup(); break;
                case '}': CloseGroup(); break;
                case '\\': ReadControl(); break;
                default: break;
            }
        }
        return context_.GetText();
    }

private:
    void OpenGroup() {
        outer_.Push(state_);
        if (outer_.Count() == 1) state_.SetDestination(RtfDestination::Body);
    }

    void CloseGroup() {
        if (outer_.Count() == 0) return;
        if (state_.GetDestination() != outer_.Top().GetDestination()) state_.EndDestination();
        state_ = outer_.Pop();
    }

    void ReadControl() {
        const std::string_view word = TakeWhile(rest_, IsAsciiLetter);
        if (word.empty()) {
            if (!rest_.empty()) DoControlSymbol(Take(rest_, 1).front());
            return;
        }
        Chaine parameter = Skip(rest_, "-") ? "-" : "";
        parameter.Append(TakeWhile(rest_, IsDigit));
        Skip(rest_, " ");
        Take(rest_, state_.DoControlWord(word, parameter));
    }

    void DoControlSymbol(char symbol) {
        switch (symbol) {
            case '\'':
                if (const uint32_t byte = Chaine(Take(rest_, 2)).HexToUInt(); byte > ' ') {
                    state_.OutputChar(static_cast<char>(byte));
                }
                break;
            case '*': state_.SetDestination(RtfDestination::Nowhere); break;
            case '_': state_.OutputChar('-'); break;
            case '|':
            case '~': state_.OutputChar(' '); break;
            default: state_.OutputChar(symbol);
        }
    }

    std::string_view rest_;
    RtfContext context_;
    RtfState state_{context_};
    RtfStateStack outer_{context_};
};

}  // namespace

bool Chaine::IsRtf() const {
    static constexpr CharSet kIgnored("\0\t\n\r "sv);
    std::string_view rest = View();
    return std::ranges::all_of(kSignature, [&](const char& wanted) {
        TakeWhile(rest, kIgnored);
        return Skip(rest, {&wanted, 1});
    });
}

Chaine& Chaine::RtfEscape() {
    std::string escaped;
    for (const char c : View()) {
        if (c == '\n') {
            escaped += "\\par ";
        } else if (c == '\t') {
            escaped += "\\tab ";
        } else if (c == '\\' || c == '{' || c == '}') {
            escaped += {'\\', c};
        } else if (const auto byte = static_cast<uint8_t>(c); byte >= platform::kFirstNonAscii) {
            escaped += Chaine().Format("\\'%02x", byte);
        } else if (c != '\r') {
            escaped += c;
        }
    }
    return Assign(escaped);
}

Chaine& Chaine::ToRtf(std::string_view header) {
    Chaine document = Concatenate(kSignature, header.empty() ? kDefaultHeader : header);
    return *this = document.Append(Chaine(*this).RtfEscape()).Append(kDocumentEnd);
}

Chaine Chaine::ParseRtf(std::string_view rtf) {
    return RtfReader(rtf).Read();
}
