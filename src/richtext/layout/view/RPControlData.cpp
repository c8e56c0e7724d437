// The control's document: focus among hyperlinks, buffered painting, and the answers
// taken from the control.
#include "richtext/layout/view/RPControlData.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/Exception.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/TextDraw.h"
#include "richtext/layout/RPLayoutItems.h"
#include "richtext/layout/view/RPProgramGate.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/model/RPStyle.h"

namespace {

// The most vertical scroll units AdjustVSmallStep lets the document span.
constexpr int32_t MaxScrollUnits = 32000;
// The step AdjustVSmallStep returns to once a larger one is no longer needed.
constexpr int32_t DefaultMaxSmallStep = 10;

}  // namespace

// --- TRPControlData ------------------------------------------------------------------

void TRPControlData::ClearFormatting() {
  // Unfocusing comes first, while the items that hold a focused sub-document still exist to be
  // told to clear their focus.
  UnfocusItem();
  TCustomRPFormattedData::ClearFormatting();
}

// A sub-document's focus is cleared through the item of this document that holds it; if no holder
// is found, only the fields are reset.
void TRPControlData::UnfocusItem() {
  if (FocusedItemData && FocusedItemData != this) {
    const int32_t holder = FindHolderItem(FocusedItemData);
    if (holder >= 0)
      if (auto* focusItem = dynamic_cast<IRPFocusItem*>(GetItem(holder))) focusItem->ClearFocus();
  }
  FocusedItemNo = -1;
  FocusedItemData = nullptr;
  // The rectangle on the window goes with the next painting of the view.
  FFocusRectShown = false;
}

// The first argument is not used; without a document the item number is always -1.
void TRPControlData::SetFocusedItem(int32_t, TCustomRPFormattedData* focusedData, int32_t focusedItemNo) {
  FocusedItemData = focusedData;
  FocusedItemNo = focusedData ? focusedItemNo : -1;
}

// Moves the focus to the next or previous focusable item, also into and out of sub-documents;
// returns false and clears the focus when none is found.
bool TRPControlData::DoTabNavigation(bool backward, TCanvas* canvas) {
  if (!GetStyleSheet()) return false;
  const bool forward = !backward;
  TCustomRPFormattedData* data = FocusedItemData;
  int32_t itemNo = FocusedItemNo;
  // With no focus the search starts just outside the items: -1 going forward (so item 0 comes
  // first), the item count going back.
  int32_t from = forward ? -1 : GetItemCount();
  // The focus is in this document itself: the search starts at the focused item.
  if (data == this) {
    from = itemNo;
  } else if (data) {
    // The focus is in a sub-document: the search starts at the item holding it; a holder no longer
    // found means the focus is treated as absent.
    const int32_t holder = FindHolderItem(data);
    if (holder >= 0)
      from = holder;
    else
      data = nullptr;
  }
  // The holder of the old focus, kept so that it can be told to forget it below; -1 when the focus
  // was in this document or nowhere.
  const int32_t oldHolder = data && data != this ? from : -1;
  // Drawing the rectangle again while it is shown takes it off the window, since
  // DrawFocusRectangle toggles it.
  if (canvas && FFocusRectShown) DrawFocusRectangle(*canvas);
  const bool found = FindNextFocus(from, forward, data, itemNo);
  // An item whose documents held the focus and no longer do forgets it.
  if (oldHolder >= 0 && (!found || data == this || FindHolderItem(data) != oldHolder))
    if (auto* focusItem = dynamic_cast<IRPFocusItem*>(GetItem(oldHolder))) focusItem->ClearFocus();
  if (!found) {
    FocusedItemData = nullptr;
    FocusedItemNo = -1;
    return false;
  }
  // The new document records its focus itself; FindNextFocus has already set data and itemNo.
  data->SetFocusedItem(itemNo, data, itemNo);
  // The item in the view, in this document's coordinates.
  const TRPDrawLineInfo& d = *data->DrawItems[data->GetItemFirstDrawItem(itemNo)];
  const TPoint origin = data->GetOrigin(), own = GetOrigin();
  // The item's first draw item, moved from its document's coordinates into this one's: e.g. a cell
  // document at origin (200, 300) in a document at (0, 0) turns a draw item at (5, 10) into (205,
  // 310).
  ScrollRectIntoView(d.Left + origin.X - own.X, d.Top + origin.Y - own.Y, d.Width, d.Height);
  if (canvas) DrawFocusRectangle(*canvas);
  return true;
}

