// The editor's drops: where a drag may drop (the drop caret), what a drop inserts and in
// which format, the one undo step of a drop, and the move of a selection dragged within
// the editor. Also the editable data's side of dragging its selection out.
#include <algorithm>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/TextUtils.h"
#include "platform/graphics/Bitmap.h"
#include "richtext/edit/RPCellOfItem.h"
#include "richtext/edit/RPTInplace.h"
#include "richtext/edit/RichPaneEdit.h"
#include "richtext/model/RPClipboardFormats.h"
#include "richtext/model/RPGraphicHelpers.h"
#include "richtext/model/RPStyle.h"
#include "richtext/table/RPTableCell.h"
#include "richtext/table/RPTableItem.h"

namespace {

// Rows at the top and bottom of the client area that scroll the document under a drag.
constexpr int32_t DragScrollZonePx = 20;

bool IsUnicodeStyle(const TRPStyle* style, int32_t styleNo) {
  return style && styleNo >= 0 && styleNo < style->TextStyles().Count() && style->TextStyles()[styleNo]->Unicode;
}

// A point of editor's client area in the root editor's: a cell's editor lies at its place
// in its host's client area.
TPoint InRootClientArea(const TCustomRichPaneEdit& editor, TPoint point) {
  for (auto* cell = dynamic_cast<const TRPTableInplaceEdit*>(&editor); cell && cell->HostEditor();
       cell = dynamic_cast<const TRPTableInplaceEdit*>(cell->HostEditor())) {
    point.X += cell->Window().Left();
    point.Y += cell->Window().Top();
  }
  return point;
}

// The extension of a file name without its dot; empty when none.
WideString ExtensionOf(const WideString& fileName) {
  const size_t dot = fileName.rfind(u'.');
  const size_t slash = fileName.rfind(u'/');
  if (dot == WideString::npos || (slash != WideString::npos && dot < slash)) return WideString();
  return fileName.substr(dot + 1);
}

// A file as a picture, through the class that reads its extension; nullptr when no class
// reads it or the file is no such picture.
std::unique_ptr<TGraphic> LoadPictureFile(const WideString& fileName) {
  const TGraphicClass graphicClass = FindGraphicClassOfExtension(WideToAnsi(ExtensionOf(fileName)));
  if (!graphicClass) return nullptr;
  std::unique_ptr<TGraphic> graphic = RPCreateGraphic(graphicClass);
  if (!graphic) return nullptr;
  try {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    graphic->LoadFromStream(stream);
  } catch (const std::exception&) {
    return nullptr;
  }
  if (graphic->Empty()) return nullptr;
  return graphic;
}

// The selection of a document, or its caret where nothing is selected, kept while a drop
// moves the caret to the drop point, to be given back when nothing went in.
struct TSelectionKept {
  int32_t StartItemNo = -1, StartOffs = 0, EndItemNo = -1, EndOffs = 0;

