// The caret: the stops of the caret's line, showing the window's caret, the caret
// queries and the selection's glue to the caret.
//
// The stops of a line, in line order: a leading stop before the line's first draw item
// (none before an empty text item: its one stop is its end), a stop after every whole
// character of text draw items but the last, and a trailing stop after every draw item
// (which is also the place before the next one). Text with a direction takes its stops'
// x from character placement instead, a stop per character boundary.
#include <algorithm>
#include <vector>

#include "platform/base/StringTypes.h"
#include "platform/graphics/TextWalksBefore.h"
#include "richtext/edit/RPERPData.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextSurroundings.h"
#include "richtext/model/RPUnicode.h"
#include "richtext/model/RPUnicodeCanvas.h"

namespace {

// Marks a caret index that BuildCaretLine has not found yet.
constexpr int32_t CaretNotFound = 100000;

}  // namespace

// Applies the draw item's text style to the canvas, when there is one, so that measuring matches
// drawing. It then returns the draw item's part of the text in its shown form, upper-cased when
// the style has rpfsAllCaps. Both stop builders measure this string.
AnsiString TRPEditRPData::PrepareDrawText(int32_t drawNo) {
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  const TCustomRPItemInfo& item = *GetItem(d.ItemNo);
  const int32_t textStyle = GetItemStyle(d.ItemNo);
  TRPStyle& style = *GetStyleSheet();
  if (TCanvas* canvas = GetCanvas())
    GoOnOrEndTheStep(
        style.ApplyStyle(*canvas, textStyle, GetParaBiDiMode(item.ParaNo), HasFlag(rpdfUseCollectionPPI), this));
  AnsiString shown;
  DrawItems.GetSubString(drawNo, *this, shown);
  return PrepareDisplayText(shown, item.ItemOptions, style.TextStyles()[textStyle]->StyleEx.Contains(rpfsAllCaps),
                            false, false, false);
}

