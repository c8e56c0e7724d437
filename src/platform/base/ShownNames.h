// How a message shows a name that comes from outside the program: a file's, a folder's, an
// archive entry's. Whatever characters the name holds, the message shows every one of them
// in its place, and the words of the sentence around it stay in theirs.
#pragma once

#include "platform/base/Types.h"

// The name as a message shows it:
//   - a character that draws nothing, breaks the line or turns the text around is written
//     as its code, "<U+202E>": the control characters (a NUL, a tab, an escape, DEL and the
//     C1 controls), the controls of text direction (embeddings, overrides, isolates and
//     marks), the separators of lines and paragraphs, the invisible spaces and joiners that
//     no script needs (U+00AD, U+200B, U+2060..U+2064, U+FEFF) and a lone surrogate (a byte
//     of a name on disk that is no UTF-8, FileSystemNames.h);
//   - a name that holds right-to-left text (Hebrew or Arabic letters, Arabic digits) is set
//     between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, so that it is
//     ordered as a text of its own and moves no word of the sentence.
// A name of left-to-right letters, digits and punctuation comes back as it is.
WideString ShownName(WideStringView name);
