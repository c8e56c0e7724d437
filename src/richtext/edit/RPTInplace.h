// The editor that edits a table cell in place: a borderless editor control the table
// places exactly over the cell (RPTableInplace.cpp of the tables), with the cell's items
// moved into its document while it edits. It behaves as a part of the document that
// holds the table: it shares that editor's read-only state and undo lists, paints what
// lies under a transparent cell, passes clicks it cannot handle to the host, and turns
// Tab and arrows at the cell's edges into moves to the neighbouring cell or out of the
// table.
//
// Its private messages are calls queued on its window (PostCall): leaving the cell in a
// direction, undo and redo after the table handed the cell's recorded steps over, and
// going away after a mouse-up that selected cells.
//
// Its life (RPCallScope.h): closed while a call on it or inside it runs (its own event,
// its drag, its move out of the cell, an event of a nested cell's editor), it is detached
// at once (Retire: no longer the table's editor, its window hidden and taking no input,
// its nested editors closed, its undo records and the cell's items given up) and kept by
// its host editor until that call has returned.
//
// InstallTableInplaceEditor() makes tables in editors open this editor (RPTableHooks.h);
// the editor control installs it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "richtext/edit/RichPaneEdit.h"
#include "richtext/table/RPTableHooks.h"

class TRPTableItemInfo;
class TRPTableCellData;
class TRPTableInplaceEdit;

// The cell editor's document data: its source, parent and root are the cell's, so undo,
// the root editor and leaving the cell reach the host.
class TRPTableInplaceRPData : public TRPEditRPData {
public:
  explicit TRPTableInplaceRPData(TCustomRichPane& control);
  static std::unique_ptr<TRichPaneRPData> Create(TCustomRichPane& control);

  // The content's height changed since the table last looked.
  bool Resized = false;
  // The selected look of a cell of a cell selection: the editor's colour is the
  // selection's.
  bool CellSelected = false;

  TRPTableInplaceEdit& Editor() const;
  TCustomRPData* GetSourceRPData() override;
  TCustomRPData* GetAbsoluteParentData() const override;
  TCustomRPData* GetAbsoluteRootData() override;
  void UpdateScrollRanges(int32_t width, int32_t height) override;
  // Scrolling a rectangle into view: the editor's own while it may scroll (a cell taller
  // than the largest editor), else the host's, the rectangle moved to the host.
  void ShowRectangle(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // The cell's origin less the padding (the editor's margins carry it).
  TPoint GetOrigin() const override;
  // A selected cell or none: the editor's colour; else the host's background under a
  // transparent cell, then the table's under the cell, then the cell's picture.
  void DrawBackground(TCanvas& canvas, const TRect& rect) override;
  TRPBackground* GetBackground() const override;
  // A double click on a word and a followed hyperlink are the host's: queued to it, so
  // that its control fires OnRPDblClick and OnJump.
  void DoRPDblClick(const WideString& word, int32_t styleNo) override;
  bool IsRPDblClickAssigned() const override;
  void ExecuteItemJump(int32_t jumpId) override;
  // Hyperlink mode is one for the host and the cell: the host builds the hyperlinks (the
  // table has this document number its own among them) and the answer is -100; leaving
  // it, the host leaves first, then this document.
  int32_t BuildJumps(bool force) override;
  void ClearJumps() override;
};

class TRPTableInplaceEdit : public TRichPaneEdit {
public:
  explicit TRPTableInplaceEdit(TComponent* owner);
  ~TRPTableInplaceEdit() override;

  TRPTableInplaceRPData& InplaceData() const { return static_cast<TRPTableInplaceRPData&>(RPData()); }
  // The host document and control, the table, its index and the cell being edited.
  TRPEditRPData* HostData() const { return FHostData; }
  TCustomRichPaneEdit* HostEditor() const;
  TRPTableItemInfo* Table() const { return FTable; }
  int32_t TableItemNo() const { return FTableItemNo; }
  TRPTableCellData* Cell() const { return FCell; }
  int32_t Row() const { return FRow; }
  int32_t Col() const { return FCol; }