  explicit TSelectionKept(TCustomRPFormattedData& data) {
    data.GetSelectionBounds(StartItemNo, EndItemNo, StartOffs, EndOffs, false);
    if (StartItemNo < 0 || EndItemNo < 0 || (StartItemNo == EndItemNo && StartOffs == EndOffs))
      data.GetSelectionRangeOrCaret(StartItemNo, StartOffs, EndItemNo, EndOffs);
  }
  void GiveBack(TCustomRPFormattedData& data) const {
    if (StartItemNo < 0 || EndItemNo < 0) return;
    data.SetSelectionBounds(StartItemNo, StartOffs, EndItemNo, EndOffs);
    data.AfterSelectionChange(false);
  }
};

// A cell of a table and the table: one step on the way from a document to a cell nested
// in closed cells of its tables.
struct TCellOnTheWay {
  TRPTableItemInfo* Table = nullptr;
  TRPTableCellData* Cell = nullptr;
  int32_t Row = -1;
  int32_t Col = -1;
  // The cell's first item (only compared), which finds the cell a merge folded it into,
  // and that cell (none while the cell stays itself).
  const TCustomRPItemInfo* FirstItem = nullptr;
  TRPCellOfItem Folding;
};

// The cells that lead from a table lying in data down to cell, outermost first (the last is
// cell itself): each next one lies in a table of the one before. Empty when cell's table
// lies neither in data nor in a closed cell on such a way.
std::vector<TCellOnTheWay> CellsOnTheWay(TRPTableCellData& cell, const TCustomRPFormattedData& data) {
  std::vector<TCellOnTheWay> way;
  for (TRPTableCellData* at = &cell; at;) {
    TCellOnTheWay step;
    step.Table = at->GetTable();
    step.Cell = at;
    if (!step.Table) break;
    step.Table->GetCellPosition(at, step.Row, step.Col);
    if (step.Row < 0) break;
    if (at->GetItemCount() > 0) step.FirstItem = at->GetItem(0);
    way.insert(way.begin(), step);
    TCustomRPFormattedData* holder = step.Table->GetFormattedDocument();
    if (holder == &data) return way;
    at = dynamic_cast<TRPTableCellData*>(holder);
  }
  return {};
}

// After a program's handler ran: whether each table of way still lies where it lay (the
// first in data, each next in the cell before it) and still holds its cell, whose row and
// column are taken anew (a merge or an insertion moves them), or the cell a merge folded
// it into (its left or upper neighbour), which holds its items (none for an empty line)
// after its own. The tables and cells are only compared: the handler may have freed them.
bool FindTheWayAgain(std::vector<TCellOnTheWay>& way, const TCustomRPFormattedData& data) {
  const TCustomRPFormattedData* holder = &data;
  for (TCellOnTheWay& step : way) {
    bool lies = false;
    for (int32_t i = 0; i < holder->GetItemCount() && !lies; ++i) lies = holder->GetItem(i) == step.Table;
    if (!lies) return false;
    step.Table->GetCellPosition(step.Cell, step.Row, step.Col);
    if (step.Row < 0) {
      step.Folding = FindCellFoldedInto(*step.Table, step.Cell, step.FirstItem);
      if (!step.Folding.Cell) return false;
      step.Cell = step.Folding.Cell;
      step.Row = step.Folding.Row;
      step.Col = step.Folding.Col;
    }
    holder = step.Cell;
  }
  return true;
}

// Whether editor is holder or a cell's editor open inside it, at any depth.
bool IsWithin(const TCustomRichPaneEdit& editor, const TCustomRichPaneEdit& holder) {
  for (const TCustomRichPaneEdit* at = &editor; at;) {
    if (at == &holder) return true;
    const auto* cell = dynamic_cast<const TRPTableInplaceEdit*>(at);
    at = cell ? cell->HostEditor() : nullptr;
  }
  return false;
}

// The steps of the cells' editors open inside holder, handed each to the editor that holds
// it, the innermost's first: they all end in holder's lists (in holder's open group in
// group mode).
void HandOverInnerSteps(TCustomRichPaneEdit& holder) {
  for (TCustomRichPaneEdit* at = &holder.InnermostEditor(); at != &holder;) {
    auto* cell = dynamic_cast<TRPTableInplaceEdit*>(at);
    if (!cell || !cell->Table() || !cell->HostEditor()) break;
    cell->Table()->HandOverInplaceUndo();
    at = cell->HostEditor();
  }
}

// A move whose source and target lie in different editors is one undo step of the editor
// that holds both: what the editors inside it recorded before is a step of its own, then
// its group opens in group mode; the deletion and the insertion, recorded by whichever
// editors make them, join that group once the drop is done (CloseMoveStep).
void OpenMoveStep(TCustomRichPaneEdit& holder) {
  HandOverInnerSteps(holder);
  holder.EditData().BeginUndoGroup(rpukInsert, true);
  holder.EditData().SetUndoGroupMode(true);
}

void CloseMoveStep(TCustomRichPaneEdit& holder) {
  HandOverInnerSteps(holder);
  holder.EditData().SetUndoGroupMode(false);
  holder.ChangeDoc(true);
}

}  // namespace

// --- The editable data's side of a drag out -----------------------------------------------------

int32_t TRPEditRPData::GetDragEffects() const {
  return IsReadOnly() ? DROPEFFECT_COPY : DROPEFFECT_COPY | DROPEFFECT_MOVE;
}

void TRPEditRPData::DeleteDraggedSelection() {
  // A drop into this same editor moved the selection itself.
  const TRPDropSource* source = DropSource();
  if (source && (source->DroppedOnSource || source->SourceGone)) return;
  IRPEditorControl* editor = Editor();
  if (!SelectionExists(false) || (editor && !editor->CanChange())) return;
  DeleteSelection();
  InvalidateControl();
  if (editor) editor->Change();
}

// --- The drop target's questions ------------------------------------------------------------------

void TCustomRichPaneEdit::CreateDropTarget() {
  if (!FDropTarget) FDropTarget = std::make_unique<TRPDropTarget>(*this);
}

TRPDropSource* TCustomRichPaneEdit::OwnDragSource() const {
  TRPDropSource* own = EditData().DropSource();
  if (!own)
    if (const auto* root = dynamic_cast<const TRichPaneRPData*>(EditData().GetAbsoluteRootData()))
      own = root->DropSource();
  return own && !own->SourceGone ? own : nullptr;
}

