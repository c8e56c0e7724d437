// The recorded steps: items taken out and put in, text cut and inserted, styles,
// paragraph numbers, line, paragraph and page breaks, joining text items, tags,
// checkpoints and published properties.
#include <algorithm>

#include "platform/base/PublishedProperties.h"
#include "richtext/edit/RPERPData.h"
#include "richtext/edit/RPERPDataEditing.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPUnicode.h"

namespace {

// Bytes a character takes in an item's stored text.
size_t CharBytes(const TCustomRPItemInfo& item) { return item.IsUnicode() ? 2 : 1; }

}  // namespace

// Reports whether a width change matters for the document width: the widths must differ, and
// either the new width exceeds MinDocWidth or the old one reached it. With MinDocWidth 120, a
// change from 100 to 150 counts and a change from 50 to 80 does not.
bool TRPEditRPData::WidthCrossing(int32_t oldWidth, int32_t newWidth) const {
  return oldWidth != newWidth && (newWidth > MinDocWidth || oldWidth >= MinDocWidth);
}

int32_t TRPEditRPData::RangeMinWidth(int32_t first, int32_t last) {
  TCanvas* canvas = GetCanvas();
  // Yields 0 without a canvas or style sheet, or for an empty or out-of-range span, so callers
  // comparing against MinDocWidth then see no width at all.
  if (!canvas || !GetStyleSheet() || first < 0 || last < first || last >= GetItemCount()) return 0;
  return CalculateMinRangeWidth(first, last, *canvas);
}

// Walks forward while the next item does not start a paragraph. If item 6 starts a paragraph, a
// call with 3 returns 5.
int32_t TRPEditRPData::LastItemOfParagraph(int32_t itemNo) const {
  while (itemNo + 1 < GetItemCount() && !StartsParagraph(itemNo + 1)) ++itemNo;
  return itemNo;
}

// --- Items out ------------------------------------------------------------------------------

bool TRPEditRPData::MoveItemToUndoList(int32_t itemNo) {
  // The item's own hook runs first, then the program's item action with the raw text. A control
  // also gets the control action, but only when the item action returned true, because of the
  // short-circuit.
  TCustomRPItemInfo* item = GetItem(itemNo);
  item->MovingToUndoList(itemNo, this);
  AnsiString text = GetItemTextRaw(itemNo);
  return ItemAction(rpiaMovingToUndoList, item, text) &&
         (item->StyleNo != rpkindControl || ControlAction(rpcaMoveToUndoList, itemNo, item));
}

void TRPEditRPData::DeleteItemUndoable(int32_t itemNo, bool& fullReformat) {
  // The paragraph of this item sets the document's minimum width, so removing it may shrink the
  // whole layout.
  fullReformat = GetStyleSheet() && GetCanvas() && GetParaMinWidth(itemNo) == MinDocWidth;
  // The checkpoint goes first with its own record, so undo restores the item before its
  // checkpoint.
  if (GetItem(itemNo)->Checkpoint) DeleteCheckpointUndoable(itemNo);
  if (TRPUndoList* list = GetActiveUndoList()) {
    // The program hears of the item going before anything is recorded: a handler that
    // changed the document ends the step with nothing of it done.
    GoOnOrEndTheStep(MoveItemToUndoList(itemNo));
    // The record is added before the item is detached. The reference lets DetachItem fill its text
    // and take ownership after the list owns the record.
    auto record = std::make_unique<TRPUndoDeleteItemInfo>();
    record->ItemNo = itemNo;
    record->FullReformat = fullReformat;
    TRPUndoDeleteItemInfo& kept = *record;
    list->AddInfo(std::move(record));
    kept.Item = DetachItem(itemNo, kept.S);
  } else {
    // With no undo list the item is simply deleted and not kept.
    DeleteItems(itemNo, 1);
  }
}