// Appends the stops of one draw item to CaretPositions and points CaretIndex at the one matching
// hint. hint is the caret's draw offset minus two: -1 means before the first character, and i
// means after the 0-based character i. So the stop after character i carries Offset i+2.
void TRPEditRPData::AddPlainStops(int32_t drawNo, int32_t firstOfLine, int32_t hint) {
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  const TCustomRPItemInfo& item = *GetItem(d.ItemNo);
  const bool text = IsTextItem(d.ItemNo);
  const bool rightToLeft = GetEffectiveParaBiDiMode(d.ItemNo) == rpbdRightToLeft;
  const bool caretHere = drawNo == CaretDrawItemNo;
  const auto add = [&](int32_t offset, int32_t x, int32_t shift) {
    TRPCharPos& pos = CaretPositions.AddPos();
    pos.DrawItemNo = drawNo;
    pos.Offset = offset;
    pos.X = x;
    pos.CaretShift = shift;
    return CaretPositions.Count() - 1;
  };

  // Only the line's first draw item gets a leading stop. On text it sits at the left edge with
  // Offset 1. On a non-text item it has Offset 0, at the left edge, or at the right edge with
  // shift 2 when the paragraph runs right to left.
  if (drawNo == firstOfLine && !(text && d.Length == 0)) {
    const int32_t index = !text && rightToLeft ? add(0, d.Left + d.Width, 2) : add(text ? 1 : 0, d.Left, 1);
    if (caretHere && hint < 0) CaretIndex = index;
  }

  // fit is the count of characters that MeasureTextFit reports as fitting. Stops are made only
  // inside that count, and everything past it falls to the trailing stop.
  int32_t fit = 0;
  bool trailingWanted = false;
  TCanvas* canvas = GetCanvas();
  if (text && d.Length > 0 && canvas) {
    const AnsiString shown = PrepareDrawText(drawNo);
    const TRPTextSurroundingsScope around(canvas, *this, d.ItemNo, d.Offs - 1, d.Length, JoinedStretchOf(drawNo));
    std::vector<int32_t> extents(static_cast<size_t>(d.Length), 0);
    TSize size{};
    // extents[i] is the right edge of character i, measured from the text's left. extentAt adds
    // TextLeft and clamps the index into 0..Length-1 so that a unit index past the end still reads
    // a real entry.
    MeasureTextFit(canvas, shown, d.Length, size, item.ItemOptions, extents.data(), fit, 10 * d.Width);
    const int32_t base = d.TextLeft();
    const auto extentAt = [&](int32_t i) {
      return base + extents[static_cast<size_t>(std::clamp(i, 0, d.Length - 1))];
    };
    if (item.IsUnicode()) {
      // Whole characters: a stop after each character's first unit, moved to the
      // character's end when the next character starts more than one unit later.
      const WideString wide = RawUnicodeToWide(shown);
      const WideChar* start = wide.c_str();
      const WideChar* end = start + wide.size();
      int32_t prevStart = -1, prevIndex = -1;
      for (const WideChar* p = start; p < end;) {
        const int32_t o = static_cast<int32_t>(p - start);
        // When the character that started at prevStart took more than one unit, its stop moves to
        // that character's last unit. Example: characters start at units 0, 2 and 3. At o=2, the
        // stop first made with Offset 2 becomes Offset 3, with x taken from extentAt(1).
        if (prevIndex >= 0 && o - prevStart > 1) {
          CaretPositions[prevIndex].Offset = o + 1;
          CaretPositions[prevIndex].X = extentAt(o - 1);
        }
        const int32_t index = add(o + 2, extentAt(o), 1);
        // A hint equal to o picks the new stop. A hint strictly inside the previous character
        // snaps to that character's stop, which by now lies at its end.
        if (caretHere) {
          if (hint == o)
            CaretIndex = index;
          else if (prevIndex >= 0 && hint > prevStart && hint < o)
            CaretIndex = prevIndex;
        }
        prevStart = o;
        prevIndex = index;
        const WideChar* next = CharNextW(p);
        p = next > p ? next : p + 1;  // an embedded zero is a character of its own
      }
      // The stop after the last character is the trailing stop, added below.
      if (prevIndex >= 0) {
        // The last character's stop duplicates the trailing stop, so it is removed. If the caret
        // was on it, or the hint lies at or past that character's start, the trailing stop is
        // marked as wanted instead. Resetting CaretIndex first matters because that index stops
        // existing once the stop is deleted.
        if (caretHere && (CaretIndex == prevIndex || hint > prevStart)) trailingWanted = true;
        if (CaretIndex == prevIndex) CaretIndex = CaretNotFound;
        CaretPositions.Delete(prevIndex);
      }
      // Caps fit so that the test on the trailing stop below, hint > fit-2, catches every hint
      // from the last character's start on.
      fit = std::min(fit, prevStart + 1);
    } else {
      // Each character but the last fitting one gets a stop. Example: Length 5 and fit 5 give
      // stops with Offsets 2 to 5 for i = 0 to 3. The end of the fifth character is the trailing
      // stop, with Offset 6.
      for (int32_t i = 0; i <= fit - 2; ++i) {
        const int32_t index = add(i + 2, extentAt(i), 1);
        if (caretHere && hint == i) CaretIndex = index;
      }
    }
  }

  // The trailing offset is Length+1 for text, the place after the last character, and 1 for a
  // non-text item. A right-to-left object puts it at its left edge.
  const int32_t endOffset = text ? d.Length + 1 : 1;
  const int32_t index =
      !text && rightToLeft ? add(endOffset, d.Left, 1) : add(endOffset, d.Left + d.Width, text ? 1 : 2);
  // The trailing stop is also the place before the next draw item. So it takes the caret when the
  // caret is at the start of that next item (hint < 0). It also takes the caret when the hint here
  // lies past the measured stops or trailingWanted is set.
  if ((drawNo + 1 == CaretDrawItemNo && hint < 0) || (caretHere && (hint > fit - 2 || trailingWanted)))
    CaretIndex = index;
}

