#include "richtext/edit/RPTInplace.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/ScopeExit.h"
#include "platform/base/UserInput.h"
#include "platform/gui/Controls.h"
#include "richtext/edit/RPCellOfItem.h"
#include "richtext/edit/RPTableUndoRecords.h"
#include "richtext/edit/RPUndo.h"
#include "richtext/layout/view/RPCallScope.h"
#include "richtext/model/RPStyle.h"
#include "richtext/table/RPTableCell.h"
#include "richtext/table/RPTableItem.h"

namespace {

// The table's side of the cell editor (RPTableHooks.h) over a TRPTableInplaceEdit.
class TInplaceEditorAdapter : public IRPTableInplaceEditor {
public:
  TInplaceEditorAdapter(TRPEditRPData& hostData, TWinControl* parentWindow)
      : FEditor(std::make_unique<TRPTableInplaceEdit>(nullptr)), FHost(hostData) {
    TRPTableInplaceEdit& editor = *FEditor;
    editor.SetParentRPData(hostData);
    if (parentWindow) editor.Window().SetParent(parentWindow);
    hostData.Control().SetInplaceEditorOwner(&editor, nullptr);
    PassEventsToHost();
  }
  ~TInplaceEditorAdapter() override {
    TRPTableInplaceEdit& editor = *FEditor;
    const bool quiet = editor.QuietDestroy();
    TCustomRichPane& host = FHost.Control();
    host.ClearInplaceEditorOwner(&editor);
    if (FHost.InplaceEditedItem == editor.Table()) FHost.InplaceEditedItem = nullptr;
    const bool hadFocus = editor.Window().Focused();
    editor.Window().SetVisible(false);
    // Closed from inside a call on it or inside it (its own event, drag or move out of the
    // cell), the editor is only detached now and freed once that call has returned.
    auto* holder = dynamic_cast<TCustomRichPaneEdit*>(&host);
    if (editor.CallsInProgress() > 0 && holder) {
      StopPassingEventsToHost();
      editor.Retire(*holder);
      holder->KeepUntilCallsEnd(std::move(FEditor));
    } else {
      FEditor.reset();
    }
    if (!quiet && hadFocus)
      if (auto* window = dynamic_cast<TWinControl*>(host.Host())) window->SetFocus();
  }
  TRPScroller& Control() override { return *FEditor; }
  TCustomRPFormattedData& Data() override { return FEditor->InplaceData(); }
  void AttachToCell(int32_t row, int32_t col, int32_t padding, TRPTableItemInfo& table) override {
    FEditor->AttachToCell(row, col, padding, table);
    FHost.Control().SetInplaceEditorOwner(FEditor.get(), &table);
    FHost.InplaceEditedItem = &table;
    // The table takes two things from the content: its height and its minimal width. A
    // height other than the one the table last placed the editor for lays the table out
    // again in the host: after an edit in the cell, and after a table nested in the cell
    // grew or shrank. A step undone or redone, and a table nested in the cell laid out
    // again for such a step, lay it out again whatever the height (the step may give a
    // table nested in the cell its old column widths back, its height unchanged); typing is
    // not measured for width (the cell's column follows a longer word when the table is
    // next laid out).
    const auto followContent = [this, &table](bool measureWidth) {
      FEditor->TestAndClearResized();
      if (FEditor->InplaceData().DocumentHeight == FPlacedForHeight && !measureWidth) return;
      ReformatTableInHost(table, measureWidth);
    };
    FEditor->ChangeHook = [followContent](bool clearRedo) { followContent(!clearRedo); };
    FEditor->ResizeHook = followContent;
    FPlacedForHeight = FEditor->InplaceData().DocumentHeight;
  }
  void SetPadding(int32_t padding) override {
    TRPTableInplaceEdit& e = *FEditor;
    e.LeftMargin = e.RightMargin = e.TopMargin = e.BottomMargin = padding;
  }
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override {
    FEditor->Window().SetBounds(left, top, width, height);
    FEditor->SetBounds(width, height);
    FPlacedForHeight = FEditor->InplaceData().DocumentHeight;
  }
  int32_t GetLeft() const override { return FEditor->Window().Left(); }
  int32_t GetTop() const override { return FEditor->Window().Top(); }
  int32_t GetWidth() const override { return FEditor->Width(); }
  int32_t GetHeight() const override { return FEditor->Height(); }
  void SetVScrollAllowed(bool value) override { FEditor->VScrollAllowed = value; }
  void SetContentClipped(bool value) override { FEditor->SetVScrollVisible(value && FEditor->VScrollAllowed); }
  void SetEditColor(TColor color, bool transparent) override {
    FEditor->Color = color;
    FEditor->ShowHostBackground = transparent;
  }
  void SetCellSelected(bool value) override { FEditor->SetCellSelected(value); }
  bool TestAndClearResized() override { return FEditor->TestAndClearResized(); }
  void SetQuietDestroy() override { FEditor->SetQuietDestroy(); }
  bool IsBusy() const override { return FEditor->EditData().GetMouseCaptureItem() != nullptr; }
  void Reformat() override { FEditor->Format(); }
  void Invalidate() override { FEditor->EditData().InvalidateControl(); }
  void ShowEditor(bool takeFocus) override {
    FEditor->Window().SetVisible(true);
    if (takeFocus) FEditor->Window().SetFocus();
  }
  void MoveCaretToStart() override { FEditor->EditData().MoveCaretHome(true); }
  void MoveCaretToEnd() override { FEditor->EditData().MoveCaretEnd(true); }
  int32_t RebuildJumps(int32_t firstJumpNo) override {
    FEditor->EditData().FirstJumpNo = firstJumpNo;
    return TRPTableInplaceEdit::RebuildEditorJumps(FEditor->EditData());
  }
  void HandOverUndo(bool destroying) override {
    TRPTableInplaceEdit& e = *FEditor;
    // The editors open inside this one hand their steps to it first, so that they go
    // with its own.
    if (destroying) e.CloseNestedEditor();
    if (e.Table()) HandOverCellUndo(FHost, e.Table()->GetItemNo(), e.Row(), e.Col(), e.EditData());
  }
  // The host's press, moves and release handed on: the host fires its own mouse events
  // for them, the editor's are not passed back. The event may close the editor (and so
  // free this adapter): nothing of the adapter is touched once it is handed on.
  void PassMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    FPressHeld = true;
    FEditor->HandOnFromHost([&editor = *FEditor, button, shift, x, y] {
      editor.MouseDown(button, shift, x, y);
      if (button == mbLeft) editor.RememberClick(x, y);
      editor.TakeKeysFromHolders();
    });
  }
  bool PassMouseMove(TShiftState shift, int32_t x, int32_t y) override {
    if (!FPressHeld || FEditor->HandingToHost()) return false;
    if ((shift & (ssLeft | ssRight | ssMiddle)) == 0) FPressHeld = false;
    FEditor->HandOnFromHost([&editor = *FEditor, shift, x, y] { editor.MouseMove(shift, x, y); });
    return true;
  }
  bool PassMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    if (!FPressHeld || FEditor->HandingToHost()) return false;
    FPressHeld = false;
    FEditor->HandOnFromHost([&editor = *FEditor, button, shift, x, y] { editor.MouseUp(button, shift, x, y); });
    return true;
  }