void TRPEditRPData::DeleteItemsUndoable(int32_t first, int32_t last, bool& fullReformat) {
  // The range is clamped to existing items. On an empty range fullReformat keeps whatever the
  // caller passed.
  first = std::max(first, 0);
  last = std::min(last, GetItemCount() - 1);
  if (last < first) return;
  fullReformat = GetStyleSheet() && GetCanvas() && RangeMinWidth(first, last) == MinDocWidth;
  // Runs from last to first, like every loop here, so the indices of items still to be visited do
  // not shift.
  for (int32_t i = last; i >= first; --i)
    if (GetItem(i)->Checkpoint) DeleteCheckpointUndoable(i);
  if (TRPUndoList* list = GetActiveUndoList()) {
    // As for one item: heard of before anything is recorded.
    for (int32_t i = last; i >= first; --i) GoOnOrEndTheStep(MoveItemToUndoList(i));
    auto record = std::make_unique<TRPUndoDeleteItemsInfo>();
    record->StartItemNo = first;
    record->EndItemNo = last;
    record->FullReformat = fullReformat;
    TRPUndoDeleteItemsInfo& kept = *record;
    list->AddInfo(std::move(record));
    // Detaching from the end keeps the lower indices valid, so kept.List holds the items in
    // reverse order: for 2..4 it holds 4, 3, 2.
    for (int32_t i = last; i >= first; --i) {
      TRPKeptItem entry;
      entry.Item = DetachItem(i, entry.Text);
      kept.List.push_back(std::move(entry));
    }
  } else {
    for (int32_t i = last; i >= first; --i) DeleteItems(i, 1);
  }
}

// --- Text -----------------------------------------------------------------------------------

// Each change of a text is heard of (rpiaTextModifying, with the new text, which the handler
// may change) before anything of it is recorded or made: a handler that changed the document
// ends the step with nothing of it done.

void TRPEditRPData::DeleteSubstringUndoable(int32_t itemNo, int32_t index, int32_t count) {
  // Index is 1-based, and a negative count means up to the end. With length 10, index 4 and count
  // -1, seven characters (4..10) go, and a larger count is cut to the same seven.
  const int32_t length = GetItemLength(itemNo);
  if (count < 0) count = length - index + 1;
  count = std::min(count, length - index + 1);
  // A zero count, or an index past the end, also ends here with nothing recorded.
  if (count <= 0 || index < 1) return;
  TCustomRPItemInfo& item = *GetItem(itemNo);
  const size_t bytes = CharBytes(item);
  AnsiString text = GetItemTextRaw(itemNo);
  // Characters become byte offsets: in a Unicode item, index 4 and count 3 give at 6 and size 6.
  const size_t at = static_cast<size_t>(index - 1) * bytes, size = static_cast<size_t>(count) * bytes;
  AnsiString taken = text.substr(at, size);
  text.erase(at, size);
  // The handler sees the text with the substring removed. What it leaves in text is what gets
  // stored.
  GoOnOrEndTheStep(ItemAction(rpiaTextModifying, &item, text));
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoDeleteSubstringInfo>();
    record->ItemNo = itemNo;
    record->Position = index;
    // The removed bytes are kept so undo can put them back at Position.
    record->S = std::move(taken);
    list->AddInfo(std::move(record));
  }
  SetItemTextRaw(itemNo, text);
}

void TRPEditRPData::InsertSubstringUndoable(int32_t itemNo, int32_t index, const AnsiString& s) {
  if (s.empty()) return;
  // Only text items take a substring; anything else, or a bad index, is an undo error.
  if (itemNo < 0 || itemNo >= GetItemCount() || !IsTextItem(itemNo)) throw Exception(errRPUndoError);
  TCustomRPItemInfo& item = *GetItem(itemNo);
  const size_t bytes = CharBytes(item);
  AnsiString text = GetItemTextRaw(itemNo);
  // Clamped to 1..length+1, where length+1 appends. The new bytes go in as given, so s must
  // already be in the item's byte form.
  index = std::clamp(index, 1, GetItemLength(itemNo) + 1);
  text.insert(static_cast<size_t>(index - 1) * bytes, s);
  GoOnOrEndTheStep(ItemAction(rpiaTextModifying, &item, text));
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoInsertSubstringInfo>();
    record->ItemNo = itemNo;
    record->Index = index;
    // Length counts characters: 6 bytes into a Unicode item give 3.
    record->Length = static_cast<int32_t>(s.size() / bytes);
    list->AddInfo(std::move(record));
  }
  SetItemTextRaw(itemNo, text);
}

