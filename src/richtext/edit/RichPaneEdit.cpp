// The editor control: construction, read-only state, change control, current styles,
// undo and redo, focus and the answers of a standard edit control.
#include "richtext/edit/RichPaneEdit.h"
#include "platform/base/ScopeExit.h"

#include "richtext/edit/RPEditWindow.h"
#include "richtext/edit/RPTInplace.h"

#include "richtext/interchange/RPRTFExport.h"
#include "richtext/interchange/RPRTFProps.h"
#include "richtext/layout/view/RPCallScope.h"
#include "richtext/layout/view/RPProgramGate.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPStyle.h"
#include "richtext/table/RPTableItem.h"

TCustomRichPaneEdit::TCustomRichPaneEdit(TComponent* owner) : TCustomRichPaneEdit(owner, &TRPEditRPData::Create) {}

TCustomRichPaneEdit::TCustomRichPaneEdit(TComponent* owner, TDataFactory createData)
    : TCustomRichPane(owner, createData) {
  // Hyperlinks work only in read-only mode or with Ctrl (rpoCtrlJumps).
  DocumentFlags &= static_cast<TRPDocumentFlags>(~rpdfUseJumps);
  RPData().TabNavigation = rptnNone;
  Cursor = crIBeam;
  LiveSpellingMode = rplspOnChange;
  // The arrows and pages move the caret instead of the view.
  KeyboardScroll = false;
  VScrollDisableNoScroll = true;
  // Insertion reads RTF (the native format comes with the library's start-up); table cells
  // are edited in place.
  InstallTableInplaceEditor();
  RichPaneRTFReadProperties(*this);
}

TCustomRichPaneEdit::~TCustomRichPaneEdit() { MarkDestroying(); }

// --- Read-only, undo limit and tab navigation --------------------------------------------------

void TCustomRichPaneEdit::SetReadOnly(bool value) {
  FReadOnly = value;
  TRPEditRPData& data = EditData();
  if (value)
    data.BuildJumps(true);
  else if ((data.GetDocumentFlags() & rpdfUseJumps) != 0) {
    // ClearJumps leaves a read-only document alone: the flag is already clear here.
    data.ClearJumps();
  }
  TRPEditRPData& inner = InnermostEditor().EditData();
  if (inner.CaretDrawItemNo >= 0) inner.UpdateCaret(false, false, true);
  inner.InvalidateControl();
  data.InvalidateControl();
}

int32_t TCustomRichPaneEdit::GetUndoLimit() const { return EditData().UndoList->Limit; }

void TCustomRichPaneEdit::SetUndoLimit(int32_t value) {
  TRPEditRPData& data = EditData();
  data.UndoList->Limit = value;
  data.RedoList->Limit = value;
  // The oldest groups go beyond a smaller limit.
  if (value >= 0)
    for (TRPUndoList* list :
         {static_cast<TRPUndoList*>(data.UndoList.get()), static_cast<TRPUndoList*>(data.RedoList.get())})
      while (list->Count() > value) list->Delete(0);
}

void TCustomRichPaneEdit::SetTabNavigation(TRPTabNavigationType value) {
  if (value != rptnNone) throw ERichPaneError(errRPNotSupportedInEditor);
  RPData().TabNavigation = value;
}

// --- The editors of the nesting ------------------------------------------------------------------

TCustomRichPaneEdit& TCustomRichPaneEdit::InnermostEditor() {
  TCustomRichPaneEdit* editor = this;
  while (auto* inner = dynamic_cast<TCustomRichPaneEdit*>(editor->GetInplaceEditor())) editor = inner;
  return *editor;
}

TCustomRichPaneEdit& TCustomRichPaneEdit::RootEditor() {
  auto* root =
      dynamic_cast<TCustomRichPaneEdit*>(&static_cast<TRPEditRPData*>(EditData().GetAbsoluteRootData())->Control());
  return root ? *root : *this;
}

// --- Change control ----------------------------------------------------------------------------------

