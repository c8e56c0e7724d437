#include "richtext/interchange/RPRTFPictureSize.h"

#include <algorithm>

#include "platform/base/Numbers.h"
#include "platform/graphics/Metafile.h"
#include "richtext/interchange/RPRTFLimits.h"

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kHundredthsMmPerInch = 2540;

bool IsMetafileKind(TRPRTFPictureKind kind) { return kind == rtf_pict_WMF || kind == rtf_pict_EMF; }
bool IsBitmapKind(TRPRTFPictureKind kind) { return kind == rtf_pict_DIB || kind == rtf_pict_DDB; }

// One axis of a picture as its words give it, in exact pixels.
struct TPictureAxis {
  double BasePx = 0;  // the goal, else the picture's own size
  double CutFirstPx = 0, CutSecondPx = 0;
  int32_t ScalePercent = 100;
  double FramePx = 0;  // the shape's frame the picture fills; 0: none
};

// The picture's own side in exact pixels: a metafile's from its size in 0.01 mm, a
// stand-in's as the picture's data states it in its header, else as the picture's words
// state it (a metafile's or a bitmap's), else the graphic's pixels.
double OwnSidePx(const TRPRTFPicture& picture, const TGraphic& graphic, bool standIn, bool width,
                 double pixelsPerInch) {
  const int32_t graphicSide = width ? graphic.Width() : graphic.Height();
  if (standIn) {
    const int32_t dataSide = width ? picture.DataW : picture.DataH;
    const int32_t wordSide = width ? picture.PicW : picture.PicH;
    const bool metafile = IsMetafileKind(picture.PicType);
    const int32_t statedSide = dataSide > 0 ? dataSide : metafile || IsBitmapKind(picture.PicType) ? wordSide : 0;
    if (statedSide <= 0) return graphicSide;
    return metafile ? statedSide * pixelsPerInch / kHundredthsMmPerInch : statedSide;
  }
  if (const auto* metafile = dynamic_cast<const TMetafile*>(&graphic)) {
    const int32_t mm = width ? metafile->MMWidth() : metafile->MMHeight();
    if (mm > 0) return mm * pixelsPerInch / kHundredthsMmPerInch;
  }
  return graphicSide;
}

constexpr double kMaxRoomSides = static_cast<double>(TRPPictureCrop::MaxRoomParts) / TRPPictureCrop::WholeSide;

// A crop in twips as pixels of the base: a negative crop adds room, at most the most a
// picture's crop adds.
double CutPx(int32_t cutTwips, double basePx, double pixelsPerInch) {
  return std::max(cutTwips * pixelsPerInch / kTwipsPerInch, -basePx * kMaxRoomSides);
}

TPictureAxis AxisOf(double ownPx, int32_t goalTwips, int32_t scalePercent, int32_t cutFirstTwips,
                    int32_t cutSecondTwips, int32_t frameTwips, double pixelsPerInch) {
  TPictureAxis axis;
  axis.FramePx = frameTwips > 0 ? frameTwips * pixelsPerInch / kTwipsPerInch : 0;
  axis.BasePx = goalTwips > 0 ? goalTwips * pixelsPerInch / kTwipsPerInch : ownPx;
  axis.CutFirstPx = CutPx(cutFirstTwips, axis.BasePx, pixelsPerInch);
  axis.CutSecondPx = CutPx(cutSecondTwips, axis.BasePx, pixelsPerInch);
  axis.ScalePercent = scalePercent > 0 ? scalePercent : 100;
  return axis;
}

// What the crops leave of the base; none (0) when they take it all. Crops of whole twips
// that take the axis whole leave a rounding error of the order of 1e-15 pixels, no
// sliver: the least a base of twips or hundredths of a millimetre and crops of twips
// leave is 5e-4 pixels.
double VisiblePx(const TPictureAxis& axis) {
  constexpr double kRoundingErrorPx = 1e-9;
  const double visiblePx = axis.BasePx - axis.CutFirstPx - axis.CutSecondPx;
  return visiblePx > kRoundingErrorPx ? visiblePx : 0;
}

// The parts of the base a cut takes, in the crop's hundred-thousandths: a side cuts no
// more than the whole base.
int32_t CropParts(double cutPx, double basePx) {
  if (basePx <= 0) return 0;
  return static_cast<int32_t>(Round(std::min(cutPx / basePx, 1.0) * TRPPictureCrop::WholeSide));
}

// The crop's sides of an axis. An axis of which something shows keeps at least a part of
// it, however close to the whole its crops come.
void AxisCrop(const TPictureAxis& axis, int32_t& first, int32_t& second) {
  first = CropParts(axis.CutFirstPx, axis.BasePx);
  second = CropParts(axis.CutSecondPx, axis.BasePx);
  const int32_t over = first + second - (TRPPictureCrop::WholeSide - 1);
  if (VisiblePx(axis) <= 0 || over <= 0) return;
  (second >= first ? second : first) -= over;
}

// The side shown: what the crop leaves of the base (all of it when the crop cuts this
// axis nowhere), times the scale, or the shape's frame that the picture fills, rounded
// once; none when the crops leave nothing, else at least a pixel, at most the cap.
int32_t ShownSidePx(const TPictureAxis& axis, bool cropped) {
  const double visiblePx = cropped ? VisiblePx(axis) : axis.BasePx;
  if (visiblePx <= 0) return 0;
  const double framedPx = axis.FramePx > 0 ? axis.FramePx : visiblePx * axis.ScalePercent / 100;
  const double shownPx = std::min(framedPx, double{RPRTFMaxPixels});
  return std::max<int32_t>(1, static_cast<int32_t>(Round(shownPx)));
}

}  // namespace

TRPRTFShownPicture RTFShownPicture(const TRPRTFPicture& picture, const TGraphic& graphic, bool standIn,
                                   double pixelsPerInch) {
  const double ownWidth = OwnSidePx(picture, graphic, standIn, true, pixelsPerInch);
  const double ownHeight = OwnSidePx(picture, graphic, standIn, false, pixelsPerInch);
  const TPictureAxis x = AxisOf(ownWidth, picture.PicWGoal, picture.PicScaleX, picture.PicCropL, picture.PicCropR,
                                picture.FrameWidth, pixelsPerInch);
  const TPictureAxis y = AxisOf(ownHeight, picture.PicHGoal, picture.PicScaleY, picture.PicCropT, picture.PicCropB,
                                picture.FrameHeight, pixelsPerInch);
  TRPRTFShownPicture shown;
  AxisCrop(x, shown.Crop.Left, shown.Crop.Right);
  AxisCrop(y, shown.Crop.Top, shown.Crop.Bottom);
  shown.ShownPx.cx = ShownSidePx(x, shown.Crop.Left != 0 || shown.Crop.Right != 0);
  shown.ShownPx.cy = ShownSidePx(y, shown.Crop.Top != 0 || shown.Crop.Bottom != 0);
  return shown;
}
