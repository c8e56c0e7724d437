// The rich view control's document side.
#include "richtext/layout/view/RichPane.h"
#include "richtext/layout/view/RPCallScope.h"

#include "platform/base/CodePages.h"
#include "platform/graphics/TextDraw.h"
#include "richtext/layout/view/RPProgramGate.h"
#include "richtext/model/RPStyle.h"

namespace {

// The most scroll units the vertical bar may span. Example: a document 400000 pixels high refuses
// a small step of 10 (40000 units) but takes 13 (30769).
constexpr int32_t MaxScrollUnits = 32000;
// Pixels past the client edge beyond which auto-scrolling takes its larger step.
constexpr int32_t NearEdgePx = 20;

// The auto-scroll step of one axis for a pointer at p of an area extent pixels long.
int32_t AutoScrollStep(int32_t p, int32_t extent) {
  // Example: extent 300 and p 310 is 11 past the edge, not more than 20, so the step is 1; p 330
  // gives 10, and p -5 gives -1.
  if (p < 0) return -p > NearEdgePx ? -10 : -1;
  if (p >= extent) return p - extent + 1 > NearEdgePx ? 10 : 1;
  return 0;
}

std::unique_ptr<TRichPaneRPData> CreateRichPaneData(TCustomRichPane& control) {
  return std::make_unique<TRichPaneRPData>(control);
}

// Set through SetRTFReadPropertiesFactory; while it is null GetRTFReadProperties returns null.
TRPRTFReadPropertiesFactory RTFReadPropertiesFactory = nullptr;

}  // namespace

void SetRTFReadPropertiesFactory(TRPRTFReadPropertiesFactory factory) { RTFReadPropertiesFactory = factory; }

TPersistent* TCustomRichPane::GetRTFReadProperties() {
  // Created on first request and then owned by the control.
  if (!FRTFReadProperties && RTFReadPropertiesFactory) FRTFReadProperties = RTFReadPropertiesFactory();
  return FRTFReadProperties.get();
}

void TCustomRichPane::SetRTFReadProperties(const TPersistent* value) {
  // A null value drops the control's properties; any other value is assigned into the control's
  // own object, created first if needed.
  if (!value) {
    FRTFReadProperties.reset();
    return;
  }
  if (TPersistent* own = GetRTFReadProperties()) own->Assign(*value);
}

TCustomRichPane::TCustomRichPane(TComponent* owner) : TCustomRichPane(owner, &CreateRichPaneData) {}

TCustomRichPane::TCustomRichPane(TComponent* owner, TDataFactory createData)
    : TRPScroller(owner), FBackground(std::make_unique<TRPBackground>(false)) {
  BorderStyle = bsSingle;
  SetBounds(100, 40);
  // The document is built last, as the factory is handed the control itself.
  FData = createData(*this);
}

void TCustomRichPane::DeselectForInplaceEditor() { FData->Deselect(nullptr, false); }

TCustomRichPane::~TCustomRichPane() {
  // The live-spelling thread reads the document: it ends before the document goes.
  StopLiveSpelling();
  StopAnimationTimer();
  Destroying();
  DestroyInplaceEditor();
  if (FStyle) FStyle->RemoveFreeNotification(this);
  // The document is cleared only after the spelling thread, the animation timer and the inplace
  // editor have been stopped.
  FData->Clear();
  FreeKeptForCalls();
}

// The reference is watched so Notification can null FStyle when the style component is removed.
void TCustomRichPane::SetStyle(TRPStyle* style) { SetWatchedReference(*this, FStyle, style); }

void TCustomRichPane::Notification(TComponent* component, TOperation operation) {
  TRPScroller::Notification(component, operation);
  if (operation == opRemove && component == FStyle) FStyle = nullptr;
}

void TCustomRichPane::SetBackgroundStyle(TBackgroundStyle style) {
  FBackground->Style = style;
  // Some background styles cannot be scrolled by shifting pixels; FullRedraw records that for
  // scrolling.
  FullRedraw = FBackground->ScrollRequiresFullRedraw();
  Repaint();
}

