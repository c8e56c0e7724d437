// Insertion at the caret: one item, plain text cut into paragraphs, lines and tabs, the
// contents of a text file, and typed characters. Every change goes through the recorded
// steps; each operation ends with the touched paragraphs (or the whole document) laid out
// again and the caret placed.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Streams.h"
#include "richtext/edit/RPERPData.h"
#include "richtext/edit/RPERPDataEditing.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPMarker.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPUnicode.h"

namespace {

// Bounds-checked, so callers may pass i - 1 at item 0, or any index past the end, and get false
// instead of reading out of range.
bool IsMarker(const TCustomRPData& data, int32_t i) {
  return i >= 0 && i < data.GetItemCount() && data.GetItem(i)->StyleNo == rpkindListMarker;
}

bool IsFullLine(const TCustomRPItemInfo& item) { return item.GetBoolValue(rpibqWholeLine); }

// An item starts a line: the item's start is taken over by one put before it.
void TakeOverLineStart(TCustomRPItemInfo& item, const TCustomRPItemInfo& from, bool copyLineBreak, int32_t& requested) {
  // Clearing the continues-line flag makes the item begin a line of its own, the one `from` began
  // before.
  item.SetContinuesLine(false);
  // A line break is copied only when the caller asks for it and `from` had one; otherwise the
  // item's line-break flag is cleared.
  const bool lineBreak = copyLineBreak && from.GetLineBreakBefore();
  item.SetLineBreakBefore(lineBreak);
  // A line break keeps the item inside its paragraph, so no paragraph style may be applied later;
  // -1 disables the step guarded by `requested >= 0` in InsertItemAtCaretCore.
  if (lineBreak) requested = -1;
  // A page break is only ever added here, never cleared, so one the item already carries is kept.
  if (from.GetPageBreakBefore()) item.SetPageBreakBefore(true);
}

// A piece of plain text: how it begins, and a tab item instead of text.
enum class TPieceStart { Continue, NewLine, NewParagraph };
// One entry of CutText's result: Start says how its item joins the one before it, either on the
// same line, on a new line or in a new paragraph. Tab pieces carry empty Text, and PageBreak is
// acted on only for new-paragraph pieces.
struct TTextPiece {
  AnsiString Text;  // stored form of the current text style
  TPieceStart Start = TPieceStart::Continue;
  bool PageBreak = false;
  bool Tab = false;
};

}  // namespace

// --- Small services ----------------------------------------------------------------------------

bool HasPersistentCheckpoint(const TCustomRPItemInfo& item) { return item.Checkpoint && item.Checkpoint->Persistent; }

// Walks from the paragraph's first item up to the next paragraph start; an out-of-range itemNo
// gives false.
bool TRPEditRPData::HasPersistentCheckpointInPara(int32_t itemNo) const {
  if (itemNo < 0 || itemNo >= GetItemCount()) return false;
  const int32_t first = GetParaStartItem(itemNo);
  // The `i == first` test lets the loop enter at the first item, which always starts the
  // paragraph.
  for (int32_t i = first; i < GetItemCount() && (i == first || !StartsParagraph(i)); ++i)
    if (HasPersistentCheckpoint(*GetItem(i))) return true;
  return false;
}

// The tag is cleared first, so a caret that is missing or sits on an item of another text style
// leaves no stale tag behind.
void TRPEditRPData::RememberCaretTag() {
  RememberedCaretTag = TRPTag();
  if (CaretDrawItemNo < 0 || CaretDrawItemNo >= DrawItems.Count()) return;
  const int32_t itemNo = DrawItems[CaretDrawItemNo]->ItemNo;
  // Only an item in the current text style gives its tag; InsertItemAtCaretCore hands this tag to
  // untagged text items of that style.
  if (GetItem(itemNo)->StyleNo == CurTextStyleNo) RememberedCaretTag = GetItemTag(itemNo);
}

void TRPEditRPData::ForgetCaretTag() { RememberedCaretTag = TRPTag(); }

// With no editor control attached, changes are always allowed.
bool TRPEditRPData::CanChange() {
  IRPEditorControl* editor = Editor();
  return !editor || editor->CanChange();
}

void TRPEditRPData::NotifyChange() {
  if (IRPEditorControl* editor = Editor()) {
    editor->SetModified(true);
    editor->Change();
  }
  // rpstKeepCaretTag protects the remembered tag through one notification only, because the flag
  // is cleared right after.
  if ((GetState() & rpstKeepCaretTag) == 0) ForgetCaretTag();
  SetStateFlag(rpstKeepCaretTag, false);
}

// Gives 0 when there is no canvas or style sheet, or the range is empty or out of bounds; callers
// pass the result to WidensTheLayout.
int32_t ItemsMinWidth(TRPEditRPData& data, int32_t first, int32_t last) {
  TCanvas* canvas = data.GetCanvas();
  if (!canvas || !data.GetStyleSheet() || first < 0 || last < first || last >= data.GetItemCount()) return 0;
  return data.CalculateMinRangeWidth(first, last, *canvas);
}

