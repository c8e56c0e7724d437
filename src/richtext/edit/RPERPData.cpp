// The editable document data: its record, lifecycle, formatting with the caret, hyperlink
// mode, the drop caret and the recording control.
#include "richtext/edit/RPERPData.h"

#include <algorithm>

#include "platform/base/ScopeExit.h"
#include "richtext/edit/RPERPDataEditing.h"
#include "richtext/edit/RPTableEditHost.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextItems.h"

// Defaults for the system caret: 1 pixel wide, nothing added above or below, and at most 1000
// high.
int32_t RPCaretWidth = 1;
int32_t RPCaretExtraHeight = 0;
int32_t RPMaxCaretHeight = 1000;

void TRPCharPos::Assign(const TPersistent& source) {
  // The dynamic_cast turns assignment from any other persistent into a no-op rather than an error.
  if (const auto* pos = dynamic_cast<const TRPCharPos*>(&source)) {
    X = pos->X;
    DrawItemNo = pos->DrawItemNo;
    Offset = pos->Offset;
  }
}

TRPEditRPData::TRPEditRPData(TCustomRichPane& control) : TRichPaneRPData(control) {
  // Table editing is registered before the lists exist. The lists are then bound to the editable
  // root, or to this document when its absolute root is not editable data.
  RegisterTableEditing();
  // The lists belong to the absolute root's data: a cell editor's lists are pointed at
  // its host's later.
  auto* root = dynamic_cast<TRPEditRPData*>(GetAbsoluteRootData());
  if (!root) root = this;
  UndoList = std::make_unique<TRPUndoList>(root);
  RedoList = std::make_unique<TRPRedoList>(root);
  // SkipNextFormat starts cleared, so the first Format pass is never skipped.
  SkipNextFormat = false;
}

TRPEditRPData::~TRPEditRPData() {
  // The flag is set before anything is torn down. IsDestroying, asked by this document or by any
  // document below it, then answers true during teardown, and ReleaseSubItems stops sending
  // caret-move notifications.
  SetStateFlag(rpstDestroying, true);
  CaretPositions.Clear();
  // The records free the items they keep while the document still answers for them.
  UndoList.reset();
  RedoList.reset();
}

TRPTableEditHost& TRPEditRPData::TableEditHost() {
  // The host is made on first use and owned by this document; later calls return the same host.
  if (!FTableEditHost) FTableEditHost = std::make_unique<TRPTableEditHost>(*this);
  return *FTableEditHost;
}

std::unique_ptr<TRichPaneRPData> TRPEditRPData::Create(TCustomRichPane& control) {
  return std::make_unique<TRPEditRPData>(control);
}

// --- Answers from the control ----------------------------------------------------------------

IRPEditorControl* TRPEditRPData::Editor() const { return dynamic_cast<IRPEditorControl*>(&Control()); }

bool TRPEditRPData::IsReadOnly() const {
  const IRPEditorControl* editor = Editor();
  // Without an editor control, the document counts as writable.
  return editor && editor->GetReadOnly();
}

TRPEditorOptions TRPEditRPData::GetEditorOptions() const {
  const IRPEditorControl* editor = Editor();
  return editor ? editor->GetEditorOptions() : rpoEditorDefaults;
}

void TRPEditRPData::DoCaretMove() {
  if (IRPEditorControl* editor = Editor()) editor->DoCaretMove();
}

void TRPEditRPData::SetCurTextStyle(int32_t styleNo) {
  // With an editor, its setter stores the style. Without one, the field is written directly.
  if (IRPEditorControl* editor = Editor())
    editor->SetCurTextStyleNo(styleNo);
  else
    CurTextStyleNo = styleNo;
}

void TRPEditRPData::SetCurParaStyle(int32_t paraNo) {
  if (IRPEditorControl* editor = Editor())
    editor->SetCurParaStyleNo(paraNo);
  else
    CurParaStyleNo = paraNo;
}

bool TRPEditRPData::IsDestroying() const {
  // Walks up the parent chain. Because rpstDestroying is the same bit as rpstClearing, a parent
  // being cleared also counts.
  for (const TCustomRPData* data = this; data; data = data->GetParentData())
    if ((data->GetState() & rpstDestroying) != 0) return true;
  return false;
}

// --- Lifecycle -------------------------------------------------------------------------------