bool TCustomRichPaneEdit::CanChangeDoc(bool force) {
  TRPEditRPData& data = EditData();
  bool can = !FDestroying && !ReadOnly() && Style() && (force || !data.GetMouseCaptureItem());
  TCustomRichPaneEdit& root = RootEditor();
  // A handler that raised, replaced the document or changed the items this editor edits
  // refuses; one that changed the document elsewhere (a table's rows around the cell
  // edited) leaves the change to be made at the caret, which stays where it was.
  if (can && !TRPProgramGate::AskKeepingTheItems(*this, data, {root.OnChanging, &root, can}) && !FDestroying)
    can = false;
  // The handler may have closed this editor (an editor in place whose cell went): it
  // changes nothing any more.
  if (FDestroying) {
    if (can) ClosedByChangeHandler();
    can = false;
  }
  if (!can) {
    data.Beep();
    return false;
  }
  if (TRPWordEnumThread* thread = LiveSpellingThread(); thread && !FTyping) {
    TRPEditRPData& inner = InnermostEditor().EditData();
    const int32_t caretItem = inner.CaretDrawItemNo >= 0 ? inner.DrawItems[inner.CaretDrawItemNo]->ItemNo : -1;
    if (caretItem >= 0) RecheckModifiedWord(inner, caretItem);
  }
  if (data.GetItemCount() == 0) data.EnsureNotEmpty();
  data.ClearSoftPageBreaks();
  return true;
}

bool TCustomRichPaneEdit::CanChangeDocWhileTyping() {
  FTyping = true;
  const TScopeExit typed([this] { FTyping = false; });
  return CanChangeDoc(false);
}

void TCustomRichPaneEdit::ChangeDoc(bool clearRedo) {
  RunAsCall(*this, [this, clearRedo] { DocChanged(clearRedo); });
}

void TCustomRichPaneEdit::DocChanged(bool clearRedo) {
  TRPEditRPData& data = EditData();
  data.UpdateResizer();
  Modified = true;
  data.ClearSoftPageBreaks();
  data.ClearJumps();
  if (clearRedo) data.RedoList->Clear();
  RootEditor().FChangePending = true;
  TCustomRichPaneEdit& inner = InnermostEditor();
  if (data.UndoList->GroupModeCount == 0 && inner.EditData().UndoList->GroupModeCount == 0) {
    if (LiveSpellingThread()) {
      PauseLiveSpelling();
      ResumeLiveSpelling();
    } else if (LiveSpellingMode == rplspOnChange) {
      StartLiveSpelling();
    }
  }
  static_cast<TRichPaneRPData*>(data.GetAbsoluteRootData())->FreeSmartPopupButton();
}

void TCustomRichPaneEdit::OutermostCallDone() {
  if (!FChangePending || FDestroying) return;
  FChangePending = false;
  TRPProgramGate::Tell(*this, TRPEventCall::Told(OnChange, this));
}

bool TCustomRichPaneEdit::Closed() const { return FDestroying || TCustomRichPane::Closed(); }

TCustomRichPaneEdit::TEditPlace TCustomRichPaneEdit::EditPlace() const {
  TEditPlace place;
  EditData().GetSelectionRangeOrCaret(place.StartNo, place.StartOffs, place.EndNo, place.EndOffs);
  return place;
}

TCustomRichPaneEdit* TCustomRichPaneEdit::EditorOfItsCell(const TEditPlace&) { return nullptr; }

// --- Current styles ---------------------------------------------------------------------------------

void TCustomRichPaneEdit::SetCurTextStyleNo(int32_t styleNo) {
  TCustomRichPaneEdit& inner = InnermostEditor();
  TRPEditRPData& data = inner.EditData();
  if (styleNo == data.CurTextStyleNo) return;
  data.CurTextStyleNo = styleNo;
  inner.CurTextStyleChanged();
}

void TCustomRichPaneEdit::SetCurParaStyleNo(int32_t paraNo) {
  TCustomRichPaneEdit& inner = InnermostEditor();
  TRPEditRPData& data = inner.EditData();
  if (paraNo == data.CurParaStyleNo) return;
  data.CurParaStyleNo = paraNo;
  inner.CurParaStyleChanged();
}

void TCustomRichPaneEdit::CurTextStyleChanged() {
  if (!Style() || FDestroying || (EditData().GetState() & rpstNoStyleEvents) != 0) return;
  TCustomRichPaneEdit& root = RootEditor();
  TRPProgramGate::Tell(root, TRPEventCall::Told(root.OnCurTextStyleChanged, &root));
}

void TCustomRichPaneEdit::CurParaStyleChanged() {
  if (!Style() || FDestroying || (EditData().GetState() & rpstNoStyleEvents) != 0) return;
  TCustomRichPaneEdit& root = RootEditor();
  TRPProgramGate::Tell(root, TRPEventCall::Told(root.OnCurParaStyleChanged, &root));
}

int32_t TCustomRichPaneEdit::GetCurTextStyleNo() { return InnermostEditor().EditData().CurTextStyleNo; }

int32_t TCustomRichPaneEdit::GetCurParaStyleNo() { return InnermostEditor().EditData().CurParaStyleNo; }

