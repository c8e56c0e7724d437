// Line boundaries of the formatting pass: starting and finishing lines, alignment,
// justification, line spacing, tabs, and the placing of non-text items.
#include <algorithm>
#include <vector>

#include "platform/base/Numbers.h"
#include "richtext/layout/RPLayoutItems.h"
#include "richtext/layout/RPLineBreaker.h"
#include "richtext/layout/RPMultiDrawItemInfo.h"
#include "richtext/model/RPControlItems.h"
#include "richtext/model/RPMarker.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextItems.h"
#include "richtext/model/RPTextSurroundings.h"
#include "richtext/model/RPUnicode.h"
#include "richtext/model/RPUnicodeCanvas.h"

namespace {

constexpr WideChar SpaceChar = 0x20;
constexpr WideChar SoftHyphen = 0x00AD;

}  // namespace

// Closes the open line, if it has draw items, before opening the next one. A soft break, inside a
// paragraph, first trims the spaces at the line's end. Any pending tab is then resolved, and the
// line is finished as a paragraph end only on a hard break. The new line then takes the paragraph
// spacing, its indents, its left edge and its width, and its counters are reset.
void TRPLineBreaker::StartNewLine(int32_t itemNo, bool soft) {
  if (LineHasItems()) {
    if (soft) TrimLineEnd();
    ResolveTab();
    FinishLine(!soft);
  }
  const TCustomRPItemInfo& item = *GetItem(itemNo);
  const bool wholeLine = item.GetBoolValue(rpibqWholeLine);
  // Only a paragraph's first line that is not a whole-line item passes firstLine to
  // GetParaIndents. A line break before the item, or an item on a line of its own, passes false.
  const bool firstLine = FNewPara && !item.GetLineBreakBefore() && !wholeLine;
  if (FNewPara && !item.GetLineBreakBefore()) {
    // Paragraph spacing builds up in FBelow, below the previous baseline: the previous paragraph's
    // SpaceAfter plus this one's SpaceBefore. Item 0 has no previous paragraph.
    if (itemNo > 0) FBelow += ScaleY(GetParaStyle(itemNo - 1).SpaceAfter);
    FBelow += ScaleY(GetParaStyle(itemNo).SpaceBefore);
  }
  int32_t left = 0;
  GetLineExtent(itemNo, firstLine, left, FLineWidth);
  // Margin and indent are scaled one by one and then added, so the line's left edge is in the same
  // device units as FX and the draw items' Left.
  FLineLeft = ScaleX(FData.GetLeftMargin()) + ScaleX(left);
  FX = 0;
  FCharsOnLine = 0;
  FHasAbsItems = false;
  // Draw items from FDrawCount on belong to the new line. TrimLineEnd, FinishLine, JustifyLine and
  // RaiseLine all walk from FLineStart up to FDrawCount.
  FLineStart = FDrawCount;
  // -1 means no tab on the line, so JustifyLine may widen gaps from the line's start.
  FLastTabOnLine = -1;
  FNewPara = false;
}

// The line's width is the text width less both scaled indents. A no-wrap paragraph measures from
// DocumentWidth instead. Example: width 600, left indent 20 and right indent 10 at scale 1 give
// 570.
void TRPLineBreaker::GetLineExtent(int32_t itemNo, bool firstLine, int32_t& left, int32_t& width) const {
  int32_t right = 0;
  FData.GetParaIndents(itemNo, FParaStart, firstLine, left, right);
  const bool noWrap = GetParaStyle(itemNo).Options.Contains(rppaoNoWrap);
  width = (noWrap ? FData.DocumentWidth : FData.TextWidth) - ScaleX(right) - ScaleX(left);
}

