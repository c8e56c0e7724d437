#include "richtext/interchange/RPHTMLPictures.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "imaging/png/PngCodec.h"
#include "platform/base/Blake2b.h"
#include "platform/base/ScopeExit.h"
#include "platform/base/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/SizeBounds.h"
#include "richtext/model/RPHtmlHelpers.h"

namespace {

// What tells one drawing from another: its size and background, the part of the
// metafile it shows, the size the metafile states (by which its records are placed), then
// its bytes.
std::string DrawingKey(const TMetafile& metafile, TSize size, TColor background, const TRPPictureCrop& crop) {
  std::string key = std::to_string(size.cx) + 'x' + std::to_string(size.cy) + '@' + std::to_string(background) + '[' +
                    std::to_string(crop.Left) + ',' + std::to_string(crop.Top) + ',' + std::to_string(crop.Right) +
                    ',' + std::to_string(crop.Bottom) + "]/" + std::to_string(metafile.MMWidth()) + 'x' +
                    std::to_string(metafile.MMHeight()) + ':';
  const std::vector<uint8_t> bytes = metafile.SavedBytes();
  key.append(bytes.begin(), bytes.end());
  return key;
}

// A PNG picture of size (each side at least 1) filled with background (white for none).
std::unique_ptr<TPNGObject> BackgroundPng(TSize size, TColor background) {
  auto png = std::make_unique<TPNGObject>();
  png->BuildWhiteImage(size.cx, size.cy);
  if (background != clNone && background != clWhite) {  // the image starts white
    TCanvas& canvas = *png->Canvas();
    canvas.Brush().SetColor(background);
    canvas.FillRect(Rect(0, 0, size.cx, size.cy));
  }
  return png;
}

// The part crop leaves of the metafile drawn at size (each side at least 1) over
// background, straight into a PNG picture's pixels (the whole metafile played stretched
// around it, what falls beyond the picture left out), its play inside work (what a caller
// has left for plays).
std::unique_ptr<TGraphic> DrawnPicture(const TMetafile& metafile, TSize size, TColor background,
                                       const TRPPictureCrop& crop, TWorkMeter& work) {
  std::unique_ptr<TPNGObject> png = BackgroundPng(size, background);
  TCanvas& canvas = *png->Canvas();
  TDeviceContext& context = *canvas.Handle();
  context.Meter = &work;
  const TScopeExit unmetered([&context] { context.Meter = nullptr; });
  canvas.StretchDraw(RPWholePictureBox(Rect(0, 0, size.cx, size.cy), crop), &metafile);
  return png;
}

// The size a cropped picture of pixels goes out at: what the page shows its shown part
// at (wanted), never more pixels than that part holds (shownPx, the room a crop adds
// counted), at least one each way.
TSize PartSize(TSize wantedPx, TSize shownPx) {
  return TSize{std::clamp(wantedPx.cx, 1, std::max(shownPx.cx, 1)),
               std::clamp(wantedPx.cy, 1, std::max(shownPx.cy, 1))};
}

// The shown part of a picture of pixels drawn at size, as a page places it (placement,
// in a box of size): a PNG whose part fills it sampled into a PNG of its own kind, one
// whose crop adds room (nothing is drawn there) drawn over the background into a PNG
// (a palette one kept so where it can be); any other picture drawn over the background.
// The background is white for none.
std::unique_ptr<TGraphic> PartOf(const TGraphic& picture, const TRPPicturePlacement& placement, TSize size,
                                 TColor background) {
  const TRect box = Rect(0, 0, size.cx, size.cy);
  const TColor room = background == clNone ? clWhite : background;
  if (const auto* png = dynamic_cast<const TPNGObject*>(&picture)) {
    if (!placement.Visible) return png->PartOverBackground({}, {}, size, room);
    if (!(placement.Dest == box)) return png->PartOverBackground(placement.Source, placement.Dest, size, room);
    std::unique_ptr<TPNGObject> part = png->SampledPart(placement.Source, size);
    part->KeepTwoBitDepth = true;  // of the picture's own depth, 2 bits too
    return part;
  }
  auto part = std::make_unique<TBitmap>();
  part->SetPixelFormat(pf24bit);
  part->SetSize(size.cx, size.cy);
  TCanvas& canvas = *part->Canvas();
  canvas.Brush().SetColor(room);
  canvas.FillRect(box);
  if (placement.Visible) canvas.StretchDrawPart(placement.Dest, &picture, placement.Source);
  return part;
}

// What tells the content of a picture from every other: its class, then what it would be
// saved as; of a PNG, whose saving compresses its pixels anew, what that is made of (the
// bytes of its other chunks, its pixels, alpha and low bytes, its gamma curves and
// settings), each piece with its length.
std::string ContentDigest(const TGraphic& picture) {
  TBlake2b digest;
  const auto piece = [&digest](const void* bytes, size_t count) {
    digest.UpdateNumber(count);
    digest.Update(bytes, count);
  };
  const std::string_view className = picture.ClassType()->ClassName;
  piece(className.data(), className.size());
  TMemoryStream saved;
  const auto* png = dynamic_cast<const TPNGObject*>(&picture);
  if (!png || png->Empty()) {
    picture.SaveToStream(saved);
    piece(saved.Memory(), static_cast<size_t>(saved.Size()));
    return digest.Final();
  }
  for (const auto& chunk : png->ChunkList())
    if (!dynamic_cast<const TChunkIDAT*>(chunk.get())) chunk->WriteChunk(saved);
  piece(saved.Memory(), static_cast<size_t>(saved.Size()));
  const TChunkIHDR& header = png->HeaderChunk();
  const auto rowBytes = static_cast<size_t>(header.RowStride);
  for (int32_t y = 0; y < png->Height(); ++y) piece(png->RowPointer(y), rowBytes);
  piece(header.AlphaPlane.data(), header.AlphaPlane.size());
  piece(header.LowBytePlane.data(), header.LowBytePlane.size());
  piece(png->GammaCurve.data(), png->GammaCurve.size());
  piece(png->InverseGammaCurve.data(), png->InverseGammaCurve.size());
  for (const uint64_t setting : {uint64_t{png->InterlaceMode}, uint64_t{png->RowFilterSet}, uint64_t{png->DeflateLevel},
                                 uint64_t{png->IdatLimit()}})
    digest.UpdateNumber(setting);
  return digest.Final();
}

}  // namespace