int32_t TCustomRichPaneEdit::GetActualCurTextStyleNo() {
  TRPEditRPData& data = InnermostEditor().EditData();
  return data.ResolveStyleNo(data.CurTextStyleNo, data.CurParaStyleNo);
}

int32_t TCustomRichPaneEdit::GetCaretItemNo() { return EditData().GetCaretItemNo(); }

int32_t TCustomRichPaneEdit::GetCaretItemOffset() { return EditData().GetCaretOffset(); }

TCustomRPItemInfo* TCustomRichPaneEdit::GetCurrentItem() {
  TRPEditRPData& data = InnermostEditor().EditData();
  const int32_t itemNo = data.GetCaretItemNo();
  return itemNo >= 0 && itemNo < data.GetItemCount() ? data.GetItem(itemNo) : nullptr;
}

void TCustomRichPaneEdit::DoCaretMove() {
  if (FDestroying) return;
  AttachSmartPopupToCaret();
  TCustomRichPaneEdit& root = RootEditor();
  if (!root.OnCaretMove) return;
  // Told once the step is done, each move sees where the last one put the caret: of the
  // moves told meanwhile only the last one reaches the program, once a step. While the
  // mouse selects (a press held) the caret has not reached its place: the release tells
  // where it went (a press that opens a cell's editor puts the caret at the cell's start
  // first, and the release at the point clicked).
  const uint64_t told = ++root.FCaretMovesTold;
  TRPProgramGate::Tell(root, TRPEventCall::ToldAsMade([&root, told] {
                         return told == root.FCaretMovesTold && !root.InnermostEditor().EditData().IsMouseSelecting()
                                    ? TRPEventCall::Told(root.OnCaretMove, &root)
                                    : TRPEventCall();
                       }));
}

bool TCustomRichPaneEdit::ConvertTextStyle(int32_t styleNo, bool appliedToText, int32_t& newStyleNo, int32_t userData,
                                           int32_t paraNo) {
  if (FTextConversion) return FTextConversion(styleNo, appliedToText, userData, paraNo, newStyleNo);
  TCustomRichPaneEdit& root = RootEditor();
  if (!root.OnStyleConversion) return false;
  newStyleNo = styleNo;
  // The step that asks holds the document's items: a handler that raised, changed the
  // document or closed this editor ends it (ERPStepEnded).
  GoOnOrEndTheStep(
      TRPProgramGate::Ask(*this, {root.OnStyleConversion, &root, styleNo, userData, appliedToText, newStyleNo}));
  return true;
}

bool TCustomRichPaneEdit::ConvertParaStyle(int32_t paraNo, int32_t userData, int32_t& newParaNo) {
  if (FParaConversion) return FParaConversion(paraNo, userData, newParaNo);
  TCustomRichPaneEdit& root = RootEditor();
  if (!root.OnParaStyleConversion) return false;
  newParaNo = paraNo;
  GoOnOrEndTheStep(TRPProgramGate::Ask(*this, {root.OnParaStyleConversion, &root, paraNo, userData, false, newParaNo}));
  return true;
}

void TCustomRichPaneEdit::SetPointerCursor(TCursor cursor) {
  if (Host()) Host()->SetCursor(cursor == crDefault ? Cursor : cursor);
}

// --- Undo and redo ----------------------------------------------------------------------------------

void TCustomRichPaneEdit::BeginUndoGroup(TRPUndoKind kind) { InnermostEditor().EditData().BeginUndoGroup(kind, true); }

void TCustomRichPaneEdit::SetUndoGroupMode(bool on) { InnermostEditor().EditData().SetUndoGroupMode(on); }

void TCustomRichPaneEdit::ClearUndo() {
  for (TCustomRichPaneEdit* editor : {this, &InnermostEditor()}) {
    editor->EditData().UndoList->Clear();
    editor->EditData().RedoList->Clear();
  }
}

bool TCustomRichPaneEdit::CanUndo() {
  // The steps of the editors open inside this one count at every depth: Undo plays them.
  for (TCustomRichPaneEdit* editor = this; editor;
       editor = dynamic_cast<TCustomRichPaneEdit*>(editor->GetInplaceEditor()))
    if (editor->EditData().UndoList->Count() > 0) return true;
  return false;
}

bool TCustomRichPaneEdit::CanRedo() {
  for (TCustomRichPaneEdit* editor = this; editor;
       editor = dynamic_cast<TCustomRichPaneEdit*>(editor->GetInplaceEditor()))
    if (editor->EditData().RedoList->Count() > 0) return true;
  return false;
}

void TCustomRichPaneEdit::Undo() {
  AsCommand([this] { PlayUndo(false); });
}

