// Pictures and bullets as RTF picture groups.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Format.h"
#include "platform/base/Numbers.h"
#include "platform/base/Streams.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Metafile.h"
#include "richtext/model/RPBulletItems.h"
#include "richtext/model/RPFStreamHelpers.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPRTFConversions.h"

namespace {
// The bitmap file header that RTF's \dibitmap leaves out, in hex digits.
constexpr size_t BitmapFileHeaderHexChars = 28;
// The placeable header that RTF's \wmetafile leaves out, in hex digits.
constexpr size_t PlaceableHeaderHexChars = 44;

TGraphicClass& PngGraphicClass() {
  static TGraphicClass pngClass = nullptr;
  return pngClass;
}

// The twips of a side shown at px pixels, 15 a pixel, within what a control word holds.
int64_t TwipsOfPx(int32_t px) { return std::min<int64_t>(int64_t{std::max(px, 0)} * 15, INT32_MAX); }

// A side's words: its goal, the crops of its two ends (twips of the goal) and its scale.
// A side without crops states the shown twips as its goal. A cropped side states its goal
// and crops at a scale other than 100 %, because some readers (LibreOffice 7.4) take the
// crops of a side only when it is scaled: 50 %, its goal and crops at twice the shown size,
// or where a crop would then say more than such a reader holds (kMaxCropTwips), the least
// of 150, 300, 500, 750 and 1500 % that keeps them within it. The twips (goal - crops) are
// the shown twips over the scale, a whole number at each of these scales, so that
// (goal - crops) x scale is the shown size exactly whatever the crops round to; a crop is
// negative for room added. A goal past what a word holds is held there, the crops taking
// what is left in their proportion. A side whose crops leave nothing states its own twips,
// doubled (within the most a crop says), as its goal and crops that take all of it, in
// their proportion, at 50 %.
struct TRtfGoalSide {
  int64_t Goal = 0, First = 0, Second = 0;
  int32_t ScalePercent = 100;
};

// The most twips a crop may say: LibreOffice 7.4 holds a crop as a 16-bit count of
// 0.01 mm (32767 of them are 18577 twips), and reads a larger one as another.
constexpr int64_t kMaxCropTwips = 18577;

// The goal and crops of a side whose crops leave visible twips of it (shownParts of the
// whole side).
TRtfGoalSide CroppedGoalSide(int64_t visible, int64_t shownParts, int32_t firstParts, int32_t secondParts) {
  constexpr double kWholeSide = TRPPictureCrop::WholeSide;
  // Two below the largest word, so that the crops rounded up still fit.
  constexpr int64_t kMaxGoal = INT32_MAX - 2;
  TRtfGoalSide side;
  const double goal = static_cast<double>(visible) * kWholeSide / static_cast<double>(shownParts);
  if (goal <= static_cast<double>(kMaxGoal)) {
    side.First = Round(goal * firstParts / kWholeSide);
    side.Second = Round(goal * secondParts / kWholeSide);
  } else {
    const double cutParts = static_cast<double>(int64_t{firstParts} + secondParts);
    const double cut = std::max(static_cast<double>(kMaxGoal - visible), 0.0);
    side.First = Round(cut * firstParts / cutParts);
    side.Second = Round(cut * secondParts / cutParts);
  }
  side.Goal = visible + side.First + side.Second;
  return side;
}

TRtfGoalSide GoalSide(int64_t shownTwips, int64_t ownTwips, int32_t firstParts, int32_t secondParts) {
  if (firstParts == 0 && secondParts == 0) return {shownTwips, 0, 0, 100};
  const int64_t cutParts = int64_t{firstParts} + secondParts;
  const int64_t shownParts = TRPPictureCrop::WholeSide - cutParts;
  TRtfGoalSide side;
  if (shownParts <= 0) {
    side.Goal = std::clamp<int64_t>(2 * ownTwips, 2, kMaxCropTwips);
    side.First = Round(static_cast<double>(side.Goal) * firstParts / static_cast<double>(cutParts));
    side.Second = side.Goal - side.First;
    side.ScalePercent = 50;
    return side;
  }
  // Shown twips are 15 a pixel: at each of these scales they are whole twips unscaled.
  // The larger scales keep large crops within what a crop says; the smaller ones give a
  // picture that is a sliver of the room its crops add a goal of a twip or more (a goal
  // of none would read as the picture's own size). The first scale that does both is
  // taken, else the first that gives a goal.
  TRtfGoalSide firstWithGoal;
  for (const int32_t scale : {50, 150, 300, 500, 750, 1500, 25, 10, 5, 2, 1}) {
    side = CroppedGoalSide(std::min<int64_t>(shownTwips * 100 / scale, INT32_MAX), shownParts, firstParts, secondParts);
    side.ScalePercent = scale;
    if (side.Goal < 1) continue;
    if (std::max(std::abs(side.First), std::abs(side.Second)) <= kMaxCropTwips) return side;
    if (firstWithGoal.Goal < 1) firstWithGoal = side;
  }
  return firstWithGoal.Goal >= 1 ? firstWithGoal : side;
}
}  // namespace