private:
  // What happens in the cell is the host's to hear: its handlers (looked up when the event
  // comes, so that handlers set later count) run with the host control as the sender,
  // through the program's gate (RPProgramGate.h: what this editor's document asks runs
  // inside its asking, as a call on this editor). A click in the cell is the host window's
  // click, once the event is done.
  void PassEventsToHost() {
    TCustomRichPane* host = &FHost.Control();
    TRPTableInplaceEdit& e = *FEditor;
    // A request the host's handler refuses ends the step of this editor's document as it
    // would end the host's.
    e.OnControlAction = [host](TCustomRichPane*, TRPControlAction action, int32_t itemNo, TCustomRPItemInfo* item) {
      GoOnOrEndTheStep(TRPProgramGate::Ask(*host, {host->OnControlAction, host, action, itemNo, item}));
    };
    e.OnItemAction = [host](TCustomRichPane*, TRPItemAction action, TCustomRPItemInfo* item, AnsiString& text,
                            TCustomRPData* rpData) {
      GoOnOrEndTheStep(TRPProgramGate::Ask(*host, {host->OnItemAction, host, action, item, text, rpData}));
    };
    // A press or release in the cell is the host's at the same place of its document, heard
    // once the editor's event is done (its handler may close the cell's editor).
    const auto handOnMouse = [&e, host](TCustomRichPane::TRPMouseEvent TCustomRichPane::*event) {
      return [&e, host, event](TCustomRichPane*, TMouseButton button, TShiftState shift, int32_t itemNo, int32_t x,
                               int32_t y) {
        if (e.HandedOnFromHost() || !(host->*event)) return;
        const TPoint at = e.ToHostDocument(x, y);
        e.PostToHost([host, event, button, shift, itemNo, at] {
          TRPProgramGate::Tell(*host, TRPEventCall::Told(host->*event, host, button, shift, itemNo, at.X, at.Y));
        });
      };
    };
    e.OnRPMouseDown = handOnMouse(&TCustomRichPane::OnRPMouseDown);
    e.OnRPMouseUp = handOnMouse(&TCustomRichPane::OnRPMouseUp);
    e.OnRPMouseMove = [host](TCustomRichPane*, int32_t id) {
      TRPProgramGate::Tell(*host, TRPEventCall::Told(host->OnRPMouseMove, host, id));
    };
    e.Window().OnClick = [&e, host](TObject*) {
      if (auto* window = dynamic_cast<TControl*>(host->Host())) e.PostToHost([window] { window->Click(); });
    };
    e.OnRPRightClick = [host](TCustomRichPane*, const WideString& word, int32_t style, int32_t x, int32_t y) {
      TRPProgramGate::Tell(*host, TRPEventCall::Told(host->OnRPRightClick, host, word, style, x, y));
    };
    // A copy made in the cell is the host's copy: the program is asked as for one made there,
    // while the clipboard is open, and a refusal ends the copy.
    e.OnCopy = [host](TObject*) { GoOnOrEndTheStep(TRPProgramGate::Ask(*host, {host->OnCopy, host})); };
    e.OnItemHint = [host](TCustomRichPane*, TCustomRPFormattedData& rpData, int32_t itemNo, WideString& hint) {
      GoOnOrEndTheStep(TRPProgramGate::Ask(*host, {host->OnItemHint, host, rpData, itemNo, hint}));
    };
    e.OnReadHyperlink = [host](TCustomRichPane*, const AnsiString& target, const AnsiString& extras,
                               TRPLoadFormat format, int32_t& styleNo, TRPTag& tag, AnsiString& itemName) {
      GoOnOrEndTheStep(
          TRPProgramGate::Ask(*host, {host->OnReadHyperlink, host, target, extras, format, styleNo, tag, itemName}));
    };
    e.OnImportPicture = [host](TCustomRichPane*, const AnsiString& location, std::unique_ptr<TGraphic>& graphic) {
      GoOnOrEndTheStep(TRPProgramGate::Ask(*host, {host->OnImportPicture, host, location, graphic}));
    };
  }

  // What the table takes from the content changed: the table is laid out again and its
  // paragraph reformatted in the host; the whole host only when the table's width crosses
  // the host's (wider than it before and not after, or the reverse). The host is
  // repainted when the editor moved or changed size with the cell. When the host is a
  // cell's editor itself, its table follows in turn (measuring its content's width when
  // this one was asked to).
  void ReformatTableInHost(TRPTableItemInfo& table, bool measureWidth) {
    TRPTableInplaceEdit& editor = *FEditor;
    const TRect before{GetLeft(), GetTop(), GetLeft() + GetWidth(), GetTop() + GetHeight()};
    const int32_t hostWidth = FHost.DocumentWidth;
    const int32_t oldWidth = table.GetWidth();
    const int32_t itemNo = table.GetItemNo();
    const int32_t drawNo = itemNo >= 0 ? FHost.GetItemFirstDrawItem(itemNo) : -1;
    table.Changed();
    if (drawNo < 0) {
      FHost.Control().Format();
    } else {
      FHost.ReformatParagraphs(drawNo, drawNo, false, 0);
      if ((oldWidth > hostWidth) != (table.GetWidth() > hostWidth)) FHost.Control().Format();
    }
    const TRect after{GetLeft(), GetTop(), GetLeft() + GetWidth(), GetTop() + GetHeight()};
    if (after != before) FHost.InvalidateControl();
    editor.EditData().InvalidateControl();
    if (auto* hostCell = dynamic_cast<TRPTableInplaceEdit*>(&FHost.Control()); hostCell && hostCell->ResizeHook)
      hostCell->ResizeHook(measureWidth);
  }

  // What PassEventsToHost set: a detached editor hands nothing on.
  void StopPassingEventsToHost() {
    TRPTableInplaceEdit& e = *FEditor;
    e.OnControlAction = nullptr;
    e.OnRPMouseDown = nullptr;
    e.OnRPMouseUp = nullptr;
    e.OnRPMouseMove = nullptr;
    e.Window().OnClick = nullptr;
    e.OnRPRightClick = nullptr;
    e.OnCopy = nullptr;
    e.OnItemHint = nullptr;
    e.OnReadHyperlink = nullptr;
    e.OnImportPicture = nullptr;
    e.ChangeHook = nullptr;
  }

  std::unique_ptr<TRPTableInplaceEdit> FEditor;
  TRPEditRPData& FHost;
  // The content's height when the table last placed the editor (as it laid itself out).
  int32_t FPlacedForHeight = 0;
  // A press passed on and not yet released.
  bool FPressHeld = false;
};
}  // namespace

