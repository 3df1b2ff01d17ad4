#include "inet/streams/Charset.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/CodePage.h"

namespace {

// The most names that one character set is read by.
constexpr size_t kMostNames = 7;

// The names are held in place: a list of them would point to an array that not every compiler
// keeps alive beyond the initialisation of the table.
struct CharsetNames {
    Charset code;
    std::string_view written;
    std::array<std::string_view, kMostNames> read;  // The unused places are empty.
};

constexpr std::array kNames = {
    CharsetNames{Charset::Utf8, "UTF-8", {"UTF-8", "UNICODE-1-1-UTF-8"}},
    CharsetNames{Charset::Utf16BigEndian, "UTF-16", {"UTF-16BE"}},
    CharsetNames{Charset::Utf16LittleEndian, "UTF-16", {"UTF-16", "UTF-16LE"}},
    CharsetNames{Charset::Latin1,
                 "ISO-8859-1",
                 {"ISO-8859-1", "CP819", "IBM819", "ISO_8859-1", "iso-ir-100", "l1", "latin1"}},
    CharsetNames{
        Charset::Windows1252, "Windows-1252", {"Windows-1252", "iso-8859-1-Windows-3.1-Latin-1"}},
    CharsetNames{Charset::Ibm850, "IBM850", {"IBM850", "850", "cp850"}},
    CharsetNames{Charset::UsAscii, "US-ASCII", {"US-ASCII"}},
};

constexpr char kBlank = ' ';

}  // namespace

void GetCharsetName(Chaine& out, Charset code) {
    const auto* found = std::ranges::find(kNames, code, &CharsetNames::code);
    out = found == kNames.end() ? Chaine() : Chaine(found->written);
}

Chaine GetCharsetName(Charset code) {
    Chaine name;
    GetCharsetName(name, code);
    return name;
}

Charset GetCharsetCode(const Chaine& name) {
    if (name.IsEmpty()) return Charset::Undecided;
    for (const auto& [code, written, read] : kNames) {
        // An empty place never matches, since the name is not empty.
        if (std::ranges::any_of(read,
                                [&](std::string_view one) { return name.EqualsNoCase(one); })) {
            return code;
        }
    }
    return Charset::Unsupported;
}

Chaine FoldToAscii(const Chaine& text) {
    Chaine folded = text;
    // Whatever stays above 0x7F has no ASCII letter to stand for it.
    for (char& c : std::span(folded.RemoveAccents().MakeWritable(), folded.GetLength())) {
        if (static_cast<uint8_t>(c) >= platform::kFirstNonAscii) c = kBlank;
    }
    return folded;
}