// Turns the caret (a draw item and an offset in it) into an item number and an offset inside that
// item. It gives -1, with drawNo -1 and offset 0, when there is no layout or the caret index lies
// outside CaretPositions.
int32_t CaretStopItemPos(TRPEditRPData& data, int32_t& drawNo, int32_t& offset) {
  drawNo = -1;
  offset = 0;
  if (data.DrawItems.Count() == 0 || data.CaretDrawItemNo < 0 || data.CaretIndex < 0 ||
      data.CaretIndex >= data.CaretPositions.Count())
    return -1;
  const TRPCharPos& pos = data.CaretPos();
  drawNo = pos.DrawItemNo;
  int32_t itemNo = -1;
  data.DrawItemToItemPos(drawNo, pos.Offset, itemNo, offset);
  return itemNo;
}

// Takes the draw items under the first and last caret positions and lets GetReformatRange widen
// them. Both stay -1 with no layout, and ReformatAfterEdit then lays out the whole document.
void CaretReformatRange(TRPEditRPData& data, int32_t& firstDraw, int32_t& lastDraw) {
  firstDraw = lastDraw = -1;
  if (data.DrawItems.Count() == 0 || data.CaretPositions.Count() == 0) return;
  firstDraw = data.CaretPositions[0].DrawItemNo;
  lastDraw = data.CaretPositions[data.CaretPositions.Count() - 1].DrawItemNo;
  data.GetReformatRange(firstDraw, lastDraw, firstDraw, lastDraw);
}

// Builds a new marker with the source's list, level and start value. Reset is false so numbering
// continues and does not restart, the page break is dropped so it is not repeated, and the tag is
// copied.
std::unique_ptr<TCustomRPItemInfo> CopyListMarker(TRPEditRPData& data, int32_t markerNo) {
  const auto& source = static_cast<const TRPMarkerItemInfo&>(*data.GetItem(markerNo));
  auto copy = TRPMarkerItemInfo::CreateEx(&data, source.ListNo, source.Level, source.StartFrom, false);
  copy->CopyPropertiesFrom(source);
  copy->Reset = false;
  copy->ItemOptions &= ~rpioPageBreakBefore;
  copy->Tag = source.Tag;
  return copy;
}

// --- Text item factories ---------------------------------------------------------------------

std::unique_ptr<TCustomRPItemInfo> TRPEditRPData::CreateTextItem(int32_t paraNo, bool lineBreak, bool continuesLine,
                                                                 int32_t styleNo) {
  // When continuesLine is set it wins: the lineBreak argument is then ignored.
  auto item = CreateItemByStyleNo(styleNo, this);
  item->StyleNo = styleNo;
  item->ParaNo = paraNo;
  const TRPStyle* style = GetStyleSheet();
  // The Unicode option follows the style that ResolveStyleNo gives for this paragraph, which is
  // not necessarily styleNo itself.
  const int32_t resolved = ResolveStyleNo(styleNo, paraNo);
  if (style && resolved >= 0 && resolved < style->TextStyles().Count() && style->TextStyles()[resolved]->Unicode)
    item->ItemOptions |= rpioUnicode;
  if (continuesLine)
    item->SetContinuesLine(true);
  else
    item->SetLineBreakBefore(lineBreak);
  return item;
}

// Properties are copied, but of the source's options only the Unicode bit survives, so page-break
// and other option bits are dropped.
std::unique_ptr<TCustomRPItemInfo> TRPEditRPData::CreateTextItemFrom(const TCustomRPItemInfo& source, bool lineBreak,
                                                                     bool continuesLine) {
  auto item = CreateItemByStyleNo(source.StyleNo, this);
  item->CopyPropertiesFrom(source);
  item->ItemOptions = source.ItemOptions & rpioUnicode;
  if (continuesLine)
    item->SetContinuesLine(true);
  else
    item->SetLineBreakBefore(lineBreak);
  return item;
}

// Like CreateTextItemFrom but it also keeps the continues-line flag and the tag; it is used for
// the tail split off a text item.
std::unique_ptr<TCustomRPItemInfo> TRPEditRPData::CreateTextItemLike(const TCustomRPItemInfo& source) {
  auto item = CreateItemByStyleNo(source.StyleNo, this);
  item->CopyPropertiesFrom(source);
  item->ItemOptions = source.ItemOptions & rpioUnicode;
  if (source.GetContinuesLine()) item->SetContinuesLine(true);
  item->Tag = source.Tag;
  return item;
}

// The item is built by CreateTextItem and recorded through InsertItemUndoable; fullReformat
// reports whether that insertion needs a whole-document layout.
void TRPEditRPData::InsertNewTextItem(int32_t itemNo, AnsiString text, int32_t paraNo, bool lineBreak,
                                      bool continuesLine, int32_t styleNo, bool& fullReformat) {
  InsertItemUndoable(itemNo, text, fullReformat, false, CreateTextItem(paraNo, lineBreak, continuesLine, styleNo));
}

void TRPEditRPData::InsertTextItemFrom(int32_t itemNo, AnsiString text, const TCustomRPItemInfo& source, bool lineBreak,
                                       bool continuesLine, bool& fullReformat) {
  InsertItemUndoable(itemNo, text, fullReformat, false, CreateTextItemFrom(source, lineBreak, continuesLine));
}

// The empty item keeps the caret tag; InsertItemAtCaretCore uses it to hold a marker's line when a
// whole-line or checkpointed item follows.
void TRPEditRPData::InsertEmptyTextItem(int32_t itemNo, const TRPTag& tag, bool lineBreak, bool continuesLine,
                                        int32_t styleNo, int32_t paraNo, bool& fullReformat) {
  auto item = CreateTextItem(paraNo, lineBreak, continuesLine, styleNo);
  item->Tag = tag;
  AnsiString text;
  InsertItemUndoable(itemNo, text, fullReformat, false, std::move(item));
}