// --- The document data ---------------------------------------------------------------------------

TRPTableInplaceRPData::TRPTableInplaceRPData(TCustomRichPane& control) : TRPEditRPData(control) {}

std::unique_ptr<TRichPaneRPData> TRPTableInplaceRPData::Create(TCustomRichPane& control) {
  return std::make_unique<TRPTableInplaceRPData>(control);
}

TRPTableInplaceEdit& TRPTableInplaceRPData::Editor() const { return static_cast<TRPTableInplaceEdit&>(Control()); }

namespace {

// The cell an editor in place edits, asked of its document: none once the editor's own
// destruction is over and its base's clears the document (the control is no editor in place
// any more then).
TRPTableCellData* CellOf(const TRPTableInplaceRPData& data) {
  const auto* editor = dynamic_cast<const TRPTableInplaceEdit*>(&data.Control());
  return editor ? editor->Cell() : nullptr;
}

}  // namespace

TCustomRPData* TRPTableInplaceRPData::GetSourceRPData() {
  if (TRPTableCellData* cell = CellOf(*this)) return cell;
  return this;
}

TCustomRPData* TRPTableInplaceRPData::GetAbsoluteParentData() const {
  TRPTableCellData* cell = CellOf(*this);
  return cell ? cell->GetAbsoluteParentData() : TRPEditRPData::GetAbsoluteParentData();
}

