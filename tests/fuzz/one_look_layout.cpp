// A paragraph cut into text items of one look (they differ only in a protection, as text
// the converter cuts at links and note marks differs only in its link), laid out into
// lines and drawn: any text and any cuts must lay out and draw without a crash, every
// draw item is at least 0 pixels wide, and none passes the box it is laid out in but on
// a line of one grapheme cluster wider than the box (which overflows whole).
//
// Input: byte 0 picks the layout (bits 0-1 the alignment, bit 2 a right-to-left
// paragraph, bit 3 the fit found by interpolation as the rich view finds it, else by
// extents as the converter does); bytes 1 and 2 the box's width, 1 + (byte 1 + 256 *
// byte 2) % 640 pixels; the rest is the paragraph's text in UTF-8 (a malformed sequence
// reads as U+FFFD), "|" ending an item. The seeds are written that way by hand, by
// make_one_look_seeds.py.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "../richtext/layout/RPLayoutTestData.h"
#include "../richtext/model/RPTestCanvas.h"
#include "platform/base/GraphemeClusters.h"
#include "platform/base/Utf8.h"

namespace {

// More units than any line of the box holds many times over, and few enough that an
// input lays out in a moment.
constexpr size_t MostUnits = 2000;

// The text cut at each "|" into items' texts; none is empty but by two "|" in a row.
std::vector<std::u16string> ItemTexts(std::string_view bytes) {
  std::vector<std::u16string> items(1);
  for (size_t at = 0, units = 0; at < bytes.size() && units < MostUnits;) {
    if (bytes[at] == '|') {
      items.emplace_back();
      ++at;
      continue;
    }
    uint32_t value = 0;
    size_t used = 0;
    if (!DecodeUtf8Sequence(bytes, at, value, used)) {
      value = 0xFFFD;
      used = 1;
    }
    const size_t before = items.back().size();
    AppendUtf16(items.back(), value);
    units += items.back().size() - before;
    at += used;
  }
  return items;
}

void Fail(const char* what, int32_t drawNo, const TRPDrawLineInfo& d, int32_t box) {
  std::fprintf(stderr, "draw item %d (item %d, offs %d, len %d): %s: left %d, width %d, box %d\n", drawNo, d.ItemNo,
               d.Offs, d.Length, what, d.Left, d.Width, box);
  std::abort();
}

// Every draw item is 0 pixels wide or more and stands in [0, TextWidth), but on a line
// whose text is one grapheme cluster.
void CheckDrawItems(const TCustomRPFormattedData& data) {
  const std::vector<std::u16string> lines = LineTexts(data);
  size_t line = 0;
  for (int32_t i = 0; i < data.DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& d = *data.DrawItems[i];
    if (d.StartsLine() && i > 0) ++line;
    if (d.Width < 0) Fail("negative width", i, d, data.TextWidth);
    const std::u16string& text = lines[line];
    const auto length = static_cast<int32_t>(text.size());
    if (NextGraphemeBoundary(text.data(), length, 0) == length) continue;
    if (d.Left < 0 || d.Left + d.Width > data.TextWidth) Fail("outside the box", i, d, data.TextWidth);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t pick = data[0];
  const int32_t width = 1 + (data[1] | data[2] << 8) % 640;
  const std::vector<std::u16string> items =
      ItemTexts(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));
  TTestFormattedData document;
  document.Flags = (pick & 0x08) ? rpdfRichPaneDefaults : rpdfReportDefaults;
  document.Width = document.MaxTextWidth = width;
  static constexpr TRPAlignment Alignments[] = {rpaLeft, rpaRight, rpaCenter, rpaJustify};
  document.Para(0).Alignment = Alignments[pick & 0x03];
  document.Para(0).BiDiMode = (pick & 0x04) ? rpbdRightToLeft : rpbdUnspecified;
  const int32_t second = document.AddTextStyleInFaceOf(0);
  document.Font(second).Protection = TRPProtectOptions{rpprModifyProtect};
  for (size_t i = 0; i < items.size(); ++i) document.AddW(items[i], i % 2 == 0 ? 0 : second, i == 0 ? 0 : -1);
  document.FormatAll();
  CheckDrawItems(document);
  // Drawn, each line's draw items from their own boxes.
  const int32_t height = std::min(document.DocumentHeight, 2000);
  if (height > 0) {
    auto page = WhitePage(width, height);
    document.DrawRect(*page->Canvas(), TRect{0, 0, width, height});
  }
  return 0;
}