  // Takes the host document's options, native-format and RTF options and style sheet.
  void SetParentRPData(TRPEditRPData& hostData);
  // The host's RTF reading settings (those of the program's editor at the root, which it
  // may change while the cell is open): RTF pasted or dropped into the cell reads as it
  // would at the root. A retired editor has its own.
  TPersistent* GetRTFReadProperties() override;
  // Binds to the cell (row, col) of table: the margins become padding; the undo lists
  // record for the host's root document.
  void AttachToCell(int32_t row, int32_t col, int32_t padding, TRPTableItemInfo& table);
  void SetQuietDestroy() { FQuietDestroy = true; }
  bool QuietDestroy() const { return FQuietDestroy; }
  bool TestAndClearResized();
  // The selected look: the document's flag and the selection colour (the own colour kept).
  void SetCellSelected(bool value);
  // The hyperlinks of data (an editor's document) built by the editable data itself,
  // forced; their count.
  static int32_t RebuildEditorJumps(TRPEditRPData& data);

  // The cell shows what lies under it (it has no colour of its own).
  bool ShowHostBackground = false;
  // The height was limited: the editor scrolls vertically.
  bool VScrollAllowed = false;
  // When a click at (x, y) of the editor opened it: a left press within the double-click
  // time after it and the double-click distance of it is a double click (the quick second
  // click of a double click on a cell).
  void RememberClick(int32_t x, int32_t y) { FLastClick = TClick{std::chrono::steady_clock::now(), x, y}; }
  // A press handed on to this editor moves the keys here when an editor that holds this
  // one has them: the keys go where the press put the caret, also when the press is the
  // second of a double click that began in the holding editor (the press itself gives
  // the focus to none then).
  void TakeKeysFromHolders();
  // While it hands a mouse event on to the host (a drag selecting cells there).
  bool HandingToHost() const { return FHandingToHost; }
  // Runs a mouse event of the host handed on to this editor, as a call on it.
  void HandOnFromHost(const std::function<void()>& handOn);
  // While it runs one (the host fires its own mouse events for it).
  bool HandedOnFromHost() const { return FFromHost; }
  // Runs call once the current event is done, if the host editor still lives then (at
  // once without a host editor or window): what a cell hands its host.
  void PostToHost(std::function<void()> call);
  // A point of this editor's document in the host's document coordinates.
  TPoint ToHostDocument(int32_t x, int32_t y) const;
  // The table's own wiring, not an event of the program: called after a change with the
  // clear-redo flag, a new edit or (false) a step undone or redone (the table reformats the
  // host).
  std::function<void(bool clearRedo)> ChangeHook;
  // The table's own wiring too: called when the content was laid out again without an edit of this editor's own (a
  // table nested in the cell was laid out again for an edit in one of its cells); with
  // measureWidth when that edit was a step undone or redone, which may have changed the
  // content's minimal width.
  std::function<void(bool measureWidth)> ResizeHook;

  // --- Its life ------------------------------------------------------------------------------
  // The editor of the table's document, a call on this editor being a call inside it; once
  // retired, the editor that keeps it.
  TRPScroller* InplaceHostControl() const override;
  // The editor open inside this one (a nested table's cell's) closes, its quiet state
  // this one's; its steps join this editor's lists.
  void CloseNestedEditor();
  // Detaches the closed editor while a call on it runs (see above); holder keeps it and
  // frees it once its calls have ended. Its host's events must have been unhooked.
  void Retire(TCustomRichPaneEdit& holder);
  bool Retired() const { return FHolder != nullptr; }
  // Retired while a program's handler was asked about an edit of it: the editor of the
  // same cell, open on it now (the holder's, opened by the handler), or opened on it here
  // when the cell is still in its table and the table in the holder's document, or on the
  // cell it was merged into (its left or upper neighbour), place moved past that cell's
  // own items; nullptr when the cell or its table went.
  TCustomRichPaneEdit* EditorOfItsCell(const TEditPlace& place) override;