void TCustomRichPaneEdit::Redo() {
  AsCommand([this] { PlayUndo(true); });
}

void TCustomRichPaneEdit::PlayUndo(bool redo) {
  TRPEditRPData& data = EditData();
  if (ReadOnly()) {
    data.Beep();
    return;
  }
  if (auto* inner = dynamic_cast<TCustomRichPaneEdit*>(GetInplaceEditor())) {
    // The editor open inside this one plays its steps first, or those of one open inside it.
    if (redo ? inner->CanRedo() : inner->CanUndo()) {
      inner->PlayUndo(redo);
      return;
    }
    const TRPUndoList& list = redo ? static_cast<TRPUndoList&>(*data.RedoList) : *data.UndoList;
    auto* cellEditor = dynamic_cast<TRPTableInplaceEdit*>(inner);
    if (cellEditor && cellEditor->Table() && list.Count() > 0 && list.LastGroup()->KeepsInplaceEditor(data)) {
      // The group changes only the cell open in the editor: it plays there and the editor
      // stays. The editor's own steps join this document's lists first, so that they play
      // in their turn after the group.
      cellEditor->Table()->HandOverInplaceUndo();
      PlayOwnUndo(redo);
      return;
    }
    if (list.Count() > 0 && Host()) {
      // The cell editor closes first; the command runs once the current event is done.
      PostWhileAlive([this, redo] {
        EditData().ReleaseSubItems(nullptr);
        PlayOwnUndo(redo);
      });
      return;
    }
  }
  PlayOwnUndo(redo);
}

void TCustomRichPaneEdit::PlayOwnUndo(bool redo) {
  TRPEditRPData& data = EditData();
  TRPUndoList& list = redo ? static_cast<TRPUndoList&>(*data.RedoList) : *data.UndoList;
  if (list.Count() == 0) {
    data.Beep();
    return;
  }
  if (LiveSpellingThread()) LiveSpellingThread()->Stop(true);
  if (redo)
    list.Redo(data);
  else
    list.Undo(data);
  ChangeDoc(false);
  // The focus goes to the editor of the cell still open, else to this one.
  if (IRPWindowHost* focus = InnermostEditor().Host(); Visible && focus) focus->SetFocus();
}

// --- What a standard edit control answers ---------------------------------------------------------

TRPDialogCode TCustomRichPaneEdit::GetDialogCode() const {
  TRPDialogCode code = rpdcWantArrows | rpdcWantChars;
  if ((EditorOptions & rpoDoNotWantReturns) == 0) code |= rpdcWantAllKeys;
  if ((EditorOptions & rpoWantTabs) != 0) code |= rpdcWantTab;
  return code;
}

bool TCustomRichPaneEdit::EditUndo() {
  const bool can = CanUndo();
  Undo();
  return can;
}

bool TCustomRichPaneEdit::EditRedo() {
  const bool can = CanRedo();
  if (can) Redo();
  return can;
}

// --- Saving -------------------------------------------------------------------------------------------

bool TCustomRichPaneEdit::SaveWithJumps(const std::function<bool()>& save) {
  TRPEditRPData& data = EditData();
  if ((data.GetDocumentFlags() & rpdfSaveJumps) == 0) return save();
  data.BuildJumps(false);
  bool saved = false;
  try {
    saved = save();
  } catch (...) {
    data.ClearJumps();
    throw;
  }
  data.ClearJumps();
  return saved;
}

// Each save is a call on the editor: one that the program's answer to a request of the
// export ends answers false, and writes nothing.

bool TCustomRichPaneEdit::SaveRTFToStream(TStream& stream, bool selectionOnly) {
  return AsCommand([&] { return SaveWithJumps([&] { return ::SaveRTFToStream(*this, stream, selectionOnly); }); });
}

bool TCustomRichPaneEdit::SaveHTMLToStream(TStream& stream, const TRPHTMLExportParams& params) {
  return AsCommand([&] { return SaveWithJumps([&] { return ::SaveHTMLToStream(EditData(), stream, params); }); });
}

bool TCustomRichPaneEdit::SaveHTMLCSSToStream(TStream& stream, const TRPHTMLExportParams& params) {
  return AsCommand([&] { return SaveWithJumps([&] { return ::SaveHTMLCSSToStream(EditData(), stream, params); }); });
}

// --- Focus and events ---------------------------------------------------------------------------------

