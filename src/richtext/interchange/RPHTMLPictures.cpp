#include "richtext/interchange/RPHTMLPictures.h"

#include <memory>

#include "imaging/png/PngCodec.h"
#include "platform/base/ScopeExit.h"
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

// The part crop leaves of the metafile drawn at size over background, straight into a
// PNG picture's pixels (the whole metafile played stretched around it, what falls beyond
// the picture left out), its play inside work (what a caller has left for plays); a
// bitmap of no pixels when a side is 0 (a PNG holds at least one).
std::unique_ptr<TGraphic> DrawnPicture(const TMetafile& metafile, TSize size, TColor background,
                                       const TRPPictureCrop& crop, TWorkMeter& work) {
  if (size.cx <= 0 || size.cy <= 0) {
    auto empty = std::make_unique<TBitmap>();
    empty->SetPixelFormat(pf24bit);
    empty->SetSize(size.cx, size.cy);
    return empty;
  }
  auto png = std::make_unique<TPNGObject>();
  png->BuildWhiteImage(size.cx, size.cy);
  TCanvas& canvas = *png->Canvas();
  if (background != clNone && background != clWhite) {  // the image starts white
    canvas.Brush().SetColor(background);
    canvas.FillRect(Rect(0, 0, size.cx, size.cy));
  }
  TDeviceContext& context = *canvas.Handle();
  context.Meter = &work;
  const TScopeExit unmetered([&context] { context.Meter = nullptr; });
  canvas.StretchDraw(RPWholePictureBox(Rect(0, 0, size.cx, size.cy), crop), &metafile);
  return png;
}

}  // namespace

TRPHTMLPictures::TRPHTMLPictures(const TRPSaveLimits& limits)
    : FLongestSidePx(limits.HtmlDrawnLongestSidePx),
      FPicturePixels(limits.MaxHtmlDrawnPicturePixels),
      FPixelsLeft(limits.HtmlDrawnPixelAllowance, limits.HtmlDrawnPixelsPerMetafileByte, limits.MaxHtmlDrawnPixels),
      FPlayWork(limits.MaxHtmlPlayWork),
      FLocationBytesLeft(limits.HtmlPictureLocationAllowance, limits.HtmlPictureLocationBytesPerMetafileByte,
                         limits.MaxHtmlPictureLocationBytes) {}

AnsiString TRPHTMLPictures::Save(const TGraphic& graphic, TColor background, TSize wantedPx, const TPageSaving& saving,
                                 const TRPPictureCrop& crop) {
  const auto* metafile = dynamic_cast<const TMetafile*>(&graphic);
  if (!metafile || IsSavedAsItIsForHTML(graphic)) return saving.Save(graphic);
  const auto metafileBytes = static_cast<int64_t>(metafile->Records().size());
  const TSize size = metafile->RasterSizeAt(SizeWithinPixels(SizeWithinSide(wantedPx, FLongestSidePx), FPicturePixels));
  const TRPPictureCrop shown = crop.InRange();
  std::string key = DrawingKey(*metafile, size, background, shown);
  auto saved = FSaved.find(key);
  if (saved == FSaved.end()) {
    const int64_t pixels = int64_t{size.cx} * size.cy;
    FPixelsLeft.Meet(metafileBytes);
    if (FPlayWork.Exhausted() || !FPixelsLeft.Take(pixels)) return PlaceholderLocation(background, saving);
    FDrawnPixels += pixels;
    const std::unique_ptr<TGraphic> picture = DrawnPicture(*metafile, size, background, shown, FPlayWork);
    // Spent now, the total cut this play short (and is spent for good).
    if (FPlayWork.Exhausted()) return PlaceholderLocation(background, saving);
    saved = FSaved.emplace(std::move(key), saving.Save(*picture)).first;
  }
  FLocationBytesLeft.Meet(metafileBytes);
  if (!FLocationBytesLeft.Take(static_cast<int64_t>(saved->second.size())))
    return PlaceholderLocation(background, saving);
  return saved->second;
}

AnsiString TRPHTMLPictures::PlaceholderLocation(TColor background, const TPageSaving& saving) {
  ++FPlaceholdersGiven;
  auto saved = FPlaceholders.find(background);
  if (saved == FPlaceholders.end()) {
    const TGraphic* placeholder = saving.Placeholder();
    saved = FPlaceholders.emplace(background, placeholder ? saving.Save(*placeholder) : AnsiString()).first;
  }
  return saved->second;
}