// Builds one stop per character boundary from the x values that GetCaretPositionsBiDi returns. It
// returns false on an empty item, when there is no canvas, or when that call fails, and the caller
// then uses AddPlainStops. The width passed to that call leaves out JustifyExtra.
bool TRPEditRPData::AddBiDiStops(int32_t drawNo, int32_t firstOfLine, int32_t hint) {
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  TCanvas* canvas = GetCanvas();
  if (d.Length == 0 || !canvas) return false;
  const TCustomRPItemInfo& item = *GetItem(d.ItemNo);
  const AnsiString shown = PrepareDrawText(drawNo);
  const TRPTextSurroundingsScope around(canvas, *this, d.ItemNo, d.Offs - 1, d.Length, JoinedStretchOf(drawNo));
  std::vector<int32_t> positions(static_cast<size_t>(d.Length) + 1, 0);
  if (!GetCaretPositionsBiDi(canvas, shown, positions.data(), d.Width - d.JustifyExtra, item.ItemOptions)) return false;
  // The boundaries: every position, or only those between whole characters.
  std::vector<int32_t> boundaries;
  // For Unicode text the boundaries are the unit index of each character's start, plus Length. For
  // other text they are every index from 0 to Length.
  if (item.IsUnicode()) {
    const WideString wide = RawUnicodeToWide(shown);
    const WideChar* start = wide.c_str();
    for (const WideChar* p = start; p < start + wide.size();) {
      boundaries.push_back(static_cast<int32_t>(p - start));
      const WideChar* next = CharNextW(p);
      p = next > p ? next : p + 1;
    }
    boundaries.push_back(d.Length);
  } else {
    for (int32_t k = 0; k <= d.Length; ++k) boundaries.push_back(k);
  }
  const bool caretHere = drawNo == CaretDrawItemNo;
  const int32_t base = d.TextLeft();
  int32_t prev = -1;
  for (const int32_t k : boundaries) {
    // Boundary 0 of an item that does not start the line is skipped. The previous item's stop at
    // its own end already stands for that place.
    if (k == 0 && drawNo != firstOfLine) {
      prev = k;
      continue;
    }
    TRPCharPos& pos = CaretPositions.AddPos();
    pos.DrawItemNo = drawNo;
    pos.Offset = k + 1;
    pos.X = base + positions[static_cast<size_t>(k)];
    pos.CaretShift = 0;
    const int32_t index = CaretPositions.Count() - 1;
    // The boundary wanted is hint+1, so a stop's Offset minus one is its boundary. A hint falling
    // inside a character picks the boundary that ends that character. A hint past Length picks the
    // last boundary.
    const int32_t wanted = hint + 1;  // the wanted boundary
    if (caretHere && (wanted == k || (k == 0 && hint < 0) || (prev >= 0 && wanted > prev && wanted < k) ||
                      (k == d.Length && wanted > d.Length)))
      CaretIndex = index;
    // As in AddPlainStops, this item's end is also the start of the next draw item, so it takes
    // the caret when the caret sits at that item's start.
    if (k == d.Length && drawNo + 1 == CaretDrawItemNo && hint < 0) CaretIndex = index;
    prev = k;
  }
  return true;
}

