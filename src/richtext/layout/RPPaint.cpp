// Painting a formatted document: paragraph backgrounds and borders, text runs in their
// styles, non-text items through their own painting, page-break and checkpoint marks.
#include <algorithm>

#include "platform/graphics/TextWalksBefore.h"
#include "richtext/layout/RPBackground.h"
#include "richtext/layout/RPFormattedData.h"
#include "richtext/layout/RPLayoutItems.h"
#include "richtext/model/RPBulletItems.h"
#include "richtext/model/RPControlItems.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPMarker.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextItems.h"
#include "richtext/model/RPTextSurroundings.h"
#include "richtext/model/RPUnicode.h"
#include "richtext/model/RPUnicodeCanvas.h"

namespace {

// Draw states of non-text items beside rpidsSelected and rpidsFocused.
constexpr uint32_t DrawStateInnerSelection = 2;
constexpr uint32_t DrawStateHover = 4;
constexpr uint32_t DrawStateRightToLeft = 256;
constexpr uint32_t DrawStateSpecialCharacters = 512;

}  // namespace

// Without a background nothing is painted; the background gets the scroll offsets and the
// document's whole width and height along with the rectangle to fill.
void TCustomRPFormattedData::DrawBackground(TCanvas& canvas, const TRect& rect) {
  if (const TRPBackground* background = GetBackground())
    background->Draw(canvas, rect, GetHOffs(), GetVOffs(), 0, 0, GetWidth(), GetHeight(), GetColor(), false);
}

// Right edge of the text area in scaled pixels, less the paragraph's right indent. With
// rpoClientTextWidth or no maximum text width (below 1) it is measured from the control's width
// and right margin. Otherwise it is the left margin plus the maximum text width: margin 5, width
// 400, indent 10 at unit scale gives 395.
int32_t TCustomRPFormattedData::AreaRight(int32_t rightIndent) const {
  if ((GetOptions() & rpoClientTextWidth) != 0 || GetMaxTextWidth() < 1)
    return GetWidth() - ScaleX(GetRightMargin()) - ScaleX(rightIndent);
  return ScaleX(GetLeftMargin()) + ScaleX(GetMaxTextWidth()) - ScaleX(rightIndent);
}

// Paints the background, handler output and border of each paragraph touching draw items
// first..last, in document coordinates shifted by xs, ys; a paragraph with no border, no
// background color and no handler is skipped.
void TCustomRPFormattedData::PaintParaBackgrounds(TCanvas& canvas, int32_t first, int32_t last, int32_t xs,
                                                  int32_t ys) {
  TRPStyle& style = *GetStyleSheet();
  // start jumps past the paragraph's last draw item, so each paragraph is painted once even when
  // its draw items run beyond last.
  for (int32_t start = first; start <= last;) {
    // The paragraph's draw items: to the next one that starts a paragraph.
    int32_t paraFirst = 0, end = 0;
    GetParaDrawItems(start, paraFirst, end);
    const int32_t paraNo = GetItemPara(DrawItems[start]->ItemNo);
    const TParaInfo& para = *style.ParaStyles()[paraNo];
    if (para.Border.Style != rpbNone || para.Background.Color != clNone || style.OnDrawParaBack) {
      // A negative first indent moves the left edge out so the outdented first line is covered; a
      // positive one leaves it at the left indent. Margin 5, indent 20, first indent -10 at unit
      // scale gives left 15.
      TRect r{ScaleX(GetLeftMargin()) + ScaleX(para.LeftIndent) + std::min(ScaleX(para.FirstIndent), 0), 0,
              AreaRight(para.RightIndent), 0};
      r.Top = DrawItems[start]->Top;
      r.Bottom = r.Top;
      for (int32_t j = start; j <= end; ++j) {
        const TRPDrawLineInfo& d = *DrawItems[j];
        // The right edge only grows, when a draw item reaches past the area's right; top and
        // bottom span every draw item, line spacing included.
        r.Right = std::max(r.Right, d.Left + d.Width);
        r.Top = std::min(r.Top, d.Top);
        r.Bottom = std::max(r.Bottom, d.Top + d.Height + d.LineSpacingExtra);
      }
      const TRect shifted{r.Left - xs, r.Top - ys, r.Right - xs, r.Bottom - ys};
      // The background adjusts its own copy, so the border is drawn on the unadjusted rectangle,
      // and after the background so it lies on top.
      TRect back = shifted;
      para.Background.PrepareRect(back);
      GoOnOrEndTheStep(style.DrawParaBack(canvas, paraNo, back, false, rpcmColor, this));
      para.Border.Draw(shifted, canvas);
    }
    start = end + 1;
  }
}

