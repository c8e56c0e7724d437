/*
 * Wraps a host control as a document item. A component becomes an IRPItemControl only through the
 * factory set with SetRPItemControlFactory; until one is set, MakeRPItemControl answers null. The
 * item's size is the control's size plus Spacing on each side, and with a percent width the width
 * follows the available width. The item keeps the control's parent and visibility in step with
 * insertion, undo moves and its Visible flag. Exports hand the component to the document's
 * SaveComponentToFile. In the native format the component's body is saved as binary or hex after
 * its class name, and ReadRPFLine rebuilds it line by line in that order.
 */
#include "richtext/model/RPControlItems.h"

#include <algorithm>
#include <utility>

#include "platform/base/CodePages.h"
#include "platform/base/Filer.h"
#include "richtext/model/RPData.h"
#include "richtext/model/RPFStreamHelpers.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextItems.h"

namespace {

// A function-local static: one factory for the whole process, built on first use.
TRPItemControlFactory& ItemControlFactory() {
  static TRPItemControlFactory factory;
  return factory;
}

// The name a component's stream gives its class (what the stream reader looks up).
AnsiString StreamClassName(const TComponent& component) {
  // The class properties' name is used when the component has them, otherwise its own class name.
  return component.ClassProps() ? component.ClassProps()->ClassName() : component.ClassName();
}

}  // namespace

// An empty factory assigned here makes MakeRPItemControl answer null from then on.
void SetRPItemControlFactory(TRPItemControlFactory factory) { ItemControlFactory() = std::move(factory); }

std::unique_ptr<IRPItemControl> MakeRPItemControl(std::unique_ptr<TComponent> component) {
  // No component or no factory gives no control, and the component is then released here.
  if (!component || !ItemControlFactory()) return nullptr;
  return ItemControlFactory()(std::move(component));
}

void DrawControl(IRPItemControl& control, TCanvas& canvas, int32_t x, int32_t y) { control.Draw(canvas, x, y); }

// A 24-bit bitmap of the control's current size, with the control drawn at its origin.
std::unique_ptr<TBitmap> CreateControlImage(IRPItemControl& control) {
  auto image = std::make_unique<TBitmap>();
  image->SetPixelFormat(pf24bit);
  image->SetSize(control.Width(), control.Height());
  DrawControl(control, *image->Canvas(), 0, 0);
  return image;
}

// Name and creation function under which the item class is registered.
const TRPItemClassInfo TRPControlItemInfo::ClassInfo{"TRPControlItemInfo", &CreateRPItem<TRPControlItemInfo>};

void RegisterControlItemClass() { SetBuiltInItemClass(rpkindControl, &TRPControlItemInfo::ClassInfo); }

// StyleNo rpkindControl is the mark by which the document's NotifyControlAction recognises control
// items.
TRPControlItemInfo::TRPControlItemInfo(TCustomRPData* rpData) : TRPRectItemInfo(rpData) { StyleNo = rpkindControl; }

TRPControlItemInfo::TRPControlItemInfo(TCustomRPData* rpData, std::unique_ptr<IRPItemControl> control, TRPVAlign vAlign)
    : TRPControlItemInfo(rpData) {
  Control = std::move(control);
  VAlign = vAlign;
}

TRPControlItemInfo::~TRPControlItemInfo() = default;

int32_t TRPControlItemInfo::GetImageWidth(const IRPStyleSheet*) const { return Control ? Control->Width() : 0; }

int32_t TRPControlItemInfo::GetImageHeight(const IRPStyleSheet*) const { return Control ? Control->Height() : 0; }

// Spacing counts on both sides: a control 100 wide with Spacing 2 gives 104.
int32_t TRPControlItemInfo::GetWidth() const { return GetImageWidth(nullptr) + 2 * Spacing; }

int32_t TRPControlItemInfo::GetHeight() const { return GetImageHeight(nullptr) + 2 * Spacing; }

int32_t TRPControlItemInfo::GetMinWidth(const TRPResolution* resolution, TCanvas*, TCustomRPData*) const {
  // With a percent width the minimum is a fixed 20, scaled to the device when a resolution is
  // given, because the real width follows the available width.
  const int32_t width = PercentWidth != 0 ? 20 : GetWidth();
  return resolution ? ScreenToDeviceX(width, *resolution) : width;
}