void TRPControlData::ExecuteFocusedItem() {
  TCustomRPFormattedData* data = FocusedItemData;
  // The range check keeps an item number left from before an edit from reaching GetItem.
  if (!data || FocusedItemNo < 0 || FocusedItemNo >= data->GetItemCount()) return;
  data->GetItem(FocusedItemNo)->ExecuteJump(data);
}

void TRPControlData::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const TRPStyle* style = GetStyleSheet();
  // Only left and right clicks, with a style sheet, tab navigation on and no item capturing the
  // mouse, move the focus.
  if (style && TabNavigation != rptnNone && !GetMouseCaptureItem() && (button == mbLeft || button == mbRight)) {
    // Window coordinates plus the scroll offsets give document coordinates for the hit test.
    const int32_t drawNo = GetDrawItemAtPos(x + GetHOffs(), y + GetVOffs());
    const int32_t itemNo = drawNo >= 0 ? DrawItems[drawNo]->ItemNo : -1;
    // A click that makes a selection, hits a non-focusable item or hits the item already focused
    // changes nothing.
    if (itemNo >= 0 && !SelectionExists(false) && GetItem(itemNo)->GetBoolValueEx(rpibqxFocusable, style) &&
        !(FocusedItemData == this && FocusedItemNo == itemNo)) {
      IRPDocumentView* view = GetDocumentView();
      TCanvas* canvas = view ? view->WindowCanvas() : nullptr;
      // The old rectangle comes off before the focus moves and the new one is drawn after.
      if (canvas && FFocusRectShown) DrawFocusRectangle(*canvas);
      UnfocusItem();
      SetFocusedItem(itemNo, this, itemNo);
      if (canvas) DrawFocusRectangle(*canvas);
    }
  }
  TCustomRPFormattedData::MouseUp(button, shift, x, y);
}

void TRPControlData::DrawFocusRectangle(TCanvas& canvas) {
  TCustomRPFormattedData* data = FocusedItemData;
  if (!data || FocusedItemNo < 0 || FocusedItemNo >= data->GetItemCount()) return;
  if (!data->GetItem(FocusedItemNo)->GetBoolValueEx(rpibqxJumpCursor, GetStyleSheet())) return;
  canvas.Pen().SetColor(clBlack);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWhite);
  // Control coordinates: the holder's place in this document, less the scroll position
  // (GetVOffs already holds this document's own origin).
  const int32_t dx = data->GetOrigin().X - GetOrigin().X - GetHOffs();
  const int32_t dy = data->GetOrigin().Y - GetOrigin().Y - GetVOffs();
  // An item may span several draw items in a row; the loop draws each of them and stops at the
  // first draw item of another item.
  for (int32_t i = data->GetItemFirstDrawItem(FocusedItemNo); i >= 0 && i < data->DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& d = *data->DrawItems[i];
    if (d.ItemNo != FocusedItemNo) break;
    // Each rectangle is one pixel wider on every side than its draw item.
    canvas.DrawFocusRect(TRect{d.Left - 1 + dx, d.Top - 1 + dy, d.Left + d.Width + 1 + dx, d.Top + d.Height + 1 + dy});
  }
  // Each call flips the flag, since drawing the same focus rectangle again removes it.
  FFocusRectShown = !FFocusRectShown;
}

// Paints the clip area through an offscreen buffer while the focus rectangle and inverted drawing
// are kept consistent.
void TRPControlData::PaintBuffered(TCanvas& canvas, const TRect& clip) {
  // The figures drawn by inverting go first and come back after, so that the parts of
  // them outside the clip stay right.
  const bool focusShown = FFocusRectShown, xorShown = IsXorDrawn();
  if (focusShown) DrawFocusRectangle(canvas);
  if (xorShown) EraseXorDrawing();
  PaintBufferedContent(canvas, clip);
  if (xorShown) XorDraw();
  if (focusShown) DrawFocusRectangle(canvas);
}

void TRPControlData::PaintBufferedContent(TCanvas& canvas, const TRect& clip) {
  TBitmap buffer;
  buffer.SetPixelFormat(pf24bit);
  // The buffer covers only the clip: a clip of (10, 20, 110, 70) makes a 100 by 50 bitmap.
  buffer.SetSize(clip.Right - clip.Left, clip.Bottom - clip.Top);
  TCanvas& bufferCanvas = *buffer.Canvas();
  AnsiString error;
  bool failed = false;
  try {
    // The background is drawn in view coordinates, the document from the buffer's origin.
    SetWindowOrgEx(bufferCanvas.Handle(), clip.Left, clip.Top, nullptr);
    DrawBackground(bufferCanvas, clip);
    SetWindowOrgEx(bufferCanvas.Handle(), 0, 0, nullptr);
    DrawRect(bufferCanvas, clip);
  } catch (const std::exception& e) {
    failed = true;
    error = e.what();
  }
  // The buffer is copied even after a failure, so what was drawn before the exception still
  // appears.
  canvas.CopyRect(clip, &bufferCanvas, TRect{0, 0, buffer.Width(), buffer.Height()});
  if (!failed) return;
  // On failure the exception's text is written in red at the control's top-left over the copied
  // buffer.
  canvas.Font().SetName("Arial");
  canvas.Font().SetSize(10);
  canvas.Font().SetColor(0x0000FF);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWhite);
  canvas.TextOut(0, 0, AnsiString(RPPaintErrorPrefix) + error);
}