TCustomRPData* TRPTableInplaceRPData::GetAbsoluteRootData() {
  TRPTableCellData* cell = CellOf(*this);
  return cell ? cell->GetAbsoluteRootData() : TRPEditRPData::GetAbsoluteRootData();
}

void TRPTableInplaceRPData::UpdateScrollRanges(int32_t width, int32_t height) {
  TRPEditRPData::UpdateScrollRanges(width, height);
  Resized = true;
}

void TRPTableInplaceRPData::ShowRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
  TRPTableInplaceEdit& editor = Editor();
  TRPEditRPData* host = editor.HostData();
  if (editor.VScrollAllowed || !host) {
    TRPEditRPData::ShowRectangle(x, y, width, height);
    return;
  }
  host->ShowRectangle(x + editor.Window().Left() + host->GetHOffs(), y + editor.Window().Top() + host->GetVOffs(),
                      width, height);
}

TPoint TRPTableInplaceRPData::GetOrigin() const {
  TRPTableCellData* cell = Editor().Cell();
  TRPTableItemInfo* table = Editor().Table();
  if (!cell || !table) return TRPEditRPData::GetOrigin();
  const TPoint origin = cell->GetOrigin();
  return TPoint{origin.X - table->GetCellPadding(), origin.Y - table->GetCellPadding()};
}

TRPBackground* TRPTableInplaceRPData::GetBackground() const {
  TRPTableCellData* cell = Editor().Cell();
  if (cell && !CellSelected && cell->GetCellBackground()) return cell->GetCellBackground();
  return TRPEditRPData::GetBackground();
}

void TRPTableInplaceRPData::DrawBackground(TCanvas& canvas, const TRect& rect) {
  TRPTableInplaceEdit& editor = Editor();
  TRPTableCellData* cell = editor.Cell();
  TRPTableItemInfo* table = editor.Table();
  if (!cell || !table || CellSelected) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(CellSelected && GetStyleSheet() ? GetStyleSheet()->SelColor : GetColor());
    canvas.FillRect(rect);
    return;
  }
  if (editor.ShowHostBackground) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(editor.HostData() ? editor.HostData()->GetColor() : GetColor());
    canvas.FillRect(rect);
    table->DrawBackgroundUnderCell(canvas, rect, editor.Row(), editor.Col());
  } else {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(GetColor());
    canvas.FillRect(rect);
  }
  if (const TRPBackground* picture = cell->GetCellBackground(); picture && picture->HasVisibleImage())
    picture->Draw(canvas, rect, GetHOffs(), GetVOffs(), 0, 0, GetWidth(), GetHeight(), clNone, false);
}

void TRPTableInplaceRPData::DoRPDblClick(const WideString& word, int32_t styleNo) {
  TRPEditRPData* host = Editor().HostData();
  if (!host) return TRPEditRPData::DoRPDblClick(word, styleNo);
  Editor().PostToHost([host, word, styleNo] { host->DoRPDblClick(word, styleNo); });
}

bool TRPTableInplaceRPData::IsRPDblClickAssigned() const {
  TRPEditRPData* host = Editor().HostData();
  return host ? host->IsRPDblClickAssigned() : TRPEditRPData::IsRPDblClickAssigned();
}

void TRPTableInplaceRPData::ExecuteItemJump(int32_t jumpId) {
  TRPEditRPData* host = Editor().HostData();
  if (!host) return TRPEditRPData::ExecuteItemJump(jumpId);
  // The cell's hyperlinks are numbered among the host's from FirstJumpNo on.
  const int32_t id = FirstJumpNo + jumpId - host->FirstJumpNo;
  Editor().PostToHost([host, id] { host->ExecuteItemJump(id); });
}

int32_t TRPTableInplaceRPData::BuildJumps(bool force) {
  TRPEditRPData* host = Editor().HostData();
  if (!host || !Editor().Table()) return TRPEditRPData::BuildJumps(force);
  host->BuildJumps(force);
  return -100;
}

void TRPTableInplaceRPData::ClearJumps() {
  if (TRPEditRPData* host = Editor().HostData()) host->ClearJumps();
  TRPEditRPData::ClearJumps();
}

// --- The editor ---------------------------------------------------------------------------------