namespace {

// The run starts (ends) its draw item, and maybe its item.
void AddRunEdgeStates(TRPTextDrawStates& states, bool drawItemStart, bool drawItemEnd, bool itemStart, bool itemEnd) {
  if (drawItemStart) {
    states.Include(rptsDrawItemStart);
    if (itemStart) states.Include(rptsItemStart);
  }
  if (drawItemEnd) {
    states.Include(rptsDrawItemEnd);
    if (itemEnd) states.Include(rptsItemEnd);
  }
}

}  // namespace

// True only when the item carries the hovered jump number and also reports itself as a jump under
// the style sheet; a number below zero means nothing is hovered.
bool TCustomRPFormattedData::IsDrawItemHovered(int32_t drawNo) const {
  const int32_t itemNo = DrawItems[drawNo]->ItemNo;
  // The root keeps the hovered hyperlink: the numbers of all hyperlinks are its own, those
  // in sub-documents (cells) too. A document that takes the mouse itself (the editor of a
  // cell, its hyperlinks numbered among the root's) keeps the one under the mouse there.
  const int32_t own = GetHoverJumpNo();
  const int32_t hovered = own >= 0 ? own : Root().GetHoverJumpNo();
  return hovered >= 0 && GetItem(itemNo)->JumpID == hovered &&
         GetItem(itemNo)->GetBoolValueEx(rpibqxJump, GetStyleSheet());
}

// Vertical extent of the line holding lineStart, for rpssLines fills: from the line's top to the
// lowest draw item bottom with line spacing. It is widened by the paragraph's space before when
// the line starts a paragraph and by its space after when it ends one.
TRPLineBand TCustomRPFormattedData::GetLineBand(int32_t lineStart) const {
  int32_t first = 0, last = 0;
  GetLineDrawItems(lineStart, first, last);
  TRPLineBand band{GetLineTop(first), DrawItems[first]->Top};
  for (int32_t j = first; j <= last; ++j) {
    const TRPDrawLineInfo& d = *DrawItems[j];
    band.Bottom = std::max(band.Bottom, d.Top + d.Height + d.LineSpacingExtra);
  }
  if (IsParaStartDrawItem(first)) band.Top -= ScaleY(GetParaStyle(DrawItems[first]->ItemNo).SpaceBefore);
  if (IsParaEndDrawItem(last)) band.Bottom += ScaleY(GetParaStyle(DrawItems[last]->ItemNo).SpaceAfter);
  return band;
}

// Fills between left and right with the selection color, the inactive one when unfocused; clNone
// means no fill. The brush goes back to clear so the text drawn next has a transparent background.
void TCustomRPFormattedData::FillLineBand(TCanvas& canvas, const TRPLineBand& band, int32_t left, int32_t right,
                                          int32_t ys) {
  const TRPStyle& style = *GetStyleSheet();
  const TColor color = IsFocused() ? style.SelColor : style.InactiveSelColor;
  if (color == clNone) return;
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(color);
  canvas.FillRect(TRect{left, band.Top - ys, right, band.Bottom - ys});
  canvas.Brush().SetStyle(bsClear);
}

