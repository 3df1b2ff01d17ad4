// Translating and editing in place.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "Corvane/text/Chaine.h"
#include "Corvane/text/Characters.h"
#include "platform/CodePage.h"
#include "platform/Scanning.h"

namespace {

// Bytes 0x80 to 0xFF. What Windows-1252 lacks becomes a blank or a look-alike.
constexpr platform::ByteTable kMacToAnsi = [] {
    constexpr std::string_view kMacRoman =
        "\xC4\xC5\xC7\xC9\xD1\xD6\xDC\xE1\xE0\xE2\xE4\xE3\xE5\xE7\xE9\xE8"
        "\xEA\xEB\xED\xEC\xEE\xEF\xF1\xF3\xF2\xF4\xF6\xF5\xFA\xF9\xFB\xFC"
        "\x86\xB0\xA2\xA3\xA7\x95\xB6\xDF\xAE\xA9\x2F\xB4\xA8\x7E\xC6\xD8"
        "\x56\xB1\x23\x3C\xA5\xB5\x6F\x20\x20\x20\x20\xAA\xBA\x99\xE6\xF8"
        "\xBF\xA1\xAC\x20\x83\x20\x20\xAB\xBB\x85\xA0\xC0\xC3\xD5\x8C\x9C"
        "\x96\x97\x93\x94\x91\x92\xF7\x20\xFF\x9F\x9B\xA4\x89\x8B\x20\x20"
        "\x87\xB7\x82\x84\x20\xC2\xCA\xC1\xCB\xC8\xCD\xCE\xCF\xCC\xD3\xD4"
        "\x20\xD2\xDA\xDB\xD9\x69\x88\x98\xAF\x20\x20\x20\xB8\x20\x20\x20";
    platform::ByteTable table;
    for (size_t i = 0; i < kMacRoman.size(); ++i) {
        // The entry at i belongs to the byte at 0x80 + i, so the order of the entries must not
        // change.
        table.Set(static_cast<char>(platform::kFirstNonAscii + i), kMacRoman[i]);
    }
    return table;
}();

// The span leaves out the closing NUL. It points into the private buffer, so it is stale once the
// text is resized or assigned.
std::span<char> Writable(Chaine& text) {
    char* characters = text.MakeWritable();
    return {characters, text.GetLength()};
}

// Opens a gap of `count` characters at `index` and fills it.
void InsertRun(Chaine& text, uint32_t index, uint32_t count, char fill) {
    const uint32_t length = text.GetLength();
    char* gap = text.GetBufferSetLength(length + count) + index;
    // The ranges may overlap, hence memmove. With "abcd", index 1 and count 2, three characters
    // move from 1 to 3, and 1 and 2 are filled. An index past the length would wrap the
    // subtraction.
    std::memmove(gap + count, gap, length - index);
    std::memset(gap, fill, count);
}

}  // namespace

Chaine& Chaine::Translate(const platform::ByteTable& table) {
    for (char& c : Writable(*this)) c = table(c);
    return *this;
}

Chaine& Chaine::MakeUpper() {
    return Translate(platform::kUpperCase);
}

Chaine& Chaine::MakeLower() {
    return Translate(platform::kLowerCase);
}

Chaine& Chaine::RemoveAccents() {
    return Translate(platform::kWithoutAccents);
}

Chaine& Chaine::AnsiToOem() {
    return Translate(platform::kAnsiToOem);
}

Chaine& Chaine::OemToAnsi() {
    return Translate(platform::kOemToAnsi);
}

Chaine& Chaine::MacToAnsi() {
    return *this = Translate(kMacToAnsi).ToCrLf();
}

Chaine& Chaine::MakeReverse() {
    std::ranges::reverse(Writable(*this));
    return *this;
}

Chaine& Chaine::Insert(uint32_t index, char c) {
    // PadRight takes an int: a larger index would turn negative there, nothing would be padded,
    // and InsertRun would get an index past the end.
    if (index > INT32_MAX) throw std::bad_alloc();
    PadRight(index, ' ');
    InsertRun(*this, index, 1, c);
    return *this;
}

Chaine& Chaine::Delete(uint32_t index, uint32_t count) {
    const uint32_t length = GetLength();
    if (index >= length || count == 0) return *this;
    // Callers pass the whole length to mean "up to the end". Comparing with what is left, rather
    // than adding to the index, cannot overflow.
    count = std::min(count, length - index);
    if (count == length) return *this = Empty;

    char* gap = GetWritableAt(index);
    // The extra 1 brings the NUL along: deleting 2 at index 1 of "abcdef" moves the four bytes of
    // "def" and its NUL.
    std::memmove(gap, gap + count, length - index - count + 1);
    // The size is written straight into the header, which is right only because GetWritableAt has
    // just made the buffer private.
    GetData()->size -= count;
    return *this;
}