void TCustomRichPane::SetBiDiMode(TRPBiDiMode value) {
  if (value == BiDiMode()) return;
  TRPScroller::SetBiDiMode(value);
  // A change of direction needs a new layout, so the document is formatted again.
  Format();
}

void TCustomRichPane::SetDoInPaletteMode(TRPPaletteAction value) {
  TRPScroller::SetDoInPaletteMode(value);
  FData->UpdateItemsPalette();
  FBackground->UpdatePaletted(value, FData->GetRPLogPalette());
}

void TCustomRichPane::Loaded() {
  TRPScroller::Loaded();
  SetBackgroundStyle(BackgroundStyle());
  Format();
}

TColor TCustomRichPane::EffectiveColor() const {
  // clNone defers to the style's color, and to clWindow when there is no style.
  if (Color != clNone) return Color;
  return FStyle ? FStyle->Color : clWindow;
}

WideString TCustomRichPane::SavePictureFile(const WideString& path, const WideString& imagesPrefix,
                                            const TGraphic& graphic, int32_t& imgSaveNo, bool overwrite,
                                            TColor backColor) {
  return FData->DefaultSavePictureFile(path, imagesPrefix, graphic, imgSaveNo, overwrite, backColor);
}

uint64_t TCustomRichPane::DocumentChanges() { return FData->Changes(); }

void TCustomRichPane::AssignEvents(const TCustomRichPane& source) {
  OnPaint = source.OnPaint;
  OnJump = source.OnJump;
  OnSelect = source.OnSelect;
  OnItemAction = source.OnItemAction;
  OnControlAction = source.OnControlAction;
  OnRPFPictureNeeded = source.OnRPFPictureNeeded;
  OnRPFImageListNeeded = source.OnRPFImageListNeeded;
  OnRPFControlNeeded = source.OnRPFControlNeeded;
  OnSaveItemToFile = source.OnSaveItemToFile;
  OnSaveComponentToFile = source.OnSaveComponentToFile;
  OnWriteHyperlink = source.OnWriteHyperlink;
  OnSaveImage2 = source.OnSaveImage2;
  OnSaveRTFExtra = source.OnSaveRTFExtra;
  OnSaveHTMLExtra = source.OnSaveHTMLExtra;
  OnSaveParaToHTML = source.OnSaveParaToHTML;
  OnHTMLSaveImage = source.OnHTMLSaveImage;
  OnRPMouseMove = source.OnRPMouseMove;
  OnRPMouseDown = source.OnRPMouseDown;
  OnRPMouseUp = source.OnRPMouseUp;
  OnRPDblClick = source.OnRPDblClick;
  OnRPRightClick = source.OnRPRightClick;
  OnItemHint = source.OnItemHint;
  OnCopy = source.OnCopy;
  OnImportPicture = source.OnImportPicture;
  OnReadHyperlink = source.OnReadHyperlink;
  OnProgress = source.OnProgress;
  OnURLNeeded = source.OnURLNeeded;
  OnSpellingCheck = source.OnSpellingCheck;
  OnSpellingCheckW = source.OnSpellingCheckW;
  OnSmartPopupClick = source.OnSmartPopupClick;
  OnVScrolled = source.OnVScrolled;
  OnHScrolled = source.OnHScrolled;
  OnResize = source.OnResize;
}

void TCustomRichPane::Repaint() {
  if (Visible && Host()) Host()->Invalidate();
}

void TCustomRichPane::ClearFormatting() {
  StopScrollTimer();
  FData->ClearFormatting();
}

// The document's operations below run as calls on the control (RPCallScope.h): the program
// hears of what they did once they are done, and a step of theirs that the program's answer
// ends (a handler that changed the document while it was laid out) ends there.

void TCustomRichPane::Clear() {
  RunAsCall(*this, [this] {
    // Formatting state, including the scroll timer, is dropped before the items.
    ClearFormatting();
    FData->Clear();
  });
}

void TCustomRichPane::Format() {
  // Nothing is laid out at design time, with a zero small step or without a style; Reformat and
  // ResizePass keep the same guard.
  if ((ComponentState() & csDesigning) != 0 || VSmallStep() == 0 || !FStyle) return;
  RunAsCall(*this, [this] {
    FData->FormatDocument(&FCanvas);
    Repaint();
    if (FAnimationMode == rpaniOnFormat) StartAnimation();
  });
}

