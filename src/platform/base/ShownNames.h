// Names that come from outside the program (a file's, a folder's, an archive entry's): how
// a message or a list shows one, and what a file that the program names after one is
// called. One rule decides both: a character that a reader cannot see for what it is shows
// as its code in a message, "<U+202E>", and is "_" in the name of a file made from the
// name, so that the file's name and every message about it agree.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

// Whether a character (a code point, or a lone surrogate's unit) hides in a name what the
// name is:
//   - a control character (C0, DEL and C1: a NUL ends a name where the system reads it, a
//     newline or a tab breaks every listing that shows it) and the separators of lines and
//     paragraphs (U+2028, U+2029);
//   - a control of text direction, which makes a name show as another ("book\u202Etxt.exe"
//     shows as "bookexe.txt"): the marks U+200E, U+200F and U+061C, the embeddings and
//     overrides U+202A..U+202E and the isolates U+2066..U+2069;
//   - a character that draws nothing and that no script needs: the soft hyphen U+00AD, the
//     Hangul fillers U+115F, U+1160, U+3164 and U+FFA0, the Khmer inherent vowels U+17B4
//     and U+17B5, the Mongolian vowel separator U+180E, U+200B, U+2060..U+206F, U+FEFF,
//     the interlinear annotation characters U+FFF9..U+FFFB, the shorthand and musical
//     format controls U+1BCA0..U+1BCA3 and U+1D173..U+1D17A, the tag characters
//     U+E0000..U+E007F, and the code points Unicode keeps unassigned as ignorable
//     (U+FFF0..U+FFF8, U+E0080..U+E00FF, U+E01F0..U+E0FFF);
//   - a lone surrogate (a byte of a name on disk that is no UTF-8, FileSystemNames.h).
// The joiners and selectors that scripts and emoji need (U+200C, U+200D, U+034F, the
// variation selectors, the Mongolian free variation selectors) show in what they join, and
// stay.
bool IsHiddenInName(uint32_t codePoint);

// The name as a message shows it: each character hidden in it (IsHiddenInName) written as
// its code, "<U+202E>", "<U+E0041>", and the whole set between U+2068 FIRST STRONG ISOLATE
// and U+2069 POP DIRECTIONAL ISOLATE, so that it is ordered as a text of its own, whatever
// its letters, and moves no word of the sentence, nor the sentence any part of it ("1.
// intro.fb2" in a right-to-left sentence stays "1. intro.fb2"). A name of folders and a
// file (one holding "/") is set instead between U+2066 LEFT-TO-RIGHT ISOLATE and U+2069,
// and each of its parts between "/" between U+2068 and U+2069: the parts stand in the
// order of the path from left to right, each ordered as a text of its own, so that a
// right-to-left folder and a file whose name starts with a digit ("/ספרים/1.fb2") never
// read as another path ("/1/ספרים.fb2").
WideString ShownName(WideStringView name);

// The name for a file that the program names after a name from outside: each character
// hidden in it (IsHiddenInName; a surrogate pair is one) becomes "_".
WideString NameForFile(WideStringView name);