// Rebuilds the stops of the whole line holding CaretDrawItemNo, item after item in line order.
// hint is the caret's draw offset minus two, passed on to each item's builder. CaretNotFound is
// above any valid index, so a hint that matches no stop leaves CaretIndex out of range.
// UpdateCaret then resets the caret and reports the error.
void TRPEditRPData::BuildCaretLine(int32_t hint) {
  CaretPositions.Clear();
  if (CaretDrawItemNo < 0 || DrawItems.Count() == 0) {
    CaretIndex = -1;
    return;
  }
  CaretDrawItemNo = std::min(CaretDrawItemNo, DrawItems.Count() - 1);
  CaretIndex = CaretNotFound;
  int32_t first = 0, last = 0;
  GetLineDrawItems(CaretDrawItemNo, first, last);
  // A list marker that starts the line has no stop.
  if (first < last && GetItem(DrawItems[first]->ItemNo)->StyleNo == rpkindListMarker) {
    if (CaretDrawItemNo == first) {
      CaretDrawItemNo = first + 1;
      hint = GetDrawItemStartOffset(first + 1) - 2;
    }
    ++first;
  }
  const TKeepWalksBefore keptWalks(GetCanvas() ? GetCanvas()->Handle() : nullptr);  // the line, piece after piece
  for (int32_t drawNo = first; drawNo <= last; ++drawNo) {
    const int32_t itemNo = DrawItems[drawNo]->ItemNo;
    const bool biDi = IsTextItem(itemNo) && GetItemBiDiMode(itemNo) != rpbdUnspecified;
    // Text with a direction tries the boundary stops first and falls back to the plain stops when
    // they cannot be built.
    if (!biDi || !AddBiDiStops(drawNo, first, hint)) AddPlainStops(drawNo, first, hint);
  }
}