  // --- The host's state and undo --------------------------------------------------------
  bool ReadOnly() const override;
  void SetReadOnly(bool value) override;
  // The host's answer (its OnChanging asked); false once the editor is closed, also when
  // the handler closed it (ClosedByChangeHandler).
  bool CanChange() override;
  // The steps of this editor and of those open inside it first; without any, the host's.
  void Undo() override;
  void Redo() override;

  // --- Keys, the mouse and leaving the cell ------------------------------------------------
  // Tab and Shift+Tab leave the cell: the window hands them on.
  bool WantsTabs() const override { return true; }
  // None while a press the host handed on is held: the mouse's moves are the host's to hand
  // on then, and a move made here (the scroll timer's, a lost focus's) from what this
  // window saw (no button: it never saw the press) would end the press.
  void GenerateMouseMove() override;
  // Leaves the cell: 0 left, 1 up, 2 right, 3 down (to the neighbouring cell or out of
  // the table), 4 / 5 to the start / end of the host document, 6 / 7 to the next /
  // previous cell. Queued by Tab and by the caret's leaving the document.
  void MoveOut(int32_t direction);
  void PostMoveOut(int32_t direction);

  // Only when the height was limited; over a transparent cell a scroll repaints it all.
  void VScrollTo(int32_t pos, bool redraw) override;
  void HScrollTo(int32_t pos) override;

protected:
  // The keys and the mouse, inside their calls (TCustomRichPane).
  bool DoKeyDown(uint16_t key, TShiftState shift) override;
  bool DoKeyText(const WideString& text, TShiftState shift) override;
  void DoMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void DoMouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void DoMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  // A retired editor asks its holder to free it once the event being handled is over.
  void CallsEnded() override;
  // When the handler closed the editor to change the cell (a merge, a command on the cells)
  // and the cell is edited again, the keys that asked for the edit go to the cell's new
  // editor (RPWindow.h, GiveInputAgainTo): the edit goes in there, after the handler's.
  void ClosedByChangeHandler() override;
  // The change handling, then ChangeHook with clearRedo: the table follows the cell's
  // content (its row grows or shrinks at once). A new edit (clearRedo) clears the redo
  // lists of the documents that hold the cell too, up to the root: what they could redo
  // was recorded on the cell as it was before the edit. The cell is part of the root's
  // document: every editor that holds it is modified, and the root editor's OnChange is
  // due (with the root as the sender), as for an edit of the root's own text.
  void DocChanged(bool clearRedo) override;

private:
  // The editor's window over the host's: placed, shown, hidden.
  void SelectCellsInHost(TShiftState shift, int32_t x, int32_t y, bool release);
  // The nested editors close, the undo records go while every document they name still
  // lives, then the cell's items (they went back to the cell) and any of its own.
  void ReleaseCell();

  TRPEditRPData* FHostData = nullptr;
  TRPTableItemInfo* FTable = nullptr;
  TRPTableCellData* FCell = nullptr;
  int32_t FTableItemNo = -1;
  int32_t FRow = -1;
  int32_t FCol = -1;
  bool FQuietDestroy = false;
  bool FMouseDown = false;
  // The left button's press came from the host (the press that opened the editor), and is
  // held: this editor's window never saw it.
  bool FPressFromHost = false;
  bool FHandingToHost = false;
  bool FFromHost = false;
  // The editor that keeps this retired one, and the table and cell it edited and the cell's
  // first item (only compared: they may be gone).
  TCustomRichPaneEdit* FHolder = nullptr;
  const TRPTableItemInfo* FClosedTable = nullptr;
  const TRPTableCellData* FClosedCell = nullptr;
  const TCustomRPItemInfo* FClosedFirstItem = nullptr;
  struct TClick {
    std::chrono::steady_clock::time_point At;
    int32_t X, Y;
  };
  std::optional<TClick> FLastClick;
  TColor FSavedColor = clNone;
};

// Tables in editors' documents edit their cells with TRPTableInplaceEdit.
void InstallTableInplaceEditor();
