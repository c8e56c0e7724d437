// Characters that a name from outside may hold, each with the code a message writes it as:
// the characters that hide what a name is (controls, marks and controls of direction,
// separators of lines, invisible characters, Hangul fillers, the Mongolian vowel separator,
// tag characters), and, with no code, characters that names keep (joiners and selectors
// that scripts and emoji need, a combining accent).
#pragma once

#include <string>

#include "platform/base/Types.h"

struct TNameCharacter {
  std::string Utf8;
  // How a message writes it; empty for a character a name keeps.
  WideString Code;
};

inline const TNameCharacter NameCharacters[] = {
    {"\x01", u"<U+0001>"},
    {"\u0085", u"<U+0085>"},
    {"\u00AD", u"<U+00AD>"},
    {"\u061C", u"<U+061C>"},
    {"\u115F", u"<U+115F>"},
    {"\u1160", u"<U+1160>"},
    {"\u180E", u"<U+180E>"},
    {"\u200B", u"<U+200B>"},
    {"\u200E", u"<U+200E>"},
    {"\u2028", u"<U+2028>"},
    {"\u2029", u"<U+2029>"},
    {"\u202E", u"<U+202E>"},
    {"\u2060", u"<U+2060>"},
    {"\u2064", u"<U+2064>"},
    {"\u2066", u"<U+2066>"},
    {"\u206A", u"<U+206A>"},
    {"\u206F", u"<U+206F>"},
    {"\u3164", u"<U+3164>"},
    {"\uFEFF", u"<U+FEFF>"},
    {"\uFFA0", u"<U+FFA0>"},
    {"\uFFF9", u"<U+FFF9>"},
    {"\uFFFB", u"<U+FFFB>"},
    {"\U000E0001", u"<U+E0001>"},
    {"\U000E0041", u"<U+E0041>"},
    {"\U000E007F", u"<U+E007F>"},
    {"\u200C", u""},
    {"\u200D", u""},
    {"\uFE0F", u""},
    {"\u0301", u""},
};
