#include "Corvane/rtf/RtfState.h"

#include <algorithm>
#include <span>
#include <utility>

#include "messages/Message.h"
#include "platform/CodePage.h"
#include "platform/Scanning.h"

namespace {

// The Mac Roman letters and signs alone, as MacToAnsi translates them. MacToAnsi also makes each
// bare LF a CR LF, and a document's text keeps the line ends that it spells out.
const platform::ByteTable& MacRomanTable() {
    constexpr uint32_t kUpperHalf = 256 - platform::kFirstNonAscii;
    static const platform::ByteTable table = [] {
        Chaine upper('\0', kUpperHalf);
        char* bytes = upper.MakeWritable();
        for (uint32_t i = 0; i < kUpperHalf; ++i) {
            bytes[i] = static_cast<char>(platform::kFirstNonAscii + i);
        }
        upper.MacToAnsi();
        platform::ByteTable translated;
        for (uint32_t i = 0; i < kUpperHalf; ++i) {
            translated.Set(static_cast<char>(platform::kFirstNonAscii + i), upper[i]);
        }
        return translated;
    }();
    return table;
}

constexpr std::string_view kSkippedDestinations[] = {
    "fonttbl",    "colortbl",  "stylesheet", "listtable",  "listoverridetable",
    "info",       "headerl",   "headerr",    "headerf",    "footerl",
    "footerr",    "footerf",   "pntext",     "pict",       "object",
    "ffname",     "ffdeftext", "ffformat",   "ffhelptext", "ffstattext",
    "ffentrymcr", "ffexitmcr", "ffl",        "xe",         "tc",
};

template <class Value>
using Word = std::pair<std::string_view, Value>;

constexpr Word<RtfDestination> kDestinations[] = {
    {"fldinst", RtfDestination::FieldInstruction},
    {"header", RtfDestination::Header},
    {"footer", RtfDestination::Footer},
    {"footnote", RtfDestination::Notes},
    {"result", RtfDestination::Previous},
};

constexpr Word<const char*> kCharacters[] = {
    {"tab", "\t"},   {"endash", "-"}, {"emdash", "-"},     {"enspace", " "},    {"bullet", "*"},
    {"lquote", "'"}, {"rquote", "'"}, {"ldblquote", "\""}, {"rdblquote", "\""}, {"line", "\r\n"},
};

template <class Value, size_t Count>
const Value* Meaning(const Word<Value> (&words)[Count], std::string_view word) {
    const auto* found = std::ranges::find(words, word, &Word<Value>::first);
    return found == std::end(words) ? nullptr : &found->second;
}

}  // namespace

void RtfState::SetDestination(RtfDestination destination) {
    if (destination == RtfDestination::Notes) {
        Output(Chaine().Format(GetResourceModule(), Message::NoteReference, context_->BeginNote()));
    }
    destination_ = destination == RtfDestination::Previous ? returnDestination_ : destination;
    if (destination_ != RtfDestination::Nowhere &&
        destination_ != RtfDestination::FieldInstruction) {
        returnDestination_ = destination_;
    }
}

void RtfState::EndDestination() {
    constexpr std::string_view kLink = "HYPERLINK ";
    if (destination_ != RtfDestination::FieldInstruction) return;

    Chaine instruction = std::exchange(context_->GetOrAdd(destination_), Chaine::Empty);
    instruction.Remove(Chaine::CrLf).TrimRight(' ').TrimLeft(' ');
    if (!instruction.MatchAt(kLink, kLink.size(), Case::Ignore, 0)) return;

    SetDestination(RtfDestination::Previous);
    Output(instruction.AfterFirst('"').BeforeFirst('"'));
    context_->skipsFieldResult = true;
}

uint32_t RtfState::DoControlWord(std::string_view word, const Chaine& parameter) {
    if (word == "bin") return std::max(parameter.ToInt(), 0);
    if (!DoDestinationWord(word) && !DoCharacterWord(word, parameter))
        DoLayoutWord(word, parameter);
    return 0;
}

bool RtfState::DoDestinationWord(std::string_view word) {
    if (std::ranges::find(kSkippedDestinations, word) != std::end(kSkippedDestinations)) {
        SetDestination(RtfDestination::Nowhere);
    } else if (const RtfDestination* destination = Meaning(kDestinations, word)) {
        SetDestination(*destination);
    } else if (word == "field") {
        context_->skipsFieldResult = false;
    } else if (word == "fldrslt") {
        const bool skipped = std::exchange(context_->skipsFieldResult, false);
        SetDestination(skipped ? RtfDestination::Nowhere : RtfDestination::Previous);
    } else {
        return false;
    }
    return true;
}

bool RtfState::DoCharacterWord(std::string_view word, const Chaine& parameter) {
    static constexpr Word<Charset> kCharsets[] = {{"ansi", Charset::Ansi},
                                                  {"mac", Charset::Mac},
                                                  {"pc", Charset::Oem},
                                                  {"pca", Charset::Ansi}};
    static constexpr Word<Charset> kCodePages[] = {{"850", Charset::Ansi}, {"437", Charset::Oem}};

    if (const auto* text = Meaning(kCharacters, word)) {
        Output(*text);
    } else if (const Charset* charset = Meaning(kCharsets, word)) {
        charset_ = *charset;
    } else if (word == "ansicpg") {
        const Charset* known = Meaning(kCodePages, parameter);
        charset_ = known ? *known : Charset::Other;
    } else if (word == "caps" || word == "scaps" || word == "plain") {
        capitals_ = word != "plain";
    } else {
        return false;
    }
    return true;
}

void RtfState::DoLayoutWord(std::string_view word, const Chaine& parameter) {
    if (word == "par" || word == "sect" || word == "page") {
        context_->EndParagraph(destination_);
    } else if (word == "trowd") {
        context_->BeginRowDefinition();
    } else if (word == "intbl") {
        context_->EnterTable();
    } else if (word == "cellx") {
        context_->AddCellBoundary(parameter.ToInt());
    } else if (word == "cell") {
        context_->EndCell(destination_);
    } else if (word == "row") {
        context_->EndRow(destination_);
    }
}

void RtfState::Output(Chaine text) {
    if (charset_ == Charset::Oem) text.OemToAnsi();
    if (charset_ == Charset::Mac && !text.IsEmpty()) {
        const platform::ByteTable& table = MacRomanTable();
        for (char& c : std::span(text.MakeWritable(), text.GetLength())) c = table(c);
    }
    if (capitals_) text.MakeUpper();
    context_->Append(text, destination_);
}

RtfState RtfStateStack::Pop() {
    const RtfState top = states_.empty() ? RtfState(context_) : Top();
    Drop();
    return top;
}

void RtfStateStack::Drop() {
    if (!states_.empty()) states_.pop_back();
}
