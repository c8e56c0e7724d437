/*
 * Implements the picture item and its clickable variant: their size, their answers to boolean
 * queries, their properties read and written by code, their lines in the RPF stream, their palette
 * copies and their animator. The item's size comes from ImageWidth and ImageHeight when they are
 * positive, and otherwise from the part of Image that Crop leaves. Spacing is then added on each
 * side. Animators are kept up by one process-wide updater, which SetRPAnimatorUpdater sets and
 * UpdateAnimator consults. Counting and writing the stream's property lines share one function, so
 * the count always matches the lines written.
 */
#include "richtext/model/RPPictureItems.h"

#include <utility>

#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Metafile.h"
#include "richtext/model/RPData.h"
#include "richtext/model/RPGraphicHelpers.h"
#include "richtext/model/RPHtmlHelpers.h"

namespace {
// A function-local static, built on first use and shared by every item; it holds nothing until
// SetRPAnimatorUpdater is called.
TRPAnimatorUpdater& AnimatorUpdater() {
  static TRPAnimatorUpdater updater;
  return updater;
}
}  // namespace

// Creates an empty graphic of the source's own class through RPCreateGraphic and assigns the
// source into it; the caller owns the copy.
std::unique_ptr<TGraphic> CopyRPGraphic(const TGraphic& source) {
  std::unique_ptr<TGraphic> copy = RPCreateGraphic(source.ClassType());
  copy->Assign(&source);
  return copy;
}

// Animators already attached stay as they are until UpdateAnimator runs for their item.
void SetRPAnimatorUpdater(TRPAnimatorUpdater updater) { AnimatorUpdater() = std::move(updater); }

const TRPItemClassInfo TRPGraphicItemInfo::ClassInfo{"TRPGraphicItemInfo", &CreateRPItem<TRPGraphicItemInfo>};
const TRPItemClassInfo TRPHotGraphicItemInfo::ClassInfo{"TRPHotGraphicItemInfo", &CreateRPItem<TRPHotGraphicItemInfo>};

// Maps the built-in picture kinds to these class infos, so that items of those kinds are created
// as these classes.
void RegisterPictureItemClasses() {
  SetBuiltInItemClass(rpkindPicture, &TRPGraphicItemInfo::ClassInfo);
  SetBuiltInItemClass(rpkindHotPicture, &TRPHotGraphicItemInfo::ClassInfo);
}

// --- Picture ------------------------------------------------------------------------------

TRPGraphicItemInfo::TRPGraphicItemInfo(TCustomRPData* rpData, std::unique_ptr<TGraphic> graphic, TRPVAlign vAlign)
    : TRPGraphicItemInfo(rpData) {
  Image = std::move(graphic);
  VAlign = vAlign;
}

TRPGraphicItemInfo::~TRPGraphicItemInfo() = default;

// A positive ImageWidth wins; otherwise the crop's share of the graphic's pixels is used. For
// example, a 200-pixel image with Left and Right both 25000 shows 50000 parts, and
// 200*50000/100000 gives 100. With no image the result is 0.
int32_t TRPGraphicItemInfo::GetImageWidth(const IRPStyleSheet*) const {
  if (ImageWidth > 0) return ImageWidth;
  return Image ? Crop.ShownWidthPx(Image->Width()) : 0;
}

int32_t TRPGraphicItemInfo::GetImageHeight(const IRPStyleSheet*) const {
  if (ImageHeight > 0) return ImageHeight;
  return Image ? Crop.ShownHeightPx(Image->Height()) : 0;
}

// Spacing is added on both sides, so an image 100 pixels wide with Spacing 5 takes 110.
int32_t TRPGraphicItemInfo::GetWidth() const { return GetImageWidth(nullptr) + 2 * Spacing; }
int32_t TRPGraphicItemInfo::GetHeight() const { return GetImageHeight(nullptr) + 2 * Spacing; }

// Without a resolution, the width stays in screen pixels.
int32_t TRPGraphicItemInfo::GetMinWidth(const TRPResolution* resolution, TCanvas*, TCustomRPData*) const {
  return resolution ? ScreenToDeviceX(GetWidth(), *resolution) : GetWidth();
}