// Draws one text draw item: the whole run once, and when only part is selected, that part again on
// top through PaintSelectedPart. appliedStyle records the style last put on the canvas; -1 makes
// the next call apply it again.
void TCustomRPFormattedData::PaintTextDrawItem(TCanvas& canvas, int32_t drawNo, int32_t xs, int32_t ys,
                                               int32_t& appliedStyle, TRPTextDrawStates states,
                                               const TRPLineBand* band) {
  TRPStyle& style = *GetStyleSheet();
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  const TCustomRPItemInfo& item = *GetItem(d.ItemNo);
  const int32_t textStyle = GetItemStyle(d.ItemNo);
  const TRPBiDiMode biDi = GetDrawItemBiDiMode(drawNo);
  // A draw item drawn right to left in a paragraph without a direction applies its style
  // with that direction, and leaves it for the next to apply again.
  if (appliedStyle != textStyle || d.ReadsRightToLeft) {
    GoOnOrEndTheStep(style.ApplyStyle(canvas, textStyle, biDi, HasFlag(rpdfUseCollectionPPI), this));
    appliedStyle = d.ReadsRightToLeft ? -1 : textStyle;
  }
  const TRPTextSurroundingsScope around(&canvas, *this, d.ItemNo, d.Offs - 1, d.Length, JoinedStretchOf(drawNo));
  AnsiString shown;
  DrawItems.GetSubString(drawNo, *this, shown);
  // The draw item ends a line when it is the last one or the next starts a line.
  const bool lineEnd = drawNo + 1 >= DrawItems.Count() || DrawItems[drawNo + 1]->StartsLine();
  const bool special = (GetOptions() & rpoShowSpecialCharacters) != 0;
  shown = PrepareDisplayText(shown, item.ItemOptions, style.TextStyles()[textStyle]->StyleEx.Contains(rpfsAllCaps),
                             lineEnd, false, special && GetRPVisibleSpecialCharacters().Contains(rpscSoftHyphen));
  // The space dropped where the line wraps shows as a space marker.
  if (special && IsLineWrappedAfter(drawNo) && d.Offs + d.Length <= GetItemLength(d.ItemNo) &&
      ItemCharAt(d.ItemNo, d.Offs + d.Length - 1) == ' ')
    shown += item.IsUnicode() ? AnsiString(" \0", 2) : AnsiString(" ");
  if (IsDrawItemHovered(drawNo)) states.Include(rptsHover);
  // A handler of the style text learns where the run stands in its draw item and item.
  const bool marksEdges = static_cast<bool>(style.OnDrawStyleText);
  // itemEnd holds when the draw item reaches the item's last character: item length 10, Offs 6,
  // Length 5 gives 10.
  const bool itemStart = d.Offs == 1, itemEnd = d.Offs + d.Length - 1 >= GetItemLength(d.ItemNo);
  // The selected characters of the draw item: caret offsets from .. to.
  int32_t startNo = 0, endNo = 0, startOffs = 0, endOffs = 0;
  GetDrawSelectionBounds(startNo, endNo, startOffs, endOffs, true);
  int32_t from = 0, to = 0;
  // from and to stay 0 outside the selection, so from < to fails below. Inside, caret offsets run
  // 1..Length+1: a selection from caret 3 here into a later draw item gives from 3, to Length+1.
  if (startNo >= 0 && startNo <= drawNo && drawNo <= endNo) {
    from = drawNo == startNo ? startOffs : 1;
    to = drawNo == endNo ? endOffs : d.Length + 1;
  }
  TRPTextDrawStates runStates = states;
  if (marksEdges) AddRunEdgeStates(runStates, true, true, itemStart, itemEnd);
  // A selection covering the whole draw item draws it once in selected colors, the band one pixel
  // wider each side; a partial one draws the run plain and PaintSelectedPart paints over it.
  if (from < to && from <= 1 && to >= d.Length + 1) {
    runStates.Include(rptsSelected);
    if (band) FillLineBand(canvas, *band, d.Left - xs - 1, d.Left + d.Width - xs + 1, ys);
  }
  GoOnOrEndTheStep(style.ApplyStyleColor(canvas, textStyle, runStates, false, rpcmColor, this));
  // Justified words carry their extra before the text, so they are drawn at the right x.
  GoOnOrEndTheStep(style.DrawStyleText(shown, canvas, d.ItemNo, d.Offs, textStyle, this, d.JustifyExtra,
                                       d.TextLeft() - d.JustifyExtra - xs, d.Top + d.FallbackAscent - ys, d.Width,
                                       d.Height - d.FallbackAscent, runStates, false, false, rpcmColor, biDi));
  if (from < to && !runStates.Contains(rptsSelected)) {
    if (marksEdges) AddRunEdgeStates(states, from == 1, to == d.Length + 1, itemStart, itemEnd);
    PaintSelectedPart(canvas, drawNo, xs, ys, from, to, states, band);
  }
}