void TRPLineBreaker::TrimLineEnd() {
  // With rpdfTrimSpaces the spaces that end the line vanish at the soft break, over as
  // many draw items as they fill: one of spaces alone goes when its item has a draw item
  // before it on the line, else it stays, empty.
  int32_t lastText = -1;  // the last text draw item that keeps characters
  // Walks back from the line's last draw item and stops at the first non-text item. Offs counts
  // from 1 (MeasurePiece takes Offs - 1), so Offs + length - 2 is the last kept character.
  for (int32_t j = FDrawCount - 1; j >= FLineStart; --j) {
    TRPDrawLineInfo* d = FDrawItems[j];
    if (!FData.IsTextItem(d->ItemNo)) break;
    // Draw items that are already empty hold no spaces to trim, so the walk passes over them.
    if (d->Length == 0) continue;
    int32_t length = d->Length;
    if (HasFlag(rpdfTrimSpaces))
      while (length > 0 && FData.ItemCharAt(d->ItemNo, d->Offs + length - 2) == SpaceChar) --length;
    // Nothing was trimmed, so this draw item keeps its characters and ends the walk.
    if (length == d->Length) {
      lastText = j;
      break;
    }
    const bool alone = length == 0 && j == FDrawCount - 1 && !d->StartsLine() && FDrawItems[j - 1]->ItemNo == d->ItemNo;
    if (alone) {
      DeleteLastDrawItem();
      continue;
    }
    d->Length = length;
    // A shortened piece is measured again, with the stretch of the text it is joined to, so that
    // its width matches what is drawn.
    d->Width = length > 0 ? MeasurePiece(d->ItemNo, d->Offs - 1, length, FData.JoinedStretchOf(j)) : 0;
    if (length > 0) {
      lastText = j;
      break;
    }
  }
  // No text draw item keeps characters, for example a line of spaces only, so no soft hyphen and
  // no Left need to change.
  if (lastText < 0) return;
  TRPDrawLineInfo* d = FDrawItems[lastText];
  const TCustomRPItemInfo& item = *GetItem(d->ItemNo);
  // A soft hyphen that now ends the line is drawn as a visible hyphen, so its width is added.
  // Where hyphens are shown anyway, the measured width already holds it.
  if (item.IsUnicode() && FData.ItemCharAt(d->ItemNo, d->Offs + d->Length - 2) == SoftHyphen && !HyphensShown()) {
    const TRPBiDiMode biDi = FData.GetParaBiDiMode(item.ParaNo);
    d->Width += FCache->Select(FData.GetItemStyle(d->ItemNo), biDi).HyphenWidth;
    // Selecting the hyphen's style changed the canvas. The style recorded in FStyleNo is selected
    // again so that FStyleNo stays true, and -1 means none is recorded.
    if (FStyleNo >= 0) FCache->Select(FStyleNo, biDi);
  }
  // The draw items after it, emptied, stand where its width now ends.
  for (int32_t j = lastText + 1; j < FDrawCount; ++j)
    FDrawItems[j]->Left = FDrawItems[j - 1]->Left + FDrawItems[j - 1]->Width;
}

// Removes the line's last draw item together with the jumps of this data that point at it. Those
// jumps are popped from the end of FData.Jumps only.
void TRPLineBreaker::DeleteLastDrawItem() {
  const int32_t lastNo = FDrawCount - 1;
  std::vector<std::unique_ptr<TRPJumpInfo>>& jumps = FData.Jumps;
  while (!jumps.empty() && jumps.back()->RPData == &FData && jumps.back()->DrawItemNo == lastNo) jumps.pop_back();
  FDrawItems.DeleteItem(lastNo);
  --FDrawCount;
}

// Items that format themselves on FCanvas change its font. FStyleNo = -1 makes the next
// SwitchTextStyle select again rather than return early.
void TRPLineBreaker::ForgetCanvasStyle() {
  FCache->Forget();
  FStyleNo = -1;
}

// A taller ascent moves every draw item on the line down, and the baseline FY with them. Example:
// FAscent 12 and ascent 16 add 4 to each Top and to FY. A smaller ascent changes nothing.
void TRPLineBreaker::RaiseLine(int32_t ascent) {
  if (ascent <= FAscent) return;
  const int32_t diff = ascent - FAscent;
  for (int32_t j = FLineStart; j < FDrawCount; ++j) FDrawItems[j]->Top += diff;
  FY += diff;
  FAscent = ascent;
}

// Tells how far the text after a pending right or centre tab moves. The stop is capped at the
// line's right edge. Centre example: the tab ends at 100, the text ends at 160 and the stop is
// 200, so (400 - 100 - 160) / 2 = 70. The text then spans 170 to 230, centred on 200. A negative
// shift becomes 0.
int32_t TRPLineBreaker::PendingTabShift(int32_t lastRight) const {
  const TRPDrawLineInfo& tab = *FDrawItems[FPendingTab];
  const int32_t position = std::min(FPendingTabPosition, FLineLeft + FLineWidth);
  const int32_t shift =
      FPendingTabAlign == rptaRight ? position - lastRight : (2 * position - (tab.Left + tab.Width) - lastRight) / 2;
  return std::max(shift, 0);
}