// --- One item at the caret -----------------------------------------------------------------------

bool TRPEditRPData::InsertItemAtCaretCore(std::unique_ptr<TCustomRPItemInfo>& item, AnsiString& text,
                                          int32_t& lastAffected, bool& fullReformat, int32_t& itemsAdded,
                                          int32_t& index) {
  // Outputs are reset first. A refusal frees the item and returns false. A drop frees it and
  // returns true with index still -1 and itemsAdded 1, which is how InsertItemAtCaret tells a drop
  // apart.
  lastAffected = -1;
  fullReformat = false;
  itemsAdded = 1;
  index = -1;
  const TRPStyle* style = GetStyleSheet();
  int32_t requested = -1;
  // A paragraph style is requested only when the item itself starts a paragraph with a valid style
  // index; it is applied to the whole paragraph after the insertion.
  if (item->StartsParagraph() && style && item->ParaNo >= 0 && item->ParaNo < style->ParaStyles().Count())
    requested = item->ParaNo;
  const bool newFullLine = IsFullLine(*item);
  const bool newPersistent = HasPersistentCheckpoint(*item);
  const bool newMarker = item->StyleNo == rpkindListMarker;
  const bool newText = item->StyleNo >= 0;
  // A refusal frees the item and returns false, so the caller beeps.
  const auto refuse = [&] {
    item.reset();
    return false;
  };
  // A drop frees the item and returns true, so nothing is inserted and the caller does not beep.
  const auto drop = [&] {
    item.reset();
    return true;
  };

  int32_t drawNo = -1, offs = 0;
  const int32_t caretItem = CaretStopItemPos(*this, drawNo, offs);
  // With no caret, or for a whole-line, persistent-checkpoint or marker item, the item starts its
  // own paragraph in the current paragraph style; otherwise it continues the caret's line with
  // that paragraph's style.
  if (caretItem < 0 || newFullLine || newPersistent || newMarker) {
    item->SetContinuesLine(false);
    item->SetLineBreakBefore(false);
    item->ParaNo = CurParaStyleNo;
  } else {
    item->SetContinuesLine(true);
    item->ParaNo = GetItemPara(caretItem);
  }
  // No insertion into a paragraph whose style is read-only.
  if (IsParaOptionSet(item->ParaNo, rppaoReadOnly)) return refuse();
  if (newText && item->Tag == TRPTag() && item->StyleNo == CurTextStyleNo) item->Tag = RememberedCaretTag;

  bool full = false;
  // With no caret position, the item is appended after the last item.
  if (caretItem < 0) {
    index = GetItemCount();
  } else {
    const int32_t i = caretItem;
    TCustomRPItemInfo& existing = *GetItem(i);
    // On a non-text item, offset 0 means before it and any other offset means after it; a marker
    // is never put next to such an item and is dropped.
    if (!IsTextItem(i)) {
      if (newMarker) return drop();
      if (offs != 0) {
        index = i + 1;
        requested = -1;
        // Nothing may continue the line of a whole-line item, so the new item starts a line of its
        // own.
        if (IsFullLine(existing)) item->SetContinuesLine(false);
      } else {
        index = i;
        // The existing item continues a line, so the new item goes in front of it on that same
        // line.
        if (existing.GetContinuesLine()) {
          requested = -1;
          // Straight after a marker, a whole-line or checkpointed item first gets an empty text
          // item on the marker's line and is placed after it.
          if (IsMarker(*this, i - 1) && (newFullLine || (newPersistent && HasPersistentCheckpoint(*GetItem(i - 1))))) {
            InsertEmptyTextItem(i, RememberedCaretTag, false, true, CurTextStyleNo, existing.ParaNo, full);
            fullReformat = fullReformat || full;
            ++index;
            ++itemsAdded;
          }
        } else {
          // The existing item starts a line: the new item takes over that start and the existing
          // item then continues the new item's line.
          TakeOverLineStart(*item, existing, true, requested);
          SetContinuesLineUndoable(i, true, full, -1);
          fullReformat = fullReformat || full;
        }
      }
    } else if (GetItemLength(i) == 0) {
      // An empty text item is replaced by the new item, but only when insertion is allowed on both
      // of its sides.
      if (IsInsertionBlocked(i - 1, false) || IsInsertionBlocked(i, false)) return refuse();
      // After a marker, a whole-line or checkpointed item goes behind the empty item, which stays
      // on the marker's line.
      if (IsMarker(*this, i - 1) && (newFullLine || (newPersistent && HasPersistentCheckpointInPara(i)))) {
        index = i + 1;
      } else {
        if (newMarker) {
          // A numbered list continues the list of the previous paragraph's marker when
          // both list styles are alike.
          auto& marker = static_cast<TRPMarkerItemInfo&>(*item);
          const int32_t paraStart = GetParaStartItem(i);
          if (style && marker.ListNo >= 0 && marker.ListNo < style->ListStyles().Count() &&
              style->ListStyles()[marker.ListNo]->HasNumbering() && paraStart > 0) {
            // paraStart - 1 is the last item of the previous paragraph, so this finds that
            // paragraph's start. Example: list 5 alike to the previous marker's list 3 makes the
            // new marker use list 3, and numbering goes on.
            const int32_t previous = GetParaStartItem(paraStart - 1);
            if (IsMarker(*this, previous)) {
              const auto& before = static_cast<const TRPMarkerItemInfo&>(*GetItem(previous));
              if (before.ListNo >= 0 && before.ListNo < style->ListStyles().Count() &&
                  style->ListStyles()[before.ListNo]->IsSimpleEqual(*style->ListStyles()[marker.ListNo], true, true))
                marker.ListNo = before.ListNo;
            }
          }
        }
        // A marker put into an empty list item takes the place of the item's own marker
        // (deleted below): it starts the line as that one did.
        const bool replacesMarker = newMarker && IsMarker(*this, i - 1);
        if (StartsNewLine(i) || replacesMarker) {
          // A replacing marker does not copy a line break, because the copy flag is !newMarker.
          TakeOverLineStart(*item, replacesMarker ? *GetItem(i - 1) : existing, !newMarker, requested);
          item->ParaNo = CurParaStyleNo;
        } else {
          item->SetContinuesLine(true);
          item->ParaNo = existing.ParaNo;
        }
        // The empty item goes away, so the new item takes its index and the net count drops to 0.
        DeleteItemUndoable(i, full);
        fullReformat = fullReformat || full;
        index = i;
        --itemsAdded;
        // The old marker is deleted too. Example: [marker][empty] becomes [new marker], itemsAdded
        // 1 - 1 - 1 = -1, index one lower.
        if (newMarker && IsMarker(*this, index - 1)) {
          DeleteItemUndoable(index - 1, full);
          fullReformat = fullReformat || full;
          --index;
          --itemsAdded;
        }
      }
    } else {
      // Markers are never put into non-empty text; they are dropped.
      if (newMarker) return drop();
      const int32_t length = GetItemLength(i);
      // Text offsets start at 1, so offs 1 is the start. afterMarker routes a whole-line or
      // checkpointed item at the start of the text after a marker through the split, which leaves
      // an empty item on the marker's line.
      const bool afterMarker = offs == 1 && IsMarker(*this, i - 1) &&
                               (newFullLine || (newPersistent && HasPersistentCheckpoint(*GetItem(i - 1))));
      if (offs > 1 || afterMarker) {
        // The end offset is length + 1. Example: "abc" ends at 4, so the item goes after it.
        if (offs == length + 1) {
          if (IsInsertionBlocked(i, false)) return refuse();
          index = i + 1;
          requested = -1;
          // An untagged item in the same style as the text it follows takes that text's tag.
          if (newText && item->Tag == TRPTag() && item->StyleNo == existing.StyleNo) item->Tag = existing.Tag;
        } else {
          if (IsItemProtected(i, rpprModifyProtect)) return refuse();
          // Splits at the caret. Example: "abcdef" at offs 3 copies 6 - 3 + 1 = 4 characters,
          // "cdef", as the tail; "ab" stays, and the new item goes between them.
          AnsiString tail = CopyItemText(GetItemTextRaw(i), offs, length - offs + 1, existing.ItemOptions);
          auto like = CreateTextItemLike(existing);
          like->SetContinuesLine(true);
          DeleteSubstringUndoable(i, offs, -1);
          InsertItemUndoable(i + 1, tail, full, false, std::move(like));
          fullReformat = fullReformat || full;
          // Spell checking restarts from the split point because the text there was cut.
          ResetSpellCheckFrom(i, offs, true);
          index = i + 1;
          ++itemsAdded;
        }
      } else {
        // At the start of a text item, the new item goes in front of it.
        index = i;
        if (IsInsertionBlocked(i - 1, false)) return refuse();
        if (newFullLine || existing.GetContinuesLine()) requested = -1;
        if (StartsNewLine(i)) {
          TakeOverLineStart(*item, existing, true, requested);
          SetContinuesLineUndoable(i, true, full, -1);
          fullReformat = fullReformat || full;
        }
      }
    }
  }

  // An item straight after a marker always continues the marker's line.
  if (IsMarker(*this, index - 1)) item->SetContinuesLine(true);
  // The item at index is the one the new item will push forward; for a whole-line item it loses
  // both continues-line and line-break, so it does not share the new item's line.
  if (newFullLine && index < GetItemCount()) {
    if (!StartsParagraph(index)) SetContinuesLineUndoable(index, false, full, -1);
    fullReformat = fullReformat || full;
    SetLineBreakUndoable(index, false, full);
    fullReformat = fullReformat || full;
  }
  // Breaks always take paragraph style 0, and they never get the requested paragraph style below.
  if (item->StyleNo == rpkindBreak) item->ParaNo = 0;
  const bool isBreak = item->StyleNo == rpkindBreak;
  InsertItemUndoable(index, text, full, false, std::move(item));
  fullReformat = fullReformat || full;
  // A persistent checkpoint on the item now following the new one is passed to
  // MoveCheckpointOffItem.
  if (index + 1 < GetItemCount() && HasPersistentCheckpoint(*GetItem(index + 1)))
    MoveCheckpointOffItem(index + 1, false);
  // The requested style is applied to every item from the paragraph's start to its last item, and
  // only when it differs from the style there.
  if (requested >= 0 && requested != GetItemPara(index) && !isBreak) {
    int32_t first = GetParaStartItem(index), last = LastItemOfParagraph(index);
    SetParaRangeUndoable(first, last, full, requested);
    fullReformat = fullReformat || full;
  }
  // An item with a persistent checkpoint must not continue the new item's line.
  if (index + 1 < GetItemCount() && GetItem(index + 1)->GetContinuesLine() &&
      HasPersistentCheckpoint(*GetItem(index + 1))) {
    SetContinuesLineUndoable(index + 1, false, full, -1);
    fullReformat = fullReformat || full;
  }
  ResetSpellCheckFrom(index, GetItemStartOffset(index), true);
  // With a negative itemsAdded the bound stays at index. Example: index 4, itemsAdded 2 gives 6.
  lastAffected = std::max(lastAffected, index + std::max(itemsAdded, 0));
  return true;
}