void TCustomRichPaneEdit::FocusEnter(bool byKeyboard, bool backward) {
  TCustomRichPane::FocusEnter(byKeyboard, backward);
  TRPEditRPData& data = EditData();
  if (data.GetItemCount() == 0) data.EnsureNotEmpty();
  data.SetStateFlag(rpstCaretHidden, false);
  if (data.CaretDrawItemNo >= 0) data.UpdateCaret(false, false, true);
  data.InvalidateControl();
}

void TCustomRichPaneEdit::FocusExit() {
  TCustomRichPane::FocusExit();
  if (FDestroying) return;
  TRPEditRPData& data = EditData();
  data.ClearJumps();
  // A cell editor's document takes its editable parent out of hyperlink mode too.
  if (!FReadOnly)
    if (auto* parent = dynamic_cast<TRPEditRPData*>(data.GetParentData())) parent->ClearJumps();
  GenerateMouseMove();
  if (Host()) {
    Host()->HideCaret();
    Host()->DestroyCaret();
  }
  data.CaretHeight = 0;
}

void TCustomRichPaneEdit::PostWhileAlive(std::function<void()> call) {
  IRPWindowHost* host = Host();
  if (!host) {
    if (FAlive) RunAsCall(*this, call);
    return;
  }
  host->PostCall([this, alive = std::weak_ptr<bool>(FAlive), call = std::move(call)] {
    if (alive.lock()) RunAsCall(*this, call);
  });
}

void TCustomRichPaneEdit::KeepUntilCallsEnd(std::unique_ptr<TCustomRichPaneEdit> editor) {
  FRetiredEditors.push_back(std::move(editor));
}

void TCustomRichPaneEdit::FreeRetiredEditors() {
  // Taken out of the list before they go: freeing one may reach this editor again.
  std::vector<std::unique_ptr<TCustomRichPaneEdit>> done;
  for (auto& editor : FRetiredEditors)
    if (editor->CallsInProgress() == 0) done.push_back(std::move(editor));
  std::erase(FRetiredEditors, nullptr);
}

void TCustomRichPaneEdit::AssignEvents(const TCustomRichPane& source) {
  TCustomRichPane::AssignEvents(source);
  const auto* editor = dynamic_cast<const TCustomRichPaneEdit*>(&source);
  if (!editor) return;
  OnStyleConversion = editor->OnStyleConversion;
  OnParaStyleConversion = editor->OnParaStyleConversion;
  OnPaste = editor->OnPaste;
  OnCurParaStyleChanged = editor->OnCurParaStyleChanged;
  OnCurTextStyleChanged = editor->OnCurTextStyleChanged;
  OnCaretMove = editor->OnCaretMove;
  OnDropFiles = editor->OnDropFiles;
  OnOleDragEnter = editor->OnOleDragEnter;
  OnOleDragLeave = editor->OnOleDragLeave;
  OnOleDragOver = editor->OnOleDragOver;
  OnOleDrop = editor->OnOleDrop;
}

void TCustomRichPaneEdit::DoVScrolled() {
  TCustomRichPane::DoVScrolled();
  AfterScroll();
}

void TCustomRichPaneEdit::DoHScrolled() {
  TCustomRichPane::DoHScrolled();
  AfterScroll();
}

void TCustomRichPaneEdit::AfterScroll() {
  TRPEditRPData& data = EditData();
  if (data.CaretDrawItemNo >= 0) data.UpdateCaret(false, false, true);
  GenerateMouseMove();
  AttachSmartPopupToCaret();
}

void TCustomRichPaneEdit::AttachSmartPopupToCaret() {
  auto* root = dynamic_cast<TRichPaneRPData*>(EditData().GetAbsoluteRootData());
  if (!root || !root->SmartPopupButton()) return;
  TRPEditRPData& inner = InnermostEditor().EditData();
  const int32_t itemNo = inner.GetCaretItemNo();
  if (itemNo < 0 || itemNo >= inner.GetItemCount()) return;
  TCustomRPItemInfo* item = inner.GetItem(itemNo);
  if (root->SmartPopupData() != &inner || root->SmartPopupItem() != item) root->SetSmartPopupTarget(&inner, item);
}

// --- The editor with its window ----------------------------------------------------------------------

TRichPaneEdit::TRichPaneEdit(TComponent* owner) : TRichPaneEdit(owner, &TRPEditRPData::Create) {}

TRichPaneEdit::TRichPaneEdit(TComponent* owner, TDataFactory createData)
    : TCustomRichPaneEdit(owner, createData), FWindow(std::make_unique<TRPEditWindow>(nullptr, *this)) {}

TRichPaneEdit::~TRichPaneEdit() {
  MarkDestroying();
  FreeRetiredEditors();
  StopLiveSpelling();
  Destroying();
  Clear();
  FWindow.reset();
}