// Widens the tab draw item by the shift and moves everything after it, FX included, so the next
// piece continues from the moved end.
void TRPLineBreaker::ResolveTab() {
  if (FPendingTab < 0) return;
  TRPDrawLineInfo& tab = *FDrawItems[FPendingTab];
  const TRPDrawLineInfo& last = *FDrawItems[FDrawCount - 1];
  const int32_t shift = PendingTabShift(last.Left + last.Width);
  tab.Width += shift;
  for (int32_t j = FPendingTab + 1; j < FDrawCount; ++j) FDrawItems[j]->Left += shift;
  FX += shift;
  FPendingTab = -1;
}

void TRPLineBreaker::FinishLine(bool paraEnd) {
  if (!LineHasItems()) return;
  const int32_t lineStart = FLineStart;
  const TRPDrawLineInfo& last = *FDrawItems[FDrawCount - 1];
  // Whole-line items were already placed by FormatFullLineItem, so nothing here moves them.
  if (GetItem(last.ItemNo)->GetBoolValue(rpibqWholeLine)) return;
  const TParaInfo& para = GetParaStyle(last.ItemNo);
  TRPAlignment align = para.Alignment;
  // A justified line whose paragraph has a set BiDi mode is aligned left instead.
  if (align == rpaJustify && FData.GetEffectiveParaBiDiMode(last.ItemNo) != rpbdUnspecified) align = rpaLeft;
  // free is the room left between the last draw item's right edge and the line's right edge.
  const int32_t free = FLineLeft + FLineWidth - (last.Left + last.Width);
  int32_t extraBelow = 0;
  // Line-aligned items are placed before the spacing is measured, because placing them may move
  // the whole line down.
  if (FHasAbsItems) PlaceLineAlignedItems(lineStart, extraBelow);
  int32_t extra = 0;
  if (para.LineSpacingType == rplsSpaceBetween && para.LineSpacing >= 0) {
    extra = ScaleY(para.LineSpacing);
  } else if (para.LineSpacingType == rplsPercent && para.LineSpacing >= 50) {
    bool any = false;
    int32_t top = 0, bottom = 0;
    for (int32_t j = lineStart; j < FDrawCount; ++j) {
      const TRPDrawLineInfo& d = *FDrawItems[j];
      if (!FData.IsTextItem(d.ItemNo)) continue;
      top = any ? std::min(top, d.Top) : d.Top;
      bottom = any ? std::max(bottom, d.Top + d.Height) : d.Top + d.Height;
      any = true;
    }
    // Percent spacing scales the height that the line's text spans. Example: text spanning 20
    // pixels at 150 gives 10 extra, and at 80 it gives -4. A line with no text gets none.
    if (any) extra = (bottom - top) * (para.LineSpacing - 100) / 100;
  }
  for (int32_t j = lineStart; j < FDrawCount; ++j) FDrawItems[j]->LineSpacingExtra = extra;
  // FLineExtra is added to FY when the next line opens, in AddTextDrawItem, FormatRectItem and
  // FormatFullLineItem.
  FLineExtra = extra + extraBelow;
  // A paragraph's last line is never justified. It keeps shift 0, that is, left alignment.
  if (align == rpaJustify && !paraEnd) {
    JustifyLine(lineStart, free);
  } else {
    int32_t shift = 0;
    if (align == rpaRight) shift = free;
    // Centring never moves a line that overflows to the left of its start.
    if (align == rpaCenter) shift = std::max(free / 2, 0);
    if (shift != 0)
      for (int32_t j = lineStart; j < FDrawCount; ++j) FDrawItems[j]->Left += shift;
  }
  ReorderBiDiLine(lineStart);
}