bool TRPEditRPData::InsertItemAtCaret(std::unique_ptr<TCustomRPItemInfo> item, AnsiString& text,
                                      bool caretAtItemStart) {
  // No insertion while an in-place editor is open.
  if (Control().GetInplaceEditor()) {
    Beep();
    return false;
  }
  // Breaks and persistent-checkpoint items keep their own ParaNo; every other item takes the
  // current paragraph style.
  if (item->StyleNo != rpkindBreak && !HasPersistentCheckpoint(*item)) item->ParaNo = CurParaStyleNo;
  int32_t firstDraw = -1, lastDraw = -1;
  // The range is taken before the edit, while the draw items still match the caret.
  CaretReformatRange(*this, firstDraw, lastDraw);
  const bool isText = item->StyleNo >= 0;
  int32_t lastAffected = -1, itemsAdded = 0, index = -1;
  bool fullReformat = false;
  if (!InsertItemAtCaretCore(item, text, lastAffected, fullReformat, itemsAdded, index)) {
    Beep();
    return false;
  }
  // A dropped item changed nothing, so no layout or caret move is needed.
  if (index < 0 && itemsAdded == 1) return true;  // dropped
  const bool wider = GetStyleSheet() && GetCanvas() && WidensTheLayout(GetParaMinWidth(index));
  ReformatAfterEdit(fullReformat || wider, firstDraw, lastDraw, itemsAdded);
  const int32_t length = GetItemLength(index);
  // Text offsets run from 1 to length + 1, while non-text items use 0 for before and 1 for after.
  // Example: "ab" with the caret at its end gives 3.
  const int32_t offset = caretAtItemStart ? (isText ? 1 : 0) : (isText ? length + 1 : 1);
  PlaceCaretAfterEdit(index, offset, true);
  return true;
}