// Shows the window's caret at the current stop, scrolls to it if asked, and syncs the focused
// item, the current paragraph and text styles, and the jump highlight with the caret's item. It
// ends with DoCaretMove on every path except the invalid-position report.
void TRPEditRPData::UpdateCaret(bool scrollToCaret, bool checkResizerFirst, bool keepCurrentStyles) {
  if ((GetState() & rpstNoCaretUpdate) != 0) return;
  if (checkResizerFirst) CheckResizer();
  IRPWindowHost* host = Control().Host();
  const bool focused = host && host->Focused();
  // While an item is edited in place, or the caret is hidden by state, the window caret is hidden
  // and nothing else is updated.
  if (InplaceEditedItem || Control().GetInplaceEditor() || (GetState() & rpstCaretHidden) != 0) {
    if (host && CaretHeight != 0) host->HideCaret();
    DoCaretMove();
    return;
  }

  // The caret's place and height.
  int32_t height = 0, caretX = 0, caretTop = 0;
  if (CaretDrawItemNo >= DrawItems.Count()) CaretDrawItemNo = -1;
  if (CaretDrawItemNo >= 0) {
    // This also catches a CaretNotFound left by BuildCaretLine.
    if (CaretIndex < 0 || CaretIndex >= CaretPositions.Count()) {
      // The document stays usable: the caret goes to its start before the report.
      CaretDrawItemNo = 0;
      CaretIndex = 0;
      SkipListMarker(true);
      BuildCaretLine(GetDrawItemStartOffset(CaretDrawItemNo) - 2);
      throw ERichPaneError(errRPInvalidCaretPosition);
    }
    const TRPCharPos& pos = CaretPositions[CaretIndex];
    CaretDrawItemNo = pos.DrawItemNo;
    const TRPDrawLineInfo& d = *DrawItems[CaretDrawItemNo];
    // For example, a draw item 16 high gives a caret height of 18, unless RPMaxCaretHeight is
    // lower.
    height = std::min(d.Height + 2, RPMaxCaretHeight);
    caretX = pos.X + pos.CaretShift - 1;
    caretTop = d.Top - 1;
  }

  // Over a picture with its resizer no caret shows (and nothing scrolls to one).
  if (Resizer) height = 0;

  // The window's caret: the old one goes, a new one shows where it is now.
  if (CaretHeight != 0 && focused) {
    host->HideCaret();
    host->DestroyCaret();
    CaretHeight = 0;
  }
  if (height != 0 && !GetDragDropCaretInfo() && (!IsReadOnly() || (GetEditorOptions() & rpoHideReadOnlyCaret) == 0) &&
      focused) {
    const TRPDrawLineInfo& d = *DrawItems[CaretDrawItemNo];
    host->CreateCaret(RPCaretWidth, height + 2 * RPCaretExtraHeight);
    // The caret is aligned to the bottom of the draw item and given in window coordinates, so the
    // scroll offsets are subtracted. Example: Top 100, Height 16 and height 18 put the caret's top
    // at 98 - VOffs - RPCaretExtraHeight.
    host->SetCaretPos(caretX - GetHOffs() - RPCaretWidth / 2,
                      d.Top + d.Height - GetVOffs() - RPCaretExtraHeight - height);
    host->ShowCaret();
    CaretHeight = height;
  }

  // What follows the caret item.
  if (CaretDrawItemNo >= 0) {
    int32_t itemNo = DrawItems[CaretDrawItemNo]->ItemNo;
    if (!keepCurrentStyles) SetCurParaStyle(GetItemPara(itemNo));
    TCustomRPItemInfo& item = *GetItem(itemNo);
    // An item selected as an object becomes the focused item while the caret is on it. Otherwise
    // any focused item is cleared, and the control repaints only when something changed.
    if (item.GetBoolValue(rpibqSelectAsObject)) {
      if (FocusedItemData != this || FocusedItemNo != itemNo) {
        SetFocusedItem(itemNo, this, itemNo);
        InvalidateControl();
      }
    } else if (FocusedItemData) {
      FocusedItemData = nullptr;
      FocusedItemNo = -1;
      InvalidateControl();
    }
    // A backward selection ending at a draw item's end takes the look of what follows.
    int32_t startNo = 0, endNo = 0, startOffs = 0, endOffs = 0;
    TCustomRPFormattedData::GetDrawSelectionBounds(startNo, endNo, startOffs, endOffs, false);
    if (endNo >= 0 && !SelectionIsForward() && endNo + 1 < DrawItems.Count() &&
        endOffs == GetDrawItemEndOffset(endNo) && !DrawItems[endNo + 1]->StartsLine())
      itemNo = DrawItems[endNo + 1]->ItemNo;
    TCustomRPItemInfo& styleItem = *GetItem(itemNo);
    const TRPStyle* style = GetStyleSheet();
    if (!keepCurrentStyles && style) {
      int32_t textStyle = -1;
      if (IsTextItem(itemNo))
        textStyle = GetItemStyle(itemNo);
      else if (styleItem.GetBoolValue(rpibqSwitchesTextStyle))
        textStyle = ResolveStyleNo(styleItem.GetAssociatedTextStyleNo(), styleItem.ParaNo);
      // A style protected with rpprDoNotAutoSwitch never becomes current from caret movement. In
      // that case the last switchable style, kept in PrevTextStyleNo, is restored if it is itself
      // switchable.
      const auto noAutoSwitch = [&](int32_t s) {
        return s >= 0 && s < style->TextStyles().Count() &&
               style->TextStyles()[s]->Protection.Contains(rpprDoNotAutoSwitch);
      };
      if (textStyle >= 0 && textStyle < style->TextStyles().Count()) {
        if (noAutoSwitch(textStyle)) {
          if (!noAutoSwitch(PrevTextStyleNo)) SetCurTextStyle(PrevTextStyleNo);
        } else {
          SetCurTextStyle(textStyle);
          PrevTextStyleNo = textStyle;
        }
      }
    }
    // The jump under the caret is highlighted unless rpoNoCaretHighlightJumps is set. The
    // highlight is cleared once the caret leaves jumps.
    if (style && styleItem.GetBoolValueEx(rpibqxJump, style) && (GetEditorOptions() & rpoNoCaretHighlightJumps) == 0) {
      if (GetHoverJumpNo() != styleItem.JumpID || (GetState() & rpstJumpHighlighted) == 0) {
        SetHoverJumpNo(styleItem.JumpID);
        SetStateFlag(rpstJumpHighlighted, true);
        InvalidateControl();
      }
    } else if ((GetState() & rpstJumpHighlighted) != 0) {
      SetHoverJumpNo(-1);
      SetStateFlag(rpstJumpHighlighted, false);
      InvalidateControl();
    }
  }

  // Brings the caret with a 5-pixel margin into view. Nothing scrolls while an item holds the
  // mouse capture or no caret is shown.
  if (scrollToCaret && height != 0 && !GetMouseCaptureItem()) {
    constexpr int32_t Margin = 5;
    ShowRectangle(caretX - Margin, caretTop - Margin, RPCaretWidth + 2 * Margin, height + 2 * Margin);
  }
  DoCaretMove();
}