// Only a picture with an image has content or can be resized, and only one with an animator is
// live.
bool TRPGraphicItemInfo::GetBoolValue(TRPItemBoolQuery query) const {
  switch (query) {
    case rpibqHasContent:
      return Image != nullptr;
    case rpibqSelectAsObject:
    case rpibqResetsFontCache:
      return true;
    case rpibqResizable:
      return Image != nullptr && Resizable;
    case rpibqLive:
      return Animator != nullptr;
    default:
      return TRPRectItemInfo::GetBoolValue(query);
  }
}

bool TRPGraphicItemInfo::GetBoolValueEx(TRPItemBoolQueryEx query, const IRPStyleSheet* rpStyle) const {
  // Only a metafile prints as itself; any other graphic, or none, prints as a bitmap.
  if (query == rpibqxPrintAsBitmap) return dynamic_cast<const TMetafile*>(Image.get()) == nullptr;
  return TRPRectItemInfo::GetBoolValueEx(query, rpStyle);
}

// Picture fields are taken only from another picture, and the animator is never copied; the base
// properties are copied from any source.
void TRPGraphicItemInfo::CopyPropertiesFrom(const TCustomRPItemInfo& source) {
  if (auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(&source)) {
    Alt = picture->Alt;
    Resizable = picture->Resizable;
    ImageFileName = picture->ImageFileName;
    ImageWidth = picture->ImageWidth;
    ImageHeight = picture->ImageHeight;
    Crop = picture->Crop;
    NoHTMLImageSize = picture->NoHTMLImageSize;
    // Copies made before the old graphics go, so copying from itself keeps them.
    std::unique_ptr<TGraphic> image = picture->Image ? CopyRPGraphic(*picture->Image) : nullptr;
    std::unique_ptr<TGraphic> imageCopy = picture->ImageCopy ? CopyRPGraphic(*picture->ImageCopy) : nullptr;
    Image = std::move(image);
    ImageCopy = std::move(imageCopy);
  }
  TRPRectItemInfo::CopyPropertiesFrom(source);
}

// An animator moves here only when this item has none; it is rebound to this item before the
// updater gets its turn. The updater runs even when the source had no animator.
void TRPGraphicItemInfo::TakeOverAnimator(TCustomRPItemInfo& source, TCustomRPData* rpData) {
  auto* picture = dynamic_cast<TRPGraphicItemInfo*>(&source);
  if (Animator || !picture || picture == this) return;
  Animator = std::move(picture->Animator);
  if (Animator) Animator->Rebind(*this);
  UpdateAnimator(rpData);
}

void TRPGraphicItemInfo::UpdateAnimator(TCustomRPData* rpData) {
  // Without data nothing changes; with no updater set, any animator is dropped.
  if (!rpData) return;
  if (AnimatorUpdater())
    AnimatorUpdater()(*this, *rpData);
  else
    Animator.reset();
}

// An item going to the undo list keeps neither its palette copy nor its animator.
void TRPGraphicItemInfo::MovingToUndoList(int32_t itemNo, TCustomRPData* rpData) {
  ImageCopy.reset();
  Animator.reset();
  TRPRectItemInfo::MovingToUndoList(itemNo, rpData);
}

void TRPGraphicItemInfo::UpdatePaletteInfo(TRPPaletteAction action, bool forceRecreate, HPALETTE,
                                           const TLogPalette* logPalette) {
  // The existing copy survives only when the action makes copies, no recreation is forced and a
  // palette is given. So a repeated rppaCreateCopies does no work the second time.
  const bool copies = action == rppaCreateCopies || action == rppaCreateCopiesEx;
  if (!copies || forceRecreate || !logPalette) ImageCopy.reset();
  if (!logPalette || !Image) return;
  if (action == rppaAssignPalette) {
    // rppaAssignPalette changes the image itself and makes no copy.
    ApplyPaletteToGraphic(*Image, logPalette);
  } else if (copies && !ImageCopy) {
    std::unique_ptr<TGraphic> copy;
    // For rppaCreateCopiesEx a JPEG's copy is a bitmap; every other graphic, and every other
    // action, copies into its own class.
    if (action == rppaCreateCopiesEx && dynamic_cast<const TJPEGImage*>(Image.get()))
      copy = std::make_unique<TBitmap>();
    else
      copy = RPCreateGraphic(Image->ClassType());
    copy->Assign(Image.get());
    ApplyPaletteToGraphic(*copy, logPalette);
    ImageCopy = std::move(copy);
  }
}