// A drag from a cell's editor in this editor's window is one of this control too.
bool TCustomRichPaneEdit::IsDragFromThisControl() const {
  return OwnDragSource() != nullptr || const_cast<TCustomRichPaneEdit*>(this)->InnerDragSource() != nullptr;
}

bool TCustomRichPaneEdit::OleCanAcceptFormat(uint32_t format) {
  const TRPClipboardFormats& named = RPClipboardFormats();
  std::optional<TRPDragDropFormat> kind;
  if (format == CF_TEXT) kind = rpddText;
  if (format == CF_BITMAP || format == CF_DIB) kind = rpddBitmap;
  if (format == CF_UNICODETEXT) kind = rpddUnicodeText;
  if (format == CF_ENHMETAFILE) kind = rpddMetafile;
  if (format == CF_HDROP) kind = rpddFiles;
  if (format == named.RTF) kind = rpddRTF;
  if (format == named.RichPane) kind = rpddRPF;
  if (format == named.URL) kind = rpddURL;
  return kind && (AcceptDragDropFormats & RPDragDropFormatBit(*kind)) != 0;
}

bool TCustomRichPaneEdit::OleDragEnter(int32_t x, int32_t y) {
  TCustomRichPaneEdit& root = RootEditor();
  if (!Style()) return false;
  if (ReadOnly() && (root.EditData().GetDocumentFlags() & rpdfResizeReadOnly) == 0) return false;
  root.EditData().AddRefDragCaret();
  StartScrollTimer(true);
  OleDragOver(x, y);
  TRPEditRPData& inner = InnermostEditor().EditData();
  if (inner.CaretDrawItemNo >= 0) inner.UpdateCaret(false, false, true);
  return true;
}

bool TCustomRichPaneEdit::OleDragOver(int32_t x, int32_t y) {
  // The document scrolls while the mouse stays near the top or the bottom.
  const int32_t zoneY =
      y < DragScrollZonePx ? -1 : (y > ClientHeight() - DragScrollZonePx ? ClientHeight() : DragScrollZonePx);
  RecordAutoScroll(ClientWidth() / 2, zoneY);
  TRPEditRPData& data = RootEditor().EditData();
  if (!data.GetDragDropCaretInfo()) return false;
  const TPoint inRoot = InRootClientArea(*this, TPoint{x, y});
  data.SetDragDropCaret(inRoot.X, inRoot.Y);
  const TCustomRPFormattedData::TRPDragDropCaretInfo& caret = data.GetDragDropCaret();
  return caret.Data && caret.Data->CanInsertAt(caret.ItemNo, caret.ItemOffs);
}

void TCustomRichPaneEdit::OleDragLeave() {
  TCustomRichPaneEdit& root = RootEditor();
  StopScrollTimer();
  TRPEditRPData& data = root.EditData();
  data.EraseDragDropCaret();
  data.ReleaseDragCaret();
  if (!data.GetDragDropCaretInfo()) {
    TRPEditRPData& inner = InnermostEditor().EditData();
    if (inner.CaretDrawItemNo >= 0) inner.UpdateCaret(false, false, true);
  }
  TRPProgramGate::Tell(root, TRPEventCall::Told(root.OnOleDragLeave, &root));
}

// The program's handlers are the root editor's, for a drag over a cell's editor too, with
// the point in the root editor's client area.

void TCustomRichPaneEdit::DoOleDragEnter(const IDataObject& data, TShiftState keyState, const TPoint& point,
                                         int32_t allowedEffects, int32_t& effect) {
  TCustomRichPaneEdit& root = RootEditor();
  root.FDragRefused = false;
  if (!root.OnOleDragEnter) return;
  effect &= 0x0F;
  const TPoint at = InRootClientArea(*this, point);
  // A handler that raised, changed the document or closed the editor refuses the drag.
  if (!TRPProgramGate::Ask(*this, {root.OnOleDragEnter, &root, data, keyState, at.X, at.Y,
                                   static_cast<TRPOleDropEffects>(allowedEffects & 7), effect})) {
    root.FDragRefused = true;
    effect = DROPEFFECT_NONE;
  }
}

void TCustomRichPaneEdit::DoOleDragOver(TShiftState keyState, const TPoint& point, int32_t allowedEffects,
                                        int32_t& effect) {
  TCustomRichPaneEdit& root = RootEditor();
  // The drop place the drag found was in the document as it stood before the handler's
  // refusal: a later move over the editor is refused too.
  if (root.FDragRefused) {
    effect = DROPEFFECT_NONE;
    return;
  }
  if (!root.OnOleDragOver) return;
  effect &= 0x0F;
  const TPoint at = InRootClientArea(*this, point);
  if (!TRPProgramGate::Ask(*this, {root.OnOleDragOver, &root, keyState, at.X, at.Y,
                                   static_cast<TRPOleDropEffects>(allowedEffects & 7), effect})) {
    root.FDragRefused = true;
    effect = DROPEFFECT_NONE;
  }
}

