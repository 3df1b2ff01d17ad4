#include "platform/CodePage.h"

namespace platform {
namespace {

constexpr std::u16string_view kSmall = u"abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïñòóôõöøùúûüý";
constexpr std::u16string_view kCapital = u"ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝ";

// Bytes 0x80 to 0xFF of code page 850.
constexpr std::u16string_view kOem =
    u"ÇüéâäàåçêëèïîìÄÅ"
    u"ÉæÆôöòûùÿÖÜø£Ø×ƒ"
    u"áíóúñÑªº¿®¬½¼¡«»"
    u"░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐"
    u"└┴┬├─┼ãÃ╚╔╩╦╠═╬¤"
    u"ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀"
    u"ÓßÔÒõÕµþÞÚÛÙýÝ¯´"
    u"\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0";
static_assert(kOem.size() == 128 && kAnsiSpecials.size() == 32);

template <class Translate>
constexpr ByteTable TranslateNonAscii(Translate translate) {
    ByteTable table;
    for (size_t i = 0; i < kOem.size(); ++i) {
        const auto byte = static_cast<char>(kFirstNonAscii + i);
        table.Set(byte, translate(byte));
    }
    return table;
}

}  // namespace

constexpr ByteTable kUpperCase(kSmall, kCapital);
constexpr ByteTable kLowerCase(kCapital, kSmall);
constexpr ByteTable kWithoutAccents(u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝàáâãäåæçèéêëìíîïðñòóôõöøùúûüý",
                                    u"AAAAAAACEEEEIIIIDNOOOOOOUUUUYaaaaaaaceeeeiiiidnoooooouuuuy");

constexpr ByteTable kAnsiToOem = TranslateNonAscii([](char ansi) {
    const size_t at = kOem.find(AnsiToUnicode(ansi));
    return at < kOem.size() ? static_cast<char>(kFirstNonAscii + at) : kReplacementChar;
});

constexpr ByteTable kOemToAnsi = TranslateNonAscii([](char oem) {
    return UnicodeToAnsi(kOem[static_cast<uint8_t>(oem) - kFirstNonAscii])
        .value_or(kReplacementChar);
});

}  // namespace platform