void TRPEditRPData::ClearFormatting() {
  CaretPositions.Clear();
  CaretDrawItemNo = -1;
  CaretIndex = -1;
  // The resizer leaves the control's xor-draw handlers before it is freed, so no handler stays
  // registered for it.
  if (Resizer) RemoveXorDrawHandler(Resizer.get());
  Resizer.reset();
  RememberedCaretTag = TRPTag();
  SetStateFlag(rpstKeepCaretTag, false);
  TRichPaneRPData::ClearFormatting();
}

void TRPEditRPData::Clear() {
  TRichPaneRPData::Clear();
  // A reading at the caret under way (a paste whose program's handler loads another
  // document) puts nothing more at the caret: what is read now is the new document, loaded.
  FInsertingAtCaret = false;
  if (IRPEditorControl* editor = Editor()) editor->SetModified(false);
  // While a call runs on the control, a step being recorded (a command on a table's cells, a
  // drop) may still write to the steps of its document: they are kept until the call ends
  // (RPCallScope.h). (Those of an editor in place, whose steps name it, go with it.)
  TCustomRichPane& control = Control();
  // Steps are kept only on the root control while at least one call is in progress. Otherwise both
  // lists are simply cleared.
  const bool keep = &control.RootControl() == &control && control.CallsInProgress() > 0;
  for (TRPUndoList* list : {static_cast<TRPUndoList*>(UndoList.get()), static_cast<TRPUndoList*>(RedoList.get())})
    if (keep)
      while (list->Count() > 0) control.KeepUntilCallsEnd(list->Detach(list->Count() - 1));
    else
      list->Clear();
  PrevTextStyleNo = 0;
  // Set through SetCurTextStyle and SetCurParaStyle, so an editor control hears of the reset too.
  SetCurTextStyle(0);
  SetCurParaStyle(0);
  SetStateFlag(rpstFreshFormat, true);
}

void TRPEditRPData::AddEmptyItem() {
  const TRPStyle* style = GetStyleSheet();
  auto item = CreateItemByStyleNo(CurTextStyleNo, this);
  // A style number that yields no item adds nothing.
  if (!item) return;
  item->ParaNo = CurParaStyleNo;
  // The Unicode option follows the text style as resolved against the current paragraph style, not
  // the raw style number.
  if (style && style->IsTextStyleUnicode(ResolveStyleNo(CurTextStyleNo, CurParaStyleNo)))
    item->ItemOptions |= rpioUnicode;
  AddItemAsIs({}, std::move(item));
}

void TRPEditRPData::ResetSpellCheckFrom(int32_t itemNo, int32_t offset, bool resetItem) {
  if (itemNo < 0 || itemNo >= GetItemCount()) return;
  if (resetItem) {
    const TEditSpellingPause pause(*this);
    // offset - 1 is where the item's word marks are dropped from; offset 1, the item's first
    // character, resets it from 0.
    GetItem(itemNo)->ResetSpellCheck(offset - 1);
  }
  LiveSpellingResetFrom(*this, itemNo, offset);
}

void TRPEditRPData::EnsureNotEmpty() {
  if (GetItemCount() > 0 || !GetStyleSheet() || ItemsLeaving()) return;
  // The order matters: the caret needs draw items, and only FormatDocument makes them.
  AddEmptyItem();
  FormatDocument();
  ResetCaretToStart();
}

void TRPEditRPData::ResetCaretToStart() {
  CaretDrawItemNo = DrawItems.Count() > 0 ? 0 : -1;
  if (CaretDrawItemNo < 0) {
    CaretPositions.Clear();
    CaretIndex = -1;
    return;
  }
  // The hint is the offset minus 2, so a text draw item starting at offset 1 gives a hint of -1.
  BuildCaretLine(GetDrawItemStartOffset(0) - 2);
  // Whatever stop BuildCaretLine picked, a valid index is moved to the line's first stop.
  if (CaretIndex >= 0 && CaretIndex < CaretPositions.Count()) CaretIndex = 0;
}