// --- TRichPaneRPData -----------------------------------------------------------------

TRichPaneRPData::TRichPaneRPData(TCustomRichPane& control) : FControl(control) { RegisterRPAnimation(); }

// The smart popup button is released with the document.
TRichPaneRPData::~TRichPaneRPData() { FreeSmartPopupButton(); }

void TRichPaneRPData::ReleaseInplaceEditor() { FControl.DestroyInplaceEditor(); }

namespace {

// The document a sub-document's questions go to; nullptr for a document that is its own.
TCustomRPFormattedData* RootOf(TCustomRPFormattedData& data) {
  auto* root = dynamic_cast<TCustomRPFormattedData*>(data.GetRootData());
  return root != &data ? root : nullptr;
}

}  // namespace

// Only the root document owns the drop source; a sub-document hands the request to its root, or to
// the base behavior when it has no separate root.
bool TRichPaneRPData::InitDragging() {
  if ((GetDocumentFlags() & rpdfRootDocument) == 0) {
    TCustomRPFormattedData* root = RootOf(*this);
    return root ? root->InitDragging() : TRPControlData::InitDragging();
  }
  if ((GetOptions() & rpoDisallowDrag) != 0) return false;
  // The drop source is made once and kept for later drags.
  if (!FDropSource) FDropSource = std::make_unique<TRPDropSource>(*this);
  return true;
}

// A sub-document passes the end of a drag to its root; the root frees its drop source.
void TRichPaneRPData::DoneDragging() {
  if ((GetDocumentFlags() & rpdfRootDocument) == 0) {
    if (TCustomRPFormattedData* root = RootOf(*this)) root->DoneDragging();
    return;
  }
  FDropSource.reset();
}

// A sub-document looks its drop source up through its root; nullptr when it has none.
TRPDropSource* TRichPaneRPData::DropSource() const {
  if ((GetDocumentFlags() & rpdfRootDocument) != 0) return FDropSource.get();
  const auto* root = dynamic_cast<const TRichPaneRPData*>(RootOf(const_cast<TRichPaneRPData&>(*this)));
  return root ? root->DropSource() : nullptr;
}

// While a drag from this control runs, the drop source supplies the formats; otherwise the base
// class puts them.
void TRichPaneRPData::PutDragFormats(IRPClipboard& sink, TColor color, const TRPBackground* background) {
  if (TRPDropSource* source = DropSource())
    source->GetAllData(sink);
  else
    TRPControlData::PutDragFormats(sink, color, background);
}

// Spelling, format-time animation and the smart popup button stop before the document's items go
// away.
void TRichPaneRPData::Clear() {
  FControl.StopLiveSpelling();
  if (FControl.AnimationMode() == rpaniOnFormat) FControl.StopAnimation();
  FreeSmartPopupButton();
  // The drop source is not freed here; it is only marked, since a drag may still be using it.
  if (FDropSource) FDropSource->SourceGone = true;
  TRPControlData::Clear();
}

// While any call on the root control runs, the item is handed to the root to be freed when the
// calls end; with no call it is freed at once.
void TRichPaneRPData::DisposeItem(std::unique_ptr<TCustomRPItemInfo> item) {
  TRPScroller& root = FControl.RootControl();
  if (root.CallsInProgress() > 0)
    root.KeepItemUntilCallsEnd(std::move(item));
  else
    item.reset();
}

// Called after the document's controls are placed; the smart popup button follows its item.
void TRichPaneRPData::ControlsPlaced() {
  // The control's children take their tops from their tags, as the view aligns them.
  FControl.MoveEmbeddedWindows(0, 0);
  PlaceSmartPopupButton();
}

IRPControlParent* TRichPaneRPData::GetParentControl() {
  return FControl.Host() ? FControl.Host()->ControlParent() : nullptr;
}

void TRichPaneRPData::PauseLiveSpelling() { FControl.PauseLiveSpelling(); }
void TRichPaneRPData::ResumeLiveSpelling() { FControl.ResumeLiveSpelling(); }