void TRPEditRPData::ChangeTextUndoable(int32_t itemNo, const AnsiString& s) {
  // Setting the same text records nothing.
  if (s == GetItemTextRaw(itemNo)) return;
  AnsiString text = s;
  GoOnOrEndTheStep(ItemAction(rpiaTextModifying, GetItem(itemNo), text));
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoChangeTextInfo>();
    record->ItemNo = itemNo;
    // The item still holds its old text here, since the new text is written only afterwards; this
    // is what undo restores.
    record->S = GetItemTextRaw(itemNo);
    list->AddInfo(std::move(record));
  }
  SetItemTextRaw(itemNo, text);
}

// --- Items in --------------------------------------------------------------------------------

void TRPEditRPData::PutItem(int32_t itemNo, AnsiString& text, std::unique_ptr<TCustomRPItemInfo> item, bool fromUndo) {
  // The reference is taken before the item moves into the model.
  TCustomRPItemInfo& inserted = *item;
  // The model's insertion: the item's hooks and the marker list.
  TCustomRPData::InsertItem(itemNo, text, std::move(item));
  // Only items coming back from an undo list get the hook and the control action that reverse
  // MoveItemToUndoList.
  if (fromUndo) {
    inserted.MovingFromUndoList(itemNo, this);
    if (inserted.StyleNo == rpkindControl) GoOnOrEndTheStep(ControlAction(rpcaMoveFromUndoList, itemNo, &inserted));
  }
  inserted.UpdatePaletteInfo(GetDoInPaletteMode(), false, GetRPPalette(), GetRPLogPalette());
}

void TRPEditRPData::InsertItemUndoable(int32_t itemNo, AnsiString& text, bool& fullReformat, bool fromUndo,
                                       std::unique_ptr<TCustomRPItemInfo> item) {
  fullReformat = false;
  // Clamped so that GetItemCount() itself means appending.
  itemNo = std::clamp(itemNo, 0, GetItemCount());
  // The checkpoint travels separately. Once the item is in place it is attached with its own
  // record, and AddCheckpointUndoable would refuse an item that already carried one.
  std::unique_ptr<TRPCPInfo> checkpoint = std::move(item->Checkpoint);
  // A paragraph the item starts takes the continuing items it comes before.
  int32_t lastAffected = -1;
  if (item->StartsParagraph() && itemNo < GetItemCount() && !StartsParagraph(itemNo))
    lastAffected = LastItemOfParagraph(itemNo) + 1;
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoInsertItemInfo>();
    record->ItemNo = itemNo;
    record->LastAffectedItemNo = lastAffected;
    list->AddInfo(std::move(record));
  }
  // Read before the item is moved away.
  const int32_t paraNo = item->ParaNo;
  PutItem(itemNo, text, std::move(item), fromUndo);
  if (lastAffected >= 0) {
    bool paraReformat = false;
    // The shifted continuing items take the new item's paragraph number, recorded as a step of its
    // own.
    SetParaRangeUndoable(itemNo + 1, lastAffected, paraReformat, paraNo);
    fullReformat = paraReformat;
  }
  // A paragraph wider than the minimum document width forces a full reformat as well.
  if (GetStyleSheet() && GetCanvas()) fullReformat = fullReformat || GetParaMinWidth(itemNo) > MinDocWidth;
  if (checkpoint) AddCheckpointUndoable(itemNo, std::move(checkpoint));
}

TRPUndoInsertItemsInfo* TRPEditRPData::AddInsertItemsRecord(int32_t itemNo, int32_t count) {
  TRPUndoList* list = GetActiveUndoList();
  // No record for zero items or without an undo list. The returned pointer lets AfterInsertItems
  // fill fields once they are known.
  if (count == 0 || !list) return nullptr;
  auto record = std::make_unique<TRPUndoInsertItemsInfo>();
  record->ItemNo = itemNo;
  record->Count = count;
  TRPUndoInsertItemsInfo* result = record.get();
  list->AddInfo(std::move(record));
  return result;
}