TRPTableInplaceEdit::TRPTableInplaceEdit(TComponent* owner) : TRichPaneEdit(owner, &TRPTableInplaceRPData::Create) {
  // No frame: the content lies exactly where the cell's lies in the host, and a point of
  // the window is the same point of the host. (The window took the pane's border when the
  // pane made it, before this constructor ran.)
  BorderStyle = bsNone;
  Window().SetBorderSingle(false);
  WheelStep = 0;
  // No bar at all over a cell: its scrolling is the host's.
  VScrollDisableNoScroll = false;
  Window().SetVisible(false);
  SetVScrollVisible(false);
  SetHScrollVisible(false);
  OnCaretGetOut = [this](TCustomRichPaneEdit*, TRPGetOutDirection direction) {
    PostMoveOut(static_cast<int32_t>(direction));
  };
}

TRPTableInplaceEdit::~TRPTableInplaceEdit() {
  Destroying();
  // A retired editor gave all up when it was closed.
  if (!Retired()) ReleaseCell();
}

void TRPTableInplaceEdit::CloseNestedEditor() {
  if (FQuietDestroy)
    if (auto* nested = dynamic_cast<TRPTableInplaceEdit*>(GetInplaceEditor())) nested->SetQuietDestroy();
  DestroyInplaceEditor();
}

void TRPTableInplaceEdit::ReleaseCell() {
  CloseNestedEditor();
  TRPEditRPData& data = EditData();
  data.UndoList->Clear();
  data.RedoList->Clear();
  // The items went back to the cell; nothing of the cell stays here.
  FCell = nullptr;
  // Items of its own (an editor never bound to a cell) go while the document still
  // answers as this editor's.
  InplaceData().Clear();
}

void TRPTableInplaceEdit::Retire(TCustomRichPaneEdit& holder) {
  // A drag whose drop caret lies in this editor's document, or in a nested editor's, ends
  // where the window system takes it, not here (the window goes from under it): the root's
  // drop caret must not stay in a document that goes with the editor.
  TRPEditRPData& rootData = holder.RootEditor().EditData();
  for (auto* editor = static_cast<TCustomRichPaneEdit*>(this); editor;
       editor = dynamic_cast<TCustomRichPaneEdit*>(editor->GetInplaceEditor()))
    if (rootData.GetDragDropCaret().Data == &editor->EditData()) rootData.EraseDragDropCaret();
  FHolder = &holder;
  FClosedTable = FTable;
  FClosedCell = FCell;
  // Its items went back to the cell: a merge that folds the cell into a neighbour moves them.
  FClosedFirstItem = FCell && FCell->GetItemCount() > 0 ? FCell->GetItem(0) : nullptr;
  MarkDestroying();
  ExpireQueuedCalls();
  OnCaretGetOut = nullptr;
  Window().SetEnabled(false);
  ReleaseCell();
  FTable = nullptr;
  FHostData = nullptr;
}

TCustomRichPaneEdit* TRPTableInplaceEdit::EditorOfItsCell(const TEditPlace& placeInTheCell) {
  TCustomRichPaneEdit* holder = FHolder;
  if (!holder || holder->Closed()) return nullptr;
  auto* successor = dynamic_cast<TRPTableInplaceEdit*>(holder->GetInplaceEditor());
  const bool sameCell = successor && successor->Table() == FClosedTable && successor->Cell() == FClosedCell;
  // The cell that a merge folded this editor's cell into (its left or upper neighbour),
  // which holds its content after the neighbour's own; none while the cell stays itself.
  TRPCellOfItem folding;
  // Folded into its neighbour, whose editor is open (the merge opens it on the merged cell):
  // the cell's items stand there.
  const int32_t inSuccessor = successor && !sameCell && successor->Table() == FClosedTable && FClosedFirstItem
                                  ? successor->EditData().IndexOfItem(FClosedFirstItem)
                                  : -1;
  if (inSuccessor >= 0) {
    folding = TRPCellOfItem{successor->Cell(), -1, -1, inSuccessor};
  } else if (!sameCell) {
    // The table and the cell are only compared: they may be gone.
    TRPEditRPData& data = holder->EditData();
    TRPTableItemInfo* table = nullptr;
    for (int32_t i = 0; i < data.GetItemCount() && !table; ++i)
      if (data.GetItem(i) == FClosedTable) table = static_cast<TRPTableItemInfo*>(data.GetItem(i));
    int32_t row = -1, col = -1;
    if (table) table->GetCellPosition(FClosedCell, row, col);
    if (row < 0 && table) {
      // Folded into its neighbour: its items (none for an empty line) stand in that cell now.
      folding = FindCellFoldedInto(*table, FClosedCell, FClosedFirstItem);
      row = folding.Row;
      col = folding.Col;
    }
    const bool openOnIt = folding.Cell && successor && successor->Table() == table && successor->Cell() == folding.Cell;
    if (!openOnIt) {
      if (row < 0 || !table->CreateInplaceEditor(-1, row, col, true, false, false, true)) return nullptr;
      successor = dynamic_cast<TRPTableInplaceEdit*>(holder->GetInplaceEditor());
      if (!successor) return nullptr;
    }
  }
  TEditPlace place = placeInTheCell;
  if (folding.Cell) {
    MoveIntoTheFoldingCell(folding, successor->EditData(), place.StartNo, place.StartOffs);
    MoveIntoTheFoldingCell(folding, successor->EditData(), place.EndNo, place.EndOffs);
  }
  TRPEditRPData& data = successor->EditData();
  const auto fits = [&data](int32_t itemNo, int32_t offset) {
    return itemNo >= 0 && itemNo < data.GetItemCount() && offset >= data.GetItemStartOffset(itemNo) &&
           offset <= data.GetItemEndOffset(itemNo);
  };
  if (fits(place.StartNo, place.StartOffs) && fits(place.EndNo, place.EndOffs)) {
    data.SetSelectionBounds(place.StartNo, place.StartOffs, place.EndNo, place.EndOffs);
    data.AfterSelectionChange(false);
  }
  return successor;
}

