/*
 * Collects one paragraph's items as UTF-16 text, with a tab or object character standing for each
 * non-text item, and computes bidirectional levels only when the paragraph reads right to left or
 * holds right-to-left text. Read fills this cache for the paragraph starting at an item and does
 * nothing when that item is already cached. UnitsOf then maps a draw item of that paragraph to its
 * range of text units.
 */
#include "richtext/layout/RPParagraphLevels.h"

#include <algorithm>
#include <cassert>

#include "platform/graphics/TextLayout.h"
#include "richtext/layout/RPFormattedData.h"
#include "richtext/model/RPItemInfo.h"

namespace {

// Stand in the paragraph's text for a non-text item: a tab, or a neutral object.
constexpr WideChar TabChar = 0x09;
constexpr WideChar ObjectChar = 0xFFFC;

}  // namespace

void TRPParagraphLevels::Read(const TCustomRPFormattedData& data, int32_t firstItem, bool rightToLeft) {
  if (firstItem == FFirstItem) return;
  FFirstItem = firstItem;
  FText.clear();
  FItemStart.clear();
  FUnitsBefore.clear();
  int32_t i = firstItem;
  for (; i < data.GetItemCount() && (i == firstItem || !data.StartsParagraph(i)); ++i) {
    FItemStart.push_back(FText.size());
    FUnitsBefore.emplace_back();
    if (!data.IsTextItem(i)) {
      FText += data.GetItem(i)->StyleNo == rpkindTab ? TabChar : ObjectChar;
      continue;
    }
    const AnsiString& raw = data.GetItemTextRaw(i);
    if (data.GetItem(i)->IsUnicode()) {
      // Unicode items hold low byte then high byte per unit; an odd last byte is dropped.
      for (size_t b = 0; b + 1 < raw.size(); b += 2)
        FText += static_cast<WideChar>(static_cast<uint8_t>(raw[b]) | (static_cast<uint8_t>(raw[b + 1]) << 8));
      continue;
    }
    const TAnsiText decoded =
        DecodeAnsi(raw.data(), static_cast<int32_t>(raw.size()), data.GetStyleCodePage(data.GetItemStyle(i)));
    FText += decoded.Text;
    if (decoded.Text.size() == raw.size()) continue;
    std::vector<size_t>& before = FUnitsBefore.back();
    // When decoding changed the count, before[n] is the units the first n bytes produced; a byte
    // with no unit of its own keeps the previous count, so ByteUnit {0, -1} gives {0, 1, 1}.
    before.assign(raw.size() + 1, 0);
    for (size_t b = 0; b < raw.size(); ++b)
      before[b + 1] = decoded.ByteUnit[b] >= 0 ? static_cast<size_t>(decoded.ByteUnit[b]) + 1 : before[b];
  }
  FLastItem = i - 1;
  FItemStart.push_back(FText.size());
  FMixed = rightToLeft || HasRightToLeft(FText);
  if (FMixed) {
    FLevels = ParagraphLevels(FText, rightToLeft);
  } else {
    FText.clear();
    FLevels.clear();
  }
}

std::pair<size_t, size_t> TRPParagraphLevels::UnitsOf(const TCustomRPFormattedData& data,
                                                      const TRPDrawLineInfo& d) const {
  assert(Holds(d.ItemNo) && "a line's draw items belong to its paragraph");
  const auto k = static_cast<size_t>(d.ItemNo - FFirstItem);
  const size_t start = FItemStart[k], end = FItemStart[k + 1];
  if (!data.IsTextItem(d.ItemNo)) return {start, end};
  const auto offs = static_cast<size_t>(d.Offs - 1), length = static_cast<size_t>(d.Length);
  const std::vector<size_t>& before = FUnitsBefore[k];
  // Without a map a character offset is a unit offset; offsets past the map clamp to its last
  // entry, and both ends to the item's end.
  const size_t first = start + (before.empty() ? offs : before[std::min(offs, before.size() - 1)]);
  const size_t last = start + (before.empty() ? offs + length : before[std::min(offs + length, before.size() - 1)]);
  return {std::min(first, end), std::min(last, end)};
}