bool TRPEditRPData::InsertTextAsItem(AnsiString& text, int32_t styleNo, bool caretAtItemStart) {
  auto item = CreateTextItem(CurParaStyleNo, false, false, styleNo);
  return InsertItemAtCaret(std::move(item), text, caretAtItemStart);
}

// With atCaret false the item goes in plainly at itemNo; otherwise the caret rules of
// InsertItemAtCaretCore apply, and itemNo receives the final index.
bool TRPEditRPData::InsertItem(int32_t& itemNo, AnsiString& text, int32_t& lastAffected, bool& fullReformat,
                               bool atCaret, std::unique_ptr<TCustomRPItemInfo>& item) {
  lastAffected = -1;
  fullReformat = false;
  if (!atCaret) {
    const bool inserted = TCustomRPData::InsertItem(itemNo, text, std::move(item));
    lastAffected = itemNo;
    return inserted;
  }
  int32_t itemsAdded = 0;
  const bool inserted = InsertItemAtCaretCore(item, text, lastAffected, fullReformat, itemsAdded, itemNo);
  // The flag is set even when the insertion was refused.
  InsertedThroughEditing = true;
  if (!inserted) Beep();
  return inserted;
}

// --- Layout after an edit ---------------------------------------------------------------------

bool TRPEditRPData::ReformatAfterEdit(bool checkDocWidth, int32_t firstDraw, int32_t lastDraw, int32_t itemDelta) {
  TCanvas* canvas = GetCanvas();
  bool whole = firstDraw < 0 || lastDraw < firstDraw || DrawItems.Count() == 0 || !canvas || GetItemCount() == 0;
  // A change in the document's minimum width also forces a full layout.
  if (!whole && checkDocWidth) whole = MinDocWidthChangesTheLayout(*canvas);
  if (whole) {
    FormatDocument();
    InvalidateControl();
    return true;
  }
  ReformatParagraphs(firstDraw, lastDraw, false, itemDelta);
  InvalidateControl();
  return false;
}

// --- Plain text ------------------------------------------------------------------------------

