// Breaks where two text items meet. Inside a text item the line-breaking rules decide
// where a line may end; where one text item ends and the next begins they decide too,
// read from the text around the place across the items (ReadBreakWindow, the spaces there
// included), so that a comma in its own item never starts a line after the note reference
// or the bold word it follows, an opening bracket never ends a line before the styled word
// it opens, "!" or ")" never starts one after a word and a space, and a number, a Hebrew
// word with its maqaf or a flag's two regional indicators hold together over items. Non-text
// items and the start of a line keep a break opportunity on either side. No grapheme
// cluster is split where items meet either.
//
// The rule is kept by looking ahead, never by taking back what the line holds: when the
// rest of a text item fits on the line, the text that the next items glue to its end
// (MeasureNextWord) must fit after it too. When it does not, the rest breaks at its last
// opportunity, or the line ends before it, and the tail goes to the next line with what
// is glued to it, as it would were the items one. A run of items with no opportunity
// between them is taken into account by the first of them: its glued text holds the items
// after it whole. Only a line that holds no opportunity at all keeps the rest, or cuts it
// where the rules mind a cut least, at its end before the glued text among the places:
// the glued text is then cut where it no longer fits, as an unbreakable word is. A soft
// hyphen that ends the item glues its hyphen to it wherever the line would break after
// it: before the next word or before an item of another kind that does not fit after it.
#include <algorithm>

#include "platform/base/CodePages.h"
#include "platform/base/GraphemeClusters.h"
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

// The units before a place where two items meet that the cluster rules read there: an
// emoji with its marks and a joiner, a pair of regional indicators before a third.
constexpr int32_t ClusterContextUnits = 8;

// Reads the units of the text items before character `at` (at.Index -1: the item's
// start) into out, nearest first: the spaces there (none read where more than SpacesRead
// stand together) and up to ContextUnits units before them, across text items, not past
// an item of another kind or the start of a line (contextUnits of them where fewer are
// asked for). The count read; text: a unit that is no space was read.
template <typename TCharAt>
int32_t ReadUnitsBefore(const TCustomRPFormattedData& data, TRPCharPlace at, const TCharAt& charAt, WideChar* out,
                        bool& text, int32_t contextUnits = TRPBreakWindow::ContextUnits) {
  int32_t count = 0, spaces = 0;
  text = false;
  for (;;) {
    if (at.Index < 0) {
      if (at.Item == 0 || data.StartsNewLine(at.Item) || !data.IsTextItem(at.Item - 1)) break;
      --at.Item;
      at.Index = data.GetItemLength(at.Item) - 1;
      continue;
    }
    const WideChar unit = charAt(at.Item, at.Index);
    if (!text) {
      if (unit != SpaceChar)
        text = true;
      else if (++spaces > TRPBreakWindow::SpacesRead)
        return 0;
    } else if (count - spaces >= contextUnits) {
      break;
    }
    out[count++] = unit;
    --at.Index;
  }
  return count;
}

}  // namespace

void TRPLineBreaker::ReadBreakWindow(TRPCharPlace lastBefore, TRPCharPlace firstAfter, TRPBreakWindow& w,
                                     int32_t contextUnits) const {
  const auto charAt = [this](int32_t item, int32_t index) { return ItemCharW(item, index); };
  WideChar before[TRPBreakWindow::SpacesRead + TRPBreakWindow::ContextUnits];
  const int32_t count = ReadUnitsBefore(FData, lastBefore, charAt, before, w.TextBefore, contextUnits);
  for (int32_t i = 0; i < count; ++i) w.Units[i] = before[count - 1 - i];
  w.Length = w.Place = count;
  w.Break = -1;
  // The spaces after the place and a few units beyond the first that is no space.
  int32_t spaces = 0;
  for (TRPCharPlace at = firstAfter;;) {
    if (at.Index >= FData.GetItemLength(at.Item)) {
      const int32_t next = at.Item + 1;
      if (next >= FData.GetItemCount() || !FData.IsTextItem(next) || FData.StartsNewLine(next)) break;
      at = TRPCharPlace{next, 0};
      continue;
    }
    const WideChar unit = ItemCharW(at.Item, at.Index);
    if (w.Break < 0) {
      if (unit != SpaceChar)
        w.Break = w.Length;
      else if (++spaces > TRPBreakWindow::SpacesRead)
        break;
    } else if (w.Length - w.Break > TRPBreakWindow::LookAheadUnits) {
      break;
    }
    w.Units[w.Length++] = unit;
    ++at.Index;
  }
}