void TRichPaneRPData::LiveSpellingResetFrom(TCustomRPData& rpData, int32_t itemNo, int32_t offset) {
  FControl.LiveSpellingResetFrom(rpData, itemNo, offset);
}

void TRichPaneRPData::AdjustSpellingOnInsert(TCustomRPData& rpData, int32_t itemNo, int32_t offset, WideChar ch) {
  FControl.AdjustSpellingOnInsert(rpData, itemNo, offset, ch);
}

void TRichPaneRPData::AdjustSpellingOnDelete(TCustomRPData& rpData, int32_t itemNo, int32_t offset, int32_t count) {
  FControl.AdjustSpellingOnDelete(rpData, itemNo, offset, count);
}

void TRichPaneRPData::LiveSpellingCellFreed(TCustomRPData& cell) {
  if (FSmartPopupData == &cell) FreeSmartPopupButton();
  FControl.LiveSpellingCellFreed(cell);
}

void TRichPaneRPData::LiveSpellingItemFreed(TCustomRPItemInfo& item) {
  if (FSmartPopupData && FSmartPopupData->LiesInside(item)) FreeSmartPopupButton();
  FControl.LiveSpellingItemFreed(item);
}

void TRichPaneRPData::InsertAnimator(std::unique_ptr<IRPPictureAnimator>& animator) {
  if (!FAnimators) FAnimators = std::make_unique<TRPAnimatorList>();
  FAnimators->AddAnimator(animator);
  if (animator && FAnimationAllowed && !FAnimators->Active) FControl.StartAnimationTimer();
}

void TRichPaneRPData::SetSmartPopupTarget(TCustomRPFormattedData* rpData, TCustomRPItemInfo* item) {
  if (!rpData || !item) {
    FreeSmartPopupButton();
    return;
  }
  FSmartPopupData = rpData;
  FSmartPopupItem = item;
  // The button is created once, and only when the control has a host to create it.
  if (!FSmartPopupButton && FControl.Host()) {
    TRPSmartPopupProperties& properties = FControl.SmartPopupProperties();
    FSmartPopupButton = FControl.Host()->CreateSmartPopupButton(properties);
    properties.SetButton(FSmartPopupButton.get());
  }
  PlaceSmartPopupButton();
}

void TRichPaneRPData::FreeSmartPopupButton() {
  if (FControl.HasSmartPopupProperties()) FControl.SmartPopupProperties().SetButton(nullptr);
  FSmartPopupButton.reset();
  FSmartPopupData = nullptr;
  FSmartPopupItem = nullptr;
}

void TRichPaneRPData::PlaceSmartPopupButton() {
  if (!FSmartPopupButton) return;
  // The button sits at the item's last draw item; an item no longer in the document, or with no
  // draw item, frees the button.
  const int32_t itemNo = FSmartPopupData && FSmartPopupItem ? FSmartPopupData->IndexOfItem(FSmartPopupItem) : -1;
  int32_t lastNo = -1;
  if (itemNo >= 0)
    for (int32_t i = 0; i < FSmartPopupData->DrawItems.Count(); ++i)
      if (FSmartPopupData->DrawItems[i]->ItemNo == itemNo) lastNo = i;
  if (lastNo < 0) {
    FreeSmartPopupButton();
    return;
  }
  const TRPDrawLineInfo& d = *FSmartPopupData->DrawItems[lastNo];
  const TPoint origin = FSmartPopupData->GetOrigin();
  const TRPSmartPopupProperties& properties = FControl.SmartPopupProperties();
  const int32_t width = properties.ButtonWidth(), height = properties.ButtonHeight();
  // The draw item's right and bottom edges in window coordinates, less the scroll position
  // (vertical units times the step).
  const int32_t right = origin.X + d.Left + d.Width - FControl.HScrollPos();
  const int32_t bottom = origin.Y + d.Top + d.Height - FControl.VScrollPos() * FControl.VSmallStep();
  // Clamped into the client area: with a client width of 300, a button width of 20 and a right
  // edge of 350, left becomes 280; never below 0.
  const int32_t left = std::max(std::min(right, FControl.ClientWidth() - width), 0);
  // The button's bottom lines up with the item's bottom edge, kept inside the client height and
  // never above 0.
  const int32_t top = std::max(std::min(bottom - height, FControl.ClientHeight() - height), 0);
  FSmartPopupButton->SetBounds(left, top, width, height);
}