void TCustomRichPane::Reformat() {
  if ((ComponentState() & csDesigning) != 0 || VSmallStep() == 0 || !FStyle) return;
  RunAsCall(*this, [this] {
    const int32_t vPos = VScrollPos(), hPos = HScrollPos();
    int32_t startNo = 0, endNo = 0, startOffs = 0, endOffs = 0;
    // The selection is read before the reformat and restored only when both ends still lie inside
    // the item count.
    FData->GetSelectionBounds(startNo, endNo, startOffs, endOffs, false);
    FData->ReformatKeepingView(&FCanvas);
    if (startNo >= 0 && endNo >= 0 && startNo < GetItemCount() && endNo < GetItemCount())
      FData->SetSelectionBounds(startNo, startOffs, endNo, endOffs);
    // The scroll positions taken before are restored so the view keeps its place.
    VScrollTo(vPos, false);
    HScrollTo(hPos);
    Repaint();
  });
}

void TCustomRichPane::Resized(int32_t width, int32_t height) {
  SetBounds(width, height);
  ResizePass();
}

void TCustomRichPane::ClientResized(int32_t clientWidth, int32_t clientHeight) {
  SetClientWidth(clientWidth);
  SetClientHeight(clientHeight);
  ResizePass();
}

void TCustomRichPane::ResizePass() {
  if ((ComponentState() & csDesigning) != 0 || VSmallStep() == 0 || !FStyle) return;
  RunAsCall(*this, [this] { FData->FormatAfterResize(&FCanvas); });
}

void TCustomRichPane::RecordAutoScroll(int32_t x, int32_t y) {
  // Stores each axis's step from the pointer position; AutoScrollTick applies them, so a pointer
  // held outside keeps scrolling.
  FAutoScrollX = AutoScrollStep(x, ClientWidth());
  FAutoScrollY = AutoScrollStep(y, ClientHeight());
}

void TCustomRichPane::AutoScrollTick() {
  if (FAutoScrollY != 0) VScrollTo(VScrollPos() + FAutoScrollY, true);
  if (FAutoScrollX != 0) HScrollTo(HScrollPos() + FAutoScrollX);
}

void TCustomRichPane::SetVSmallStep(int32_t value) {
  // Zero or negative steps are ignored, as is a step that would exceed MaxScrollUnits while the
  // vertical bar is visible.
  if (value <= 0) return;
  if (VScrollVisible() && FData->DocumentHeight / value > MaxScrollUnits) return;
  TRPScroller::SetVSmallStep(value);
}

void TCustomRichPane::Paint(TCanvas& canvas, const TRect& clip) {
  // Without a style the client area is filled with the control's color and a message naming the
  // control is drawn, wrapped at word breaks.
  if (!FStyle) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(EffectiveColor());
    canvas.FillRect(TRect{0, 0, ClientWidth(), ClientHeight()});
    canvas.Font().SetName("MS Sans Serif");
    canvas.Font().SetSize(8);
    AnsiString message = RPNoStyleText;
    // The %s placeholder in RPNoStyleText is replaced by the control's Name.
    message.replace(message.find("%s"), 2, Name());
    const WideString text = AnsiToWide(message);
    TRect r{0, 0, ClientWidth(), ClientHeight()};
    canvas.Brush().SetStyle(bsClear);
    DrawTextW(canvas.Handle(), text.data(), static_cast<int32_t>(text.size()), &r, DT_WORDBREAK);
    return;
  }
  // A call of its own, so that a step of the painting that the program's answer ends (a
  // style sheet's handler that changed the document) ends here quietly (RPCallScope.h).
  RunAsCall(*this, [&] {
    FData->PaintBuffered(canvas, clip);
    // The program's OnPaint is asked after the buffered paint, and its answer decides whether the
    // step goes on or ends.
    GoOnOrEndTheStep(TRPProgramGate::Ask(*this, {OnPaint, this, canvas, false}));
  });
}
