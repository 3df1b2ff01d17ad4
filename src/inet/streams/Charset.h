// The character sets that a document may be in. Text in memory is always Windows-1252.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"

// The codes are stored and compared as numbers by callers: never change one.
enum class Charset : uint32_t {
    Undecided = 0,
    Utf8 = 1,
    Utf16BigEndian = 2,
    Utf16LittleEndian = 3,
    Latin1 = 4,
    Windows1252 = 5,
    Ibm850 = 6,
    UsAscii = 7,
    // Named by a document, but not one that this library can convert.
    Unsupported = 8,
};

// Streams carry the code as a number.
constexpr uint32_t CodeOf(Charset charset) {
    return static_cast<uint32_t>(charset);
}
// A number beyond the table names no character set that can be converted.
constexpr Charset CharsetOf(uint32_t code) {
    return code < CodeOf(Charset::Unsupported) ? static_cast<Charset>(code) : Charset::Unsupported;
}

// The name that documents are written with: both UTF-16 codes are "UTF-16", and Undecided and
// Unsupported have none.
void GetCharsetName(Chaine& out, Charset code);
Chaine GetCharsetName(Charset code);

// The code of a name, in any case: the empty name is Undecided, "UTF-16" is little-endian, and a
// name that the table lacks is Unsupported.
Charset GetCharsetCode(const Chaine& name);

// Windows-1252 text in plain ASCII, of the same length: accented letters lose their accents, and
// every other byte above 0x7F becomes a blank.
Chaine FoldToAscii(const Chaine& text);
