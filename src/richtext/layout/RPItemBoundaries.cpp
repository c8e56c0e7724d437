// Breaks where two text items meet. Inside a text item the pair rules of line breaking
// decide where a line may end; where one text item ends and the next begins they decide
// too (IsLineBreakAllowedBetween: beside a space a line may always break), so that a
// comma in its own item never starts a line after the note reference or the bold word
// it follows, and an opening bracket never ends a line before the styled word it opens.
// Non-text items and the start of a line keep a break opportunity on either side.
//
// The rule is kept by looking ahead, never by taking back what the line holds: when the
// rest of a text item fits on the line, the text that the next items glue to its end
// (MeasureGlueAfter) must fit after it too. When it does not, the rest breaks at its last
// opportunity, or the line ends before it, and the tail goes to the next line with what
// is glued to it. A tail that, glued text and all, is wider than a line of its own stays
// where it is, and the glued text breaks from it as before. A run of items with no
// opportunity between them is taken into account by the first of them: its glued text
// holds the items after it whole.
#include "platform/base/CodePages.h"
#include "richtext/layout/RPLineBreaker.h"
#include "richtext/model/RPLineBreak.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPUnicode.h"

namespace {

constexpr WideChar SpaceChar = 0x20;
constexpr WideChar SoftHyphen = 0x00AD;

// Items the look-ahead walks at most: a longer run of items that no opportunity divides
// counts as wider than any line, and breaks from what it follows as before.
constexpr int32_t GlueItemsWalked = 64;

}  // namespace

WideChar TRPLineBreaker::ItemCharW(int32_t itemNo, int32_t index) const {
  const WideChar ch = FData.ItemCharAt(itemNo, index);
  if (GetItem(itemNo)->IsUnicode() || ch < 0x80) return ch;
  const char byte = static_cast<char>(ch);
  const WideString wide = AnsiToWide(AnsiStringView(&byte, 1), FData.GetStyleCodePage(FData.GetItemStyle(itemNo)));
  return wide.size() == 1 ? wide[0] : ch;
}

bool TRPLineBreaker::MayBreakBetween(int32_t item, int32_t index, int32_t next, int32_t nextIndex) const {
  if (!GetItem(item)->IsUnicode() && !GetItem(next)->IsUnicode())
    return FData.ItemCharAt(item, index) == SpaceChar || FData.ItemCharAt(next, nextIndex) == SpaceChar;
  return IsLineBreakAllowedBetween(ItemCharW(item, index), ItemCharW(next, nextIndex));
}

bool TRPLineBreaker::MayBreakBefore(int32_t pos) const {
  const int32_t itemNo = FText.ItemNo;
  if (pos > 0) return MayBreakBetween(itemNo, pos - 1, itemNo, pos);
  for (int32_t j = FDrawCount - 1; j >= FLineStart; --j) {
    const TRPDrawLineInfo& d = *FDrawItems[j];
    if (!FData.IsTextItem(d.ItemNo)) return true;
    if (d.Length > 0) return MayBreakBetween(d.ItemNo, d.Offs + d.Length - 2, itemNo, 0);
  }
  return true;
}

int32_t TRPLineBreaker::MeasureGlueAfter(int32_t itemNo, int32_t limit) {
  const int32_t itemCount = FData.GetItemCount();
  // A line that ends at a soft hyphen shows a hyphen there.
  const bool hyphensShown =
      (FData.GetOptions() & rpoShowSpecialCharacters) != 0 && GetRPVisibleSpecialCharacters().Contains(rpscSoftHyphen);
  int32_t before = itemNo, beforeIndex = FData.GetItemLength(itemNo) - 1;
  int32_t width = 0;
  for (int32_t next = itemNo + 1, walked = 1; next < itemCount; ++next, ++walked) {
    if (!FData.IsTextItem(next) || FData.StartsNewLine(next)) break;
    const int32_t length = FData.GetItemLength(next);
    if (length == 0) continue;
    if (MayBreakBetween(before, beforeIndex, next, 0)) break;
    if (walked > GlueItemsWalked) return limit + 1;
    // Up to the first opportunity: 8-bit text breaks at its spaces only.
    int32_t glued = 0;
    const bool unicode = GetItem(next)->IsUnicode();
    if (unicode) {
      const WideString text = FData.GetItemTextW(next);
      glued = FindFirstLineBreak(text.data(), length);
    } else {
      while (glued < length && FData.ItemCharAt(next, glued) != SpaceChar) ++glued;
    }
    width += MeasurePiece(next, 0, glued);
    if (unicode && glued < length && FData.ItemCharAt(next, glued - 1) == SoftHyphen && !hyphensShown) {
      const TRPBiDiMode biDi = FData.GetParaBiDiMode(FData.GetItemPara(next));
      width += FCache->Select(FData.GetItemStyle(next), biDi).HyphenWidth;
      if (FStyleNo >= 0) FCache->Select(FStyleNo, biDi);
    }
    if (glued < length || width > limit) break;
    before = next;
    beforeIndex = length - 1;
  }
  return width;
}

int32_t TRPLineBreaker::BreakForGlue(int32_t itemNo, int32_t pos, int32_t remaining, int32_t avail, bool lineOpen) {
  const TRPItemText& t = FText;
  if (pos + remaining != t.Length || t.At(t.Length - 1) == SpaceChar) return GlueKeepsRest;
  if (itemNo + 1 >= FData.GetItemCount() || !FData.IsTextItem(itemNo + 1) || FData.StartsNewLine(itemNo + 1))
    return GlueKeepsRest;
  int32_t left = 0, lineWidth = 0;
  GetLineExtent(itemNo, false, left, lineWidth);
  const int32_t glue = MeasureGlueAfter(itemNo, lineWidth);
  if (glue == 0 || MeasureDisplayWidth(pos, remaining) + glue <= avail) return GlueKeepsRest;
  // The last opportunity before the rest's last character; none: the one before the rest.
  int32_t k = -1;
  if (!t.Unicode) {
    for (int32_t i = remaining - 2; i >= 0 && k < 0; --i)
      if (t.At(pos + i) == SpaceChar) k = i;
  } else if (remaining > 1) {
    if (const WideChar* found = FindLineBreakBefore(t.Wide.data() + pos, remaining - 1, false))
      k = static_cast<int32_t>(found - (t.Wide.data() + pos));
  }
  if (k < 0 && !(lineOpen && MayBreakBefore(pos))) return GlueKeepsRest;
  // The tail starts the next line; a space before it is dropped there.
  int32_t tailStart = k + 1;
  if (k < 0 && HasFlag(rpdfTrimSpaces) && t.At(pos) == SpaceChar) tailStart = 1;
  if (MeasureDisplayWidth(pos + tailStart, remaining - tailStart) + glue > lineWidth) return GlueKeepsRest;
  return k < 0 ? GlueMovesRest : k;
}