bool TRPControlItemInfo::GetBoolValue(TRPItemBoolQuery query) const {
  switch (query) {
    case rpibqHasContent:
      return Control != nullptr;
    case rpibqSelectAsObject:
    case rpibqControl:
    case rpibqLive:
      return true;
    case rpibqResizable:
      // A percent-width item is never resizable, even with ResizableFlag set.
      return ResizableFlag && PercentWidth == 0;
    default:
      return TRPRectItemInfo::GetBoolValue(query);
  }
}

bool TRPControlItemInfo::GetBoolValueEx(TRPItemBoolQueryEx query, const IRPStyleSheet* rpStyle) const {
  switch (query) {
    case rpibqxFocusable:
      return Control && Control->CanTakeFocus();
    case rpibqxHoverRepaint:
      return false;
    case rpibqxSizeForWidth:
      // True exactly for percent widths, and only then does UpdateSizeForWidth change the drawn
      // size.
      return HasPercentWidth();
    default:
      return TRPRectItemInfo::GetBoolValueEx(query, rpStyle);
  }
}

void TRPControlItemInfo::AdjustControlPlacement(int32_t left, int32_t top, bool show) {
  if (!Control) return;
  Control->SetLeft(left + Spacing);
  // The target top is kept in the control's Tag; the control moves there only when show is true,
  // otherwise the top waits in Tag.
  Control->SetTag(top + Spacing);
  if (show) Control->SetTop(Control->Tag());
  // Visibility is applied on every placement, so a Visible change made while the control had no
  // parent takes effect here.
  Control->SetVisible(Visible);
}

void TRPControlItemInfo::UpdateSizeForWidth(int32_t availWidth, bool noResize, const TRPResolution* resolution,
                                            int32_t& drawWidth, int32_t& drawHeight, int32_t& descent,
                                            int32_t& horzOffset) const {
  // Without a percent width only the descent is set; drawWidth and drawHeight keep what the caller
  // passed.
  horzOffset = 0;
  const auto scaleY = [&](int32_t v) { return resolution ? ScreenToDeviceY(v, *resolution) : v; };
  if (!HasPercentWidth()) {
    descent = scaleY(GetDescent());
    return;
  }
  // For example, availWidth 500 and PercentWidth 40 give drawWidth 200, and the control gets 200
  // minus 2*Spacing screen pixels.
  drawWidth = availWidth * PercentWidth / 100;
  // The control's width is in screen pixels, the available width in the layout's.
  if (!noResize && Control)
    Control->SetWidth((resolution ? DeviceToScreenX(drawWidth, *resolution) : drawWidth) - 2 * Spacing);
  // The height is read after the width change, so a control that changed its height on resize is
  // measured as it now is.
  drawHeight = scaleY(GetImageHeight(nullptr) + 2 * Spacing);
  descent = scaleY(Spacing);
}

bool TRPControlItemInfo::OwnsControl(const TComponent* control) const {
  // Identity of the component; a null control on either side gives false.
  return Control && control && &Control->Component() == control;
}

void TRPControlItemInfo::CopyPropertiesFrom(const TCustomRPItemInfo& source) {
  // Percent width, resizability and visibility are copied only from another control item; the base
  // class copies the rest from any item.
  if (const auto* item = dynamic_cast<const TRPControlItemInfo*>(&source)) {
    PercentWidth = item->PercentWidth;
    ResizableFlag = item->ResizableFlag;
    Visible = item->Visible;
  }
  TRPRectItemInfo::CopyPropertiesFrom(source);
}

void TRPControlItemInfo::Inserting(TCustomRPData* rpData, AnsiString& text, bool safe) {
  if (Control) {
    // The control is hidden on insertion, and has no parent when safe is set or there is no
    // document.
    Control->SetVisible(false);
    Control->SetParent(safe || !rpData ? nullptr : rpData->GetParentControl());
  }
  TRPRectItemInfo::Inserting(rpData, text, safe);
}

void TRPControlItemInfo::MovingToUndoList(int32_t itemNo, TCustomRPData* rpData) {
  // The control leaves its parent before the host hears of the move; GoOnOrEndTheStep takes the
  // host's answer.
  if (Control) Control->SetParent(nullptr);
  if (rpData) GoOnOrEndTheStep(rpData->NotifyControlAction(rpcaMoveToUndoList, itemNo, this));
  TRPRectItemInfo::MovingToUndoList(itemNo, rpData);
}

void TRPControlItemInfo::MovingFromUndoList(int32_t itemNo, TCustomRPData* rpData) {
  // Without a document nothing is done, and the control keeps whatever parent it has.
  if (!rpData) return;
  GoOnOrEndTheStep(rpData->NotifyControlAction(rpcaMoveFromUndoList, itemNo, this));
  // The control is reparented only after the host's answer has been taken.
  if (Control) Control->SetParent(rpData->GetParentControl());
}