void TRPLineBreaker::JustifyLine(int32_t lineStart, int32_t free) {
  // Only spaces after the line's last tab are widened, so text aligned to a tab stop keeps its
  // place.
  const int32_t stop = std::max(lineStart, FLastTabOnLine);
  // The gaps: draw items after stop that open a word with the space before it. A draw
  // item joined to the ones before it is a later part of a word measured as one text,
  // and a space at its start stands inside that word (before "!" or a closing bracket
  // that may not open a line), as it does where the word is one item; unless no part
  // before it shows a character (empty items that open the word).
  std::vector<int32_t> gaps;
  bool wordShown = false;  // a part of the word shows a character
  for (int32_t j = lineStart; j < FDrawCount; ++j) {
    const TRPDrawLineInfo& d = *FDrawItems[j];
    if (!d.JoinedToPrevious) wordShown = false;
    if (j > stop && FData.IsTextItem(d.ItemNo) && d.Length > 0 && !wordShown &&
        FData.ItemCharAt(d.ItemNo, d.Offs - 1) == SpaceChar)
      gaps.push_back(j);
    wordShown = wordShown || d.Length > 0;
  }
  if (!gaps.empty() && free > 0) {
    // Each gap takes its share of what is left: 10 pixels over 3 gaps are 3, 3, 4.
    int32_t left = free;
    auto count = static_cast<int32_t>(gaps.size());
    for (const int32_t j : gaps) {
      TRPDrawLineInfo& d = *FDrawItems[j];
      const int32_t share = left / count;
      d.Width += share;
      // The share is kept twice: as JustifyExtra, and as TextShift for the draw item's text.
      d.JustifyExtra = d.TextShift = share;
      left -= share;
      --count;
    }
  }
  // Lefts are laid out again from the line's start, so each widened gap pushes every later draw
  // item right.
  for (int32_t j = lineStart + 1; j < FDrawCount; ++j)
    FDrawItems[j]->Left = FDrawItems[j - 1]->Left + FDrawItems[j - 1]->Width;
}

// Finds the extent of the line from the baseline, FAscent and FBelow, and from items not aligned
// to the line. Line-aligned items are those from rpvaAbsTop on in the enum. Each of those is then
// set to the top, bottom or middle of that extent.
void TRPLineBreaker::PlaceLineAlignedItems(int32_t lineStart, int32_t& extraBelow) {
  const auto vAlignOf = [&](const TRPDrawLineInfo& d) {
    const auto* rect = dynamic_cast<const TRPRectItemInfo*>(GetItem(d.ItemNo));
    return rect ? rect->VAlign : rpvaBaseline;
  };
  int32_t top = FY - FAscent, bottom = FY + FBelow;
  for (int32_t j = lineStart; j < FDrawCount; ++j) {
    const TRPDrawLineInfo& d = *FDrawItems[j];
    if (vAlignOf(d) >= rpvaAbsTop) continue;
    top = std::min(top, d.Top);
    bottom = std::max(bottom, d.Top + d.Height);
  }
  int32_t highest = top, lowest = bottom;
  for (int32_t j = lineStart; j < FDrawCount; ++j) {
    TRPDrawLineInfo& d = *FDrawItems[j];
    switch (vAlignOf(d)) {
      case rpvaAbsTop:
        d.Top = top;
        break;
      case rpvaAbsBottom:
        d.Top = bottom - d.Height;
        break;
      case rpvaAbsMiddle:
        d.Top = (top + bottom - d.Height) / 2;
        break;
      default:
        continue;
    }
    highest = std::min(highest, d.Top);
    lowest = std::max(lowest, d.Top + d.Height);
  }
  // An item that reaches above the line moves the whole line down. Example: top 0, bottom 20, an
  // abs-middle item 40 high gets Top -10. The line moves down 10, lowest becomes 40 and bottom 30,
  // so extraBelow is 10.
  if (highest < top) {
    const int32_t diff = top - highest;
    for (int32_t j = lineStart; j < FDrawCount; ++j) FDrawItems[j]->Top += diff;
    FY += diff;
    lowest += diff;
    bottom += diff;
  }
  extraBelow = std::max(lowest - bottom, 0);
}

void TRPLineBreaker::FormatNonTextItem(int32_t itemNo) {
  if (GetItem(itemNo)->GetBoolValue(rpibqWholeLine))
    FormatFullLineItem(itemNo);
  else
    FormatRectItem(itemNo);
}