const IRPStyleSheet* TRichPaneRPData::GetRPStyle() const { return FControl.Style(); }
TRPStyle* TRichPaneRPData::GetStyleSheet() const { return FControl.Style(); }
TRPDocumentFlags TRichPaneRPData::GetDocumentFlags() const { return FControl.DocumentFlags; }
void TRichPaneRPData::SetDocumentFlags(TRPDocumentFlags flags) { FControl.DocumentFlags = flags; }
TRPOptions TRichPaneRPData::GetOptions() const { return FControl.Options; }
void TRichPaneRPData::SetOptions(TRPOptions options) { FControl.Options = options; }
uint32_t TRichPaneRPData::GetRPFOptions() const { return FControl.RPFOptions; }
void TRichPaneRPData::SetRPFOptions(uint32_t options) { FControl.RPFOptions = options; }
uint32_t TRichPaneRPData::GetRTFOptions() const { return FControl.RTFOptions; }
void TRichPaneRPData::SetRTFOptions(uint32_t options) { FControl.RTFOptions = options; }
uint32_t TRichPaneRPData::GetRPFWarnings() const { return FControl.RPFWarnings; }
void TRichPaneRPData::SetRPFWarnings(uint32_t warnings) { FControl.RPFWarnings = warnings; }
TRPFReaderStyleMode TRichPaneRPData::GetRPFTextStylesReadMode() const { return FControl.RPFTextStylesReadMode; }
TRPFReaderStyleMode TRichPaneRPData::GetRPFParaStylesReadMode() const { return FControl.RPFParaStylesReadMode; }
TRPPaletteAction TRichPaneRPData::GetDoInPaletteMode() const { return FControl.DoInPaletteMode; }
AnsiString TRichPaneRPData::GetDelimiters() const { return FControl.Delimiters; }
TRPBiDiMode TRichPaneRPData::GetBiDiMode() const { return FControl.BiDiMode(); }

int32_t TRichPaneRPData::GetLeftMargin() const { return FControl.LeftMargin; }
int32_t TRichPaneRPData::GetRightMargin() const { return FControl.RightMargin; }
int32_t TRichPaneRPData::GetTopMargin() const { return FControl.TopMargin; }
int32_t TRichPaneRPData::GetBottomMargin() const { return FControl.BottomMargin; }
int32_t TRichPaneRPData::GetMinTextWidth() const { return FControl.MinTextWidth; }
int32_t TRichPaneRPData::GetMaxTextWidth() const { return FControl.MaxTextWidth; }
int32_t TRichPaneRPData::GetWidth() const { return FControl.ClientWidth(); }
int32_t TRichPaneRPData::GetHeight() const { return FControl.ClientHeight(); }
int32_t TRichPaneRPData::GetAreaWidth() const { return FControl.HScrollMax(); }
int32_t TRichPaneRPData::GetAreaHeightUnits() const { return FControl.VScrollMax(); }
int32_t TRichPaneRPData::GetHOffs() const { return FControl.HScrollPos(); }
int32_t TRichPaneRPData::GetVSmallStep() const { return FControl.VSmallStep(); }

// Vertical offset in pixels: e.g. scroll position 12 with a step of 10 and no alignment offset
// gives 120; a centered short document makes it negative.
int32_t TRichPaneRPData::GetVOffs() const {
  return FControl.VScrollPos() * FControl.VSmallStep() - GetDocumentVAlignOffset();
}

// Space above a document shorter than the view: a 500-pixel view and a 300-pixel document give 100
// centered and 200 at the bottom; a taller document gives 0.
int32_t TRichPaneRPData::GetDocumentVAlignOffset() const {
  int32_t offset = 0;
  if (FControl.DocVAlign == rpdvaCenter) offset = (GetHeight() - DocumentHeight) / 2;
  if (FControl.DocVAlign == rpdvaBottom) offset = GetHeight() - DocumentHeight;
  return std::max(offset, 0);
}

TCanvas* TRichPaneRPData::GetCanvas() { return &FControl.Canvas(); }
TColor TRichPaneRPData::GetColor() const { return FControl.EffectiveColor(); }
TRPBackground* TRichPaneRPData::GetBackground() const { return &FControl.Background(); }
bool TRichPaneRPData::IsFocused() const { return FControl.Host() && FControl.Host()->Focused(); }
IRPDocumentView* TRichPaneRPData::GetDocumentView() const { return FControl.Host(); }

void TRichPaneRPData::ScrollTo(int32_t y) { FControl.ScrollTo(y); }
void TRichPaneRPData::HScrollTo(int32_t x) { FControl.HScrollTo(x); }