AnsiString RtfPictureSizeWords(TSize shownPx, const TRPPictureCrop& crop, TSize ownPx) {
  const TRPPictureCrop inRange = crop.InRange();
  const bool widthShows = inRange.ShownWidthParts() > 0, heightShows = inRange.ShownHeightParts() > 0;
  if ((widthShows && shownPx.cx <= 0) || (heightShows && shownPx.cy <= 0)) return {};
  const TRtfGoalSide x =
      GoalSide(widthShows ? TwipsOfPx(shownPx.cx) : 0, TwipsOfPx(ownPx.cx), inRange.Left, inRange.Right);
  const TRtfGoalSide y =
      GoalSide(heightShows ? TwipsOfPx(shownPx.cy) : 0, TwipsOfPx(ownPx.cy), inRange.Top, inRange.Bottom);
  AnsiString words = "\\picwgoal" + std::to_string(x.Goal) + "\\pichgoal" + std::to_string(y.Goal);
  const auto cropWord = [&words](const char* word, int64_t twips) {
    if (twips != 0) words += word + std::to_string(twips);
  };
  cropWord("\\piccropl", x.First);
  cropWord("\\piccropt", y.First);
  cropWord("\\piccropr", x.Second);
  cropWord("\\piccropb", y.Second);
  if (x.ScalePercent != 100) words += "\\picscalex" + std::to_string(x.ScalePercent);
  if (y.ScalePercent != 100) words += "\\picscaley" + std::to_string(y.ScalePercent);
  return words;
}

namespace {
// A bitmap of any graphic: assigned, or, when the graphic cannot become one, the graphic
// drawn on white.
std::unique_ptr<TBitmap> AsBitmap(const TGraphic& graphic) {
  auto bitmap = std::make_unique<TBitmap>();
  try {
    bitmap->Assign(&graphic);
    return bitmap;
  } catch (const Exception&) {
  }
  bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(graphic.Width(), graphic.Height());
  TCanvas& canvas = *bitmap->Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, bitmap->Width(), bitmap->Height()));
  try {
    canvas.Draw(0, 0, &graphic);
  } catch (const Exception&) {
  }
  return bitmap;
}
}  // namespace

void SetRPPngGraphicClass(TGraphicClass graphicClass) { PngGraphicClass() = graphicClass; }
TGraphicClass GetRPPngGraphicClass() { return PngGraphicClass(); }

namespace {
// The size words given, or those of the graphic shown at its own size.
AnsiString SizeWordsOr(const AnsiString& sizeWords, const TGraphic& graphic) {
  return sizeWords.empty() ? RtfPictureSizeWords({graphic.Width(), graphic.Height()}, {}) : sizeWords;
}
}  // namespace

AnsiString RtfBitmapPicture(const TBitmap& bitmap, const AnsiString& sizeWords) {
  const AnsiString hex = RPFSavePictureToHex(bitmap);
  return "{\\pict" +
         Format("\\dibitmap0\\wbmwidthbytes%d\\picw%d\\pich%d",
                {bitmap.BytesPerScanLine(), bitmap.Width(), bitmap.Height()}) +
         SizeWordsOr(sizeWords, bitmap) + " " + hex.substr(std::min(hex.size(), BitmapFileHeaderHexChars)) + "}";
}

void TRPGraphicItemInfo::SaveRTF(TStream& stream, TRPRTFSaveContext& context, const AnsiString&, int32_t) const {
  if (Image) RPFWrite(stream, RtfPicture(context));
}