void TRPEditRPData::AfterInsertItems(int32_t itemNo, int32_t count, bool& fullReformat,
                                     TRPUndoInsertItemsInfo* record) {
  fullReformat = false;
  if (count <= 0) return;
  const int32_t after = itemNo + count;
  int32_t lastAffected = -1;
  // When the item after the inserted block continues a paragraph, that paragraph's items join the
  // last inserted item's paragraph. With itemNo 3 and count 2, items 5..end of paragraph take the
  // number of item 4.
  if (after < GetItemCount() && !StartsParagraph(after)) {
    lastAffected = LastItemOfParagraph(after);
    SetParaRangeUndoable(after, lastAffected, fullReformat, GetItemPara(after - 1));
  }
  // The record was added before the insertion, so these fields are only filled in now.
  if (record) {
    record->LastAffectedItemNo = lastAffected;
    record->FullReformat = fullReformat;
  }
  // The checkpoint is moved off the item before AddCheckpointUndoable, which throws for an item
  // that already has one.
  for (int32_t i = itemNo; i < after; ++i)
    if (GetItem(i)->Checkpoint) {
      // A checkpoint that came with its item was never in the chain: it joins it recorded.
      std::unique_ptr<TRPCPInfo> checkpoint = std::move(GetItem(i)->Checkpoint);
      AddCheckpointUndoable(i, std::move(checkpoint));
    }
  if (GetStyleSheet() && GetCanvas()) fullReformat = fullReformat || RangeMinWidth(itemNo, after - 1) > MinDocWidth;
  // Updated again, since the width test may have set fullReformat after the first write.
  if (record) record->FullReformat = fullReformat;
}

void TRPEditRPData::InsertItemsUndoable(int32_t itemNo, TRPKeptItems& list, bool& fullReformat, bool fromUndo) {
  itemNo = std::clamp(itemNo, 0, GetItemCount());
  const int32_t count = static_cast<int32_t>(list.size());
  TRPUndoInsertItemsInfo* record = AddInsertItemsRecord(itemNo, count);
  // Entries go in list order at consecutive positions from itemNo.
  for (int32_t i = 0; i < count; ++i) {
    TRPKeptItem& entry = list[static_cast<size_t>(i)];
    // The checkpoint waits off the chain until AfterInsertItems attaches it.
    std::unique_ptr<TRPCPInfo> checkpoint = std::move(entry.Item->Checkpoint);
    TCustomRPItemInfo& item = *entry.Item;
    PutItem(itemNo + i, entry.Text, std::move(entry.Item), fromUndo);
    // The checkpoint is put back on the placed item through the kept reference, so that
    // AfterInsertItems finds it there.
    item.Checkpoint = std::move(checkpoint);
  }
  // Every entry's item has been moved out, so the list is emptied.
  list.clear();
  AfterInsertItems(itemNo, count, fullReformat, record);
}

// --- Styles -----------------------------------------------------------------------------------

void TRPEditRPData::ChangeStyleNoUndoable(int32_t itemNo, int32_t newStyle) {
  TCustomRPItemInfo& item = *GetItem(itemNo);
  // Only text items (StyleNo >= 0) change here, and the same style records nothing.
  if (item.StyleNo < 0 || item.StyleNo == newStyle) return;
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoStyleNoInfo>();
    record->ItemNo = itemNo;
    record->OldStyleNo = item.StyleNo;
    list->AddInfo(std::move(record));
  }
  // The spelling walk reads the item's text in the form its style gives it.
  const TEditSpellingPause pause(*this);
  // Spelling marks are reset from the start of this item, because the style change can change how
  // its text reads.
  LiveSpellingResetFrom(*this, itemNo, 0);
  if (const IRPStyleSheet* sheet = GetRPStyle()) {
    // The Unicode option follows the style: going from a Unicode text style to a non-Unicode one
    // clears rpioUnicode, and the reverse sets it.
    const bool wasUnicode = sheet->IsTextStyleUnicode(ResolveItemStyle(item));
    const bool unicode = sheet->IsTextStyleUnicode(ResolveStyleNo(newStyle, item.ParaNo));
    if (wasUnicode && !unicode) item.ItemOptions &= ~rpioUnicode;
    if (!wasUnicode && unicode) item.ItemOptions |= rpioUnicode;
  }
  item.StyleNo = newStyle;
}