// --- The drop ---------------------------------------------------------------------------------------

int32_t TCustomRichPaneEdit::OleDrop(const IDataObject& data, bool move, TShiftState keyState, const TPoint& point,
                                     int32_t allowedEffects) {
  return AsCommand([&] { return Drop(data, move, keyState, InRootClientArea(*this, point), allowedEffects); });
}

int32_t TCustomRichPaneEdit::Drop(const IDataObject& data, bool move, TShiftState keyState, const TPoint& point,
                                  int32_t allowedEffects) {
  TCustomRichPaneEdit& root = RootEditor();
  TRPEditRPData& rootData = root.EditData();
  StopScrollTimer();
  // Erasing forgets the drop caret: its place is kept first.
  const TCustomRPFormattedData::TRPDragDropCaretInfo caret = rootData.GetDragDropCaret();
  rootData.EraseDragDropCaret();
  const auto finish = [&] {
    rootData.ReleaseDragCaret();
    TRPEditRPData& inner = InnermostEditor().EditData();
    if (inner.CaretDrawItemNo >= 0) inner.UpdateCaret(false, false, true);
    rootData.InvalidateControl();
  };
  // A drag the program refused drops nothing.
  if (root.FDragRefused) {
    root.FDragRefused = false;
    finish();
    return DROPEFFECT_NONE;
  }
  // A drop caret in a cell of a table of this document: the cell's editor takes it.
  if (auto* cell = dynamic_cast<TRPTableCellData*>(caret.Data)) {
    const int32_t effect =
        DropIntoCell(*cell, caret.ItemNo, caret.ItemOffs, data, move, keyState, point, allowedEffects);
    finish();
    return effect;
  }
  // A drop caret in another document this editor does not edit takes nothing.
  auto* target = dynamic_cast<TRPEditRPData*>(caret.Data);
  if (target != &EditData()) {
    finish();
    return DROPEFFECT_NONE;
  }
  // The selection of the document that holds this cell's table, dragged onto the cell: the
  // selection holds the table (a selection made there closes the cell's editor), so
  // nothing is dropped.
  if (!EditData().DropSource() && &root != this && rootData.DropSource() && rootData.SelectionExists(false)) {
    finish();
    return DROPEFFECT_NONE;
  }
  TRPDropSource* source = OwnDragSource();
  // Onto the selection itself (its edges too when moving): nothing is dropped.
  if (EditData().SelectionExists(false)) {
    int32_t startNo = 0, startOffs = 0, endNo = 0, endOffs = 0;
    EditData().GetSelectionRange(startNo, startOffs, endNo, endOffs);
    const auto before = [](int32_t aNo, int32_t aOffs, int32_t bNo, int32_t bOffs) {
      return aNo < bNo || (aNo == bNo && aOffs < bOffs);
    };
    const bool afterStart = move ? !before(caret.ItemNo, caret.ItemOffs, startNo, startOffs)
                                 : before(startNo, startOffs, caret.ItemNo, caret.ItemOffs);
    const bool beforeEnd = move ? !before(endNo, endOffs, caret.ItemNo, caret.ItemOffs)
                                : before(caret.ItemNo, caret.ItemOffs, endNo, endOffs);
    if (afterStart && beforeEnd) {
      EditData().Deselect(true);
      EditData().MoveCaretTo(caret.ItemNo, caret.ItemOffs);
      finish();
      return DROPEFFECT_NONE;
    }
  }
  if (!EditData().CanInsertAt(caret.ItemNo, caret.ItemOffs)) {
    finish();
    return DROPEFFECT_NONE;
  }

  // A drag from this editor drops its richest format the editor takes, rendered now,
  // before a move deletes what it was rendered from.
  TDataObject prepared;
  uint32_t preferred = source ? PrepareOwnDrag(*source, EditData(), prepared) : 0;
  TCustomRichPaneEdit* inner = source ? nullptr : InnerDragSource();
  if (inner) preferred = PrepareInnerDrag(*inner, prepared);
  const IDataObject* dropped = preferred != 0 ? &prepared : &data;
  const bool plainBitmap = preferred == CF_BITMAP;

  const bool moving = move && source && EditData().SelectionExists(false);
  const TCustomRPItemInfo* dropItem = EditData().GetItem(caret.ItemNo);
  int32_t effect = DROPEFFECT_NONE;
  if (!AskProgramAboutDrop(*dropped, moving, keyState, point, allowedEffects,
                           source ? source : (inner ? inner->EditData().DropSource() : nullptr), effect)) {
    finish();
    return effect;
  }
  // The handler may have changed the document: the drop goes where its caret still lies, in
  // the item it lay in (kept while the calls run, so compared only), while what a move takes
  // is still there, or nowhere.
  if (caret.ItemNo >= EditData().GetItemCount() || EditData().GetItem(caret.ItemNo) != dropItem ||
      !EditData().CanInsertAt(caret.ItemNo, caret.ItemOffs) ||
      caret.ItemOffs > EditData().GetItemEndOffset(caret.ItemNo) || (moving && !EditData().SelectionExists(false)) ||
      (inner && inner->Closed())) {
    finish();
    return DROPEFFECT_NONE;
  }
  // The linear position of the drop caret, kept through the deletion of a moved
  // selection that lies before it.
  int32_t dropPos = 0;
  GetLinearPosition(EditData(), &EditData(), dropPos, caret.ItemOffs, caret.ItemNo);
  dropPos -= RPLinearLineBreakLength;
  const TSelectionKept selection(EditData());
  // The editor whose one undo step a move is: this one for its own selection, else the
  // one that holds this editor and the cell's editor that dragged.
  TCustomRichPaneEdit* moveHolder = nullptr;
  if (moving) {
    if (!CanChangeDoc(false)) {
      finish();
      return DROPEFFECT_NONE;
    }
    int32_t selStart = 0, selLength = 0;
    GetLinearSelection(selStart, selLength);
    if (selLength < 0) {
      selStart += selLength;
      selLength = -selLength;
    }
    EditData().BeginUndoGroup(rpukInsert, true);
    EditData().SetUndoGroupMode(true);
    moveHolder = this;
    EditData().DeleteSelection();
    if (dropPos >= selStart + selLength) dropPos -= selLength;
    source->DroppedOnSource = true;
  } else if (move && inner && preferred != 0) {
    moveHolder = TakeInnerSelection(*inner);
  }
  int32_t offset = 0, itemNo = -1;
  TCustomRPData* found = nullptr;
  int32_t pos = dropPos;
  if (moving && LinearToCaret(EditData(), pos, offset, itemNo, found) && found == &EditData())
    EditData().MoveCaretTo(itemNo, offset);
  else if (!moving)
    EditData().MoveCaretTo(caret.ItemNo, caret.ItemOffs);
  EditData().Deselect(true);

  bool inserted = false;
  try {
    inserted = InsertDrop(*dropped, preferred, plainBitmap);
  } catch (...) {
    if (moveHolder) CloseMoveStep(*moveHolder);
    finish();
    throw;
  }
  if (moveHolder) CloseMoveStep(*moveHolder);
  // Nothing went in (the data held nothing, or was refused): the caret and the selection
  // are where they were.
  if (!inserted && !moveHolder) selection.GiveBack(EditData());
  finish();
  return inserted ? effect : DROPEFFECT_NONE;
}

