// The smallest widths a document, a range of items or a paragraph needs: formatting
// never lays a document out narrower, and tables ask it for their cells.
#include <algorithm>

#include "platform/graphics/TextWalksBefore.h"
#include "richtext/layout/RPFormattedData.h"
#include "richtext/layout/RPLayoutItems.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPLineBreak.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextSurroundings.h"
#include "richtext/model/RPUnicode.h"
#include "richtext/model/RPUnicodeCanvas.h"

namespace {

bool SameResolutions(const TRPResolution& r) { return r.ScreenPpiX == r.DevicePpiX && r.ScreenPpiY == r.DevicePpiY; }

}  // namespace

int32_t TCustomRPFormattedData::ItemMinWidth(int32_t itemNo, int32_t runEnd, bool wholeText,
                                             const TRPResolution* resolution, TCanvas& canvas) {
  const TCustomRPItemInfo& item = *GetItem(itemNo);
  const int32_t textStyle = GetItemStyle(itemNo);
  if (item.StyleNo < 0) return item.GetMinWidth(resolution, &canvas, this);
  TRPStyle& style = *GetStyleSheet();
  GoOnOrEndTheStep(
      style.ApplyStyle(canvas, textStyle, GetParaBiDiMode(item.ParaNo), HasFlag(rpdfUseCollectionPPI), this));
  // The run's text as displayed, item after item, and where each item starts in it.
  const bool allCaps = style.TextStyles()[textStyle]->StyleEx.Contains(rpfsAllCaps);
  AnsiString shown = PrepareDisplayText(GetItemTextRaw(itemNo), item.ItemOptions, allCaps, false, false, false);
  std::vector<int32_t> starts;  // of the items after the first
  for (int32_t i = itemNo + 1; i <= runEnd; ++i) {
    starts.push_back(GetItemTextLength(shown, item.ItemOptions));
    shown += PrepareDisplayText(GetItemTextRaw(i), GetItem(i)->ItemOptions, allCaps, false, false, false);
  }
  const int32_t length = GetItemTextLength(shown, item.ItemOptions);
  // The run's characters from character `from` on, measured.
  const size_t unit = item.IsUnicode() ? 2 : 1;
  const auto measure = [&](int32_t from, int32_t count) {
    const auto later = std::upper_bound(starts.begin(), starts.end(), from) - starts.begin();
    const int32_t start = later > 0 ? starts[static_cast<size_t>(later - 1)] : 0;
    const TRPTextSurroundingsScope around(&canvas, *this, itemNo + static_cast<int32_t>(later), from - start, count);
    const AnsiStringView piece =
        AnsiStringView(shown).substr(static_cast<size_t>(from) * unit, static_cast<size_t>(count) * unit);
    return GetItemTextWidth(piece, &canvas, item.ItemOptions);
  };
  if (wholeText) return measure(0, length);
  // The widest piece that lines never break: 8-bit text cut at its spaces, UTF-16 text
  // where the line-breaking rules allow a break and a grapheme cluster starts (between
  // two ideographs, after a soft hyphen, whose line then shows a hyphen), the spaces at a
  // break left out.
  int32_t widest = 0, start = 0;
  if (!item.IsUnicode()) {
    for (int32_t i = 0; i <= length; ++i) {
      if (i < length && shown[static_cast<size_t>(i)] != ' ') continue;
      if (i > start) widest = std::max(widest, measure(start, i - start));
      start = i + 1;
    }
    return widest;
  }
  WideString text = RawUnicodeToWide(GetItemTextRaw(itemNo));
  for (int32_t i = itemNo + 1; i <= runEnd; ++i) text += RawUnicodeToWide(GetItemTextRaw(i));
  constexpr WideChar softHyphen = 0x00AD;
  int32_t hyphen = -1;  // the width of the hyphen a soft hyphen shows, measured once
  for (;;) {
    while (start < length && text[static_cast<size_t>(start)] == u' ') ++start;
    if (start == length) break;
    const int32_t piece = FindFirstLineBreak(text.data() + start, length - start);
    int32_t width = measure(start, piece);
    if (text[static_cast<size_t>(start + piece - 1)] == softHyphen && start + piece < length) {
      if (hyphen < 0) hyphen = GetItemTextWidth(AnsiStringView("-\0", 2), &canvas, rpioUnicode);
      width += hyphen;
    }
    widest = std::max(widest, width);
    start += piece;
  }
  return widest;
}

