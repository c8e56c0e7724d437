// The records' answers and reverse steps.
#include "richtext/edit/RPUndoRecords.h"

#include <algorithm>

#include "richtext/edit/RPERPData.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPItemInfo.h"

namespace {

// The paragraph minimal width of an item, 0 for an index outside the document.
int32_t ParaWidth(TRPEditRPData& rpData, int32_t itemNo) {
  // Any index outside 0 .. count - 1 answers 0, so a record naming an item the document no longer
  // has is compared against 0 and the document is not asked about it.
  return itemNo >= 0 && itemNo < rpData.GetItemCount() ? rpData.GetParaMinWidth(itemNo) : 0;
}

// The width rule (RPUndoRecords.h): after the step, whether the paragraph's new minimal
// width differs from the old one and either reached the document's formatted width.
bool WidthRuleAfter(TRPEditRPData& rpData, int32_t itemNo, int32_t oldWidth) {
  // Example with DocumentWidth 500: old 520, new 480 gives true (the widest paragraph shrank); old
  // 300, new 600 gives true; old 300, new 400 gives false, as does any unchanged width.
  const int32_t newWidth = ParaWidth(rpData, itemNo);
  return newWidth != oldWidth && (oldWidth >= rpData.DocumentWidth || newWidth > rpData.DocumentWidth);
}

// Frees an item a record kept: the document hears of it going (and of its control),
// then its checkpoint and the item go.
void FreeKeptItem(TRPEditRPData* rpData, AnsiString& text, std::unique_ptr<TCustomRPItemInfo> item) {
  // A record whose item was already handed back to the document by its reverse step holds nullptr
  // here and frees nothing.
  if (!item) return;
  // A record goes with its list, which nothing stops: the program hears of its item going,
  // and its answer has no step to end (a handler that closed the editor or changed the
  // document is not asked about the item's control).
  if (rpData && rpData->ItemAction(rpiaDestroying, item.get(), text) && item->StyleNo == rpkindControl) {
    [[maybe_unused]] const bool controlHeard = rpData->ControlAction(rpcaDestroy, -1, item.get());
  }
  item->Tag = TRPTag();
  item->Checkpoint.reset();
  item.reset();
}

}  // namespace

// A negative ItemNo leaves first and last as Perform set them, so the record adds nothing to the
// play's range. A negative LastAffectedItemNo means the range is the single item.
void TRPUndoItemNoInfo::GetAffectedItems(int32_t& first, int32_t& last, TRPEditRPData&) const {
  if (ItemNo < 0) return;
  first = ItemNo;
  last = LastAffectedItemNo >= 0 ? LastAffectedItemNo : ItemNo;
}

// The step changes no content: the record hands its range and full-reformat flag back to the
// document data.
void TRPUndoReformateRange::Undo(TRPEditRPData& rpData) {
  rpData.AddReformatRange(ItemNo, LastAffectedItemNo, FullReformat);
}

void TRPUndoResizeInfo::Undo(TRPEditRPData& rpData) {
  // The width is taken before the step, so that NeedsFullFormatAfter can compare it with the width
  // the step leaves.
  OldWidth = ParaWidth(rpData, ItemNo);
  rpData.ResizeControlUndoable(ItemNo, Width, Height, false);
}

bool TRPUndoResizeInfo::NeedsFullFormatAfter(TRPEditRPData& rpData) { return WidthRuleAfter(rpData, ItemNo, OldWidth); }

void TRPUndoChangeTextInfo::Undo(TRPEditRPData& rpData) {
  OldWidth = ParaWidth(rpData, ItemNo);
  rpData.ChangeTextUndoable(ItemNo, S);
}

bool TRPUndoChangeTextInfo::NeedsFullFormatAfter(TRPEditRPData& rpData) {
  return WidthRuleAfter(rpData, ItemNo, OldWidth);
}

// GetRPData names the document of the owner list, so after AnswerTo the item is announced to
// whatever document the list answers to then.
TRPUndoItemInfo::~TRPUndoItemInfo() { FreeKeptItem(GetRPData(), S, std::move(Item)); }

void TRPUndoDeleteItemInfo::Undo(TRPEditRPData& rpData) {
  if (!Item) return;
  AnsiString text = S;
  bool fullReformat = false;
  // The item moves into the document, leaving Item empty: a second Undo does nothing and the
  // destructor frees nothing.
  rpData.InsertItemUndoable(ItemNo, text, fullReformat, true, std::move(Item));
  // The flag only ever turns on; once any play asked for a full reformat, the record keeps asking.
  FullReformat = FullReformat || fullReformat;
}