void TRichPaneRPData::ShowRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t top = GetVOffs(), left = GetHOffs();
  // The bottom is brought into view first and the top second, so a rectangle taller than the view
  // ends with its top showing; the second test reads the offset again after the first scroll.
  if (y + height > top + GetHeight()) ScrollTo(y + height - GetHeight());
  if (y < GetVOffs()) ScrollTo(y);
  if (x + width > left + GetWidth()) HScrollTo(x + width - GetWidth());
  if (x < GetHOffs()) HScrollTo(x);
}

void TRichPaneRPData::UpdateScrollRanges(int32_t width, int32_t height) {
  const int32_t step = FControl.VSmallStep();
  // Height becomes scroll units rounded up: 105 pixels at a step of 10 give 11 units.
  FControl.UpdateScrollBars(width, (height + step - 1) / step, true);
}

void TRichPaneRPData::AdjustVSmallStep() {
  const int32_t step = FControl.VSmallStep();
  const int32_t height = DocumentHeight;
  // A step that leaves too many units grows: 500000 pixels at step 10 give 50000 units, 500000 /
  // 32000 gives 15, which still leaves 33333 units, so 16 is used (31250 units).
  if (FControl.VScrollVisible() && height / step > MaxScrollUnits) {
    int32_t newStep = height / MaxScrollUnits;
    if (height / newStep > MaxScrollUnits) ++newStep;
    FControl.SetVSmallStep(newStep);
  } else if (step > DefaultMaxSmallStep && height / DefaultMaxSmallStep <= MaxScrollUnits) {
    FControl.SetVSmallStep(DefaultMaxSmallStep);
  }
}

namespace {

// A notification for the program, told through the gate (RPProgramGate.h). An editor shown
// in place over another control hands its events to that control's handlers itself, each
// of which takes the gate there: its own handlers (its wiring, which tells the host) run at
// once, asked; a closed editor tells nothing.
void TellProgram(TCustomRichPane& control, TRPEventCall call) {
  // An editor in place tells its host's handlers at once; any other control has the gate hold the
  // notice until the outermost call is done.
  if (control.InplaceHostControl())
    TRPProgramGate::TellNow(control, call);
  else
    TRPProgramGate::Tell(control, std::move(call));
}

}  // namespace

bool TRichPaneRPData::AskProgram(const TRPEventCall& call) {
  // A closed control answers yes without asking the program.
  return FControl.Closed() || TRPProgramGate::Ask(FControl, call);
}

bool TRichPaneRPData::ControlAlive() const { return (FControl.ComponentState() & csDestroying) == 0; }

bool TRichPaneRPData::ItemAction(TRPItemAction action, TCustomRPItemInfo* item, AnsiString& text) {
  // The smart popup button goes with its item.
  if ((action == rpiaDestroying || action == rpiaMovingToUndoList) && item && item == FSmartPopupItem)
    FreeSmartPopupButton();
  return AskProgram({FControl.OnItemAction, &FControl, action, item, text, this});
}

bool TRichPaneRPData::ControlAction(TRPControlAction action, int32_t itemNo, TCustomRPItemInfo* item) {
  return AskProgram({FControl.OnControlAction, &FControl, action, itemNo, item});
}

std::unique_ptr<TGraphic> TRichPaneRPData::RPFPictureNeeded(const AnsiString& name, const TRPTag& tag) {
  std::unique_ptr<TGraphic> picture;
  // GoOnOrEndTheStep ends the step (ERPStepEnded) when the program's answer is that it may not go
  // on; otherwise the handler's picture, possibly empty, is returned.
  GoOnOrEndTheStep(AskProgram(TRPEventCall::Answering(picture, FControl.OnRPFPictureNeeded, &FControl, name, tag)));
  return picture;
}

// A control being destroyed reports no progress.
bool TRichPaneRPData::HasProgressHandler() { return ControlAlive() && static_cast<bool>(FControl.OnProgress); }

void TRichPaneRPData::ReportProgress(TRPLongOperation operation, TRPProgressStage stage, int32_t percentDone) {
  if (HasProgressHandler())
    GoOnOrEndTheStep(AskProgram({FControl.OnProgress, &FControl, operation, stage, percentDone}));
}

std::unique_ptr<TGraphic> TRichPaneRPData::ImportPicture(const AnsiString& location) {
  std::unique_ptr<TGraphic> graphic;
  GoOnOrEndTheStep(AskProgram({FControl.OnImportPicture, &FControl, location, graphic}));
  return graphic;
}

AnsiString TRichPaneRPData::GetURL(int32_t id) {
  AnsiString url;
  GoOnOrEndTheStep(AskProgram({FControl.OnURLNeeded, &FControl, id, url}));
  return url;
}