TRPLineBreakContext TRPLineBreaker::BreakContextBefore(TRPCharPlace firstAfter) const {
  const auto charAt = [this](int32_t item, int32_t index) { return ItemCharW(item, index); };
  WideChar before[TRPBreakWindow::SpacesRead + TRPBreakWindow::ContextUnits];
  bool text = false;
  const int32_t count =
      ReadUnitsBefore(FData, TRPCharPlace{firstAfter.Item, firstAfter.Index - 1}, charAt, before, text);
  WideChar units[std::size(before)];
  for (int32_t i = 0; i < count; ++i) units[i] = before[count - 1 - i];
  return LineBreakContextOf(units, count);
}

WideChar TRPLineBreaker::ItemCharW(int32_t itemNo, int32_t index) const {
  // The run being placed has its text at hand.
  const TRPItemText& t = FText;
  if (t.Unicode && itemNo >= t.ItemNo && itemNo <= t.LastItemNo)
    return t.Wide[static_cast<size_t>(t.Starts[static_cast<size_t>(itemNo - t.ItemNo)] + index)];
  const WideChar ch = FData.ItemCharAt(itemNo, index);
  if (GetItem(itemNo)->IsUnicode() || ch < 0x80) return ch;
  const char byte = static_cast<char>(ch);
  const WideString wide = AnsiToWide(AnsiStringView(&byte, 1), FData.GetStyleCodePage(FData.GetItemStyle(itemNo)));
  return wide.size() == 1 ? wide[0] : ch;
}

bool TRPLineBreaker::MayBreakBetween(int32_t item, int32_t index, int32_t next, int32_t nextIndex) const {
  if (!GetItem(item)->IsUnicode() && !GetItem(next)->IsUnicode())
    return FData.ItemCharAt(item, index) == SpaceChar || FData.ItemCharAt(next, nextIndex) == SpaceChar;
  // A few units before the place decide most places (after spaces before a letter); the
  // whole window is read where the rules read further back.
  TRPBreakWindow w;
  ReadBreakWindow(TRPCharPlace{item, index}, TRPCharPlace{next, nextIndex}, w, TRPBreakWindow::FewUnits);
  if (w.TextBefore && w.Break >= 0 && LineBreakSyncPlace(w.Units, w.Length, w.Break) == 0)
    ReadBreakWindow(TRPCharPlace{item, index}, TRPCharPlace{next, nextIndex}, w);
  if (!w.TextBefore || w.Break < 0) return true;
  return IsLineBreakAt(w.Units, w.Length, w.Break) && IsGraphemeBoundary(w.Units, w.Length, w.Break);
}

bool TRPLineBreaker::IsClusterBoundaryBetween(int32_t item, int32_t index, int32_t next, int32_t nextIndex) const {
  // The characters on either side, as far as the cluster rules look for text of this kind.
  WideChar around[ClusterContextUnits + 2];
  int32_t count = 0;
  for (int32_t i = std::max(index - ClusterContextUnits + 1, 0); i <= index; ++i) around[count++] = ItemCharW(item, i);
  const int32_t boundary = count;
  for (int32_t i = nextIndex, end = std::min(nextIndex + 2, FData.GetItemLength(next)); i < end; ++i)
    around[count++] = ItemCharW(next, i);
  return IsGraphemeBoundary(around, count, boundary);
}

