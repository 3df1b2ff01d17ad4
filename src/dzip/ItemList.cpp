#include "dzip/ItemList.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace zipping {
namespace {

constexpr char kQuote = '"';
constexpr char kBlank = ' ';

bool IsNonAscii(char c) {
    return static_cast<uint8_t>(c) >= platform::kFirstNonAscii;
}

void AppendUtf8(std::string& out, char16_t c) {
    constexpr char16_t kOneByteEnd = 0x80;
    constexpr char16_t kTwoBytesEnd = 0x800;
    constexpr uint8_t kTwoBytesLead = 0xC0;
    constexpr uint8_t kThreeBytesLead = 0xE0;
    constexpr uint8_t kContinuation = 0x80;
    constexpr uint8_t kSixBits = 0x3F;
    constexpr int kShift = 6;

    if (c < kOneByteEnd) {
        out += static_cast<char>(c);
    } else if (c < kTwoBytesEnd) {
        out += static_cast<char>(kTwoBytesLead | (c >> kShift));
        out += static_cast<char>(kContinuation | (c & kSixBits));
    } else {
        out += static_cast<char>(kThreeBytesLead | (c >> (2 * kShift)));
        out += static_cast<char>(kContinuation | ((c >> kShift) & kSixBits));
        out += static_cast<char>(kContinuation | (c & kSixBits));
    }
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::vector<std::string> ParseItemList(std::string_view list) {
    std::vector<std::string> items;
    size_t at = 0;
    while (at < list.size()) {
        if (list[at] == kBlank) {
            ++at;
            continue;
        }
        std::string item;
        if (list[at] == kQuote) {
            for (++at; at < list.size(); ++at) {
                if (list[at] != kQuote) {
                    item += list[at];
                } else if (at + 1 < list.size() && list[at + 1] == kQuote) {
                    item += kQuote;
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
        } else {
            const size_t end = std::min(list.find(kBlank, at), list.size());
            item.assign(list.substr(at, end - at));
            at = end;
        }
        if (!item.empty()) items.push_back(std::move(item));
    }
    return items;
}

std::string_view BareName(std::string_view path) {
    const size_t last = path.find_last_of("\\/:");
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

StoredName ToStoredName(std::string_view name) {
    if (std::ranges::none_of(name, IsNonAscii)) return {std::string(name), false};
    std::string utf8;
    utf8.reserve(name.size() * 3);
    for (const char c : name) AppendUtf8(utf8, platform::AnsiToUnicode(c));
    return {std::move(utf8), true};
}

bool IsSameEntry(std::string_view stored, std::string_view other) {
    return std::ranges::equal(stored, other, {}, AsciiLower, AsciiLower);
}

}  // namespace zipping