// Properties that only a bitmap has answer false for any other graphic, so the caller can tell
// they were not applied. Crop sides are stored as given and held in range where they are read.
bool TRPGraphicItemInfo::SetIntProperty(int32_t code, int32_t value) {
  auto* bitmap = dynamic_cast<TBitmap*>(Image.get());
  switch (code) {
    case rpipWidth:
      ImageWidth = value;
      return true;
    case rpipHeight:
      ImageHeight = value;
      return true;
    case rpipTransparent:
      if (!bitmap) return false;
      bitmap->SetTransparent(value != 0);
      return true;
    case rpipTransparentMode:
      if (!bitmap) return false;
      // A value of 0 means automatic mode; any other value means fixed mode.
      bitmap->SetTransparentMode(value == 0 ? tmAuto : tmFixed);
      return true;
    case rpipTransparentColor:
      if (!bitmap) return false;
      bitmap->SetTransparentColor(static_cast<TColor>(value));
      return true;
    case rpipMinHeightOnPage:
      MinHeightOnPage = value;
      return true;
    case rpipResizable:
      Resizable = value != 0;
      return true;
    case rpipNoHTMLImageSize:
      NoHTMLImageSize = value != 0;
      return true;
    case rpipAnimationInterval:
      Interval = value;
      return true;
    case rpipCropLeft:
      Crop.Left = value;
      return true;
    case rpipCropTop:
      Crop.Top = value;
      return true;
    case rpipCropRight:
      Crop.Right = value;
      return true;
    case rpipCropBottom:
      Crop.Bottom = value;
      return true;
    default:
      return TRPRectItemInfo::SetIntProperty(code, value);
  }
}

// Mirrors SetIntProperty code for code, including false for bitmap-only properties when the image
// is not a bitmap.
bool TRPGraphicItemInfo::GetIntProperty(int32_t code, int32_t& value) const {
  const auto* bitmap = dynamic_cast<const TBitmap*>(Image.get());
  switch (code) {
    case rpipWidth:
      value = ImageWidth;
      return true;
    case rpipHeight:
      value = ImageHeight;
      return true;
    case rpipTransparent:
      if (!bitmap) return false;
      value = bitmap->Transparent() ? 1 : 0;
      return true;
    case rpipTransparentMode:
      if (!bitmap) return false;
      value = static_cast<int32_t>(bitmap->TransparentMode());
      return true;
    case rpipTransparentColor:
      if (!bitmap) return false;
      value = static_cast<int32_t>(bitmap->TransparentColor());
      return true;
    case rpipMinHeightOnPage:
      value = MinHeightOnPage;
      return true;
    case rpipResizable:
      value = Resizable ? 1 : 0;
      return true;
    case rpipNoHTMLImageSize:
      value = NoHTMLImageSize ? 1 : 0;
      return true;
    case rpipAnimationInterval:
      value = Interval;
      return true;
    case rpipCropLeft:
      value = Crop.Left;
      return true;
    case rpipCropTop:
      value = Crop.Top;
      return true;
    case rpipCropRight:
      value = Crop.Right;
      return true;
    case rpipCropBottom:
      value = Crop.Bottom;
      return true;
    default:
      return TRPRectItemInfo::GetIntProperty(code, value);
  }
}

bool TRPGraphicItemInfo::SetStrProperty(int32_t code, const AnsiString& value) {
  switch (code) {
    case rpspAlt:
      Alt = value;
      return true;
    case rpspFileName:
      ImageFileName = value;
      return true;
    default:
      return TRPRectItemInfo::SetStrProperty(code, value);
  }
}

bool TRPGraphicItemInfo::GetStrProperty(int32_t code, AnsiString& value) const {
  switch (code) {
    case rpspAlt:
      value = Alt;
      return true;
    case rpspFileName:
      value = ImageFileName;
      return true;
    default:
      return TRPRectItemInfo::GetStrProperty(code, value);
  }
}