void TRPEditRPData::ChangeAssociatedStyleNoUndoable(int32_t itemNo, int32_t newStyle) {
  TCustomRPItemInfo& item = *GetItem(itemNo);
  // This is the counterpart for non-text items (StyleNo < 0), whose text style is kept separately.
  if (item.StyleNo >= 0 || item.GetAssociatedTextStyleNo() == newStyle) return;
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoAssociatedTextStyleNoInfo>();
    record->ItemNo = itemNo;
    record->OldStyleNo = item.GetAssociatedTextStyleNo();
    list->AddInfo(std::move(record));
  }
  const TEditSpellingPause pause(*this);
  item.SetAssociatedTextStyleNo(newStyle);
}

// --- Paragraph numbers and breaks ---------------------------------------------------------------

void TRPEditRPData::SetParaRangeUndoable(int32_t first, int32_t last, bool& fullReformat, int32_t paraNo) {
  fullReformat = false;
  if (last < first) return;
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoParaListInfo>();
    record->StartItemNo = first;
    // The old number of every item in first..last is kept in order, so undo can restore mixed
    // numbers.
    for (int32_t i = first; i <= last; ++i) record->List.Add(GetItemPara(i));
    TRPUndoParaListInfo& kept = *record;
    list->AddInfo(std::move(record));
    AssignParaRange(first, last, fullReformat, paraNo);
    // Known only after the assignment, so it is written into the kept record.
    kept.FullReformat = fullReformat;
    return;
  }
  AssignParaRange(first, last, fullReformat, paraNo);
}

void TRPEditRPData::AssignParaRange(int32_t first, int32_t last, bool& fullReformat, int32_t paraNo) {
  // The range's width before the change, compared afterwards to decide on a full reformat.
  const int32_t before = RangeMinWidth(first, last);
  const TRPStyle* style = GetStyleSheet();
  bool changed = false;
  for (int32_t i = first; i <= last; ++i) {
    TCustomRPItemInfo& item = *GetItem(i);
    if (item.ParaNo == paraNo) continue;
    // An item whose paragraph style is protected keeps its number, unless it continues a line or
    // paragraph from an item that already has paraNo.
    const bool isProtected = style && item.ParaNo >= 0 && item.ParaNo < style->ParaStyles().Count() &&
                             style->ParaStyles()[item.ParaNo]->Options.Contains(rppaoStyleProtect);
    const bool continuesAfterParaNo =
        i > 0 && (item.GetContinuesLine() || item.GetLineBreakBefore()) && GetItemPara(i - 1) == paraNo;
    if (isProtected && !continuesAfterParaNo) continue;
    item.ParaNo = paraNo;
    changed = true;
  }
  // Untouched items never force a reformat.
  fullReformat = changed && WidthCrossing(before, RangeMinWidth(first, last));
}

void TRPEditRPData::RestoreParasUndoable(int32_t itemNo, const TRPIntegerList& list, bool& fullReformat) {
  fullReformat = false;
  // Limited by both the list and the items left: with 10 items, itemNo 8 and a 5-entry list, count
  // is 2.
  const int32_t count = std::min(list.Count(), GetItemCount() - itemNo);
  if (count <= 0 || itemNo < 0) return;
  const int32_t last = itemNo + count - 1;
  if (TRPUndoList* undo = GetActiveUndoList()) {
    // One number when every item has it; a paragraph range of several styles keeps each.
    bool uniform = true;
    // The current numbers are compared, so the record holds what is about to be overwritten.
    for (int32_t i = itemNo + 1; i <= last; ++i) uniform = uniform && GetItemPara(i) == GetItemPara(itemNo);
    if (uniform) {
      auto record = std::make_unique<TRPUndoParaInfo>();
      record->ItemNo = itemNo;
      record->Count = count;
      record->ParaNo = GetItemPara(itemNo);
      for (int32_t i = itemNo; i <= last; ++i)
        if (!GetItem(i)->GetBoolValue(rpibqWholeLine)) {
          record->ParaNo = GetItemPara(i);
          break;
        }
      undo->AddInfo(std::move(record));
    } else {
      auto record = std::make_unique<TRPUndoParaListInfo>();
      record->StartItemNo = itemNo;
      for (int32_t i = itemNo; i <= last; ++i) record->List.Add(GetItemPara(i));
      undo->AddInfo(std::move(record));
    }
  }
  const int32_t before = RangeMinWidth(itemNo, last);
  // The list's numbers are written as they are, without the protected-style check of
  // AssignParaRange.
  for (int32_t i = 0; i < count; ++i) GetItem(itemNo + i)->ParaNo = list[i];
  fullReformat = WidthCrossing(before, RangeMinWidth(itemNo, last));
}