TRPScroller* TRPTableInplaceEdit::InplaceHostControl() const {
  if (FHolder) return FHolder;
  return HostEditor();
}

void TRPTableInplaceEdit::CallsEnded() {
  TRichPaneEdit::CallsEnded();
  // Freed from the event loop, not here: the window whose event just ended is still inside
  // its toolkit's dispatch of that event, which touches the window after the handler
  // returns (as deleting a widget inside its own event would); and the count, not the
  // loop, says when: a call queued earlier may run in a nested loop (the drag's) while the
  // drag is still on the stack. Without an event loop the free runs at once.
  if (TCustomRichPaneEdit* holder = FHolder) holder->PostWhileAlive([holder] { holder->FreeRetiredEditors(); });
}

void TRPTableInplaceEdit::HandOnFromHost(const std::function<void()>& handOn) {
  const TRPCallScope call(*this);
  const bool was = FFromHost;
  FFromHost = true;
  const TScopeExit restore([this, was] { FFromHost = was; });
  handOn();
}

TCustomRichPaneEdit* TRPTableInplaceEdit::HostEditor() const {
  return FHostData ? dynamic_cast<TCustomRichPaneEdit*>(&FHostData->Control()) : nullptr;
}

void TRPTableInplaceEdit::SetParentRPData(TRPEditRPData& hostData) {
  FHostData = &hostData;
  TCustomRichPane& host = hostData.Control();
  Options = host.Options;
  RPFOptions = host.RPFOptions;
  RTFOptions = host.RTFOptions;
  if (auto* hostEditor = dynamic_cast<TCustomRichPaneEdit*>(&host)) {
    EditorOptions = hostEditor->EditorOptions | rpoWantTabs;
    Cursor = hostEditor->Cursor;
  }
  Delimiters = host.Delimiters;
  RPFTextStylesReadMode = host.RPFTextStylesReadMode;
  RPFParaStylesReadMode = host.RPFParaStylesReadMode;
  SetStyle(host.Style());
  SetVSmallStep(1);
  SetUndoLimit(hostData.UndoList->Limit != 0 ? -1 : 0);
}

TPersistent* TRPTableInplaceEdit::GetRTFReadProperties() {
  if (FHostData) return FHostData->Control().GetRTFReadProperties();
  return TRichPaneEdit::GetRTFReadProperties();
}

void TRPTableInplaceEdit::AttachToCell(int32_t row, int32_t col, int32_t padding, TRPTableItemInfo& table) {
  FRow = row;
  FCol = col;
  FTable = &table;
  FCell = table.GetCell(row, col);
  FTableItemNo = table.GetItemNo();
  LeftMargin = RightMargin = TopMargin = BottomMargin = padding;
}

bool TRPTableInplaceEdit::TestAndClearResized() {
  const bool resized = InplaceData().Resized;
  InplaceData().Resized = false;
  return resized;
}

void TRPTableInplaceEdit::SetCellSelected(bool value) {
  TRPTableInplaceRPData& data = InplaceData();
  if (data.CellSelected == value) return;
  data.CellSelected = value;
  if (value) {
    FSavedColor = Color;
    if (Style()) Color = Style()->SelColor;
  } else {
    Color = FSavedColor;
  }
  data.UpdateCaret(false, false, true);
  data.InvalidateControl();
}

// The editable document's own building, not a cell editor's passing it to its host.
int32_t TRPTableInplaceEdit::RebuildEditorJumps(TRPEditRPData& data) { return data.TRPEditRPData::BuildJumps(true); }

// --- The host's state and undo ------------------------------------------------------------------

bool TRPTableInplaceEdit::ReadOnly() const {
  TCustomRichPaneEdit* host = HostEditor();
  return host ? host->ReadOnly() : false;
}

void TRPTableInplaceEdit::SetReadOnly(bool value) {
  if (TCustomRichPaneEdit* host = HostEditor()) host->SetReadOnly(value);
}

bool TRPTableInplaceEdit::CanChange() {
  TCustomRichPaneEdit* host = HostEditor();
  if (!host) return false;
  const bool can = host->CanChangeDoc(true);
  // The host's OnChanging may close this editor.
  if (!Retired()) return can;
  if (can) ClosedByChangeHandler();
  return false;
}