bool TCustomRichPaneEdit::AskProgramAboutDrop(const IDataObject& data, bool moving, TShiftState keyState,
                                              const TPoint& point, int32_t allowedEffects, TRPDropSource* dragged,
                                              int32_t& effect) {
  effect = moving ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
  TCustomRichPaneEdit& root = RootEditor();
  bool doDefault = true;
  if (!TRPProgramGate::AskFindingThePlaceAgain(
          *this, {root.OnOleDrop, &root, data, keyState, point.X, point.Y,
                  static_cast<TRPOleDropEffects>(allowedEffects & 7), effect, doDefault})) {
    // The handler raised, replaced the document or closed this editor: nothing goes in.
    effect = DROPEFFECT_NONE;
    return false;
  }
  if (!doDefault && dragged) dragged->DroppedOnSource = true;
  return doDefault && effect != DROPEFFECT_NONE;
}

uint32_t TCustomRichPaneEdit::PrepareOwnDrag(TRPDropSource& source, TRPEditRPData& sourceData, TDataObject& prepared) {
  const TRPClipboardFormats& named = RPClipboardFormats();
  std::vector<uint32_t> order{named.RichPane, named.RTF};
  if (dynamic_cast<const TBitmap*>(sourceData.GetSelectedImage())) order.push_back(CF_BITMAP);
  order.push_back(CF_UNICODETEXT);
  order.push_back(CF_TEXT);
  for (const uint32_t format : order)
    if (OleCanAcceptFormat(format) && source.QueryGetData(format)) {
      if (!source.PrepareData(format)) return 0;
      TRPDragDataSink sink;
      source.GetData(format, sink);
      prepared = std::move(sink.Data);
      return format;
    }
  return 0;
}

