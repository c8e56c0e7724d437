// The benchmarks' books: mkbook.py's 100,000 Russian and English words (seed 1), made by
// the system Python, which has the Debian packages mkbook.py needs for a cover
// (python3-pil); and a book of paragraphs in both directions and one of CJK marks, made
// here.
#pragma once

#include <string>

// The FB2 text of the book made with the extra options (such as "--make-cover"); empty
// when it cannot be made.
std::string MakeBenchBook(const std::string& options);

// The same book with every Latin and Cyrillic letter of its text replaced by a CJK
// ideograph (spaces, punctuation, markup and pictures kept): as many characters, each
// drawn by a fallback face.
std::string ToCjkBook(const std::string& fb2);

// A book of the given number of paragraphs, in sections of 100 with a title each: in
// turn a Hebrew paragraph with English words and years, an Arabic one with numbers, and
// an English one with Hebrew words; their words separated by spaces, commas, full stops
// and brackets, so that many lines wrap after a neutral inside a right-to-left run.
std::string MakeMixedDirectionBook(int32_t paragraphs);

// A book of one paragraph of the given number of words of CJK marks ("、。、" and a
// space each), without a letter of any script: the style's face lacks them all.
std::string MakeCjkMarksBook(int32_t words);