// Paints the selected characters from..to (caret offsets, to exclusive) over the drawn run, at the
// x given by the width of the text before from. Byte offsets are character offsets times 2 for
// Unicode: from 3, to 6 takes 6 bytes from byte 4.
void TCustomRPFormattedData::PaintSelectedPart(TCanvas& canvas, int32_t drawNo, int32_t xs, int32_t ys, int32_t from,
                                               int32_t to, TRPTextDrawStates states, const TRPLineBand* band) {
  TRPStyle& style = *GetStyleSheet();
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  const TCustomRPItemInfo& item = *GetItem(d.ItemNo);
  const int32_t textStyle = GetItemStyle(d.ItemNo);
  const TRPBiDiMode biDi = GetDrawItemBiDiMode(drawNo);
  AnsiString shown;
  DrawItems.GetSubString(drawNo, *this, shown);
  shown = PrepareDisplayText(shown, item.ItemOptions, style.TextStyles()[textStyle]->StyleEx.Contains(rpfsAllCaps),
                             false, false, false);
  const size_t unit = item.IsUnicode() ? 2 : 1;
  const AnsiStringView text(shown);
  const TRPTextStretch joined = JoinedStretchOf(drawNo);
  int32_t before = 0;
  {
    const TRPTextSurroundingsScope around(&canvas, *this, d.ItemNo, d.Offs - 1, from - 1, joined);
    before = GetItemTextWidth(text.substr(0, static_cast<size_t>(from - 1) * unit), &canvas, item.ItemOptions);
  }
  const AnsiString part(text.substr(static_cast<size_t>(from - 1) * unit, static_cast<size_t>(to - from) * unit));
  const TRPTextSurroundingsScope around(&canvas, *this, d.ItemNo, d.Offs + from - 2, to - from, joined);
  const int32_t width = GetItemTextWidth(part, &canvas, item.ItemOptions);
  // Justification extra sits before the text, so only a part starting at caret 1 begins at the
  // run's left and counts that extra in its width.
  const int32_t extra = from == 1 ? d.JustifyExtra : 0;
  const int32_t left = d.TextLeft() - xs + (from == 1 ? -d.JustifyExtra : before);
  states.Include(rptsSelected);
  if (band) FillLineBand(canvas, *band, left - 1, left + width + extra + 1, ys);
  GoOnOrEndTheStep(style.ApplyStyleColor(canvas, textStyle, states, false, rpcmColor, this));
  GoOnOrEndTheStep(style.DrawStyleText(part, canvas, d.ItemNo, d.Offs + from - 1, textStyle, this, extra, left,
                                       d.Top + d.FallbackAscent - ys, width + extra, d.Height - d.FallbackAscent,
                                       states, false, false, rpcmColor, biDi));
}

// Paints a non-text draw item, selected only when both caret positions 0 and 1 lie in the
// selection. The first matching type picks the painting; an item of none of them is not painted.
void TCustomRPFormattedData::PaintNonTextDrawItem(TCanvas& canvas, int32_t drawNo, int32_t xs, int32_t ys,
                                                  const TRPLineBand* band) {
  TRPStyle& style = *GetStyleSheet();
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  TCustomRPItemInfo& item = *GetItem(d.ItemNo);
  const bool special = (GetOptions() & rpoShowSpecialCharacters) != 0;
  uint32_t drawState = 0;
  const bool selected = IsDrawPosInSelection(drawNo, 0, true) && IsDrawPosInSelection(drawNo, 1, true);
  if (selected) drawState |= rpidsSelected;
  if (&item == FInnerSelectionItem) drawState |= DrawStateInnerSelection;
  if (IsDrawItemHovered(drawNo)) drawState |= DrawStateHover;
  if (IsFocused()) drawState |= rpidsFocused;
  if (GetParaBiDiMode(item.ParaNo) == rpbdRightToLeft) drawState |= DrawStateRightToLeft;
  if (special) drawState |= DrawStateSpecialCharacters;
  // A break spans the text area and returns before any band fill; its right end is the control
  // width, or the narrower margin-plus-maximum-width end, less the right margin.
  if (const auto* brk = dynamic_cast<const TRPBreakItemInfo*>(&item)) {
    int32_t right = GetWidth();
    if (GetMaxTextWidth() > 0)
      right = std::min(right, ScaleX(GetLeftMargin()) + ScaleX(GetMaxTextWidth()) + ScaleX(GetRightMargin()));
    brk->PaintFullWidth(d.Left - xs, right - ScaleX(GetRightMargin()) - xs, d.Top - ys, canvas, drawState, style);
    return;
  }
  if (band && selected && item.StyleNo != rpkindListMarker)
    FillLineBand(canvas, *band, d.Left - xs, d.Left + d.Width - xs, ys);
  if (const auto* tab = dynamic_cast<const TRPTabItemInfo*>(&item)) {
    TRPTextDrawStates states;
    if (IsFocused()) states.Include(rptsControlFocused);
    if (special) states.Include(rptsSpecialCharacters);
    if (selected) states.Include(rptsSelected);
    tab->DrawTab(canvas, d.Left - xs, d.Top - ys, d.Width, d.Height, style, states, false, rpcmColor,
                 (drawState & DrawStateRightToLeft) != 0, this);
  } else if (const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(&item)) {
    picture->Paint(d.Left - xs, d.Top - ys, canvas, drawState, style);
  } else if (const auto* bullet = dynamic_cast<const TRPBulletItemInfo*>(&item)) {
    bullet->Paint(d.Left - xs, d.Top - ys, canvas, drawState, style);
  } else if (const auto* control = dynamic_cast<const TRPControlItemInfo*>(&item)) {
    control->Paint(d.Left - xs, d.Top - ys, canvas, drawState, style);
  } else if (const auto* marker = dynamic_cast<const TRPMarkerItemInfo*>(&item)) {
    marker->Paint(d.Left - xs, d.Top - ys, canvas, &style);
  } else if (auto* layout = dynamic_cast<IRPLayoutItem*>(&item)) {
    layout->Paint(d.Left - xs, d.Top - ys, canvas, drawState, *this, d);
  }
}