void TRPControlItemInfo::FocusItem() {
  // Only window controls can take focus here.
  if (Control && Control->IsWindowControl()) Control->SetFocus();
}

bool TRPControlItemInfo::SetIntProperty(int32_t code, int32_t value) {
  switch (code) {
    case rpipMinHeightOnPage:
      MinHeightOnPage = value;
      return true;
    case rpipResizable:
      ResizableFlag = value != 0;
      return true;
    case rpipVisible:
      Visible = value != 0;
      // The control is shown or hidden at once only when it has a parent; otherwise the flag waits
      // for AdjustControlPlacement.
      if (Control && Control->Parent()) Control->SetVisible(Visible);
      return true;
    default:
      return TRPRectItemInfo::SetIntProperty(code, value);
  }
}

bool TRPControlItemInfo::GetIntProperty(int32_t code, int32_t& value) const {
  switch (code) {
    case rpipMinHeightOnPage:
      value = MinHeightOnPage;
      return true;
    case rpipResizable:
      value = ResizableFlag ? 1 : 0;
      return true;
    case rpipVisible:
      value = Visible ? 1 : 0;
      return true;
    default:
      return TRPRectItemInfo::GetIntProperty(code, value);
  }
}

int32_t TRPControlItemInfo::GetRPFPropertyCount() const {
  // One line for each property that differs from its default (MinHeightOnPage above 0, resizable,
  // hidden); this count must match the lines SaveRPFProperties writes.
  return TRPRectItemInfo::GetRPFPropertyCount() + (MinHeightOnPage > 0 ? 1 : 0) + (ResizableFlag ? 1 : 0) +
         (Visible ? 0 : 1);
}

void TRPControlItemInfo::SaveRPFProperties(TStream& stream) const {
  TRPRectItemInfo::SaveRPFProperties(stream);
  if (MinHeightOnPage > 0) WriteRPFIntPropertyLine(stream, rpipMinHeightOnPage, MinHeightOnPage);
  if (ResizableFlag) WriteRPFIntPropertyLine(stream, rpipResizable, 1);
  if (!Visible) WriteRPFIntPropertyLine(stream, rpipVisible, 0);
}

void TRPControlItemInfo::Paint(int32_t x, int32_t y, TCanvas& canvas, uint32_t drawState,
                               const TRPStyle& rpStyle) const {
  if (!Visible) return;
  DrawItemStateFrames(canvas, x, y, GetImageWidth(nullptr), GetImageHeight(nullptr), Spacing, drawState, rpStyle);
}

bool TRPControlItemInfo::PrintToBitmap(TBitmap& bitmap, const TBitmap* image, int32_t partIndex,
                                       int32_t imageTop) const {
  // A hidden item or a missing image prints nothing and answers false.
  if (!Visible || !image) return false;
  TCanvas& canvas = *bitmap.Canvas();
  if (MinHeightOnPage > 0) {
    // An item that may be split over pages is drawn at the top; when a part is given, it is
    // shifted up by imageTop.
    canvas.Draw(0, partIndex >= 0 ? -imageTop : 0, image);
    return true;
  }
  // The bitmap grows to hold the image, which is then centred: a 100x50 bitmap and a 60x30 image
  // put the image at (20,10).
  if (bitmap.Width() < image->Width() || bitmap.Height() < image->Height())
    bitmap.SetSize(std::max(bitmap.Width(), image->Width()), std::max(bitmap.Height(), image->Height()));
  bitmap.Canvas()->Draw((bitmap.Width() - image->Width()) / 2, (bitmap.Height() - image->Height()) / 2, image);
  return true;
}

// --- Exports -------------------------------------------------------------------------------

void TRPControlItemInfo::SaveToHTML(TStream& stream, TRPHTMLSaveContext& context, const AnsiString&, int32_t) const {
  if (!Control || !context.RPData) return;
  const AnsiString text =
      context.RPData->SaveComponentToFile(AnsiToWide(context.Path), &Control->Component(), rpsfHTML);
  // An empty answer from the document writes nothing.
  if (!text.empty()) RPFWrite(stream, text);
}

void TRPControlItemInfo::SaveRTF(TStream& stream, TRPRTFSaveContext& context, const AnsiString&, int32_t) const {
  if (!Control || !context.RPData) return;
  const AnsiString text = context.RPData->SaveComponentToFile(AnsiToWide(context.Path), &Control->Component(), rpsfRTF);
  if (!text.empty()) RPFWrite(stream, text);
}