void TRPEditRPData::SetContinuesLineUndoable(int32_t itemNo, bool value, bool& fullReformat, int32_t paraNo) {
  fullReformat = false;
  TCustomRPItemInfo& item = *GetItem(itemNo);
  // Items that take a whole line are never made continuing or started, by this method.
  if (item.GetBoolValue(rpibqWholeLine)) return;
  // Clearing a flag that is not set does nothing.
  if (!value && !item.GetContinuesLine()) return;
  if (value) {
    bool lineReformat = false;
    // A continuing item carries no line or page break, so both are cleared first, each with its
    // own record.
    SetLineBreakUndoable(itemNo, false, lineReformat);
    if (item.GetPageBreakBefore()) SetPageBreakUndoable(itemNo, false);
  }
  // The items after it up to the next paragraph go with it, those after a line break too.
  const int32_t lastAffected =
      itemNo + 1 < GetItemCount() && !StartsParagraph(itemNo + 1) ? LastItemOfParagraph(itemNo + 1) : -1;
  TRPUndoNewLineInfo* kept = nullptr;
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoNewLineInfo>();
    record->ItemNo = itemNo;
    // The record keeps the state from before any change below.
    record->WasContinuesLine = item.GetContinuesLine();
    record->OldParaNo = item.ParaNo;
    record->LastAffectedItemNo = lastAffected;
    kept = record.get();
    list->AddInfo(std::move(record));
  }
  const int32_t last = lastAffected >= 0 ? lastAffected : itemNo;
  if (value) {
    // The item joins the paragraph before it first, so that a protected paragraph style
    // gives way too: one paragraph never keeps two styles.
    item.SetContinuesLine(true);
    if (itemNo > 0) SetParaRangeUndoable(itemNo, last, fullReformat, GetItemPara(itemNo - 1));
  } else {
    // A paraNo of -1 leaves the numbers as they are, and only the flag is cleared.
    if (paraNo != -1) SetParaRangeUndoable(itemNo, last, fullReformat, paraNo);
    item.SetContinuesLine(false);
  }
  if (kept) kept->FullReformat = fullReformat;
}

bool TRPEditRPData::SetLineBreakUndoable(int32_t itemNo, bool value, bool& fullReformat) {
  fullReformat = false;
  TCustomRPItemInfo& item = *GetItem(itemNo);
  // A continuing item already stands in its line; it is a line start only by the flag.
  const bool current = item.GetContinuesLine() || item.GetLineBreakBefore();
  if (current == value) return false;
  // Without a canvas both widths are 0, and WidthCrossing(0, 0) is false.
  const int32_t before = GetStyleSheet() && GetCanvas() ? GetParaMinWidth(itemNo) : 0;
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoBRInfo>();
    record->ItemNo = itemNo;
    record->OldLineBreak = item.GetLineBreakBefore();
    list->AddInfo(std::move(record));
  }
  item.SetLineBreakBefore(value);
  const int32_t after = GetStyleSheet() && GetCanvas() ? GetParaMinWidth(itemNo) : 0;
  fullReformat = WidthCrossing(before, after);
  return true;
}

void TRPEditRPData::SetPageBreakUndoable(int32_t itemNo, bool value) {
  // A break asked for just after a list marker goes on the marker, so the page starts before the
  // list bullet.
  if (itemNo > 0 && GetItem(itemNo - 1)->StyleNo == rpkindListMarker) --itemNo;
  TCustomRPItemInfo& item = *GetItem(itemNo);
  if (item.GetPageBreakBefore() == value) return;
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoPageBreakInfo>();
    record->ItemNo = itemNo;
    record->OldPageBreak = item.GetPageBreakBefore();
    list->AddInfo(std::move(record));
  }
  // Only the flag changes here; no width test is made for page breaks.
  item.SetPageBreakBefore(value);
}

// --- Joining ------------------------------------------------------------------------------------