void TRichPaneRPData::ReadHyperlink(const AnsiString& target, const AnsiString& extras, TRPLoadFormat format,
                                    int32_t& styleNo, TRPTag& tag, AnsiString& itemName) {
  // Linked pictures and bullets become their hot kinds before the handler sees and may change the
  // style.
  if (styleNo == rpkindPicture)
    styleNo = rpkindHotPicture;
  else if (styleNo == rpkindBullet)
    styleNo = rpkindHotspot;
  GoOnOrEndTheStep(AskProgram({FControl.OnReadHyperlink, &FControl, target, extras, format, styleNo, tag, itemName}));
}

TCustomImageList* TRichPaneRPData::RPFImageListNeeded(int32_t tag) {
  TCustomImageList* list = nullptr;
  GoOnOrEndTheStep(AskProgram(TRPEventCall::Answering(list, FControl.OnRPFImageListNeeded, &FControl, tag)));
  return list;
}

std::unique_ptr<TComponent> TRichPaneRPData::RPFControlNeeded(const AnsiString& className, const AnsiString& name,
                                                              const TRPTag& tag) {
  std::unique_ptr<TComponent> made;
  GoOnOrEndTheStep(
      AskProgram(TRPEventCall::Answering(made, FControl.OnRPFControlNeeded, &FControl, className, name, tag)));
  return made;
}

TStrings* TRichPaneRPData::GetDocProperties() { return &FControl.DocProperties; }

// Only the absolute root document asks the program; every other document uses the base behavior.
bool TRichPaneRPData::HearsExportEvents() { return GetAbsoluteRootData() == this; }

// An export's requests: the export ends (ERPStepEnded, which the export turns into a
// failure that writes nothing) when the program's answer is that it may not go on.
bool TRichPaneRPData::SaveItemToFile(const WideString& path, TCustomRPData& rpData, int32_t itemNo,
                                     TRPSaveFormat format, bool unicode, AnsiString& text) {
  if (!HearsExportEvents()) return TCustomRPData::SaveItemToFile(path, rpData, itemNo, format, unicode, text);
  // With no handler, the export saves the item itself; true means the handler saved it by clearing
  // doDefault.
  if (!FControl.OnSaveItemToFile) return false;
  bool doDefault = true;
  GoOnOrEndTheStep(
      AskProgram({FControl.OnSaveItemToFile, &FControl, path, rpData, itemNo, format, unicode, text, doDefault}));
  return !doDefault;
}

AnsiString TRichPaneRPData::SaveComponentToFile(const WideString& path, TComponent* component, TRPSaveFormat format) {
  if (!HearsExportEvents()) return TCustomRPData::SaveComponentToFile(path, component, format);
  AnsiString text;
  GoOnOrEndTheStep(AskProgram({FControl.OnSaveComponentToFile, &FControl, path, component, format, text}));
  return text;
}

void TRichPaneRPData::WriteHyperlink(int32_t jumpNo, TCustomRPData& rpData, int32_t itemNo, TRPSaveFormat format,
                                     AnsiString& target, AnsiString& extra) {
  if (!HearsExportEvents()) return TCustomRPData::WriteHyperlink(jumpNo, rpData, itemNo, format, target, extra);
  // The outputs start empty, and only a root-flagged document asks the handler to fill them.
  target.clear();
  extra.clear();
  if (HasFlag(rpdfRootDocument))
    GoOnOrEndTheStep(AskProgram({FControl.OnWriteHyperlink, &FControl, jumpNo, rpData, itemNo, format, target, extra}));
}

bool TRichPaneRPData::HostSavesPicture(TRPSaveFormat format, const WideString& path, const TGraphic& graphic,
                                       TColor backColor, WideString& fileName) {
  if (!HearsExportEvents()) return TCustomRPData::HostSavesPicture(format, path, graphic, backColor, fileName);
  // As for items: no handler means the default saving, true only when the handler cleared
  // doDefault.
  if (!FControl.OnSaveImage2) return false;
  bool doDefault = true;
  GoOnOrEndTheStep(
      AskProgram({FControl.OnSaveImage2, &FControl, graphic, format, path, backColor, fileName, doDefault}));
  return !doDefault;
}

WideString TRichPaneRPData::SavePictureFile(const WideString& path, const WideString& imagesPrefix,
                                            const TGraphic& graphic, int32_t& imgSaveNo, bool overwrite,
                                            TColor backColor) {
  return FControl.SavePictureFile(path, imagesPrefix, graphic, imgSaveNo, overwrite, backColor);
}