TCustomRichPaneEdit* TCustomRichPaneEdit::InnerDragSource() {
  TCustomRichPaneEdit& root = RootEditor();
  for (auto* editor = dynamic_cast<TCustomRichPaneEdit*>(root.GetInplaceEditor()); editor;
       editor = dynamic_cast<TCustomRichPaneEdit*>(editor->GetInplaceEditor()))
    if (TRPDropSource* source = editor->EditData().DropSource(); editor != this && source && !source->SourceGone)
      return editor;
  return nullptr;
}

uint32_t TCustomRichPaneEdit::PrepareInnerDrag(TCustomRichPaneEdit& from, TDataObject& prepared) {
  TRPEditRPData& data = from.EditData();
  TRPDropSource* source = data.DropSource();
  if (!source || !data.SelectionExists(false)) return 0;
  return PrepareOwnDrag(*source, data, prepared);
}

TCustomRichPaneEdit* TCustomRichPaneEdit::TakeInnerSelection(TCustomRichPaneEdit& from) {
  TRPEditRPData& data = from.EditData();
  if (!data.DropSource() || !data.SelectionExists(false) || !from.CanChangeDoc(false)) return nullptr;
  TCustomRichPaneEdit& holder = IsWithin(from, *this) ? *this : from;
  OpenMoveStep(holder);
  // The selection of from itself, not of an editor open inside it.
  data.DeleteSelection();
  data.InvalidateControl();
  data.DropSource()->DroppedOnSource = true;
  return &holder;
}

int32_t TCustomRichPaneEdit::DropIntoCell(TRPTableCellData& cell, int32_t itemNo, int32_t itemOffs,
                                          const IDataObject& data, bool move, TShiftState keyState, const TPoint& point,
                                          int32_t allowedEffects) {
  std::vector<TCellOnTheWay> way = CellsOnTheWay(cell, EditData());
  if (way.empty()) return DROPEFFECT_NONE;
  const int32_t tableNo = way.front().Table->GetItemNo();
  TRPDropSource* source = OwnDragSource();
  const bool fromSelection = source && EditData().SelectionExists(false);
  if (fromSelection) {
    // Into a table that is part of the dragged selection: nothing is dropped.
    int32_t startNo = 0, startOffs = 0, endNo = 0, endOffs = 0;
    EditData().GetSelectionRange(startNo, startOffs, endNo, endOffs);
    if (startNo <= tableNo && tableNo <= endNo) return DROPEFFECT_NONE;
  }
  // Refused before anything changes: where the cell's content takes no insertion.
  if (itemNo >= 0 && itemNo < cell.GetItemCount() && !cell.CanInsertAt(itemNo, itemOffs)) return DROPEFFECT_NONE;
  if (!CanChangeDoc(false)) return DROPEFFECT_NONE;
  // What this editor's own drag carries is rendered before a move deletes it; so is what
  // the editor of another cell drags, which a move takes out at once.
  TDataObject prepared;
  uint32_t preferred = source ? PrepareOwnDrag(*source, EditData(), prepared) : 0;
  TCustomRichPaneEdit* inner = source ? nullptr : InnerDragSource();
  if (inner) preferred = PrepareInnerDrag(*inner, prepared);
  const IDataObject* dropped = preferred != 0 ? &prepared : &data;
  const bool plainBitmap = preferred == CF_BITMAP;
  const bool moving = move && fromSelection;
  int32_t effect = DROPEFFECT_NONE;
  if (!AskProgramAboutDrop(*dropped, moving, keyState, point, allowedEffects,
                           source ? source : (inner ? inner->EditData().DropSource() : nullptr), effect))
    return effect;
  // The handler may have changed the document: the drop goes into its cell where that is
  // now (a merge keeps it), while what a move takes is still there, or nowhere.
  if (!FindTheWayAgain(way, EditData()) || (moving && !EditData().SelectionExists(false)) || (inner && inner->Closed()))
    return DROPEFFECT_NONE;
  // This editor's caret and selection, given back when nothing goes in, with the cells'
  // editors the drop opens closed again when none was open.
  const bool editorWasOpen = GetInplaceEditor() != nullptr;
  const TSelectionKept selection(EditData());
  // A move is one step of this document: the dragged selection taken out, then what the
  // cells' editors recorded for the insertion, each handed to the editor that holds it
  // (the innermost first), the last one into the same group. A move from another
  // editor is one step the same way, of the editor that holds both.
  TCustomRichPaneEdit* moveHolder = nullptr;
  if (moving) {
    // What a cell's editor still holds is a step of its own, before the move's.
    DestroyInplaceEditor();
    EditData().BeginUndoGroup(rpukInsert, true);
    EditData().SetUndoGroupMode(true);
    EditData().DeleteSelection();
    source->DroppedOnSource = true;
    moveHolder = this;
  } else if (move && inner && preferred != 0) {
    moveHolder = TakeInnerSelection(*inner);
  }
  const auto closeMove = [moveHolder] {
    if (moveHolder) CloseMoveStep(*moveHolder);
  };
  bool inserted = false;
  try {
    // The cells' editors open from the outermost in: each nested table lies in the
    // document of the editor opened before it.
    TCustomRichPaneEdit* cellEditor = this;
    for (const TCellOnTheWay& step : way) {
      if (!cellEditor || !step.Table->CreateInplaceEditor(-1, step.Row, step.Col, false, false, false, true)) {
        cellEditor = nullptr;
        break;
      }
      cellEditor = dynamic_cast<TCustomRichPaneEdit*>(cellEditor->GetInplaceEditor());
    }
    if (cellEditor) {
      TRPEditRPData& cellData = cellEditor->EditData();
      int32_t itemNoNow = itemNo, itemOffsNow = itemOffs;
      if (way.back().Folding.Cell) MoveIntoTheFoldingCell(way.back().Folding, cellData, itemNoNow, itemOffsNow);
      if (itemNo >= 0 && itemNoNow >= 0 && itemNoNow < cellData.GetItemCount())
        cellData.MoveCaretTo(itemNoNow, itemOffsNow);
      inserted = cellData.CanInsertAt(cellData.GetCaretItemNo(), cellData.GetCaretOffset()) &&
                 cellEditor->InsertDrop(*dropped, preferred, plainBitmap);
    }
  } catch (...) {
    closeMove();
    throw;
  }
  closeMove();
  if (inserted) return effect;
  if (!moveHolder && !editorWasOpen) {
    DestroyInplaceEditor();
    selection.GiveBack(EditData());
  }
  return DROPEFFECT_NONE;
}

