// Figures drawn over a formatted document with an inverting pen, so that drawing one
// again erases it: the figure that follows the mouse (a table's guide line), the caret
// of a drop, and dragging the selection out.
#include <algorithm>
#include <vector>

#include "richtext/layout/RPDocumentView.h"
#include "richtext/layout/RPFormattedData.h"

namespace {

// The canvas on the window's pixels, or the document's own.
TCanvas* FigureCanvas(IRPDocumentView* view, TCustomRPFormattedData& data) {
  // Figures go on the window's canvas when the view offers one, since that shows at once.
  // Otherwise they go on the document's canvas.
  if (view && view->WindowCanvas()) return view->WindowCanvas();
  return data.GetCanvas();
}

}  // namespace

// All figure state (owner, drawing procedure, point, shown flag) lives in the root document, and
// every call is passed up to it. Any figure still shown is erased before the procedure changes,
// because only the old procedure can invert it back.
void TCustomRPFormattedData::SetXorDrawHandler(const void* owner, TRPXorDrawProc proc) {
  TCustomRPFormattedData& root = Root();
  if (&root != this) {
    root.SetXorDrawHandler(owner, std::move(proc));
    return;
  }
  EraseXorDrawing();
  FXorOwner = owner;
  FXorProc = std::move(proc);
}

void TCustomRPFormattedData::RemoveXorDrawHandler(const void* owner) {
  TCustomRPFormattedData& root = Root();
  if (&root != this) {
    root.RemoveXorDrawHandler(owner);
    return;
  }
  // Only the owner that set the handler can remove it. A null owner removes nothing.
  if (!owner || FXorOwner != owner) return;
  EraseXorDrawing();
  FXorOwner = nullptr;
  FXorProc = nullptr;
}

bool TCustomRPFormattedData::IsXorDrawHandler(const void* owner) const { return owner && Root().FXorOwner == owner; }

bool TCustomRPFormattedData::IsXorDrawn() const { return Root().FXorDrawn; }

void TCustomRPFormattedData::XorDraw() {
  TCustomRPFormattedData& root = Root();
  if (&root != this) {
    root.XorDraw();
    return;
  }
  // Each drawing inverts the pixels and flips the shown flag, so drawing twice at the same point
  // restores the screen. With no procedure or canvas, the flag stays as it was.
  if (!FXorProc) return;
  TCanvas* canvas = FigureCanvas(View(), *this);
  if (!canvas) return;
  FXorProc(*canvas, FXorPoint.X, FXorPoint.Y);
  FXorDrawn = !FXorDrawn;
}

void TCustomRPFormattedData::MoveXorDrawing(int32_t x, int32_t y) {
  TCustomRPFormattedData& root = Root();
  if (&root != this) {
    root.MoveXorDrawing(x, y);
    return;
  }
  if (!FXorProc) return;
  // The figure must be inverted again at the point where it was drawn before the point changes.
  // Otherwise the old figure stays on screen.
  EraseXorDrawing();
  FXorPoint = TPoint{x, y};
  XorDraw();
}

void TCustomRPFormattedData::EraseXorDrawing() {
  TCustomRPFormattedData& root = Root();
  if (&root != this) {
    root.EraseXorDrawing();
    return;
  }
  // Drawing again only while shown is what erases the figure. Calling this twice does no harm.
  if (FXorDrawn) XorDraw();
}

// --- The drop caret ------------------------------------------------------------------------

TCanvas* TCustomRPFormattedData::DropCaretCanvas() { return FigureCanvas(View(), *this); }

const TCustomRPFormattedData::TRPDragDropCaretInfo& TCustomRPFormattedData::GetDragDropCaret() const {
  // Only the root document's caret is used, wherever the call comes from.
  return Root().FDragDropCaret;
}

void TCustomRPFormattedData::SetDragDropCaret(int32_t x, int32_t y) {
  TCustomRPFormattedData& root = Root();
  if (&root != this) {
    root.SetDragDropCaret(x, y);
    return;
  }
  // The old bar is erased and the caret reset before the new place is searched. When no place is
  // found, no caret is kept.
  EraseDragDropCaret();
  // The point arrives in window coordinates, and the scroll offsets turn it into document
  // coordinates.
  if (!FindDropCaret(x + GetHOffs(), y + GetVOffs(), FDragDropCaret)) return;
  // The bar goes on the canvas of the document that holds the caret, which may be a sub-document.
  if (TCanvas* canvas = FDragDropCaret.Data->DropCaretCanvas()) {
    XorDrawDragDropCaret(*canvas, false);
    FDragDropCaret.Shown = true;
  }
}