namespace {

// Cuts text (8-bit or UTF-16 units widened) into pieces.
std::vector<TTextPiece> CutText(const std::u16string& units, bool unicode, bool tabsAsItems, int32_t spacesInTab,
                                bool pageBreaks) {
  // pieces and texts stay parallel: each separator closes the current text and opens a new piece
  // with the given start, and the last text is closed after the loop.
  std::vector<TTextPiece> pieces(1);
  std::u16string current;
  std::vector<std::u16string> texts;
  const auto close = [&](TPieceStart next, bool pageBreak, bool tab) {
    texts.push_back(current);
    current.clear();
    TTextPiece piece;
    piece.Start = next;
    piece.PageBreak = pageBreak;
    piece.Tab = tab;
    pieces.push_back(piece);
  };
  for (size_t at = 0; at < units.size(); ++at) {
    const char16_t c = units[at];
    const auto pairWith = [&](char16_t other) {
      if (at + 1 < units.size() && units[at + 1] == other) ++at;
    };
    // A tab closes two pieces. Example: "a\tb" gives "a", then a tab piece with empty text, then
    // "b" continuing the line.
    if (c == 9) {
      if (!tabsAsItems) {
        current.append(static_cast<size_t>(spacesInTab), u' ');
        continue;
      }
      close(TPieceStart::Continue, false, true);
      close(TPieceStart::Continue, false, false);
    } else if (c == 13) {
      // CR LF and LF CR each count as one break. Example: "a\r\n\r\nb" gives "a", an empty
      // paragraph, then "b".
      pairWith(10);
      close(TPieceStart::NewParagraph, false, false);
    } else if (c == 10) {
      pairWith(13);
      close(TPieceStart::NewParagraph, false, false);
    } else if (c == 12) {
      // A form feed always starts a paragraph; it adds a page break only when page breaks are
      // accepted.
      close(TPieceStart::NewParagraph, pageBreaks, false);
    } else if (unicode && (c == 11 || c == 0x2028)) {
      close(TPieceStart::NewLine, false, false);
    } else if (unicode && c == 0x2029) {
      close(TPieceStart::NewParagraph, false, false);
    } else {
      current.push_back(c);
    }
  }
  texts.push_back(current);
  // Each piece's text is stored in the raw Unicode form made by WideToRawUnicode.
  for (size_t k = 0; k < pieces.size(); ++k) pieces[k].Text = WideToRawUnicode(texts[k]);
  return pieces;
}

// The last step of a text insertion: the pieces after the first recorded as one step,
// the ends joined to their neighbours, the layout and the caret.
void FinishTextInsertion(TRPEditRPData& data, int32_t first, int32_t last, bool caretAtStart, bool fullReformat,
                         int32_t firstDraw, int32_t lastDraw, int32_t added) {
  bool full = false;
  // The pieces after the first went in without records, so one record and one AfterInsertItems
  // call cover all of them.
  if (last > first) {
    TRPUndoInsertItemsInfo* record = data.AddInsertItemsRecord(first + 1, last - first);
    data.AfterInsertItems(first + 1, last - first, full, record);
    fullReformat = fullReformat || full;
  }
  added += last - first;
  // The caret item and offset are chosen before the joins below, which then adjust them.
  int32_t offset = caretAtStart ? data.GetItemStartOffset(first) : data.GetItemEndOffset(last);
  int32_t caretItem = caretAtStart ? first : last;
  // JoinItems(last) merges the last piece with the item after it, so the count falls by one.
  if (last + 1 < data.GetItemCount() && data.CanMergeItems(last, false)) {
    data.JoinItems(last);
    --added;
  }
  // Joining moves the offsets. Example: previous "ab" and first "cd" with the caret at start
  // offset 1 give offset 3 in "abcd". The end offset of a single piece, 3, becomes 5.
  if (first > 0 && data.CanMergeItems(first - 1, false)) {
    const int32_t previousLength = data.GetItemLength(first - 1);
    const bool single = first == last;
    data.JoinItems(first - 1);
    --added;
    if (caretAtStart || single) offset += previousLength;
    // Every index at or after first moves down by one after the join.
    if (caretItem >= first) --caretItem;
    --first;
    --last;
  }
  caretItem = data.ClampItemIndex(caretItem);
  const bool wider = data.GetStyleSheet() && data.GetCanvas() &&
                     data.WidensTheLayout(ItemsMinWidth(data, data.ClampItemIndex(first), data.ClampItemIndex(last)));
  data.ReformatAfterEdit(fullReformat || wider, firstDraw, lastDraw, added);
  // Paragraphs added to a numbered list move the numbers of its later paragraphs.
  first = data.ClampItemIndex(first);
  // Renumbering happens only when the range starts in a paragraph that begins with a marker.
  if (IsMarker(data, data.GetParaStartItem(first))) data.RenumberListsInRange(first, data.ClampItemIndex(last));
  data.PlaceCaretAfterEdit(caretItem, offset, true);
}

// The pieces put in as items: the first at the caret with its own record, the rest
// directly after it with one record for them all, then joined to their neighbours.
void InsertTextPieces(TRPEditRPData& data, std::vector<TTextPiece> pieces, bool caretAtStart) {
  const int32_t styleNo = data.CurTextStyleNo;
  const TRPStyle* style = data.GetStyleSheet();
  // Unicode styles take the piece text as stored; 8-bit styles get it converted to the style's
  // code page.
  const bool unicode =
      style && styleNo >= 0 && styleNo < style->TextStyles().Count() && style->TextStyles()[styleNo]->Unicode;
  const uint32_t codePage = data.GetStyleCodePage(styleNo);
  int32_t firstDraw = -1, lastDraw = -1;
  CaretReformatRange(data, firstDraw, lastDraw);
  int32_t first = -1, at = -1, listMarker = -1, added = 0;
  bool fullReformat = false;
  for (TTextPiece& piece : pieces) {
    std::unique_ptr<TCustomRPItemInfo> item;
    AnsiString text;
    if (piece.Tab) {
      item = CreateItemByStyleNo(rpkindTab, &data);
      item->SetAssociatedTextStyleNo(styleNo);
      item->ParaNo = data.CurParaStyleNo;
    } else {
      item = data.CreateTextItem(data.CurParaStyleNo, false, false, styleNo);
      text = unicode ? piece.Text : RawUnicodeToAnsi(codePage, piece.Text);
    }
    // The first piece goes through InsertItemAtCaretCore, which writes its final index into first.
    if (first < 0) {
      if (piece.PageBreak) item->SetPageBreakBefore(true);
      int32_t lastAffected = -1, itemsAdded = 0;
      bool full = false;
      if (!data.InsertItemAtCaretCore(item, text, lastAffected, full, itemsAdded, first)) {
        data.Beep();
        // When the first piece is refused, none of the rest is inserted.
        return;
      }
      fullReformat = fullReformat || full;
      added += itemsAdded;
      const int32_t start = data.GetParaStartItem(first);
      // The marker of the caret's paragraph is copied to every later paragraph, so the list goes
      // on.
      if (IsMarker(data, start)) listMarker = start;
      at = first + 1;
      continue;
    }
    if (piece.Start == TPieceStart::NewParagraph) {
      // A new paragraph inside a list starts with a marker copy, which carries the page break, and
      // the text continues the marker's line.
      if (listMarker >= 0) {
        auto marker = CopyListMarker(data, listMarker);
        marker->ParaNo = data.CurParaStyleNo;
        if (piece.PageBreak) marker->SetPageBreakBefore(true);
        AnsiString none;
        data.TCustomRPData::InsertItem(at++, none, std::move(marker));
        item->SetContinuesLine(true);
      } else if (piece.PageBreak) {
        item->SetPageBreakBefore(true);
      }
    } else if (piece.Start == TPieceStart::NewLine) {
      item->SetLineBreakBefore(true);
    } else {
      item->SetContinuesLine(true);
    }
    data.TCustomRPData::InsertItem(at++, text, std::move(item));
  }
  FinishTextInsertion(data, first, at - 1, caretAtStart, fullReformat, firstDraw, lastDraw, added);
}

}  // namespace