bool TCustomRichPaneEdit::InsertDrop(const IDataObject& data, uint32_t preferredFormat, bool plainBitmap) {
  const TRPClipboardFormats& named = RPClipboardFormats();
  std::vector<uint32_t> order;
  if (preferredFormat != 0) {
    order.push_back(preferredFormat);
  } else {
    order = {named.RichPane, named.RTF, named.URL};
    if (IsUnicodeStyle(Style(), InnermostEditor().EditData().CurTextStyleNo)) {
      order.push_back(CF_UNICODETEXT);
      order.push_back(CF_TEXT);
    } else {
      order.push_back(CF_TEXT);
      order.push_back(CF_UNICODETEXT);
    }
    order.push_back(CF_BITMAP);
    order.push_back(CF_ENHMETAFILE);
    order.push_back(CF_HDROP);
  }
  TDropFrame frame;
  // The files' handler took them (which puts nothing in the document).
  bool filesTaken = false;
  for (const uint32_t format : order) {
    // A picture counts as offered in either of its forms.
    const bool offered = data.HasFormat(format) || (format == CF_BITMAP && data.HasFormat(CF_DIB));
    if (!OleCanAcceptFormat(format) || !offered) continue;
    OpenDropFrame(frame);
    bool answered = false;
    try {
      answered =
          format == CF_HDROP ? InsertDroppedFiles(data, filesTaken) : InsertDropFormat(data, format, plainBitmap);
    } catch (...) {
      CloseDropFrame(frame);
      throw;
    }
    if (answered) break;
  }
  return CloseDropFrame(frame) || filesTaken;
}

bool TCustomRichPaneEdit::InsertDropFormat(const IDataObject& data, uint32_t format, bool plainBitmap) {
  const TRPClipboardFormats& named = RPClipboardFormats();
  if (format == named.RichPane || format == named.RTF) {
    const std::unique_ptr<TMemoryStream> stream = TRPDropTarget::GetDataStream(data, format);
    if (!stream) return false;
    return format == named.RichPane ? InsertRPFFromStream(*stream) : InsertForeignRTF(*stream, WideString());
  }
  if (format == CF_TEXT) {
    AnsiString text;
    if (!TRPDropTarget::GetDataString(data, CF_TEXT, text)) return false;
    InsertText(text);
    return true;
  }
  if (format == CF_UNICODETEXT) {
    WideString text;
    if (!TRPDropTarget::GetUnicodeText(data, text)) return false;
    InsertTextW(text);
    return true;
  }
  if (format == named.URL) {
    AnsiString link;
    if (!TRPDropTarget::GetDataString(data, named.URL, link)) return false;
    AnsiString title(RPFileGroupDescriptorName(data.GetData(named.FileGroupDescriptor).value_or(AnsiString())));
    title = title.size() >= 5 ? title.substr(0, title.size() - 4) : link;
    if (!OnReadHyperlink) {
      InsertText(link);
      return true;
    }
    int32_t styleNo = InnermostEditor().EditData().CurTextStyleNo;
    TRPTag tag;
    AnsiString name = title;
    if (!TRPProgramGate::Ask(*this, {OnReadHyperlink, this, link, AnsiString(), rplfURL, styleNo, tag, name}))
      return false;
    SetCurTextStyleNo(styleNo);
    return InsertStringTag(name, tag);
  }
  if (format == CF_BITMAP) {
    std::unique_ptr<TBitmap> bitmap = TRPDropTarget::GetBitmap(data, !plainBitmap);
    if (!bitmap || bitmap->Empty()) return false;
    return InsertPicture(AnsiString(), std::move(bitmap), rpvaBaseline);
  }
  if (format == CF_ENHMETAFILE) {
    std::unique_ptr<TMetafile> metafile = TRPDropTarget::GetMetafile(data);
    return metafile && InsertPicture(AnsiString(), std::move(metafile), rpvaBaseline);
  }
  return false;
}