bool TRPLineBreaker::MayCutAfterItem(int32_t itemNo) const {
  for (int32_t next = itemNo + 1; next < FData.GetItemCount(); ++next) {
    if (!FData.IsTextItem(next) || FData.StartsNewLine(next)) return true;
    if (FData.GetItemLength(next) == 0) continue;
    return ItemCharW(next, 0) != SoftHyphen &&
           IsClusterBoundaryBetween(itemNo, FData.GetItemLength(itemNo) - 1, next, 0);
  }
  return true;
}

bool TRPLineBreaker::MayBreakBeforeChar(int32_t itemNo, int32_t index) const {
  if (index > 0) return MayBreakBetween(itemNo, index - 1, itemNo, index);
  // The last character of the paragraph's text before the item, spaces that vanished at
  // a break included.
  for (int32_t before = itemNo - 1; before >= 0 && !FData.StartsParagraph(before + 1); --before) {
    if (!FData.IsTextItem(before)) return true;
    const int32_t length = FData.GetItemLength(before);
    if (length > 0) return MayBreakBetween(before, length - 1, itemNo, 0);
  }
  return true;
}

int32_t TRPLineBreaker::NextItemOnLine() const {
  for (int32_t next = FText.LastItemNo + 1; next < FData.GetItemCount(); ++next) {
    if (FData.StartsNewLine(next)) return -1;
    if (!FData.IsTextItem(next) || FData.GetItemLength(next) > 0) return next;
  }
  return -1;
}

bool TRPLineBreaker::MayBreakAfterSpaces(int32_t index) const {
  const TRPItemText& t = FText;
  const int32_t end = index + LeadingSpaces(index, t.Length - index);
  int32_t before = index - 1;
  while (before >= 0 && t.At(before) == SpaceChar) --before;
  // Spaces between two characters of the item (as between most words) are decided from
  // the text around them; at its edges the items around decide.
  if (!t.Unicode || before < 0 || end == t.Length) return MayBreakAfterChar(end);
  // Read from the run's own text; the text before the run only where the rules read that
  // far back.
  const WideChar* wide = t.Wide.data();
  const int32_t from = std::max(before - TRPBreakWindow::ContextUnits, 0);
  const bool breaks = from == 0 && LineBreakSyncPlace(wide, t.Length, end) == 0
                          ? IsLineBreakAt(wide, t.Length, end, BreakContextBefore(t.PlaceOf(0)))
                          : IsLineBreakAt(wide + from, t.Length - from, end - from);
  return breaks && IsGraphemeBoundary(wide, t.Length, end);
}

bool TRPLineBreaker::MayBreakAfterChar(int32_t end) const {
  if (end < FText.Length) {
    const TRPCharPlace at = FText.PlaceOf(end);
    return MayBreakBeforeChar(at.Item, at.Index);
  }
  const int32_t next = NextItemOnLine();
  if (next < 0 || !FData.IsTextItem(next)) return true;
  const TRPCharPlace last = FText.PlaceOf(end - 1);
  return MayBreakBetween(last.Item, last.Index, next, 0);
}

bool TRPLineBreaker::MayBreakBefore(int32_t pos) const {
  if (!LineHasItems()) return true;
  const TRPCharPlace at = FText.PlaceOf(pos);
  return MayBreakBeforeChar(at.Item, at.Index);
}