void TRPEditRPData::Format(bool onlyResized, bool forceFormat, bool noScroll, int32_t depth, TCanvas* canvas,
                           bool onlyTail, bool itemFlag1, bool itemFlag2) {
  // With rpstNoCaretUpdate set, the pass does no layout at all, not just no caret work.
  if ((GetState() & rpstNoCaretUpdate) != 0) return;
  if (depth > 0) {
    // The pass asking itself again for a new size: the caret waits for the outer pass.
    TRichPaneRPData::Format(onlyResized, forceFormat, noScroll, depth, canvas, onlyTail, itemFlag1, itemFlag2);
    return;
  }
  // The empty item is added before the SkipNextFormat test, so even a skipped pass leaves the
  // document with an item.
  if (GetItemCount() == 0 && GetStyleSheet()) AddEmptyItem();
  // SkipNextFormat swallows exactly one pass and clears itself.
  if (SkipNextFormat) {
    SkipNextFormat = false;
    return;
  }
  const bool caretHandling = !onlyTail && GetStyleSheet();
  int32_t keptItemNo = -1, keptOffs = 0;
  // The caret's item position is taken before the base pass rebuilds the draw items, because draw
  // item numbers change while item positions survive.
  if (caretHandling && (onlyResized || noScroll) && CaretDrawItemNo >= 0 && CaretIndex >= 0 &&
      CaretIndex < CaretPositions.Count()) {
    const TRPCharPos& pos = CaretPositions[CaretIndex];
    if (pos.DrawItemNo >= 0 && pos.DrawItemNo < DrawItems.Count())
      DrawItemToItemPos(pos.DrawItemNo, pos.Offset, keptItemNo, keptOffs);
  }
  TRichPaneRPData::Format(onlyResized, forceFormat, noScroll, depth, canvas, onlyTail, itemFlag1, itemFlag2);
  if (caretHandling) {
    // If the kept item no longer exists, the caret falls back to the document's start with no
    // selection, stepping forward off a list marker.
    if (keptItemNo >= 0 && keptItemNo < GetItemCount()) {
      SetCaretAtItemPos(keptItemNo, keptOffs);
    } else {
      StoreDrawSelection(-1, 0, -1, 0);
      ResetCaretToStart();
      if (CaretDrawItemNo >= 0) SkipListMarker(true);
    }
    UpdateResizer();
    // Styles are kept unless rpstFreshFormat is set; after a Clear the first pass takes the
    // current styles from the caret.
    UpdateCaret(false, false, (GetState() & rpstFreshFormat) == 0);
  }
  // Only a full pass clears rpstFreshFormat; a tail-only pass leaves it for the next full one.
  if (!onlyTail) SetStateFlag(rpstFreshFormat, false);
}

// --- Hyperlink mode --------------------------------------------------------------------------

int32_t TRPEditRPData::BuildJumps(bool force) {
  // When refused, the existing areas stay and their count is returned unchanged.
  if ((!force && IsReadOnly()) || GetMouseCaptureItem()) return static_cast<int32_t>(Jumps.size());
  TCustomRPFormattedData::ClearJumps();
  SetDocumentFlags(GetDocumentFlags() | rpdfUseJumps);
  int32_t jumpNo = 0;
  // jumpNo numbers the areas from 0 as they are collected.
  CollectJumps(jumpNo, nullptr);
  SetStateFlag(rpstJumpHighlighted, false);
  InvalidateControl();
  return static_cast<int32_t>(Jumps.size());
}

void TRPEditRPData::ClearJumps() {
  if (IsReadOnly() || GetMouseCaptureItem() || (GetDocumentFlags() & rpdfUseJumps) == 0) return;
  TCustomRPFormattedData::ClearJumps();
  SetDocumentFlags(GetDocumentFlags() & ~rpdfUseJumps);
  SetStateFlag(rpstJumpHighlighted, false);
  UpdateCaret(false, false, true);
  InvalidateControl();
}

// --- Inner selections ------------------------------------------------------------------------

void TRPEditRPData::SetInnerSelectionItem(TCustomRPItemInfo* item) {
  // Compared before the base call, which replaces the stored item.
  const bool changed = item != GetInnerSelectionItem();
  TRichPaneRPData::SetInnerSelectionItem(item);
  if (changed) DoCaretMove();
}

void TRPEditRPData::ReleaseSubItems(TCustomRPItemInfo* exceptItem) {
  TRichPaneRPData::ReleaseSubItems(exceptItem);
  if (InplaceEditedItem && !IsDestroying()) DoCaretMove();
}

// --- The drop caret --------------------------------------------------------------------------