bool TCustomRPFormattedData::FindDropCaret(int32_t x, int32_t y, TRPDragDropCaretInfo& caret) {
  int32_t drawNo = -1, drawOffs = 0;
  FindDrawItemAtPos(x, y, drawNo, drawOffs, false);
  if (drawNo < 0) return false;
  // The deepest document that holds the point; the content of a cell open in an editor
  // is that editor's document, scrolled as the editor is.
  if (TCustomRPFormattedData* sub = SubDocumentAt(drawNo, x, y)) {
    TPoint scrolled{0, 0};
    if (auto* standIn = dynamic_cast<TCustomRPFormattedData*>(sub->GetRPData()); standIn && standIn != sub) {
      sub = standIn;
      scrolled = TPoint{sub->GetHOffs(), sub->GetVOffs()};
    }
    const TPoint own = GetOrigin(), inner = sub->GetOrigin();
    if (sub->FindDropCaret(x + own.X - inner.X + scrolled.X, y + own.Y - inner.Y + scrolled.Y, caret)) return true;
  }
  // When no sub-document places the caret, it falls back to this document's draw item.
  caret.Data = this;
  DrawItemToItemPos(drawNo, drawOffs, caret.ItemNo, caret.ItemOffs);
  const TRPDrawLineInfo& d = *DrawItems[drawNo];
  if (IsTextItem(d.ItemNo)) {
    const std::vector<int32_t> xs = GetCaretXs(drawNo);
    // Offset o maps to entry o - 1 of the caret positions, clamped, so offset 1 sits at the text's
    // left.
    caret.X = d.TextLeft() + xs[static_cast<size_t>(std::clamp(drawOffs - 1, 0, d.Length))];
  } else {
    // Offset 0 is the item's left edge and offset 1 its right edge.
    caret.X = drawOffs == 0 ? d.Left : d.Left + d.Width;
  }
  caret.Y = d.Top;
  caret.Height = d.Height;
  return true;
}

void TCustomRPFormattedData::EraseDragDropCaret() {
  TCustomRPFormattedData& root = Root();
  if (&root != this) {
    root.EraseDragDropCaret();
    return;
  }
  if (FDragDropCaret.Shown && FDragDropCaret.Data)
    if (TCanvas* canvas = FDragDropCaret.Data->DropCaretCanvas()) XorDrawDragDropCaret(*canvas, false);
  FDragDropCaret = TRPDragDropCaretInfo();
}

void TCustomRPFormattedData::XorDrawDragDropCaret(TCanvas& canvas, bool fromSubDocument) {
  const TRPDragDropCaretInfo& caret = Root().FDragDropCaret;
  if (!caret.Data) return;
  // When fromSubDocument is set, only the holding document itself draws the bar.
  if (caret.Data == this)
    DrawDropCaretBar(canvas, caret);
  else if (!fromSubDocument)
    caret.Data->DrawDropCaretBar(canvas, caret);
}

void TCustomRPFormattedData::DrawDropCaretBar(TCanvas& canvas, const TRPDragDropCaretInfo& caret) {
  // Client coordinates of the caret: the holder's place in its root document (the
  // document of the window it shows in), less the root's scroll position.
  const TCustomRPFormattedData& root = Root();
  // The holder's origin relative to the root, less the root's scroll position. This puts the
  // caret's document coordinates into the root window's coordinates.
  const int32_t dx = GetOrigin().X - root.GetOrigin().X - root.GetHOffs();
  const int32_t dy = GetOrigin().Y - root.GetOrigin().Y - root.GetVOffs();
  // The pen inverts what lies under it, so a second drawing at the same scroll position removes
  // the bar.
  canvas.Pen().SetMode(pmNot);
  canvas.Pen().SetStyle(psDot);
  canvas.Pen().SetWidth(1);
  canvas.Brush().SetStyle(bsClear);
  for (int32_t row = caret.Y; row < caret.Y + caret.Height; ++row) {
    // Only even rows, counted in window coordinates, get a segment two pixels wide. This makes a
    // dotted bar, and a redraw inverts exactly the same pixels.
    if (((row + dy) & 1) != 0) continue;
    canvas.MoveTo(caret.X + dx, row + dy);
    canvas.LineTo(caret.X + dx + 2, row + dy);
  }
  // The solid pen and copy mode are restored, so later drawing on this canvas no longer inverts.
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetMode(pmCopy);
}

// --- Dragging the selection out ---------------------------------------------------------------------

void TCustomRPFormattedData::StartDrag() {
  IRPDocumentView* view = View();
  // Dragging needs a view, a non-empty selection and a successful InitDragging.
  if (!view || !SelectionExists(false) || !InitDragging()) return;
  const TColor color = GetColor();
  const TRPBackground* background = GetBackground();
  // The document's color and background are read before the drag starts. The callback then writes
  // them, with the selection's formats, into whatever sink the drag asks for.
  const int32_t effect =
      view->DoDragDrop([&](IRPClipboard& sink) { PutDragFormats(sink, color, background); }, GetDragEffects());
  // Only a drop that reports a move removes the dragged selection here. DoneDragging follows in
  // every case once the drag has started.
  if (effect == DROPEFFECT_MOVE) DeleteDraggedSelection();
  DoneDragging();
}