// --- Queries ---------------------------------------------------------------------------------

int32_t TRPEditRPData::FindItemIndex(const TCustomRPItemInfo* item) const {
  // Checking the caret's item first avoids the IndexOfItem lookup in the common case.
  if (CaretDrawItemNo >= 0 && CaretDrawItemNo < DrawItems.Count()) {
    const int32_t caretItem = DrawItems[CaretDrawItemNo]->ItemNo;
    if (caretItem < GetItemCount() && GetItem(caretItem) == item) return caretItem;
  }
  return IndexOfItem(item);
}

// The item edited in place comes first, then the inner selection's item. Only after those does the
// caret's stop decide, and the caret draw item is used when there is no valid stop.
int32_t TRPEditRPData::GetCaretItemNo() {
  EnsureNotEmpty();
  if (InplaceEditedItem) return FindItemIndex(InplaceEditedItem);
  if (TCustomRPItemInfo* inner = GetInnerSelectionItem()) return FindItemIndex(inner);
  if (CaretDrawItemNo < 0 || CaretDrawItemNo >= DrawItems.Count()) return -1;
  if (CaretIndex >= 0 && CaretIndex < CaretPositions.Count())
    return DrawItems[CaretPositions[CaretIndex].DrawItemNo]->ItemNo;
  return DrawItems[CaretDrawItemNo]->ItemNo;
}

// For text, the item offset is the draw item's start plus the stop's Offset minus one. Example:
// Offs 11 and Offset 3 give 13. A non-text stop's Offset, 0 or 1, is returned as it stands.
int32_t TRPEditRPData::GetCaretOffset() const {
  if (InplaceEditedItem) return 1;
  if (CaretDrawItemNo < 0 || CaretIndex < 0 || CaretIndex >= CaretPositions.Count()) return -1;
  const TRPCharPos& pos = CaretPositions[CaretIndex];
  const TRPDrawLineInfo& d = *DrawItems[pos.DrawItemNo];
  if (!IsTextItem(d.ItemNo)) return pos.Offset;
  return d.Offs + pos.Offset - 1;
}

// Uses the same x as the window caret in UpdateCaret, but in client coordinates at the draw item's
// top. It gives (0, 0) when there is no caret stop.
void TRPEditRPData::GetCaretClientPoint(TPoint& point) const {
  if (CaretDrawItemNo < 0 || CaretIndex < 0 || CaretIndex >= CaretPositions.Count()) {
    point = TPoint{0, 0};
    return;
  }
  const TRPCharPos& pos = CaretPositions[CaretIndex];
  point.X = pos.X + pos.CaretShift - GetHOffs() - 1;
  point.Y = DrawItems[pos.DrawItemNo]->Top - GetVOffs() - 1;
}

void TRPEditRPData::SetCaretAtItemPos(int32_t itemNo, int32_t offset) {
  if (itemNo < 0 || itemNo >= GetItemCount() || DrawItems.Count() == 0) return;
  // Clamps the offset into the item, converts it to a draw position, and rebuilds the line's
  // stops. The window caret is left alone; MoveCaretTo also updates it and scrolls.
  offset = std::clamp(offset, GetItemStartOffset(itemNo), GetItemEndOffset(itemNo));
  int32_t drawNo = -1, drawOffs = 0;
  ItemToDrawItemPos(itemNo, offset, drawNo, drawOffs);
  if (drawNo < 0) return;
  CaretDrawItemNo = drawNo;
  BuildCaretLine(drawOffs - 2);
}