namespace {
// A metafile as it is when enhanced (unless the options ask for Windows metafiles), else
// a Windows metafile (a converted copy of an enhanced one) without its placeable header;
// both with the sizes in 0.01 mm, then the size words. The export's conversions (none:
// each picture converted for itself) convert identical data once and keep an enhanced
// metafile whose conversion does not fit their total as it is, so that the export stays
// in proportion to the document.
AnsiString RtfMetafilePicture(const TMetafile& metafile, const AnsiString& sizeWords, uint32_t rtfOptions,
                              TRPRTFConversions* conversions) {
  const AnsiString sizes = Format("\\picw%d\\pich%d", {metafile.MMWidth(), metafile.MMHeight()}) + sizeWords + " ";
  std::unique_ptr<TMetafile> ownConversion;
  const TMetafile* converted = nullptr;
  if (metafile.Enhanced() && (rtfOptions & rprtfSaveEMFAsWMF)) {
    if (conversions) {
      converted = conversions->Converted(metafile);
    } else {
      ownConversion = ConvertedMetafile(metafile);
      converted = ownConversion.get();
    }
  }
  if (metafile.Enhanced() && !converted) return "{\\pict\\emfblip" + sizes + RPFSavePictureToHex(metafile) + "}";
  const AnsiString hex = RPFSavePictureToHex(converted ? *converted : metafile);
  return "{\\pict\\wmetafile8" + sizes + hex.substr(std::min(hex.size(), PlaceableHeaderHexChars)) + "}";
}

// A picture of widthPx x heightPx drawn by draw into a new metafile (a drawing that
// raises leaves it empty): enhanced, with the millimetre sizes, or a Windows metafile
// with the pixel sizes and without its placeable header; then the size words.
AnsiString RtfDrawnMetafilePicture(int32_t widthPx, int32_t heightPx, const std::function<void(TCanvas&)>& draw,
                                   const AnsiString& sizeWords, bool enhanced) {
  TMetafile metafile;
  metafile.SetEnhanced(enhanced);
  {
    TMetafileCanvas canvas(metafile, widthPx, heightPx);
    try {
      draw(canvas);
    } catch (const Exception&) {
    }
    canvas.Close();
  }
  const AnsiString hex = RPFSavePictureToHex(metafile);
  if (enhanced)
    return "{\\pict" + Format("\\emfblip\\picw%d\\pich%d", {metafile.MMWidth(), metafile.MMHeight()}) + sizeWords +
           " " + hex + "}";
  return "{\\pict" + Format("\\wmetafile1\\picw%d\\pich%d", {widthPx, heightPx}) + sizeWords + " " +
         hex.substr(std::min(hex.size(), PlaceableHeaderHexChars)) + "}";
}
}  // namespace

AnsiString RtfGraphicPicture(const TGraphic& graphic, uint32_t rtfOptions, TRPRTFConversions* conversions,
                             const AnsiString& sizeWords) {
  const int32_t width = graphic.Width(), height = graphic.Height();
  const AnsiString size = SizeWordsOr(sizeWords, graphic);
  const bool jpeg = dynamic_cast<const TJPEGImage*>(&graphic) != nullptr;
  const bool png = PngGraphicClass() && graphic.ClassType() == PngGraphicClass();
  if ((jpeg && (rtfOptions & rprtfSaveJpegAsJpeg)) || png)
    return "{\\pict" + Format(jpeg ? "\\jpegblip\\picw%d\\pich%d" : "\\pngblip\\picw%d\\pich%d", {width, height}) +
           size + " " + RPFSavePictureToHex(graphic) + "}";
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic)) return RtfBitmapPicture(*bitmap, size);
  // A picture stored as a bitmap goes out as the bitmap it shows.
  if (graphic.StoredClass() == &TBitmap::ClassInfo) return RtfBitmapPicture(*AsBitmap(graphic), size);
  if (const auto* metafile = dynamic_cast<const TMetafile*>(&graphic))
    return RtfMetafilePicture(*metafile, size, rtfOptions, conversions);
  if (rtfOptions & rprtfSaveBitmapDefault) return RtfBitmapPicture(*AsBitmap(graphic), size);
  return RtfDrawnMetafilePicture(
      width, height, [&](TCanvas& canvas) { canvas.Draw(0, 0, &graphic); }, size,
      (rtfOptions & rprtfSaveEMFDefault) != 0);
}

AnsiString RtfImageListPicture(const TCustomImageList& imageList, int32_t index, uint32_t rtfOptions) {
  if (!(rtfOptions & rprtfSaveBitmapDefault))
    return RtfDrawnMetafilePicture(
        imageList.Width(), imageList.Height(), [&](TCanvas& canvas) { imageList.Draw(canvas, 0, 0, index); }, {},
        /*enhanced=*/false);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(imageList.Width(), imageList.Height());
  bitmap.Canvas()->Brush().SetColor(clWhite);
  bitmap.Canvas()->FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
  imageList.Draw(*bitmap.Canvas(), 0, 0, index);
  return RtfBitmapPicture(bitmap, {});
}

// Every picture states the size it shows at as its goal and crops, which readers take
// whole, so that it reads back to the pixel where a percentage of its own size would
// round it (and a metafile's own size, in 0.01 mm, would be rounded before it).
AnsiString TRPGraphicItemInfo::RtfPicture(const TRPRTFSaveContext& context) const {
  const AnsiString size =
      RtfPictureSizeWords({GetImageWidth(nullptr), GetImageHeight(nullptr)}, Crop, {Image->Width(), Image->Height()});
  return RtfGraphicPicture(*Image, context.Options, context.Conversions, size);
}

void TRPBulletItemInfo::SaveRTF(TStream& stream, TRPRTFSaveContext& context, const AnsiString&, int32_t) const {
  if (!ImageList || ImageIndex < 0 || ImageIndex >= ImageList->Count()) return;
  RPFWrite(stream, RtfImageListPicture(*ImageList, ImageIndex, context.Options));
}
