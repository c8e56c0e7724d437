/*
 * Makes the benchmarks' FB2 texts: one written by the mkbook.py script into a temporary file, a
 * CJK copy of such a text made by rewriting its letters byte by byte, and two books built here
 * from word lists with a fixed seed, each wrapped by BookOf into a whole FictionBook.
 */
#include "BenchBook.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

std::string MakeBenchBook(const std::string& options) {
  // mkstemp replaces the Xs to create a new file of a unique name, which the script then writes;
  // only the name is needed, not the descriptor.
  char name[] = "/tmp/qf-bench-book-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return {};
  close(fd);
  const std::string command = std::string("/usr/bin/python3 ") + QF_MKBOOK + " " + name + " --words 100000 --seed 1 " +
                              options + " > /dev/null";
  std::string book;
  // Any nonzero status leaves the book empty, and the temporary file is removed either way.
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(name, std::ios::binary);
    book.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::remove(name);
  return book;
}

std::string ToCjkBook(const std::string& fb2) {
  std::string out;
  out.reserve(fb2.size() * 2);
  const auto appendIdeograph = [&out](uint32_t letter) {
    // The letter picks one of 3,000 code points from 0x4E00 on, written as three UTF-8 bytes: 'a'
    // (97) gives 97 * 37 % 3000 = 589, so U+504D, the bytes E5 81 8D.
    const uint32_t c = 0x4E00 + letter * 37 % 3000;
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  };
  bool inTag = false, inEntity = false, inBinary = false;
  for (size_t i = 0; i < fb2.size(); ++i) {
    const auto byte = static_cast<unsigned char>(fb2[i]);
    // Markup is copied as it stands, and so is everything from <binary to </binary>, so that the
    // pictures' base64 data is never turned into ideographs.
    if (inTag || inBinary || byte == '<') {
      if (byte == '<') {
        inTag = true;
        if (fb2.compare(i, 7, "<binary") == 0) inBinary = true;
        if (fb2.compare(i, 9, "</binary>") == 0) inBinary = false;
      }
      if (byte == '>') inTag = false;
      out += fb2[i];
      continue;
    }
    // Entities are copied up to their semicolon, so their letters stay.
    if (byte == '&') inEntity = true;
    if (inEntity) {
      if (byte == ';') inEntity = false;
      out += fb2[i];
      continue;
    }
    // A 0xD0 or 0xD1 byte leads a two-byte Cyrillic letter: the two bytes together give the
    // letter's number, and the second one is consumed, so one letter becomes one ideograph.
    const bool cyrillic = (byte == 0xD0 || byte == 0xD1) && i + 1 < fb2.size();
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
      appendIdeograph(byte);
    } else if (cyrillic) {
      appendIdeograph((byte << 8) | static_cast<unsigned char>(fb2[++i]));
    } else {
      out += fb2[i];
    }
  }
  return out;
}

namespace {

// A FictionBook of the body (raw XML inside <body>), with a title, an author and the
// extra title information given (raw XML).
std::string BookOf(const std::string& title, const std::string& titleInfo, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FictionBook "
         "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
         "xmlns:l=\"http://www.w3.org/1999/xlink\"><description><title-info><genre>prose</genre><author><first-name>"
         "Ann</first-name><last-name>Writer</last-name></author><book-title>" +
         title + "</book-title>" + titleInfo + "</title-info></description><body>" + body + "</body></FictionBook>\n";
}

}  // namespace

std::string MakeMixedDirectionBook(int32_t paragraphs) {
  const std::vector<std::string> hebrew = {"בראשית", "ברא", "אלהים", "את",   "השמים", "הארץ",  "היתה", "תהו",   "ובהו",
                                           "וחשך",   "על",  "פני",   "תהום", "ורוח",  "מרחפת", "המים", "ויאמר", "יהי"};
  const std::vector<std::string> arabic = {"في",    "البدء", "خلق",  "الله",   "السماوات", "والأرض",
                                           "وكانت", "الأرض", "خربة", "وخالية", "وعلى",     "وجه",
                                           "الغمر", "ظلمة",  "وروح", "يرف",    "على",      "المياه"};
  const std::vector<std::string> english = {"the",    "river", "lantern", "harbour", "whisper", "morning",
                                            "shadow", "road",  "silence", "garden",  "letter",  "evening"};
  const std::vector<std::string> marks = {" ", " ", " ", ", ", ". ", " (", ") "};
  uint32_t seed = 1;
  // A linear congruential generator from seed 1 whose higher bits are used, so every call builds
  // the same book.
  const auto next = [&seed](size_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<size_t>((seed >> 16) % n);
  };
  std::string body;
  for (int32_t p = 0; p < paragraphs; ++p) {
    // Each 100th paragraph closes the section before it and opens one titled with a Hebrew word
    // and its number; for example, paragraph 200 opens section 3.
    if (p % 100 == 0) {
      if (p > 0) body += "</section>";
      body += "<section><title><p>" + hebrew[next(hebrew.size())] + " " + std::to_string(p / 100 + 1) + "</p></title>";
    }
    const int32_t kind = p % 3;
    const std::vector<std::string>& main = kind == 0 ? hebrew : kind == 1 ? arabic : english;
    const std::vector<std::string>& other = kind == 2 ? hebrew : english;
    body += "<p>";
    // Each paragraph has 30 to 69 words. A word is a year from 1900 to 2019 one time in ten, a
    // word of the other list one time in ten, and a word of the main list otherwise.
    const size_t words = 30 + next(40);
    for (size_t w = 0; w < words; ++w) {
      const size_t pick = next(10);
      if (pick == 0)
        body += std::to_string(1900 + next(120));
      else if (pick == 1)
        body += other[next(other.size())];
      else
        body += main[next(main.size())];
      body += w + 1 < words ? marks[next(marks.size())] : ".";
    }
    body += "</p>";
  }
  body += "</section>";
  return BookOf("Both directions", "<lang>he</lang>", body);
}

std::string MakeCjkMarksBook(int32_t words) {
  std::string paragraph;
  // Ten bytes a word, so 30,000 words make a paragraph of 300,000 bytes.
  for (int32_t w = 0; w < words; ++w) paragraph += "\xE3\x80\x81\xE3\x80\x82\xE3\x80\x81 ";  // U+3001 U+3002 U+3001
  return BookOf("Marks", "", "<section><p>" + paragraph + "</p></section>");
}