char Chaine::DeleteChar(int index) {
    // A negative index becomes a huge one, so this one test also covers the -1 that RemoveLastChar
    // passes for an empty text.
    if (static_cast<uint32_t>(index) >= GetLength()) return '\0';
    const char c = text_[index];
    Delete(index, 1);
    return c;
}

Chaine& Chaine::PadLeft(int length, char fill) {
    // Compared as signed, so that a negative length pads nothing.
    if (length > static_cast<int>(GetLength())) InsertRun(*this, 0, length - GetLength(), fill);
    return *this;
}

Chaine& Chaine::PadRight(int length, char fill) {
    if (length > static_cast<int>(GetLength())) {
        InsertRun(*this, GetLength(), length - GetLength(), fill);
    }
    return *this;
}

Chaine& Chaine::TrimLeft(char c) {
    return Delete(0, std::min<size_t>(View().find_first_not_of(c), GetLength()));
}

Chaine& Chaine::TrimRight(char c) {
    // When all characters are `c`, npos + 1 wraps to 0 and everything goes. With nothing to trim,
    // the index is the length and Delete does nothing.
    return Delete(View().find_last_not_of(c) + 1, GetLength());
}

Chaine& Chaine::Quote(char quote) {
    const char doubled[] = {quote, quote};
    Chaine quoted = *this;
    // Doubling comes before the outer quotes are added, or they would be doubled too: a'b becomes
    // a''b, then 'a''b'.
    quoted.Replace({doubled, 1}, {doubled, 2});
    return *this = quoted.Insert(0, quote).Append(quote);
}

void Chaine::Replace(char from, char to, int start) {
    const int first = Find(from, Case::Sensitive, start);
    // Searching first spares a shared buffer from being copied when there is nothing to replace.
    if (first != kNotFound) std::ranges::replace(Writable(*this).subspan(first), from, to);
}

void Chaine::Replace(std::string_view from, std::string_view to, Case letters, uint32_t start) {
    // An empty `from` would be found again and again without moving on.
    if (from.empty() || from == to) return;
    int found = Find(from, letters, start);
    if (found == kNotFound) return;

    // The result is built apart because `from` and `to` may lie in this text, which stays
    // unchanged until Assign.
    std::string result;
    size_t copied = 0;
    for (; found != kNotFound; found = Find(from, letters, copied)) {
        result.append(View().substr(copied, found - copied)).append(to);
        copied = found + from.size();
    }
    Assign(result.append(View().substr(copied)));
}

Chaine& Chaine::Remove(std::string_view sub) {
    Replace(sub, "");
    return *this;
}

Chaine& Chaine::RemoveOneOf(std::string_view set) {
    const CharSet isRemoved(set);
    if (std::ranges::none_of(View(), isRemoved)) return *this;
    const std::span<char> text = Writable(*this);
    // remove_if packs the kept characters at the front; Delete then cuts off the leftover tail.
    return Delete(std::remove_if(text.begin(), text.end(), isRemoved) - text.begin(), GetLength());
}

Chaine& Chaine::WordWrap(int width) {
    const size_t room = std::max(width, 1);
    std::string wrapped;
    for (std::string_view rest = View(); !rest.empty();) {
        std::string_view line = Trimmed(TakeField(rest, '\n'), '\r');
        while (line.size() > room) {
            // Without a blank in the first `room` characters, npos makes the line break at `room`.
            // At width 5, "ab cdefgh" gives "ab", "cdefg" and "h"; the blank at the break is
            // dropped. Since `room` is at least 1, each pass shortens the line.
            const size_t blank = line.substr(0, room).rfind(' ');
            wrapped.append(Take(line, std::min(blank, room))).append(CrLf);
            if (blank != line.npos) line.remove_prefix(1);
        }
        wrapped.append(line).append(CrLf);
    }
    return Assign(wrapped);
}

Chaine Chaine::ToCrLf() const {
    if (!Contains('\n')) return *this;
    std::string result;
    for (const char c : View()) {
        // Looking at what was written last keeps an existing CR LF from getting a second carriage
        // return.
        if (c == '\n' && !result.ends_with('\r')) result += '\r';
        result += c;
    }
    return Chaine(result);
}

void Chaine::CopyToBuffer(char* buffer, uint32_t size, char fill) const {
    // A size of 0 would wrap in the subtraction below.
    if (size == 0) return;
    CopyToField(buffer, size - 1, fill);
    buffer[size - 1] = fill;
}

void Chaine::CopyToField(char* buffer, uint32_t size, char fill) const {
    const size_t copied = View().copy(buffer, size);
    std::fill(buffer + copied, buffer + size, fill);
}