AnsiString TRichPaneRPData::SaveRTFExtra(TRPRTFSaveArea area, TObject* object, int32_t row, int32_t col,
                                         bool inStyleSheet) {
  if (!HearsExportEvents()) return TCustomRPData::SaveRTFExtra(area, object, row, col, inStyleSheet);
  AnsiString code;
  GoOnOrEndTheStep(AskProgram({FControl.OnSaveRTFExtra, &FControl, area, object, row, col, inStyleSheet, code}));
  return code;
}

AnsiString TRichPaneRPData::SaveHTMLExtra(TRPHTMLSaveArea area, bool cssVersion) {
  if (!HearsExportEvents()) return TCustomRPData::SaveHTMLExtra(area, cssVersion);
  AnsiString code;
  GoOnOrEndTheStep(AskProgram({FControl.OnSaveHTMLExtra, &FControl, area, cssVersion, code}));
  return code;
}

AnsiString TRichPaneRPData::SaveParaToHTML(TCustomRPData& rpData, int32_t itemNo, bool paraStart, bool cssVersion) {
  if (!HearsExportEvents()) return TCustomRPData::SaveParaToHTML(rpData, itemNo, paraStart, cssVersion);
  AnsiString code;
  GoOnOrEndTheStep(AskProgram({FControl.OnSaveParaToHTML, &FControl, rpData, itemNo, paraStart, cssVersion, code}));
  return code;
}

bool TRichPaneRPData::HTMLSaveImage(TCustomRPData& rpData, int32_t itemNo, const WideString& path, TColor backColor,
                                    AnsiString& location) {
  if (!HearsExportEvents()) return TCustomRPData::HTMLSaveImage(rpData, itemNo, path, backColor, location);
  bool doDefault = true;
  GoOnOrEndTheStep(
      AskProgram({FControl.OnHTMLSaveImage, &FControl, rpData, itemNo, path, backColor, location, doDefault}));
  return doDefault;
}

void TRichPaneRPData::ExecuteItemJump(int32_t jumpId) {
  // The program sees jump numbers offset by FirstJumpNo.
  TellProgram(FControl, TRPEventCall::Told(FControl.OnJump, &FControl, FirstJumpNo + jumpId));
}

void TRichPaneRPData::SelectionChanged() {
  // Without a host no selection notice is sent.
  if (FControl.Host()) TellProgram(FControl, TRPEventCall::Told(FControl.OnSelect, &FControl));
}

void TRichPaneRPData::HoverJumpChanged(int32_t jumpNo) {
  // Repeated reports of the same hover jump are dropped; -1 is passed when no jump is hovered.
  if (jumpNo == FReportedHoverJumpNo) return;
  FReportedHoverJumpNo = jumpNo;
  TellProgram(FControl, TRPEventCall::Told(FControl.OnRPMouseMove, &FControl, jumpNo < 0 ? -1 : FirstJumpNo + jumpNo));
}

void TRichPaneRPData::DoRPMouseDown(TMouseButton button, TShiftState shift, int32_t itemNo, int32_t x, int32_t y) {
  TellProgram(FControl, TRPEventCall::Told(FControl.OnRPMouseDown, &FControl, button, shift, itemNo, x, y));
}

void TRichPaneRPData::DoRPMouseUp(TMouseButton button, TShiftState shift, int32_t itemNo, int32_t x, int32_t y) {
  TellProgram(FControl, TRPEventCall::Told(FControl.OnRPMouseUp, &FControl, button, shift, itemNo, x, y));
}

void TRichPaneRPData::DoRPDblClick(const WideString& word, int32_t styleNo) {
  TellProgram(FControl, TRPEventCall::Told(FControl.OnRPDblClick, &FControl, word, styleNo));
}

void TRichPaneRPData::DoRPRightClick(const WideString& word, int32_t styleNo, int32_t screenX, int32_t screenY) {
  TellProgram(FControl, TRPEventCall::Told(FControl.OnRPRightClick, &FControl, word, styleNo, screenX, screenY));
}

bool TRichPaneRPData::IsRPDblClickAssigned() const { return static_cast<bool>(FControl.OnRPDblClick); }

void TRichPaneRPData::DoItemHint(TCustomRPFormattedData& rpData, int32_t itemNo, WideString& hint) {
  GoOnOrEndTheStep(AskProgram({FControl.OnItemHint, &FControl, rpData, itemNo, hint}));
}

TCursor TRichPaneRPData::GetNormalCursor() const { return FControl.Cursor; }

// Asked, not told: the handler adds its own formats while the clipboard is open.
bool TRichPaneRPData::DoCopy() { return AskProgram({FControl.OnCopy, &FControl}); }