// Draws the word painters' marks over a text draw item. Painter offsets are item positions like
// d.Offs, clipped to the draw item; each x is the measured width of the text up to it. Offs 5,
// Length 10, painter at 12 of length 6: from 12, to 15, widths of 7 and 10 characters.
void TCustomRPFormattedData::PaintWordMarks(TCanvas& canvas, int32_t drawNo, int32_t xs, int32_t ys) {
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  const TCustomRPItemInfo& item = *GetItem(d.ItemNo);
  const int32_t textStyle = GetItemStyle(d.ItemNo);
  if (!item.WordPainters || !IsTextItem(d.ItemNo)) return;
  TRPStyle& style = *GetStyleSheet();
  GoOnOrEndTheStep(
      style.ApplyStyle(canvas, textStyle, GetParaBiDiMode(item.ParaNo), HasFlag(rpdfUseCollectionPPI), this));
  AnsiString shown;
  DrawItems.GetSubString(drawNo, *this, shown);
  shown = PrepareDisplayText(shown, item.ItemOptions, false, false, false, false);
  const size_t unit = item.IsUnicode() ? 2 : 1;
  const TRPTextStretch joined = JoinedStretchOf(drawNo);
  for (int32_t i = 0; i < item.WordPainters->Count(); ++i) {
    const TRPWordPainter& painter = *item.WordPainters->Items(i);
    const int32_t from = std::max(painter.StartOffs, d.Offs);
    const int32_t to = std::min(painter.StartOffs + painter.Length, d.Offs + d.Length);
    if (from >= to) continue;
    const AnsiStringView text(shown);
    const auto widthTo = [&](int32_t end) {
      const TRPTextSurroundingsScope around(&canvas, *this, d.ItemNo, d.Offs - 1, end - d.Offs, joined);
      return GetItemTextWidth(text.substr(0, static_cast<size_t>(end - d.Offs) * unit), &canvas, item.ItemOptions);
    };
    const int32_t x1 = widthTo(from), x2 = widthTo(to);
    const int32_t left = d.TextLeft() - xs;
    painter.Draw(canvas, TRect{left + x1, d.Top - ys, left + x2, d.Top + d.Height - ys}, style);
  }
}