// Closes any open line as a paragraph end. The item is then placed alone on its own line, after
// the pending line spacing and the paragraph spacing.
void TRPLineBreaker::FormatFullLineItem(int32_t itemNo) {
  if (LineHasItems()) {
    ResolveTab();
    FinishLine(true);
  }
  FY += FLineExtra;
  FLineExtra = 0;
  TCustomRPItemInfo& item = *GetItem(itemNo);
  const TParaInfo& para = GetParaStyle(itemNo);
  if (itemNo > 0) FBelow += ScaleY(GetParaStyle(itemNo - 1).SpaceAfter);
  FBelow += ScaleY(para.SpaceBefore);
  auto d = FData.CreateDrawItem(itemNo);
  d->ItemNo = itemNo;
  d->FromNewLine = 255;
  if (item.StyleNo == rpkindBreak) {
    FBelow += ScaleY(FData.GetStyleSheet()->ParaStyles()[0]->SpaceBefore);
    // half is 5 screen pixels in device pixels. Example: 600 device ppi against 96 screen ppi
    // gives MulDiv 31, so the rule's draw item is 63 high with the baseline at its middle.
    const int32_t half = MulDiv(5, FData.Resolution().DevicePpiY, FData.Resolution().ScreenPpiY);
    d->Left = ScaleX(FData.GetLeftMargin());
    d->Top = FY + FBelow;
    d->Width = FData.TextWidth;
    d->Height = 2 * half + 1;
    FY += half + FBelow + 1;
    FBelow = half;
    FAscent = half;
  } else {
    // avail is the room between the paragraph's indents. The item is aligned within it, and a
    // layout item is formatted to it.
    const int32_t avail = FData.TextWidth - ScaleX(para.LeftIndent + para.RightIndent);
    int32_t offset = 0;
    if (auto* layout = dynamic_cast<IRPLayoutItem*>(&item)) {
      layout->FormatForWidth(avail, *FCanvas, FData, FItemFlag1, FItemFlag2, offset);
      ForgetCanvasStyle();
    }
    const auto* sized = dynamic_cast<const TRPNonTextItemInfo*>(&item);
    // A printing draw item that sizes itself from the item's own layout keeps its size.
    d->SetSize(sized ? ScaleX(sized->GetWidth()) : 0, sized ? ScaleY(sized->GetHeight()) : 0);
    int32_t left = ScaleX(para.LeftIndent) + ScaleX(FData.GetLeftMargin());
    if (para.Alignment == rpaRight) left += avail - d->Width;
    if (para.Alignment == rpaCenter) left += std::max((avail - d->Width) / 2, 0);
    d->Left = left + offset;
    d->Top = FY + FBelow;
    FY += FBelow + d->Height;
    FAscent = d->Height;
    FBelow = 0;
  }
  // The next draw item opens a new line. FNewPara makes that line start a paragraph, with its
  // spacing.
  FLineStart = FDrawCount;
  FX = 0;
  FCharsOnLine = 0;
  FNewPara = true;
  const int32_t drawNo = FDrawCount;
  InsertDrawItem(std::move(d));
  if (HasFlag(rpdfUseJumps))
    if (auto* areas = dynamic_cast<IRPJumpAreasItem*>(&item)) {
      // Only the jump areas this item adds, from index from on, get it as holder.
      const size_t from = FData.Jumps.size();
      areas->AddJumpAreas(FData, drawNo, FData.FNextJumpNo, FData.Jumps);
      for (size_t j = from; j < FData.Jumps.size(); ++j) FData.Jumps[j]->HolderDrawNo = drawNo;
    }
}