TRPHTMLPictures::TRPHTMLPictures(const TRPSaveLimits& limits)
    : FLongestSidePx(limits.HtmlDrawnLongestSidePx),
      FPicturePixels(limits.MaxHtmlDrawnPicturePixels),
      FCroppedShareTimes(limits.MaxHtmlCroppedShareTimesPicturePixels),
      FPixelsLeft(limits.HtmlDrawnPixelAllowance, limits.HtmlDrawnPixelsPerMetafileByte, limits.MaxHtmlDrawnPixels),
      FPlayWork(limits.MaxHtmlPlayWork),
      FLocationBytesLeft(limits.HtmlPictureLocationAllowance, limits.HtmlPictureLocationBytesPerMetafileByte,
                         limits.MaxHtmlPictureLocationBytes) {}

AnsiString TRPHTMLPictures::Save(const TGraphic& graphic, TColor background, TSize wantedPx, const TPageSaving& saving,
                                 const TRPPictureCrop& crop) {
  const TRPPictureCrop shown = crop.InRange();
  const auto* metafile = dynamic_cast<const TMetafile*>(&graphic);
  // A metafile the export keeps goes out as it is, whole: drawing its part would play it
  // outside every total.
  if (metafile && !IsSavedAsItIsForHTML(graphic)) return SaveDrawing(*metafile, background, wantedPx, saving, shown);
  if (!metafile && !shown.Empty() && graphic.Width() > 0 && graphic.Height() > 0)
    return SaveCroppedPart(graphic, background, wantedPx, saving, shown);
  return SaveOnce(graphic, background, saving);
}