bool TRPUndoDeleteItemInfo::NeedsFullFormatAfter(TRPEditRPData& rpData) {
  return FullReformat || ParaWidth(rpData, ItemNo) > rpData.DocumentWidth;
}

TRPUndoStringItemListInfo::~TRPUndoStringItemListInfo() {
  for (TRPKeptItem& kept : List) FreeKeptItem(GetRPData(), kept.Text, std::move(kept.Item));
}

void TRPUndoItemRangeInfo::GetAffectedItems(int32_t& first, int32_t& last, TRPEditRPData&) const {
  first = StartItemNo;
  // Without LastAffectedItemNo the range runs one past the kept items: start 5 with 3 items gives
  // 5 .. 8; Perform clamps it to the document.
  last = LastAffectedItemNo >= 0 ? LastAffectedItemNo : StartItemNo + static_cast<int32_t>(List.size());
}

void TRPUndoDeleteItemsInfo::Undo(TRPEditRPData& rpData) {
  if (List.empty()) return;
  // Kept last item first; they go back in document order.
  TRPKeptItems items;
  // Example: items 4, 5 and 6 deleted were kept as 6, 5, 4; reversed, they go back from
  // StartItemNo 4 as 4, 5, 6.
  for (auto it = List.rbegin(); it != List.rend(); ++it) items.push_back(std::move(*it));
  // Emptying List means the destructor no longer frees items that now belong to the insertion.
  List.clear();
  const int32_t count = static_cast<int32_t>(items.size());
  bool fullReformat = false;
  rpData.InsertItemsUndoable(StartItemNo, items, fullReformat, true);
  // With 3 items from 4, EndItemNo becomes 6; NeedsFullFormatAfter measures 4 .. 6.
  EndItemNo = StartItemNo + count - 1;
  FullReformat = FullReformat || fullReformat;
}

bool TRPUndoDeleteItemsInfo::NeedsFullFormatAfter(TRPEditRPData& rpData) {
  if (FullReformat) return true;
  TCanvas* canvas = rpData.GetCanvas();
  // A range the document no longer holds whole is not measured and asks for no full layout.
  if (!canvas || StartItemNo < 0 || EndItemNo >= rpData.GetItemCount() || EndItemNo < StartItemNo) return false;
  return rpData.CalculateMinRangeWidth(StartItemNo, EndItemNo, *canvas) > rpData.DocumentWidth;
}

void TRPUndoParaListInfo::Undo(TRPEditRPData& rpData) {
  bool fullReformat = false;
  rpData.RestoreParasUndoable(StartItemNo, List, fullReformat);
  FullReformat = FullReformat || fullReformat;
}

void TRPUndoParaListInfo::GetAffectedItems(int32_t& first, int32_t& last, TRPEditRPData&) const {
  first = StartItemNo;
  // One past the kept paragraph numbers, like the item range above.
  last = StartItemNo + List.Count();
}

void TRPUndoParaInfo::Undo(TRPEditRPData& rpData) {
  // Every item gets the number back, a protected paragraph style too: the step being
  // reversed may have given it.
  bool fullReformat = false;
  // Count 3 and ParaNo 2 give the list 2, 2, 2 for items ItemNo .. ItemNo + 2.
  rpData.RestoreParasUndoable(ItemNo, TRPIntegerList::CreateFilled(Count, ParaNo), fullReformat);
  FullReformat = FullReformat || fullReformat;
}

void TRPUndoParaInfo::GetAffectedItems(int32_t& first, int32_t& last, TRPEditRPData&) const {
  first = ItemNo;
  last = ItemNo + Count;
}

void TRPUndoStyleNoInfo::Undo(TRPEditRPData& rpData) {
  OldWidth = ParaWidth(rpData, ItemNo);
  rpData.ChangeStyleNoUndoable(ItemNo, OldStyleNo);
}

bool TRPUndoStyleNoInfo::NeedsFullFormatAfter(TRPEditRPData& rpData) {
  return WidthRuleAfter(rpData, ItemNo, OldWidth);
}

void TRPUndoAssociatedTextStyleNoInfo::Undo(TRPEditRPData& rpData) {
  OldWidth = ParaWidth(rpData, ItemNo);
  rpData.ChangeAssociatedStyleNoUndoable(ItemNo, OldStyleNo);
}