void TRPEditRPData::JoinItems(int32_t itemNo) {
  // Merges item itemNo+1 into itemNo, or into itemNo+1 when their encodings differ.
  TCustomRPItemInfo& first = *GetItem(itemNo);
  TCustomRPItemInfo& second = *GetItem(itemNo + 1);
  bool fullReformat = false;
  // Text of different byte widths cannot be joined byte by byte, so the second item stays and the
  // first is removed.
  if (first.IsUnicode() != second.IsUnicode() && !GetItemTextRaw(itemNo + 1).empty()) {
    // The (empty) first item gives its place in the line to the second.
    const bool firstContinues = first.GetContinuesLine(), firstLineBreak = first.GetLineBreakBefore();
    // If the first item started a paragraph, the second now starts it with the first's paragraph
    // number.
    if (!firstContinues) SetContinuesLineUndoable(itemNo + 1, false, fullReformat, first.ParaNo);
    if (firstLineBreak) SetLineBreakUndoable(itemNo + 1, true, fullReformat);
    // A copy is used because the first item's own checkpoint is deleted along with that item.
    if (first.Checkpoint && !second.Checkpoint) AddCheckpointUndoable(itemNo + 1, first.Checkpoint->CreateCopy());
    DeleteItemUndoable(itemNo, fullReformat);
    return;
  }
  int32_t rememberedStyle = -1;
  // An empty first item takes the second's tag, and later its style, so the joined item looks like
  // the second.
  if (GetItemTextRaw(itemNo).empty()) {
    rememberedStyle = second.StyleNo;
    SetTagUndoable(itemNo, second.Tag);
  }
  // Length+1 appends the second item's raw bytes at the end of the first.
  InsertSubstringUndoable(itemNo, GetItemLength(itemNo) + 1, GetItemTextRaw(itemNo + 1));
  if (second.Checkpoint && !first.Checkpoint) AddCheckpointUndoable(itemNo, second.Checkpoint->CreateCopy());
  DeleteItemUndoable(itemNo + 1, fullReformat);
  // The style changes last, after the text is already joined.
  if (rememberedStyle >= 0) ChangeStyleNoUndoable(itemNo, rememberedStyle);
}

// --- Tags and checkpoints -----------------------------------------------------------------------

void TRPEditRPData::SetTagUndoable(int32_t itemNo, const TRPTag& tag) {
  TCustomRPItemInfo& item = *GetItem(itemNo);
  // An equal tag records nothing.
  if (item.Tag == tag) return;
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoTagInfo>();
    record->ItemNo = itemNo;
    record->OldTag = item.Tag;
    // Kept so undo knows how to treat the stored old tag.
    record->TagsArePChars = TagsArePChars();
    list->AddInfo(std::move(record));
  }
  item.Tag = tag;
}

void TRPEditRPData::AddCheckpointUndoable(int32_t itemNo, std::unique_ptr<TRPCPInfo> checkpoint) {
  if (!checkpoint) return;
  // A negative item number addresses the pending checkpoint instead of an item's.
  const bool occupied = itemNo < 0 ? GetPendingCheckpoint() != nullptr : GetItem(itemNo)->Checkpoint != nullptr;
  // A slot can hold only one checkpoint.
  if (occupied) throw ERichPaneError(errRPCheckpoint);
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoAddCPInfo>();
    record->ItemNo = itemNo;
    list->AddInfo(std::move(record));
  }
  // The record comes before the attachment, matching the order undo reverses.
  AttachCheckpoint(itemNo, std::move(checkpoint));
}

void TRPEditRPData::DeleteCheckpointUndoable(int32_t itemNo) {
  const bool present = itemNo < 0 ? GetPendingCheckpoint() != nullptr : GetItem(itemNo)->Checkpoint != nullptr;
  // Deleting from an empty slot is a checkpoint error.
  if (!present) throw ERichPaneError(errRPCheckpoint);
  std::unique_ptr<TRPCPInfo> checkpoint = DetachCheckpoint(itemNo);
  if (TRPUndoList* list = GetActiveUndoList()) {
    auto record = std::make_unique<TRPUndoDeleteCPInfo>();
    record->ItemNo = itemNo;
    record->TagsArePChars = TagsArePChars();
    // The undo record takes ownership. Without an undo list the checkpoint is destroyed when this
    // method returns.
    record->Checkpoint = std::move(checkpoint);
    list->AddInfo(std::move(record));
  }
}