bool TCustomRichPaneEdit::InsertDroppedFiles(const IDataObject& data, bool& taken) {
  std::vector<WideString> files = TRPDropTarget::GetFileList(data);
  TRPDropFileAction action = rpdfNone;
  bool doDefault = true;
  TCustomRichPaneEdit& root = RootEditor();
  // No file goes in after a handler that raised, replaced the document or closed this editor.
  if (!TRPProgramGate::Ask(*this, {root.OnDropFiles, &root, files, action, doDefault})) return false;
  if (!doDefault) {
    taken = action != rpdfNone;
    return taken;
  }
  bool inserted = false;
  for (const WideString& file : files) {
    try {
      if (std::unique_ptr<TGraphic> picture = LoadPictureFile(file)) {
        inserted = InsertPicture(AnsiString(), std::move(picture), rpvaBaseline) || inserted;
        continue;
      }
      const AnsiString extension = WideToAnsi(ExtensionOf(file));
      if (SameText(extension, "rtf"))
        inserted = InsertRTFFromFile(file) || inserted;
      else if (SameText(extension, "rpf"))
        inserted = InsertRPFFromFile(file) || inserted;
      else if (SameText(extension, "txt"))
        inserted = InsertTextFromFile(file) || inserted;
    } catch (const std::exception&) {
      // A file that cannot be read is skipped.
    }
  }
  return inserted;
}

// --- The drop frame: one undo step, the inserted content selected ----------------------------------

void TCustomRichPaneEdit::OpenDropFrame(TDropFrame& frame) {
  if (frame.Open) return;
  frame.Open = true;
  TRPEditRPData& data = EditData();
  data.BeginUndoGroup(rpukInsert, true);
  data.SetUndoGroupMode(true);
  TCustomRichPaneEdit& innermost = InnermostEditor();
  frame.KeptBefore = innermost.FInsertionsKept;
  TRPEditRPData& inner = innermost.EditData();
  frame.StartItemNo = inner.GetCaretItemNo();
  frame.StartOffs = inner.GetCaretOffset();
  frame.StartWasText = frame.StartItemNo >= 0 && inner.IsTextItem(frame.StartItemNo) &&
                       frame.StartOffs <= inner.GetItemStartOffset(frame.StartItemNo);
}

bool TCustomRichPaneEdit::CloseDropFrame(TDropFrame& frame) {
  if (!frame.Open) return false;
  frame.Open = false;
  TRPEditRPData& data = EditData();
  data.SetUndoGroupMode(false);
  data.UndoList->RemoveEmptyLastGroup();
  TCustomRichPaneEdit& innermost = InnermostEditor();
  // What went in is what the insertion commands' frames kept, as for a paste.
  if (innermost.FInsertionsKept == frame.KeptBefore) return false;
  ChangeDoc(true);
  TRPEditRPData& inner = innermost.EditData();
  if (frame.StartItemNo < 0 || frame.StartItemNo >= inner.GetItemCount()) return true;
  int32_t startOffs = frame.StartOffs;
  const bool isText = inner.IsTextItem(frame.StartItemNo);
  if (frame.StartWasText && !isText) startOffs = 0;
  if (!frame.StartWasText && isText && startOffs == 0) startOffs = 1;
  const int32_t endItemNo = inner.GetCaretItemNo();
  const int32_t endOffs = inner.GetCaretOffset();
  if (endItemNo < 0) return true;
  inner.SetSelectionBounds(frame.StartItemNo, startOffs, endItemNo, endOffs);
  inner.InvalidateControl();
  return true;
}