bool TRPLineBreaker::LineHoldsBreakBefore(int32_t pos) const {
  if (MayBreakBefore(pos)) return true;
  // Walked back from the draw item before pos: an opportunity inside each, and before it
  // unless it starts the line.
  for (int32_t j = FDrawCount - 1; j >= FLineStart; --j) {
    const TRPDrawLineInfo& d = *FDrawItems[j];
    if (!FData.IsTextItem(d.ItemNo)) {
      if (j > FLineStart) return true;
      continue;
    }
    if (d.Length == 0) continue;
    if (d.Length > 1) {
      const WideString text = FData.GetItemTextW(d.ItemNo).substr(static_cast<size_t>(d.Offs - 1));
      if (!GetItem(d.ItemNo)->IsUnicode()) {
        if (text.substr(1, static_cast<size_t>(d.Length - 1)).find(SpaceChar) != WideString::npos) return true;
      } else if (FindWholeClusterBreakBefore(text.data(), static_cast<int32_t>(text.size()), d.Length - 1,
                                             BreakContextBefore(TRPCharPlace{d.ItemNo, d.Offs - 1})) >= 0) {
        return true;
      }
    }
    if (j > FLineStart && MayBreakBeforeChar(d.ItemNo, d.Offs - 1)) return true;
  }
  return false;
}

int32_t TRPLineBreaker::MeasureNextWord(int32_t itemNo, int32_t limit) {
  const int32_t itemCount = FData.GetItemCount();
  // The hyphen a soft hyphen shows where the word ends after it, in its item's style.
  const auto hyphenAfter = [&](int32_t item, int32_t index) {
    if (HyphensShown() || !GetItem(item)->IsUnicode() || FData.ItemCharAt(item, index) != SoftHyphen) return 0;
    const TRPBiDiMode biDi = FData.GetParaBiDiMode(FData.GetItemPara(item));
    const int32_t hyphen = FCache->Select(FData.GetItemStyle(item), biDi).HyphenWidth;
    if (FStyleNo >= 0) FCache->Select(FStyleNo, biDi);
    return hyphen;
  };
  // Item after item, each up to its first opportunity: the spaces it starts with are
  // glued (the line breaks after them only where MayBreakBetween allows, which is asked
  // before the item, by the caller before the first), and the spaces it ends with count
  // only where the next item is glued to them.
  // The widths kept from the look-ahead of an earlier item, when they start right after
  // this one (the item before it looked ahead over most of these items); else none.
  while (!FNextWords.empty() && FNextWords.front().Item <= itemNo) FNextWords.pop_front();
  if (!FNextWords.empty() && FNextWords.front().Item != itemNo + 1) FNextWords.clear();
  const auto kept = [&](int32_t next) -> TNextWordWidths& {
    const auto k = static_cast<size_t>(next - itemNo - 1);
    while (FNextWords.size() <= k)
      FNextWords.push_back(TNextWordWidths{itemNo + 1 + static_cast<int32_t>(FNextWords.size())});
    return FNextWords[k];
  };
  int32_t before = itemNo, beforeIndex = FData.GetItemLength(itemNo) - 1;
  int32_t width = 0, spacesWidth = 0;
  for (int32_t next = itemNo + 1, walked = 1; next < itemCount; ++next, ++walked) {
    if (!FData.IsTextItem(next) || FData.StartsNewLine(next)) break;
    const int32_t length = FData.GetItemLength(next);
    if (length == 0) continue;
    if (before != itemNo && MayBreakBetween(before, beforeIndex, next, 0)) {
      width += hyphenAfter(before, beforeIndex);
      break;
    }
    if (walked > GlueItemsWalked) return limit + 1;
    // Up to the first opportunity after the leading spaces: 8-bit text breaks at its
    // spaces only.
    int32_t start = 0;
    while (start < length && FData.ItemCharAt(next, start) == SpaceChar) ++start;
    int32_t end = start;
    if (GetItem(next)->IsUnicode()) {
      const WideString text = FData.GetItemTextW(next);
      end += FindFirstLineBreak(text.data() + start, length - start, BreakContextBefore(TRPCharPlace{next, start}));
    } else {
      while (end < length && FData.ItemCharAt(next, end) != SpaceChar) ++end;
    }
    int32_t trailing = 0;
    while (end + trailing < length && FData.ItemCharAt(next, end + trailing) == SpaceChar) ++trailing;
    TNextWordWidths& widths = kept(next);
    if (widths.Word < 0) widths.Word = MeasurePiece(next, 0, end);
    width += spacesWidth + widths.Word;
    if (end + trailing < length) {
      if (end > start) width += hyphenAfter(next, end - 1);
      break;
    }
    if (width > limit) break;
    if (widths.Spaces < 0) widths.Spaces = trailing > 0 ? MeasurePiece(next, end, trailing) : 0;
    spacesWidth = widths.Spaces;
    before = next;
    beforeIndex = length - 1;
  }
  return width;
}