// Paints the document inside rect, xs and ys turning document coordinates into canvas ones.
// Backgrounds and soft page breaks go first for the whole range, then each draw item with its
// marks, then the pending checkpoint and resize handles. Nothing is painted without a style sheet.
void TCustomRPFormattedData::DrawRect(TCanvas& canvas, const TRect& rect) {
  TRPStyle* style = GetStyleSheet();
  if (!style) return;
  const int32_t xs = GetHOffs() + rect.Left, ys = GetVOffs() + rect.Top;
  const int32_t docTop = ys, docBottom = GetVOffs() + rect.Bottom;
  const bool special = (GetOptions() & rpoShowSpecialCharacters) != 0;
  const bool checkpoints = (GetOptions() & rpoShowCheckpoints) != 0;
  canvas.Brush().SetStyle(bsClear);
  TRPTextDrawStates common;
  if (IsFocused()) common.Include(rptsControlFocused);
  if (special) common.Include(rptsSpecialCharacters);
  const bool paragraphMarks = special && GetRPVisibleSpecialCharacters().Contains(rpscParagraph);
  // Line bands only with the rpssLines style and an existing selection; each selected draw item
  // then fills its line's band first.
  const bool lineBands = style->SelectionStyle == rpssLines && SelectionExists(false);
  // From the first draw item of the paragraph at the top (a line whose top lies above the
  // rectangle may reach into it) to the last line that starts inside the rectangle.
  int32_t first = 0, last = -1;
  if (DrawItems.Count() > 0) {
    int32_t paraLast = 0;
    GetParaDrawItems(FindDrawItemByY(docTop, 1), first, paraLast);
    last = DrawItems.Count() - 1;
    // last is the draw item before the first line start lying below the rectangle: with docBottom
    // 300 and lines at tops 280 and 310, the 280 line is still painted.
    for (int32_t i = first; i < DrawItems.Count(); ++i)
      if (DrawItems[i]->StartsLine() && DrawItems[i]->Top > docBottom) {
        last = i - 1;
        break;
      }
    PaintParaBackgrounds(canvas, first, last, xs, ys);
    if (style->OnDrawTextBack)
      for (int32_t i = first; i <= last; ++i) {
        const TRPDrawLineInfo& d = *DrawItems[i];
        if (!IsTextItem(d.ItemNo)) continue;
        TRPTextDrawStates hover;
        if (IsDrawItemHovered(i)) hover.Include(rptsHover);
        GoOnOrEndTheStep(style->DrawTextBack(canvas, d.ItemNo, GetItem(d.ItemNo)->StyleNo, this, d.Left - xs,
                                             d.Top - ys, d.Width, d.Height, hover));
      }
    PaintSoftPageBreaks(canvas, first, last, xs, ys);
  }
  // -1 means no style applied yet, so the first text draw item applies its own.
  int32_t appliedStyle = -1;
  TRPLineBand band;
  const TKeepWalksBefore keptWalks(canvas.Handle());  // the text is drawn piece after piece
  for (int32_t i = first; i <= last; ++i) {
    const TRPDrawLineInfo& d = *DrawItems[i];
    TCustomRPItemInfo& item = *GetItem(d.ItemNo);
    // Recomputed at each line start and kept for the rest of that line.
    if (lineBands && d.StartsLine()) band = GetLineBand(i);
    const bool itemStart = IsItemStartDrawItem(i);
    if (itemStart && (GetOptions() & rpoShowPageBreaks) != 0 && GetPageBreakBefore(d.ItemNo))
      GoOnOrEndTheStep(
          style->DrawPageBreak(canvas, GetLineTop(i) - 1 - ys, xs, rppbPageBreak, nullptr, GetWidth(), this));
    if (itemStart && checkpoints && item.Checkpoint)
      GoOnOrEndTheStep(style->DrawCheckpoint(canvas, d.Left - xs, d.Top - ys, 0, GetWidth(), this, d.ItemNo, xs,
                                             item.Checkpoint->RaiseEvent, nullptr));
    if (IsTextItem(d.ItemNo)) {
      PaintTextDrawItem(canvas, i, xs, ys, appliedStyle, common, lineBands ? &band : nullptr);
      PaintWordMarks(canvas, i, xs, ys);
      // PaintWordMarks applied a style of its own, so the next text item must apply again.
      if (item.WordPainters) appliedStyle = -1;
    } else {
      PaintNonTextDrawItem(canvas, i, xs, ys, lineBands ? &band : nullptr);
      appliedStyle = -1;  // items select their own fonts
    }
    // A mark follows the last draw item of each line unless the item takes a whole line;
    // PaintParagraphMark picks pilcrow or line break.
    if (paragraphMarks && !item.GetBoolValue(rpibqWholeLine) &&
        (i + 1 == DrawItems.Count() || IsLineStartItem(i + 1))) {
      PaintParagraphMark(canvas, i, xs, ys);
      appliedStyle = -1;
    }
  }
  // A checkpoint pending after the last item is drawn at the document's bottom, with -1 as its
  // item.
  if (checkpoints)
    if (const TRPCPInfo* end = GetPendingCheckpoint())
      GoOnOrEndTheStep(
          style->DrawCheckpoint(canvas, 0, DocumentHeight - ys, 0, GetWidth(), this, -1, xs, end->RaiseEvent, nullptr));
  DrawResizeHandles(canvas, xs, ys, first, last);
}