void TRPTableInplaceEdit::ClosedByChangeHandler() {
  auto* successor = dynamic_cast<TRPTableInplaceEdit*>(FHolder ? FHolder->GetInplaceEditor() : nullptr);
  if (successor && successor->Table() == FClosedTable && successor->Cell() == FClosedCell)
    Window().GiveInputAgainTo(successor->Window());
}

void TRPTableInplaceEdit::DocChanged(bool clearRedo) {
  TRichPaneEdit::DocChanged(clearRedo);
  for (const TRPTableInplaceEdit* cell = this; cell && cell->FHostData;
       cell = dynamic_cast<const TRPTableInplaceEdit*>(&cell->FHostData->Control())) {
    if (clearRedo) cell->FHostData->RedoList->Clear();
    if (auto* holder = dynamic_cast<TCustomRichPaneEdit*>(&cell->FHostData->Control())) holder->Modified = true;
  }
  if (ChangeHook) ChangeHook(clearRedo);
}

void TRPTableInplaceEdit::Undo() {
  if (CanUndo() || !HostEditor())
    TRichPaneEdit::Undo();
  else
    HostEditor()->Undo();
}

void TRPTableInplaceEdit::Redo() {
  if (CanRedo() || !HostEditor())
    TRichPaneEdit::Redo();
  else
    HostEditor()->Redo();
}

// --- Keys, the mouse and leaving the cell ------------------------------------------------------------

bool TRPTableInplaceEdit::DoKeyDown(uint16_t key, TShiftState shift) {
  if (key == VK_TAB && (shift & ssCtrl) == 0) {
    PostMoveOut((shift & ssShift) != 0 ? 7 : 6);
    return true;
  }
  return TRichPaneEdit::DoKeyDown(key, shift);
}

bool TRPTableInplaceEdit::DoKeyText(const WideString& text, TShiftState shift) {
  if (text == u"\t" && (shift & ssCtrl) == 0) return true;
  return TRichPaneEdit::DoKeyText(text, shift);
}

void TRPTableInplaceEdit::TakeKeysFromHolders() {
  // Closed by the press, or holding the editor the press opened inside it (that one
  // took the keys already).
  if (Retired() || !Window().Visible() || GetInplaceEditor()) return;
  for (TCustomRichPaneEdit* holder = HostEditor(); holder;) {
    if (auto* window = dynamic_cast<TWinControl*>(holder->Host()); window && window->Focused()) {
      Window().SetFocus();
      return;
    }
    auto* cell = dynamic_cast<TRPTableInplaceEdit*>(holder);
    holder = cell ? cell->HostEditor() : nullptr;
  }
}

void TRPTableInplaceEdit::PostToHost(std::function<void()> call) {
  if (TCustomRichPaneEdit* host = HostEditor())
    host->PostWhileAlive(std::move(call));
  else
    call();
}

TPoint TRPTableInplaceEdit::ToHostDocument(int32_t x, int32_t y) const {
  TRPEditRPData& data = EditData();
  TPoint at{x - data.GetHOffs() + Window().Left(), y - data.GetVOffs() + Window().Top()};
  if (FHostData) {
    at.X += FHostData->GetHOffs();
    at.Y += FHostData->GetVOffs();
  }
  return at;
}

void TRPTableInplaceEdit::PostMoveOut(int32_t direction) {
  PostWhileAlive([this, direction] { MoveOut(direction); });
}

namespace {
// The caret of a document that held a cell editor goes to (itemNo, offset): the table
// stops being the document's inner selection first, or the caret would still be
// reported on the table. Text typed there takes the style of the text it lands in.
void PlaceCaretOutsideTable(TRPEditRPData& data, int32_t itemNo, int32_t offset) {
  data.SetSelectionBounds(itemNo, offset, itemNo, offset);
  data.MoveCaretTo(itemNo, offset);
}
}  // namespace

void TRPTableInplaceEdit::MoveOut(int32_t direction) {
  TRPTableItemInfo* table = FTable;
  TRPEditRPData* host = FHostData;
  if (!table || !host) return;
  // Closing the table's editor detaches this one (it is freed after this call): only the
  // locals are used after it. The window of the document that takes the caret takes the
  // focus: placing the caret there may close editors that held this one.
  const auto focus = [](TRPEditRPData& data) {
    if (auto* window = dynamic_cast<TWinControl*>(data.Control().Host())) window->SetFocus();
  };
  if (direction == 4 || direction == 5) {
    auto* root = static_cast<TRPEditRPData*>(host->GetAbsoluteRootData());
    table->DestroyInplaceEditor();
    const int32_t last = root->GetItemCount() - 1;
    if (direction == 4)
      PlaceCaretOutsideTable(*root, 0, root->GetItemStartOffset(0));
    else
      PlaceCaretOutsideTable(*root, last, root->GetItemEndOffset(last));
    focus(*root);
    return;
  }
  int32_t newRow = -1, newCol = -1;
  const int32_t row = FRow, col = FCol;
  if (table->GetNeighbourCell(row, col, direction, newRow, newCol, true)) {
    const bool toEnd = direction == 0 || direction == 1 || direction == 7;
    table->CreateInplaceEditor(-1, newRow, newCol, true, toEnd, !toEnd, true);
    return;
  }
  const TRPTableCellData* cell = table->GetCell(row, col);
  const int32_t itemNo = table->GetItemNo();
  if (!cell || itemNo < 0) return;
  const bool before =
      (direction == 0 && col == 0) || (direction == 1 && row == 0) || (direction == 7 && row == 0 && col == 0);
  const bool after = (direction == 2 && col + cell->GetColSpan() >= table->Rows().GetColCount()) ||
                     (direction == 3 && row + cell->GetRowSpan() >= table->Rows().GetRowCount());
  if (!before && !after) return;
  table->DestroyInplaceEditor();
  PlaceCaretOutsideTable(*host, itemNo, before ? 0 : 1);
  focus(*host);
}