void TRPUndoNewLineInfo::Undo(TRPEditRPData& rpData) {
  bool fullReformat = false;
  rpData.SetContinuesLineUndoable(ItemNo, WasContinuesLine, fullReformat, OldParaNo);
  FullReformat = FullReformat || fullReformat;
}

void TRPUndoBRInfo::Undo(TRPEditRPData& rpData) {
  bool fullReformat = false;
  rpData.SetLineBreakUndoable(ItemNo, OldLineBreak, fullReformat);
}

void TRPUndoPageBreakInfo::Undo(TRPEditRPData& rpData) { rpData.SetPageBreakUndoable(ItemNo, OldPageBreak); }

void TRPUndoDeleteSubstringInfo::Undo(TRPEditRPData& rpData) {
  OldWidth = ParaWidth(rpData, ItemNo);
  rpData.InsertSubstringUndoable(ItemNo, Position, S);
}

bool TRPUndoDeleteSubstringInfo::NeedsFullFormatAfter(TRPEditRPData& rpData) {
  return WidthRuleAfter(rpData, ItemNo, OldWidth);
}

void TRPUndoInsertSubstringInfo::Undo(TRPEditRPData& rpData) {
  OldWidth = ParaWidth(rpData, ItemNo);
  rpData.DeleteSubstringUndoable(ItemNo, Index, Length);
}

bool TRPUndoInsertSubstringInfo::NeedsFullFormatAfter(TRPEditRPData& rpData) {
  return WidthRuleAfter(rpData, ItemNo, OldWidth);
}

void TRPUndoTypingInfo::Undo(TRPEditRPData& rpData) {
  if (Length <= 0) return;
  OldWidth = ParaWidth(rpData, ItemNo);
  AnsiString text = rpData.GetItemTextRaw(ItemNo);
  AnsiString character;
  if (Unicode) {
    // An odd byte count cannot be UTF-16; the error comes before the text or Length changes.
    if (text.size() % 2 != 0) throw ERichPaneError(errRPUnicode);
    // The last typed character: bytes 2 (index + length) - 3 and - 2, counted from 1.
    const size_t at = static_cast<size_t>(2 * (Index + Length) - 4);
    character = text.substr(at, 2);
    text.erase(at, 2);
  } else {
    // Index counts from 1, so the typed characters sit at zero-based Index - 1 .. Index + Length -
    // 2: Index 3, Length 2 removes zero-based byte 3.
    const size_t at = static_cast<size_t>(Index + Length - 2);
    character = text.substr(at, 1);
    text.erase(at, 1);
  }
  --Length;
  rpData.SetItemTextRaw(ItemNo, text);
  // In that example Length becomes 1 and the redo list gets position 5, the position right after
  // the removed character (1-based 4).
  rpData.RedoList->AddUntyping(character, ItemNo, Index + Length + 1);
}

void TRPRedoTypingInfo::Undo(TRPEditRPData& rpData) {
  // A record with no character left does nothing; IsUsedUp then lets its group go.
  if (S.empty()) return;
  OldWidth = ParaWidth(rpData, ItemNo);
  AnsiString text = rpData.GetItemTextRaw(ItemNo);
  const int32_t held = CharCount();
  AnsiString character;
  size_t at = 0;
  if (Unicode) {
    if (text.size() % 2 != 0 || S.size() % 2 != 0) throw ERichPaneError(errRPUnicode);
    character = S.substr(S.size() - 2);
    // Byte position 2 position - 2n - 1, counted from 1.
    at = static_cast<size_t>(2 * Position - 2 * held - 2);
  } else {
    character = S.substr(S.size() - 1);
    // With Position 5 and one held character, the character goes back at zero-based 5 - 1 - 1 = 3,
    // where it was typed.
    at = static_cast<size_t>(Position - held - 1);
  }
  // The clamp keeps an insertion point past the end of the text at the end.
  at = std::min(at, text.size());
  text.insert(at, character);
  S.erase(S.size() - character.size());
  rpData.SetItemTextRaw(ItemNo, text);
  // The character just restored stands at 1-based Position - held, which the undo list records as
  // typed there.
  rpData.UndoList->AddTyping(ItemNo, Position - held, Unicode);
}

bool TRPRedoTypingInfo::NeedsFullFormatAfter(TRPEditRPData& rpData) { return WidthRuleAfter(rpData, ItemNo, OldWidth); }