// Sizes a non-text item without placing it. A tab reaches to its next stop. A marker sizes itself
// on the canvas. Other items take their own size, which a layout item sets for the paragraph's
// width and a percent-width control takes from it.
void TRPLineBreaker::MeasureRectItem(int32_t itemNo, int32_t x, int32_t& width, int32_t& height, int32_t& descent,
                                     int32_t& offset) {
  TCustomRPItemInfo& item = *GetItem(itemNo);
  const TParaInfo& para = GetParaStyle(itemNo);
  width = height = descent = offset = 0;
  if (auto* tab = dynamic_cast<TRPTabItemInfo*>(&item)) {
    tab->UpdateSizeForWidth(*FCanvas, *FData.GetStyleSheet(), height, descent, &FData);
    ForgetCanvasStyle();
    const int32_t current = FLineLeft + x;
    const int32_t lineRight = FLineLeft + FLineWidth;
    int32_t tabPosition = 0;
    AnsiString leader;
    TRPTabAlign tabAlign = rptaLeft;
    GetNextTabStop(itemNo, current, tabPosition, leader, tabAlign);
    // A left tab, or a stop past the line's end, spans to the stop. A right tab is 0 wide until
    // ResolveTab widens it. Centre example: current 100, stop 300, line end 400 gives 2 * 300 -
    // 100 - 400 = 100.
    if (tabAlign == rptaLeft || tabPosition > lineRight)
      width = tabPosition - current;
    else
      width = tabAlign == rptaRight ? 0 : std::max(2 * tabPosition - current - lineRight, 0);
  } else if (auto* marker = dynamic_cast<TRPMarkerItemInfo*>(&item)) {
    // Measured on the formatting canvas: device pixels already; the offset moves the
    // marker's box left of the line position by the part of it before MarkerIndent.
    const TRPResolution resolution = FData.Resolution();
    marker->UpdateSizeForWidth(*FCanvas, FData, &resolution, width, height, descent, offset);
    ForgetCanvasStyle();
  } else {
    if (auto* layout = dynamic_cast<IRPLayoutItem*>(&item)) {
      layout->FormatForWidth(FData.TextWidth - ScaleX(para.LeftIndent + para.RightIndent + para.FirstIndent), *FCanvas,
                             FData, FItemFlag1, FItemFlag2, offset);
      ForgetCanvasStyle();
    }
    if (const auto* sized = dynamic_cast<const TRPNonTextItemInfo*>(&item)) {
      width = ScaleX(sized->GetWidth());
      height = ScaleY(sized->GetHeight());
    }
    const auto* rect = dynamic_cast<const TRPRectItemInfo*>(&item);
    descent = rect ? ScaleY(rect->GetDescent()) : 0;
    // A control with a percent width takes its share of the paragraph's width.
    if (const auto* control = dynamic_cast<const TRPControlItemInfo*>(&item); control && control->HasPercentWidth()) {
      const int32_t avail = FData.TextWidth - ScaleX(para.LeftIndent + para.RightIndent + para.FirstIndent);
      control->UpdateSizeForWidth(avail, false, &FData.Resolution(), width, height, descent, offset);
    }
  }
}

// An item fits when it ends within the line and the line's character count is not exactly the
// maximum. A no-wrap paragraph, or an item right after a list marker, always fits.
bool TRPLineBreaker::RectItemFits(int32_t itemNo, int32_t x, int32_t chars, int32_t width) const {
  const int32_t maxLength = FData.GetMaxLength();
  const bool afterMarker = itemNo > 0 && GetItem(itemNo - 1)->StyleNo == rpkindListMarker;
  return (x + width <= FLineWidth && (maxLength <= 0 || chars != maxLength)) ||
         GetParaStyle(itemNo).Options.Contains(rppaoNoWrap) || afterMarker;
}

bool TRPLineBreaker::LineBreaksBeforeItem(int32_t itemNo, int32_t restWidth, int32_t restChars) {
  const TCustomRPItemInfo& item = *GetItem(itemNo);
  if (item.GetBoolValue(rpibqWholeLine) || !item.GetContinuesLine()) return false;
  // A draw item is made only to test its type. Multi draw items always start a line, so no break
  // before them is asked for.
  if (dynamic_cast<const TRPMultiDrawItemInfo*>(FData.CreateDrawItem(itemNo).get())) return false;
  int32_t x = FX + restWidth;
  // A tab resolves the pending one first, which moves what follows it.
  if (FPendingTab >= 0 && dynamic_cast<const TRPTabItemInfo*>(&item)) x += PendingTabShift(FLineLeft + x);
  int32_t itemWidth = 0, height = 0, descent = 0, offset = 0;
  MeasureRectItem(itemNo, x, itemWidth, height, descent, offset);
  // MeasureRectItem may have changed the canvas style, so the text item's style is selected again
  // for the measuring that follows.
  SwitchTextStyle(FText.ItemNo);
  return !RectItemFits(itemNo, x, FCharsOnLine + restChars, itemWidth);
}

void TRPLineBreaker::GetNextTabStop(int32_t itemNo, int32_t current, int32_t& position, AnsiString& leader,
                                    TRPTabAlign& align) const {
  const TCustomRPItemInfo& item = *GetItem(itemNo);
  const TParaInfo& para = GetParaStyle(itemNo);
  TRPResolution resolution = FData.Resolution();
  // The tab search gets the margin scaled, the left indent, and the right limit of the text width
  // less the right indent.
  resolution.LeftMargin = ScaleX(FData.GetLeftMargin());
  FData.GetStyleSheet()->GetNextTab(item.ParaNo, current, resolution, position, leader, align,
                                    FData.GetParaBiDiMode(item.ParaNo), ScaleX(para.LeftIndent),
                                    FData.TextWidth - ScaleX(para.RightIndent));
}