void TRPTableInplaceEdit::DoMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft) {
    const auto clicked = FLastClick;
    FLastClick.reset();
    const int32_t distance = GetDoubleClickDistance();
    if (clicked && (shift & ssDouble) == 0 && std::abs(x - clicked->X) <= distance &&
        std::abs(y - clicked->Y) <= distance &&
        std::chrono::steady_clock::now() - clicked->At <= std::chrono::milliseconds(GetDoubleClickTime())) {
      DblClick();
      shift |= ssDouble;
    }
  }
  if (button == mbLeft) FPressFromHost = FFromHost;
  if (button == mbLeft && FTable && FTable->SelectCell(FRow, FCol)) FMouseDown = true;
  TRichPaneEdit::DoMouseDown(button, shift, x, y);
  // A press that an item of the cell took (a nested table's border to drag) holds the
  // mouse here until the release: its moves select no cells of the host.
  if (EditData().GetMouseCaptureItem()) FMouseDown = false;
}

void TRPTableInplaceEdit::SelectCellsInHost(TShiftState shift, int32_t x, int32_t y, bool release) {
  TCustomRichPaneEdit* host = HostEditor();
  if (!host) return;
  const int32_t hx = x + Window().Left(), hy = y + Window().Top();
  const bool handing = FHandingToHost;
  FHandingToHost = true;
  const TScopeExit restore([this, handing] { FHandingToHost = handing; });
  if (release)
    host->MouseUp(mbLeft, shift, hx, hy);
  else
    host->MouseMove(shift, hx, hy);
}

void TRPTableInplaceEdit::GenerateMouseMove() {
  if (!FPressFromHost) TRichPaneEdit::GenerateMouseMove();
}

void TRPTableInplaceEdit::DoMouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (FMouseDown && (shift & ssLeft) == 0) {
    MouseUp(mbLeft, shift, x, y);
    return;
  }
  if (FMouseDown && FTable) {
    SelectCellsInHost(shift, x, y, false);
    if (FTable && FTable->HasCellSelection()) return;
  }
  TRichPaneEdit::DoMouseMove(shift, x, y);
}

void TRPTableInplaceEdit::DoMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft) FMouseDown = FPressFromHost = false;
  TRPTableItemInfo* table = FTable;
  if (button == mbLeft && table && table->HasCellSelection()) {
    SelectCellsInHost(shift, x, y, true);
    // The cells are selected in the host: this editor goes once the event is done.
    if (Host()) PostWhileAlive([table] { table->DestroyInplaceEditor(); });
    return;
  }
  TRichPaneEdit::DoMouseUp(button, shift, x, y);
}

void TRPTableInplaceEdit::VScrollTo(int32_t pos, bool redraw) {
  if (!VScrollAllowed) return;
  // What the host paints under a transparent cell does not move with the text: after the
  // scroll the whole editor is painted again instead of its content being shifted.
  const bool fullRedraw = FullRedraw;
  if (ShowHostBackground) FullRedraw = true;
  TRichPaneEdit::VScrollTo(pos, redraw);
  FullRedraw = fullRedraw;
}

void TRPTableInplaceEdit::HScrollTo(int32_t) {}

// --- Installation ------------------------------------------------------------------------------

void InstallTableInplaceEditor() {
  TRPTableHooks& hooks = RPTableHooks();
  hooks.CreateInplaceEditor = [](TRPTableItemInfo&,
                                 TCustomRPFormattedData& hostData) -> std::unique_ptr<IRPTableInplaceEditor> {
    auto* host = dynamic_cast<TRPEditRPData*>(&hostData);
    if (!host) return nullptr;
    auto* window = dynamic_cast<TWinControl*>(host->Control().Host());
    return std::make_unique<TInplaceEditorAdapter>(*host, window);
  };
  hooks.IsEditorReadOnly = [](TCustomRPData& data) {
    auto* root = dynamic_cast<TRPEditRPData*>(data.GetAbsoluteRootData());
    return root && root->IsReadOnly();
  };
}