void TRPUndoInsertItemsInfo::Undo(TRPEditRPData& rpData) {
  // A record of no items deletes nothing.
  if (Count <= 0) return;
  bool fullReformat = false;
  rpData.DeleteItemsUndoable(ItemNo, ItemNo + Count - 1, fullReformat);
}

bool TRPUndoInsertItemsInfo::NeedsFullFormatBefore(TRPEditRPData& rpData) {
  TCanvas* canvas = rpData.GetCanvas();
  if (!canvas || Count <= 0 || ItemNo < 0 || ItemNo + Count > rpData.GetItemCount()) return false;
  // Before the items are taken out: a range at least as wide as the document may have set its
  // width, so removing it may narrow the layout.
  return rpData.CalculateMinRangeWidth(ItemNo, ItemNo + Count - 1, *canvas) >= rpData.DocumentWidth;
}

void TRPUndoInsertItemInfo::Undo(TRPEditRPData& rpData) {
  bool fullReformat = false;
  rpData.DeleteItemUndoable(ItemNo, fullReformat);
}

bool TRPUndoInsertItemInfo::NeedsFullFormatBefore(TRPEditRPData& rpData) {
  return ParaWidth(rpData, ItemNo) >= rpData.DocumentWidth;
}

void TRPUndoTagInfo::Undo(TRPEditRPData& rpData) { rpData.SetTagUndoable(ItemNo, OldTag); }

void TRPUndoAddCPInfo::Undo(TRPEditRPData& rpData) { rpData.DeleteCheckpointUndoable(ItemNo); }

void TRPUndoDeleteCPInfo::Undo(TRPEditRPData& rpData) { rpData.AddCheckpointUndoable(ItemNo, std::move(Checkpoint)); }

bool TRPUndoModifyItemProps::NeedsFullFormatBefore(TRPEditRPData& rpData) {
  // Only a change that affects both width and size is measured; OldWidth is taken here, before the
  // step, for NeedsFullFormatAfter.
  if (!AffectsWidth || !AffectsSize) return false;
  OldWidth = ParaWidth(rpData, ItemNo);
  return OldWidth >= rpData.DocumentWidth;
}

bool TRPUndoModifyItemProps::NeedsFullFormatAfter(TRPEditRPData& rpData) {
  if (!AffectsWidth || !AffectsSize) return false;
  const int32_t newWidth = ParaWidth(rpData, ItemNo);
  // Unlike WidthRuleAfter, only a new width beyond the document's counts here, not one that shrank
  // from it.
  return newWidth != OldWidth && newWidth > rpData.DocumentWidth;
}

// The terminator recorded for the opposite list has the other side, since that list meets the
// bracketed run from its other end.
void TRPUndoModifyItemTerminator::Undo(TRPEditRPData& rpData) { rpData.AddModifyItemTerminator(ItemNo, !Opening); }

void TRPUndoModifyItemIntProperty::Undo(TRPEditRPData& rpData) {
  // When the document data returns the record it made for the opposite list (of the class
  // GetOppositeClass gives), this record initialises it through InitOpposite.
  if (TRPUndoModifyItemIntProperty* opposite = rpData.ModifyItemIntProperty(
          ItemNo, SubObject, PropName, OldValue, AffectsSize, AffectsWidth, GetOppositeClass()))
    InitOpposite(*opposite);
}

void TRPUndoModifyItemIntProperties::Undo(TRPEditRPData& rpData) {
  if (TRPUndoModifyItemIntProperties* opposite =
          rpData.ModifyItemIntProperties(ItemNo, SubObject, AffectsSize, AffectsWidth, PropList, GetOppositeClass()))
    InitOpposite(*opposite);
}

void TRPCompositeUndo::GetAffectedItems(int32_t& first, int32_t& last, TRPEditRPData&) const {
  // A composite record marks only its own item; its nested group lays out its own range when it
  // plays.
  first = ItemNo;
  last = ItemNo;
}

void TRPCompositeUndo::Undo(TRPEditRPData& rpData) {
  // A missing or empty nested list plays nothing.
  if (!List || List->Count() == 0) return;
  TRPUndoInfos* group = List->LastGroup();
  // The nested group is laid out again unless its own list's ReformatLock is above 0.
  group->Perform(rpData, List->ReformatLock <= 0);
  // A used-up group is deleted; a typing group with characters left stays for the next Undo.
  if (group->IsUsedUp()) List->Delete(List->Count() - 1);
}