void TRPEditRPData::MoveCaretTo(int32_t itemNo, int32_t offset) {
  SetCaretAtItemPos(itemNo, offset);
  UpdateCaret(true, false, false);
}

bool TRPEditRPData::IsCaretOnLastLine() const {
  // The last stop belongs to the last draw item only when the caret's line is the document's last.
  return CaretPositions.Count() > 0 && CaretPositions[CaretPositions.Count() - 1].DrawItemNo == DrawItems.Count() - 1;
}

// --- Selection glue --------------------------------------------------------------------------

void TRPEditRPData::StoreDrawSelection(int32_t startNo, int32_t startOffs, int32_t endNo, int32_t endOffs) {
  StoreSelection(startNo, startOffs, endNo, endOffs);
}

// With no selection the caret's stop stands in as the start, or -1 for both outputs when there is
// no valid stop.
void TRPEditRPData::GetSelectionStartDrawPos(int32_t& drawNo, int32_t& drawOffs) {
  if (SelectionExists(true, false)) {
    TRichPaneRPData::GetSelectionStartDrawPos(drawNo, drawOffs);
    return;
  }
  const bool caret = CaretDrawItemNo >= 0 && CaretIndex >= 0 && CaretIndex < CaretPositions.Count();
  drawNo = caret ? CaretPositions[CaretIndex].DrawItemNo : -1;
  drawOffs = caret ? CaretPositions[CaretIndex].Offset : -1;
}

void TRPEditRPData::GetSelectionRangeOrCaret(int32_t& startItemNo, int32_t& startOffs, int32_t& endItemNo,
                                             int32_t& endOffs) const {
  GetSelectionRange(startItemNo, startOffs, endItemNo, endOffs);
  // A range that starts and ends at the same place counts as no selection. The caret then gives
  // both ends, or -1 for all four outputs without a valid stop.
  const bool selected = startItemNo >= 0 && endItemNo >= 0 && (startItemNo != endItemNo || startOffs != endOffs);
  if (selected) return;
  if (CaretDrawItemNo < 0 || CaretIndex < 0 || CaretIndex >= CaretPositions.Count()) {
    startItemNo = endItemNo = -1;
    startOffs = endOffs = -1;
    return;
  }
  const TRPCharPos& pos = CaretPositions[CaretIndex];
  DrawItemToItemPos(pos.DrawItemNo, pos.Offset, startItemNo, startOffs);
  endItemNo = startItemNo;
  endOffs = startOffs;
}

void TRPEditRPData::GetDrawSelectionBounds(int32_t& startNo, int32_t& endNo, int32_t& startOffs, int32_t& endOffs,
                                           bool normalize) const {
  // When the base reports no selection, both ends become the caret. The methods below call
  // TCustomRPFormattedData::GetDrawSelectionBounds directly, so they see no such caret fallback.
  TRichPaneRPData::GetDrawSelectionBounds(startNo, endNo, startOffs, endOffs, normalize);
  if (startNo != -1 && endNo != -1) return;
  const bool caret = CaretDrawItemNo >= 0 && CaretIndex >= 0 && CaretIndex < CaretPositions.Count();
  startNo = endNo = caret ? CaretPositions[CaretIndex].DrawItemNo : CaretDrawItemNo;
  startOffs = endOffs = caret ? CaretPositions[CaretIndex].Offset : -1;
}

void TRPEditRPData::CollapseSelectionToCaret() {
  // Only when there is no selection: it stores an empty selection at the caret's stop.
  if (SelectionExists(false)) return;
  if (CaretDrawItemNo < 0 || CaretIndex < 0 || CaretIndex >= CaretPositions.Count()) return;
  const TRPCharPos& pos = CaretPositions[CaretIndex];
  StoreSelection(pos.DrawItemNo, pos.Offset, pos.DrawItemNo, pos.Offset);
}