namespace {
// The property lines of a picture after the inherited ones, in the order they are
// written; count only (stream null) or written.
int32_t PictureProperties(const TRPGraphicItemInfo& item, TStream* stream) {
  // Each line counts whether or not it is written, so both passes give the same count.
  int32_t count = 0;
  auto intLine = [&](int32_t code, int32_t value) {
    if (stream) WriteRPFIntPropertyLine(*stream, code, value);
    ++count;
  };
  auto strLine = [&](int32_t code, const AnsiString& value) {
    if (stream) WriteRPFStrPropertyLine(*stream, code, value);
    ++count;
  };
  // Only values that differ from their defaults are written: Resizable only when off, and sizes
  // only when positive.
  if (!item.Resizable) intLine(rpipResizable, 0);
  if (item.ImageWidth > 0) intLine(rpipWidth, item.ImageWidth);
  if (item.ImageHeight > 0) intLine(rpipHeight, item.ImageHeight);
  // The crop's sides after the size: a reader that does not know them (this program
  // before it cropped) passes them over and shows the whole picture in the same box, so
  // the document keeps its layout.
  if (item.Crop.Left != 0) intLine(rpipCropLeft, item.Crop.Left);
  if (item.Crop.Top != 0) intLine(rpipCropTop, item.Crop.Top);
  if (item.Crop.Right != 0) intLine(rpipCropRight, item.Crop.Right);
  if (item.Crop.Bottom != 0) intLine(rpipCropBottom, item.Crop.Bottom);
  if (item.MinHeightOnPage > 0) intLine(rpipMinHeightOnPage, item.MinHeightOnPage);
  if (item.NoHTMLImageSize) intLine(rpipNoHTMLImageSize, 1);
  if (item.Interval > 0) intLine(rpipAnimationInterval, item.Interval);
  // Transparency lines are written only for a transparent bitmap, and the colour only in fixed
  // mode.
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(item.Image.get()); bitmap && bitmap->Transparent()) {
    intLine(rpipTransparent, 1);
    intLine(rpipTransparentMode, static_cast<int32_t>(bitmap->TransparentMode()));
    if (bitmap->TransparentMode() == tmFixed)
      intLine(rpipTransparentColor, static_cast<int32_t>(bitmap->TransparentColor()));
  }
  if (!item.ImageFileName.empty()) strLine(rpspFileName, item.ImageFileName);
  if (!item.Alt.empty()) strLine(rpspAlt, item.Alt);
  return count;
}
}  // namespace

// This count must equal the lines SaveRPFProperties writes, so both come from PictureProperties.
int32_t TRPGraphicItemInfo::GetRPFPropertyCount() const {
  return TRPRectItemInfo::GetRPFPropertyCount() + PictureProperties(*this, nullptr);
}

void TRPGraphicItemInfo::SaveRPFProperties(TStream& stream) const {
  TRPRectItemInfo::SaveRPFProperties(stream);
  PictureProperties(*this, &stream);
}

bool TRPGraphicItemInfo::PrintsInParts() const {
  // Printing in parts needs a bitmap print, a minimum height on the page and no crop in range.
  if (!GetBoolValueEx(rpibqxPrintAsBitmap, nullptr) || MinHeightOnPage == 0 || !Crop.InRange().Empty()) return false;
  // The picture must also not be stretched vertically: a 200-pixel-high image with ImageHeight 300
  // does not print in parts, while ImageHeight 0 or 200 does.
  return !(ImageHeight > 0 && Image && ImageHeight != Image->Height());
}

// --- Hot picture --------------------------------------------------------------------------

TRPHotGraphicItemInfo::TRPHotGraphicItemInfo(TCustomRPData* rpData, std::unique_ptr<TGraphic> graphic, TRPVAlign vAlign)
    : TRPGraphicItemInfo(rpData, std::move(graphic), vAlign) {
  // Set after the picture constructor, so the item reads as the hot kind.
  StyleNo = rpkindHotPicture;
}

bool TRPHotGraphicItemInfo::GetBoolValueEx(TRPItemBoolQueryEx query, const IRPStyleSheet* rpStyle) const {
  switch (query) {
    // A hot picture is a jump: it takes focus and shows the jump cursor.
    case rpibqxJump:
    case rpibqxFocusable:
    case rpibqxJumpCursor:
      return true;
    default:
      return TRPGraphicItemInfo::GetBoolValueEx(query, rpStyle);
  }
}

void TRPHotGraphicItemInfo::ExecuteJump(TCustomRPData* rpData) {
  // Without data nothing happens; otherwise the data runs the jump for this item's JumpID.
  if (rpData) rpData->ExecuteItemJump(JumpID);
}