AnsiString TRPHTMLPictures::SaveDrawing(const TMetafile& metafile, TColor background, TSize wantedPx,
                                        const TPageSaving& saving, const TRPPictureCrop& shown) {
  if (shown.ShownWidthParts() == 0 || shown.ShownHeightParts() == 0)
    return SaveNothingShown(background, wantedPx, saving, shown);
  const auto metafileBytes = static_cast<int64_t>(metafile.Records().size());
  // At least a pixel each way: a drawing shown in a box of no width still has its height.
  const TSize bounded =
      metafile.RasterSizeAt(SizeWithinPixels(SizeWithinSide(wantedPx, FLongestSidePx), FPicturePixels));
  const TSize size{std::max(bounded.cx, 1), std::max(bounded.cy, 1)};
  std::string key = DrawingKey(metafile, size, background, shown);
  auto saved = FSaved.find(key);
  if (saved == FSaved.end()) {
    const int64_t pixels = int64_t{size.cx} * size.cy;
    FPixelsLeft.Meet(metafileBytes);
    if (FPlayWork.Exhausted() || !FPixelsLeft.Take(pixels)) return PlaceholderLocation(background, saving);
    FDrawnPixels += pixels;
    const std::unique_ptr<TGraphic> picture = DrawnPicture(metafile, size, background, shown, FPlayWork);
    // Spent now, the total cut this play short (and is spent for good).
    if (FPlayWork.Exhausted()) return PlaceholderLocation(background, saving);
    saved = FSaved.emplace(std::move(key), saving.Save(*picture)).first;
  }
  FLocationBytesLeft.Meet(metafileBytes);
  if (!FLocationBytesLeft.Take(static_cast<int64_t>(saved->second.size())))
    return PlaceholderLocation(background, saving);
  return saved->second;
}

AnsiString TRPHTMLPictures::SaveCroppedPart(const TGraphic& graphic, TColor background, TSize wantedPx,
                                            const TPageSaving& saving, const TRPPictureCrop& shown) {
  const TSize ownPx{graphic.Width(), graphic.Height()};
  const TSize shownPx{shown.ShownWidthPx(ownPx.cx), shown.ShownHeightPx(ownPx.cy)};
  // A crop that leaves nothing of an axis shows the background: a picture one pixel across
  // that axis, which the page stretches over the item's box (none wide when it is as small
  // as what it shows, its other side still taking its room in the line).
  const TSize size = PartSize(wantedPx, shownPx);
  const int64_t pixels = int64_t{size.cx} * size.cy;
  // The total grows by the pixels the shown part holds, room and all, which the part
  // written never passes; room past a few times the picture comes out of the allowance.
  const int64_t ownPixels = int64_t{ownPx.cx} * ownPx.cy, times = std::max<int64_t>(FCroppedShareTimes, 0);
  const int64_t mostShare = times > 0 && ownPixels > INT64_MAX / times ? INT64_MAX : ownPixels * times;
  FPixelsLeft.MeetShare(std::min(int64_t{shownPx.cx} * shownPx.cy, mostShare));
  if (!FPixelsLeft.Take(pixels)) return PlaceholderLocation(background, saving);
  FDrawnPixels += pixels;
  const TRPPicturePlacement placement = RPPicturePlacement(Rect(0, 0, size.cx, size.cy), shown, ownPx);
  return SaveOnce(*PartOf(graphic, placement, size, background), background, saving);
}

AnsiString TRPHTMLPictures::SaveNothingShown(TColor background, TSize wantedPx, const TPageSaving& saving,
                                             const TRPPictureCrop& shown) {
  // Nothing of the picture is drawn: the background one pixel across each axis the crop
  // leaves nothing of, and along the other as the page shows it, within a picture's bound.
  const auto side = [this](bool nothing, int32_t wanted) {
    return nothing ? 1 : static_cast<int32_t>(std::clamp<int64_t>(wanted, 1, FLongestSidePx));
  };
  const TSize size{side(shown.ShownWidthParts() == 0, wantedPx.cx), side(shown.ShownHeightParts() == 0, wantedPx.cy)};
  const int64_t pixels = int64_t{size.cx} * size.cy;
  if (!FPixelsLeft.Take(pixels)) return PlaceholderLocation(background, saving);
  FDrawnPixels += pixels;
  return SaveOnce(*BackgroundPng(size, background), background, saving);
}

AnsiString TRPHTMLPictures::SaveOnce(const TGraphic& picture, TColor background, const TPageSaving& saving) {
  std::string key = ContentDigest(picture);
  key += '@' + std::to_string(background);
  auto saved = FSavedContents.find(key);
  if (saved == FSavedContents.end()) saved = FSavedContents.emplace(std::move(key), saving.Save(picture)).first;
  return saved->second;
}

AnsiString TRPHTMLPictures::PlaceholderLocation(TColor background, const TPageSaving& saving) {
  ++FPlaceholdersGiven;
  const TGraphic* placeholder = saving.Placeholder();
  return placeholder ? SaveOnce(*placeholder, background, saving) : AnsiString();
}