// The selection's start stays as the anchor, or becomes the caret when there is none, and the end
// moves to the caret. In rpsmParagraph mode the range then grows to whole paragraphs.
void TRPEditRPData::ExtendSelectionToCaret() {
  if (CaretDrawItemNo < 0 || CaretIndex < 0 || CaretIndex >= CaretPositions.Count()) return;
  const TRPCharPos& pos = CaretPositions[CaretIndex];
  int32_t startNo = 0, endNo = 0, startOffs = 0, endOffs = 0;
  TCustomRPFormattedData::GetDrawSelectionBounds(startNo, endNo, startOffs, endOffs, false);
  if (startNo < 0) {
    startNo = pos.DrawItemNo;
    startOffs = pos.Offset;
  }
  StoreSelection(startNo, startOffs, pos.DrawItemNo, pos.Offset);
  if (const TRPStyle* style = GetStyleSheet(); style && style->SelectionMode == rpsmParagraph)
    ExpandSelectionToParagraphs(true);
  AfterSelectionChange(true);
}

// The caret follows the selection's end. An end on a list marker moves to the start of the next
// draw item, and the stored selection is rewritten to match before the caret line is rebuilt.
void TRPEditRPData::AfterSelectionChange(bool scrollToCaret) {
  SelectionChanged();
  int32_t startNo = 0, endNo = 0, startOffs = 0, endOffs = 0;
  TCustomRPFormattedData::GetDrawSelectionBounds(startNo, endNo, startOffs, endOffs, false);
  if (endNo >= 0) {
    if (GetItem(DrawItems[endNo]->ItemNo)->StyleNo == rpkindListMarker && endNo + 1 < DrawItems.Count()) {
      ++endNo;
      endOffs = GetDrawItemStartOffset(endNo);
      StoreSelection(startNo, startOffs, endNo, endOffs);
    }
    CaretDrawItemNo = endNo;
    BuildCaretLine(endOffs - 2);
  }
  UpdateResizer();
  UpdateCaret(scrollToCaret, true, false);
}

void TRPEditRPData::SelectRange(int32_t itemNo, int32_t offset, int32_t length, bool backward) {
  Deselect(false);
  ReleaseSubItems(nullptr);
  int32_t startNo = -1, startOffs = 0, endNo = -1, endOffs = 0;
  ItemToDrawItemPos(itemNo, offset, startNo, startOffs);
  ItemToDrawItemPos(itemNo, offset + length, endNo, endOffs);
  // The caret lands on the stored end, so a backward range puts it at offset, the range's first
  // position.
  if (backward)
    StoreSelection(endNo, endOffs, startNo, startOffs);
  else
    StoreSelection(startNo, startOffs, endNo, endOffs);
  InvalidateControl();
  AfterSelectionChange(true);
}

void TRPEditRPData::GetAdjacentPosition(bool forward, bool toDocumentEdge, int32_t& itemNo, int32_t& offset) {
  if (toDocumentEdge) {
    if (forward) {
      itemNo = 0;
      offset = GetItemCount() > 0 ? GetItemStartOffset(0) : 0;
    } else {
      itemNo = GetItemCount() - 1;
      offset = itemNo >= 0 ? GetItemEndOffset(itemNo) + 1 : 0;
    }
    return;
  }
  // From the caret: at or past the item's end it steps to the next item's start, and at or before
  // its start it steps to the previous item's end. At the document's first or last item, itemNo
  // leaves the range and offset keeps its caret value.
  itemNo = GetCaretItemNo();
  offset = GetCaretOffset();
  if (itemNo < 0) return;
  if (forward && offset >= GetItemEndOffset(itemNo)) {
    ++itemNo;
    if (itemNo < GetItemCount()) offset = GetItemStartOffset(itemNo);
  } else if (!forward && offset <= GetItemStartOffset(itemNo)) {
    --itemNo;
    if (itemNo >= 0) offset = GetItemEndOffset(itemNo);
  }
}