int32_t TCustomRPFormattedData::ParaMinWidth(int32_t first, int32_t last, const TRPResolution* resolution,
                                             TCanvas& canvas) {
  const TParaInfo& para = GetParaStyle(first);
  const bool noWrap = para.Options.Contains(rppaoNoWrap);
  int32_t indents = para.LeftIndent + para.RightIndent + std::max(para.FirstIndent, 0);
  const int32_t paraStart = GetParaStartItem(first);
  if (const auto* marker = GetItem(paraStart)->StyleNo == rpkindListMarker
                               ? dynamic_cast<const IRPListMarkerLevel*>(GetItem(paraStart))
                               : nullptr) {
    int32_t levelLeft = 0, levelFirst = 0, markerIndent = 0;
    if (marker->GetLevelIndents(GetRPStyle(), levelLeft, levelFirst, markerIndent))
      indents =
          levelLeft + std::max(levelFirst, 0) + (para.BiDiMode == rpbdRightToLeft ? para.LeftIndent : para.RightIndent);
  }
  const int32_t indentPx =
      resolution && !SameResolutions(*resolution) ? ScreenToDeviceX(indents, *resolution) : indents;
  int32_t best = 0, line = 0, markerWidth = 0;
  const TKeepWalksBefore keptWalks(canvas.Handle());  // the paragraph is measured word after word
  for (int32_t i = first; i <= last; ++i) {
    if (i > first && GetItem(i)->GetLineBreakBefore()) line = 0;
    // A run of text items of one look is one text to lines, and so here.
    const int32_t runEnd = IsTextItem(i) ? GetLastItemOfOneLook(i, last) : i;
    const int32_t w = ItemMinWidth(i, runEnd, noWrap, resolution, canvas);
    i = runEnd;
    if (GetItem(i)->StyleNo == rpkindListMarker) {
      markerWidth = w;
      continue;
    }
    if (noWrap) {
      line += markerWidth + w;
      best = std::max(best, indentPx + line);
    } else {
      best = std::max(best, indentPx + markerWidth + w);
    }
    markerWidth = 0;
  }
  return std::max(best, markerWidth > 0 ? indentPx + markerWidth : 0);
}

int32_t TCustomRPFormattedData::CalculateMinItemsWidthDef(int32_t first, int32_t last, const TRPResolution* resolution,
                                                          TCanvas& canvas) {
  if (!GetStyleSheet()) return 0;
  int32_t best = 0;
  for (int32_t start = first; start <= last;) {
    int32_t end = start;
    while (end < last && !GetItem(end + 1)->StartsParagraph()) ++end;
    best = std::max(best, ParaMinWidth(start, end, resolution, canvas));
    start = end + 1;
  }
  return best;
}

int32_t TCustomRPFormattedData::CalculateMinDocWidth(const TRPResolution* resolution, TCanvas& canvas) {
  return CalculateMinItemsWidthDef(0, GetItemCount() - 1, resolution, canvas);
}

int32_t TCustomRPFormattedData::CalculateMinRangeWidth(int32_t first, int32_t last, TCanvas& canvas) {
  return CalculateMinItemsWidthDef(std::max(first, 0), std::min(last, GetItemCount() - 1), nullptr, canvas);
}

int32_t TCustomRPFormattedData::CalculateParaMinWidthDef(int32_t itemNo, TCanvas& canvas) {
  int32_t first = itemNo, last = itemNo;
  ExpandToParagraphs(first, last);
  return CalculateMinItemsWidthDef(first, last, nullptr, canvas);
}

int32_t TCustomRPFormattedData::GetParaMinWidth(int32_t itemNo) {
  TCanvas* canvas = GetCanvas();
  return canvas ? CalculateParaMinWidthDef(itemNo, *canvas) : 0;
}