// Empty text only repaints the control.
void TRPEditRPData::InsertAnsiText(const AnsiString& text, bool caretAtStart) {
  if (text.empty()) {
    InvalidateControl();
    return;
  }
  const WideString wide = [&] {
    const uint32_t codePage = GetStyleCodePage(CurTextStyleNo);
    // Bytes are widened through the current text style's code page.
    return RawUnicodeToWide(AnsiToRawUnicode(codePage, text));
  }();
  // 8-bit text keeps VT as a character: the cut treats VT as a line only for UTF-16.
  const TRPStyle* style = GetStyleSheet();
  const int32_t spaces = style ? style->SpacesInTab : 0;
  // Tabs become tab items when SpacesInTab is below 1; otherwise each tab is expanded into that
  // many spaces.
  InsertTextPieces(*this, CutText(wide, false, spaces < 1, spaces, AcceptsPageBreaks()), caretAtStart);
}

void TRPEditRPData::InsertUnicodeText(const AnsiString& rawText, bool caretAtStart) {
  // The byte length is checked before anything else; a leading byte order mark is then cut off.
  CheckUnicodeByteLength(rawText.size());
  if (rawText.empty()) {
    InvalidateControl();
    return;
  }
  WideString wide = RawUnicodeToWide(rawText);
  const WideChar* start = SkipByteOrderMark(wide.data(), static_cast<int32_t>(wide.size()));
  wide.erase(0, static_cast<size_t>(start - wide.data()));
  const TRPStyle* style = GetStyleSheet();
  const int32_t spaces = style ? style->SpacesInTab : 0;
  InsertTextPieces(*this, CutText(wide, true, spaces < 1, spaces, AcceptsPageBreaks()), caretAtStart);
}

// --- Files and streams -------------------------------------------------------------------------