int32_t TRPLineBreaker::BreakForGlue(int32_t pos, int32_t remaining, int32_t avail, bool lineOpen) {
  const TRPItemText& t = FText;
  const int32_t itemNo = t.LastItemNo;
  // A word of justified text ends where a line may break (FormatJustifiedText).
  if (pos + remaining != t.Length) return GlueKeepsRest;
  // What follows the item on its line: a text item, or an item of another kind. Where a
  // line may break after the item, only the hyphen of a soft hyphen that ends it is glued
  // to it: where the line breaks there, it shows the hyphen.
  const int32_t next = NextItemOnLine();
  if (next < 0) return GlueKeepsRest;
  const bool textFollows = FData.IsTextItem(next);
  const TRPCharPlace lastChar = t.PlaceOf(t.Length - 1);
  const bool breaksAfter = !textFollows || MayBreakBetween(lastChar.Item, lastChar.Index, next, 0);
  const bool endsWithHyphen = t.Unicode && t.At(t.Length - 1) == SoftHyphen && !HyphensShown();
  if (breaksAfter && !endsWithHyphen) return GlueKeepsRest;
  const int32_t restWidth = MeasureDisplayWidth(pos, remaining);
  const auto nextWord = [&] {
    int32_t left = 0, lineWidth = 0;
    GetLineExtent(itemNo, false, left, lineWidth);
    return MeasureNextWord(itemNo, lineWidth);
  };
  int32_t glue = 0;
  if (!breaksAfter) {
    glue = nextWord();
  } else if (restWidth + FHyphenWidth > avail) {
    // The line breaks at the soft hyphen where what follows does not fit after it.
    const bool breaksThere =
        textFollows ? restWidth + nextWord() > avail : LineBreaksBeforeItem(next, restWidth, remaining);
    if (breaksThere) glue = FHyphenWidth;
  }
  if (glue == 0 || restWidth + glue <= avail) return GlueKeepsRest;
  // The last opportunity before the rest's last character that is no space; none: the
  // one before the rest.
  int32_t last = remaining - 1;
  while (last > 0 && t.At(pos + last) == SpaceChar) --last;
  const int32_t k = last > 0 ? LastBreakThatFits(pos, remaining, last, avail) : -1;
  if (k >= 0) return k;
  if (lineOpen && MayBreakBefore(pos)) return GlueMovesRest;
  // A line without an opportunity cuts its word where the rules mind a cut least: UTF-16
  // text after the rest (before the glued text, as long as the rest fits and no cluster
  // or soft hyphen goes on after it) only where no cut inside the rest ranks better (a
  // word before its full stop in another look is cut inside the word, as in one item),
  // 8-bit text where it no longer fits.
  if (LineHasItems() && LineHoldsBreakBefore(pos)) return GlueKeepsRest;
  if (!t.Unicode && MayCutAfterItem(itemNo) && MeasureLineEndWidth(pos, remaining) <= avail) return GlueKeepsRest;
  const int32_t cut = CutWholeClusters(pos, remaining, remaining - 1, avail, !lineOpen);
  if (cut > 0) return cut < remaining ? cut - 1 : GlueKeepsRest;
  return t.At(pos) != SoftHyphen && (pos > 0 || MayCutAfterItem(t.ItemNo - 1)) ? GlueMovesRest : GlueKeepsRest;
}