TCustomRPFormattedData::TRPDragDropCaretInfo* TRPEditRPData::GetDragDropCaretInfo() {
  // Without its own drop caret, a document asks its root. The root answers nullptr when it is this
  // same document, which stops the recursion.
  if ((GetDocumentFlags() & rpdfOwnDragCaret) != 0) return FDragCaret.get();
  auto* root = dynamic_cast<TRPEditRPData*>(GetAbsoluteRootData());
  return root && root != this ? root->GetDragDropCaretInfo() : nullptr;
}

void TRPEditRPData::AddRefDragCaret() {
  if (!FDragCaret) FDragCaret = std::make_unique<TRPDragDropCaretInfo>();
  // The drop caret is reference-counted: after two AddRefDragCaret calls, it is freed on the
  // second ReleaseDragCaret.
  ++FDragCaretRefs;
}

void TRPEditRPData::ReleaseDragCaret() {
  // A release with no reference held is ignored, so the count never goes below 0.
  if (FDragCaretRefs <= 0) return;
  if (--FDragCaretRefs == 0) FDragCaret.reset();
}

// --- Recording -------------------------------------------------------------------------------

TRPUndoList* TRPEditRPData::GetActiveUndoList() const {
  switch (UndoRecording) {
    case 1:
      // An undo list with a limit of 0 records nothing, even while UndoRecording is 1.
      return UndoList->Limit == 0 ? nullptr : UndoList.get();
    case 2:
      return RedoList.get();
    default:
      return nullptr;
  }
}

bool TRPEditRPData::BeginUndoGroup(TRPUndoKind kind, bool finishPending) {
  return BeginUndoGroupWithCaption(kind, {}, finishPending);
}

bool TRPEditRPData::BeginUndoGroupWithCaption(TRPUndoKind kind, const AnsiString& caption, bool finishPending) {
  if (finishPending) FinishCurrentItemOperation();
  // Without a caret, the group starts with item -1; GetCaretOffset also gives -1 then.
  const int32_t itemNo = CaretDrawItemNo >= 0 ? GetCaretItemNo() : -1;
  const bool accepted = UndoList->BeginGroup(kind, caption, GetCaretOffset(), itemNo);
  // A refused group sets UndoRecording to 0, which also ends any recording that was on.
  UndoRecording = accepted ? 1 : 0;
  return accepted;
}

bool TRPEditRPData::BeginRedoGroup(TRPUndoKind kind, const AnsiString& caption) {
  const int32_t itemNo = CaretDrawItemNo >= 0 ? GetCaretItemNo() : -1;
  const bool accepted = RedoList->BeginGroup(kind, caption, GetCaretOffset(), itemNo);
  UndoRecording = accepted ? 2 : 0;
  return accepted;
}

void TRPEditRPData::SetUndoGroupMode(bool entering) { UndoList->SetGroupMode(entering); }

void TRPEditRPData::FinishCurrentItemOperation() {
  // rpstFinishingItemOp guards against re-entry while the item finishes its operation. The scope
  // exit clears the flag even if FinishPendingOperation throws.
  if ((GetState() & rpstFinishingItemOp) != 0) return;
  TCustomRPItemInfo* item = InplaceEditedItem ? InplaceEditedItem : GetInnerSelectionItem();
  if (!item) return;
  SetStateFlag(rpstFinishingItemOp, true);
  const TScopeExit done([this] { SetStateFlag(rpstFinishingItemOp, false); });
  item->FinishPendingOperation();
}

void TRPEditRPData::AddModifyItemTerminator(int32_t itemNo, bool opening) {
  TRPUndoList* list = GetActiveUndoList();
  // Nothing is recorded, and the record is never made, when no list records.
  if (!list) return;
  auto record = std::make_unique<TRPUndoModifyItemTerminator>();
  record->ItemNo = itemNo;
  record->Opening = opening;
  list->AddInfo(std::move(record));
}

void TRPEditRPData::AddReformatRange(int32_t first, int32_t last, bool wholeRoot) {
  TRPUndoList* list = GetActiveUndoList();
  if (!list) return;
  auto record = std::make_unique<TRPUndoReformateRange>();
  record->ItemNo = first;
  record->LastAffectedItemNo = last;
  // wholeRoot marks a range whose replay must lay out the whole root, not only items first ..
  // last.
  record->FullReformat = wholeRoot;
  list->AddInfo(std::move(record));
}