// --- Published properties -----------------------------------------------------------------------

namespace {

// The ordinal property of that name, or nullptr (unknown, not ordinal, not writable).
const TPropInfo* FindOrdinalProp(const TPersistent& target, const AnsiString& name) {
  const TPropInfo* prop = FindPublishedProp(target, name);
  // Without both accessors a value could be read but never restored, so such properties are
  // treated as not found.
  if (!prop || !prop->HasGetter() || !prop->HasSetter()) return nullptr;
  if (prop->Kind != tkInteger && prop->Kind != tkBoolean && prop->Kind != tkWChar) return nullptr;
  return prop;
}

int32_t OrdinalValue(const TPropInfo& prop, const TPersistent& target) {
  const TPropValue value = prop.Get(target);
  // std::get throws std::bad_variant_access if the value holds another alternative. The 64-bit
  // value is narrowed to 32 bits.
  return static_cast<int32_t>(std::get<int64_t>(value));
}

}  // namespace

TRPUndoModifyItemIntProperty* TRPEditRPData::ModifyItemIntProperty(int32_t itemNo, TPersistent* target,
                                                                   const AnsiString& propName, int32_t value,
                                                                   bool affectsSize, bool affectsWidth,
                                                                   TRPUndoModifyItemProps::TClass undoClass) {
  TCustomRPItemInfo& item = *GetItem(itemNo);
  // With no target the item's own properties are changed.
  TPersistent& object = target ? *target : static_cast<TPersistent&>(item);
  const TPropInfo* prop = FindOrdinalProp(object, propName);
  if (!prop) return nullptr;
  const int32_t oldValue = OrdinalValue(*prop, object);
  // Unknown properties and unchanged values return nullptr with nothing recorded.
  if (oldValue == value) return nullptr;
  auto* record = AddModifyItemRecord<TRPUndoModifyItemIntProperty>(GetActiveUndoList(), undoClass, itemNo, target,
                                                                   affectsSize, affectsWidth);
  // The record can be null, as when no undo list is active; the value is still written.
  if (record) {
    record->PropName = propName;
    record->OldValue = oldValue;
  }
  // The write goes through WriteItemProperties instead of calling the setter directly.
  WriteItemProperties(item, [&] { prop->Set(object, TPropValue(static_cast<int64_t>(value))); });
  return record;
}

TRPUndoModifyItemIntProperties* TRPEditRPData::ModifyItemIntProperties(
    int32_t itemNo, TPersistent* target, bool affectsSize, bool affectsWidth,
    const std::vector<std::pair<AnsiString, int32_t>>& values, TRPUndoModifyItemProps::TClass undoClass) {
  TCustomRPItemInfo& item = *GetItem(itemNo);
  TPersistent& object = target ? *target : static_cast<TPersistent&>(item);
  // The changes, walked from the list's end.
  std::vector<std::pair<const TPropInfo*, int32_t>> changes;
  std::vector<std::pair<AnsiString, int32_t>> oldValues;
  // Old values are read before anything is written. With values {A:1, B:2}, both changing, changes
  // is [B, A] and PropList keeps B's old value first. A name given twice is stored twice with the
  // same old value; the earlier entry is written last and wins.
  for (auto it = values.rbegin(); it != values.rend(); ++it) {
    const TPropInfo* prop = FindOrdinalProp(object, it->first);
    if (!prop) continue;
    const int32_t oldValue = OrdinalValue(*prop, object);
    if (oldValue == it->second) continue;
    changes.emplace_back(prop, it->second);
    oldValues.emplace_back(it->first, oldValue);
  }
  // Nothing to change means no record and nullptr.
  if (changes.empty()) return nullptr;
  auto* record = AddModifyItemRecord<TRPUndoModifyItemIntProperties>(GetActiveUndoList(), undoClass, itemNo, target,
                                                                     affectsSize, affectsWidth);
  if (record) record->PropList = std::move(oldValues);
  WriteItemProperties(item, [&] {
    // All writes run inside one WriteItemProperties call.
    for (const auto& [prop, value] : changes) prop->Set(object, TPropValue(static_cast<int64_t>(value)));
  });
  return record;
}