void TRPLineBreaker::FormatRectItem(int32_t itemNo) {
  TCustomRPItemInfo& item = *GetItem(itemNo);
  const auto* rect = dynamic_cast<const TRPRectItemInfo*>(&item);
  auto* tab = dynamic_cast<TRPTabItemInfo*>(&item);
  TRPStyle& style = *FData.GetStyleSheet();
  // A tab first resolves the pending one, so it measures from where that one places the text.
  if (tab) ResolveTab();
  int32_t width = 0, height = 0, descent = 0, offset = 0;
  MeasureRectItem(itemNo, FX, width, height, descent, offset);
  int32_t shift = 0;
  const int32_t associated = item.GetAssociatedTextStyleNo();
  // The vertical shift is a percent of the height. Without an associated style, a rect item's
  // VShift is absolute, scaled, when VShiftAbs is set.
  if (associated >= 0)
    shift = height * style.TextStyles()[ResolveTextStyleNo(associated, item.ParaNo, &style)]->VShift / 100;
  else if (rect)
    shift = rect->VShiftAbs ? ScaleY(rect->VShift) : height * rect->VShift / 100;
  const TRPVAlign vAlign = rect ? rect->VAlign : rpvaBaseline;
  const bool lineAligned = vAlign >= rpvaAbsTop;
  // above is the part over the baseline. Example: height 30 and descent 6 on the baseline give 24.
  // A middle item has half above it, and line-aligned items have 0 until FinishLine places them.
  const int32_t above = vAlign == rpvaBaseline ? height - descent : vAlign == rpvaMiddle ? height / 2 : 0;

  auto d = FData.CreateDrawItem(itemNo);
  d->ItemNo = itemNo;
  d->Height = height;
  // A draw item that may be split over pages always starts a line.
  const bool continues =
      item.GetContinuesLine() && FLineStart >= 0 && !dynamic_cast<const TRPMultiDrawItemInfo*>(d.get());
  if (continues && RectItemFits(itemNo, FX, FCharsOnLine, width)) {
    RaiseLine(above + shift);
    d->Top = FY - above - shift;
    if (!lineAligned) FBelow = std::max(FBelow, height - above - shift);
    ++FCharsOnLine;
  } else {
    // An item that does not continue the line starts a paragraph. One that only overflows breaks
    // softly, with its spaces trimmed.
    if (!continues) FNewPara = true;
    StartNewLine(itemNo, !FNewPara);
    d->FromNewLine = 255;
    FY += FLineExtra;
    FLineExtra = 0;
    d->Top = FY + FBelow;
    FAscent = above + shift;
    FY += FBelow + FAscent;
    // A line-aligned item adds nothing below the baseline, because PlaceLineAlignedItems reports
    // its reach through extraBelow.
    FBelow = lineAligned ? 0 : height - FAscent;
    FCharsOnLine = 1;
  }
  if (lineAligned) FHasAbsItems = true;
  d->Left = FLineLeft + FX + offset;
  if (tab) {
    const int32_t lineRight = FLineLeft + FLineWidth;
    int32_t tabPosition = 0;
    TRPTabAlign tabAlign = rptaLeft;
    GetNextTabStop(itemNo, d->Left, tabPosition, tab->Leader, tabAlign);
    // The width is worked from the draw item's own Left. A right or centre tab stays pending, and
    // ResolveTab widens it once the text after it is known.
    width = tabAlign == rptaLeft    ? tabPosition - d->Left
            : tabAlign == rptaRight ? 0
                                    : std::max(2 * tabPosition - d->Left - lineRight, 0);
    if (tabAlign != rptaLeft) {
      FPendingTab = FDrawCount;
      FPendingTabAlign = tabAlign;
      FPendingTabPosition = tabPosition;
    }
    // JustifyLine widens no gap before this tab.
    FLastTabOnLine = FDrawCount;
  }
  d->Width = width;
  FX = d->Left - FLineLeft + width;
  const int32_t drawNo = FDrawCount;
  // placed stays valid after the move: only the unique_ptr moves, not the draw item it owns.
  const TRPDrawLineInfo& placed = *d;
  InsertDrawItem(std::move(d));
  if (HasFlag(rpdfUseJumps) && item.GetBoolValueEx(rpibqxJump, &style))
    AddJump(itemNo, placed, drawNo, static_cast<int16_t>(style.JumpCursor));
}