AnsiString TRPControlItemInfo::AsPlainText(int32_t, TCustomRPData* rpData, bool& textIsUnicode) const {
  // The text is never Unicode, whatever the document answers.
  textIsUnicode = false;
  if (!Control || !rpData) return {};
  return rpData->SaveComponentToFile({}, &Control->Component(), rpsfText);
}

// --- The native format ---------------------------------------------------------------------

void TRPControlItemInfo::SaveRPF(TStream& stream, IRPFStreaming& streaming, int32_t itemNo, int32_t paraNo,
                                 const AnsiString& name, const TRPMultiDrawItemPart*, bool forceSameAsPrev) const {
  const uint32_t options = streaming.Options();
  // The body is saved only when the option asks for it and there is a control.
  const bool body = (options & rpfoSaveControlsBody) && Control;
  const TRPFBodyMode mode = !body ? rpfbmNone : (options & rpfoSaveBinary) ? rpfbmBinary : rpfbmHex;
  // The line count is the property lines plus the name line, and two more with a body (class name
  // and body data).
  WriteRPFItemHeader(stream, *this, GetRPFPropertyCount() + (body ? 3 : 1), paraNo, forceSameAsPrev, mode, streaming);
  RPFWriteLine(stream, name);
  if (!body) {
    SaveRPFProperties(stream);
    return;
  }
  TComponent& component = Control->Component();
  RPFWriteLine(stream, StreamClassName(component));
  SaveRPFProperties(stream);
  // The host may prepare the control for writing and put it back after.
  auto* self = const_cast<TRPControlItemInfo*>(this);
  TCustomRPData* document = streaming.Document();
  // Either the before or the after answer may end the step.
  if (document) GoOnOrEndTheStep(document->NotifyControlAction(rpcaBeforeRPFSave, itemNo, self));
  if (mode == rpfbmBinary)
    RPFSaveControlBinary(stream, component);
  else
    RPFWriteLine(stream, RPFSaveControlToHex(component));
  if (document) GoOnOrEndTheStep(document->NotifyControlAction(rpcaAfterRPFSave, itemNo, self));
}

bool TRPControlItemInfo::ReadRPFLine(const AnsiString& s, IRPFStreaming& streaming, TRPFBodyMode mode, int32_t lineNo,
                                     int32_t lineCount, AnsiString& name, TRPFLineMode& lineMode,
                                     TRPFReadState& readState) {
  lineMode = rpflmText;
  // The last line ends the item, whatever its content.
  const bool last = lineNo + 1 >= lineCount;
  if (last) readState = rpfrsItemDone;
  // A control that arrives goes hidden into the document's window.
  const auto place = [&] {
    if (!Control) return;
    Control->SetVisible(false);
    Control->SetParent(streaming.ControlParent());
  };
  if (lineNo == 0) {
    name = s;
    if (mode == rpfbmNone) {
      Control = streaming.RequestControl(name, Tag);
      place();
    }
  } else if (mode == rpfbmNone) {
    // Without a body every later line is a property line.
    ReadRPFPropertyLine(s);
  } else if (lineNo == 1) {
    FReadClassName = s;
  } else if (last) {
    // The last line holds the body; a control already held is dropped before it is read.
    Control.reset();
    // A class nobody registered is skipped with its data: the document reads on without
    // the control when the options allow it.
    if (FindComponentClass(FReadClassName)) {
      std::unique_ptr<TComponent> component;
      const bool read = mode == rpfbmBinary ? RPFLoadControlFromBinaryStr(s, component, FReadClassName, nullptr)
                                            : RPFLoadControlFromHex(s, component, FReadClassName, nullptr);
      // Body data that cannot be decoded fails the whole read.
      if (!read) return false;
      Control = MakeRPItemControl(std::move(component));
      place();
    }
    // When there is no control (an unregistered class, or no factory), a warning is added, and the
    // read fails unless the options say to ignore unknown controls.
    if (!Control) {
      streaming.AddWarning(rpfwUnknownCtrls);
      if (!(streaming.Options() & rpfoIgnoreUnknownCtrls)) return false;
    }
  } else {
    ReadRPFPropertyLine(s);
  }
  // In binary mode the line before the last tells the reader that the next line is a binary block.
  if (mode == rpfbmBinary && lineNo + 2 == lineCount) lineMode = rpflmBinaryBlock;
  return true;
}