bool TRPEditRPData::InsertTextFromStream(TStream& stream, bool fromOEM, bool caretAtStart) {
  // Only the part of the stream from its current position to its end is read; an empty remainder
  // counts as success.
  const int64_t rest = stream.Size() - stream.Position();
  if (rest <= 0) return true;
  AnsiString text(static_cast<size_t>(rest), '\0');
  const int32_t read = stream.Read(text.data(), static_cast<int32_t>(rest));
  text.resize(static_cast<size_t>(std::max(read, 0)));
  // NUL bytes become '?' so the text holds no embedded zeros.
  std::replace(text.begin(), text.end(), '\0', '?');
  if (fromOEM && !text.empty()) {
    const int32_t size = static_cast<int32_t>(text.size());
    WideString wide(static_cast<size_t>(size), u'\0');
    // OEM text goes to UTF-16 and then to the ANSI code page; the output buffer allows 4 bytes per
    // unit plus 1.
    const int32_t units = MultiByteToWideChar(CP_OEMCP, 0, text.data(), size, wide.data(), size);
    wide.resize(static_cast<size_t>(units));
    AnsiString converted(static_cast<size_t>(units) * 4 + 1, '\0');
    const int32_t bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, converted.data(),
                                              static_cast<int32_t>(converted.size()), nullptr, nullptr);
    converted.resize(static_cast<size_t>(std::max(bytes, 0)));
    text = converted;
  }
  // An exception raised during the insertion is reported as false instead of being passed on.
  try {
    InsertAnsiText(text, caretAtStart);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

// The file is opened for reading with writes denied to others; an open failure gives false.
bool TRPEditRPData::InsertTextFromFile(const WideString& fileName, bool fromOEM, bool caretAtStart) {
  std::unique_ptr<TFileStream> stream;
  try {
    stream = std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
  } catch (const Exception&) {
    return false;
  }
  return InsertTextFromStream(*stream, fromOEM, caretAtStart);
}

// --- Typing -----------------------------------------------------------------------------------

void TRPEditRPData::TypeText(const AnsiString& text, uint16_t /*keyCode*/) {
  const TRPStyle* style = GetStyleSheet();
  if (!style || Control().GetInplaceEditor() || !CanDeleteSelection() || text.empty()) {
    Beep();
    return;
  }
  const bool unicode = CurTextStyleNo >= 0 && CurTextStyleNo < style->TextStyles().Count() &&
                       style->TextStyles()[CurTextStyleNo]->Unicode;
  // Length counts characters: Unicode styles store 2 bytes each. Example: 4 bytes give length 2.
  const int32_t length = static_cast<int32_t>(unicode ? text.size() / 2 : text.size());
  int32_t drawNo = -1, offs = 0;
  int32_t itemNo = CaretStopItemPos(*this, drawNo, offs);
  if (itemNo < 0 || IsItemParaReadOnly(itemNo)) {
    Beep();
    return;
  }
  // The target: the caret item in the current style, or the next item of the line at its
  // start; else a new item.
  int32_t target = -1, position = 0;
  // The caret item becomes the target when it is text in the current style, and the typed text
  // then goes in at the caret offset.
  if (IsTextItem(itemNo) && GetItem(itemNo)->StyleNo == CurTextStyleNo) {
    target = itemNo;
    position = offs;
  } else if (offs == GetItemEndOffset(itemNo) && drawNo + 1 < DrawItems.Count()) {
    const int32_t next = DrawItems[drawNo + 1]->ItemNo;
    if (next != itemNo && GetItem(next)->GetContinuesLine() && IsTextItem(next) &&
        GetItem(next)->StyleNo == CurTextStyleNo) {
      target = next;
      position = 1;
    }
  }
  if (target >= 0) {
    // Concat-protected text never takes typing. Modify-protected text takes a new item at its
    // edges, but a position inside it beeps. Example: "abcd" has end offset 5, so position 3
    // beeps.
    if (IsItemProtected(target, rpprConcateProtect)) {
      target = -1;
    } else if (IsItemProtected(target, rpprModifyProtect)) {
      if (position > 1 && position < GetItemEndOffset(target)) {
        Beep();
        return;
      }
      target = -1;
    }
  }
  // Typing outside a usable text item inserts a new item under an insert undo group.
  if (target < 0) {
    if (!CanChange()) return;
    BeginUndoGroup(rpukInsert, true);
    AnsiString copy = text;
    InsertTextAsItem(copy, CurTextStyleNo, false);
    InvalidateControl();
    NotifyChange();
    return;
  }
  int32_t firstDraw = -1, lastDraw = -1;
  CaretReformatRange(*this, firstDraw, lastDraw);
  TCustomRPItemInfo& item = *GetItem(target);
  // One character is put into a copy of the stored text and applied only after the program has
  // been told; longer text goes in as a recorded substring.
  if (length == 1) {
    AnsiString stored = GetItemTextRaw(target);
    InsertItemText(text, stored, position, item.ItemOptions);
    // The typed character is the first UTF-16 unit, or the single byte widened without sign
    // extension.
    const WideChar typed = unicode ? RawUnicodeToWide(text)[0] : static_cast<WideChar>(static_cast<uint8_t>(text[0]));
    // The program hears of the typed text before anything of it is recorded or made: a
    // handler that raised, changed the document or closed the editor leaves the key untyped.
    GoOnOrEndTheStep(ItemAction(rpiaTextModifying, &item, stored));
    UndoList->AddTyping(target, position, item.IsUnicode());
    const TEditSpellingPause pause(*this);
    SetItemTextKeepingMarks(target, std::move(stored));
    AdjustSpellingOnInsert(*this, target, position, typed);
  } else {
    BeginUndoGroup(rpukNewParagraph, true);
    InsertSubstringUndoable(target, position, text);
  }
  const bool wider = GetCanvas() && WidensTheLayout(GetParaMinWidth(target));
  ReformatAfterEdit(wider, firstDraw, lastDraw, 0);
  // The caret lands right after the typed text.
  PlaceCaretAfterEdit(target, position + length, false);
  NotifyChange();
}

void TRPEditRPData::TypeAnsiChar(char key) {
  const TRPStyle* style = GetStyleSheet();
  if (!style || Control().GetInplaceEditor() || !CanDeleteSelection()) {
    Beep();
    return;
  }
  const bool unicode = CurTextStyleNo >= 0 && CurTextStyleNo < style->TextStyles().Count() &&
                       style->TextStyles()[CurTextStyleNo]->Unicode;
  // 8-bit styles take the key byte as it is.
  if (!unicode) {
    TypeText(AnsiString(1, key), static_cast<uint8_t>(key));
    return;
  }
  // Unicode styles take the keyboard conversion, and nothing is typed when it comes back empty.
  const AnsiString typed = KeyboardAnsiToRawUnicode(AnsiString(1, key));
  if (!typed.empty()) TypeText(typed, static_cast<uint8_t>(key));
}
