// The five predefined entities of XML, in both directions.
#pragma once

#include <optional>
#include <string_view>

#include "Corvane/text/Chaine.h"

// Replaces, in place, each double quote, ampersand, apostrophe, less-than and greater-than sign
// by its entity reference. The characters that XML forbids in a document (the control
// characters other than TAB, CR and LF) become blanks, so that a stray byte in a record cannot
// make the whole document unreadable. Any other text is left as it is, buffer included.
void EncodeXMLEntities(Chaine& text);

// The reverse, in place: the five entity names (letter case counts) and decimal and hexadecimal
// character references become their character, a code point that Windows-1252 lacks becomes
// '?'. An ampersand that starts no such reference stays as written, with what follows it.
void DecodeXMLEntities(Chaine& text);

// What DecodeXMLEntities reads between an ampersand and the ';' after it: letters, digits, '#'.
bool IsXMLReferenceCharacter(char c);

// The character of one reference, given what stands between its ampersand and its ';' ("lt",
// "#233", "#xE9"); none when that is no reference, which then stays as written.
std::optional<char> DecodeXMLReference(std::string_view name);
