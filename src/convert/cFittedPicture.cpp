/*
 * Holds a decoded bitmap together with its box, enlarge flag and depth, and answers the shown size
 * without keeping the shown pixels. The constructor works out FSize once through ShownSize, and
 * Width, Height and Empty answer from it. SaveToStream and assignment to a TBitmap build the shown
 * bitmap when needed, through AssignTo and FitAndReduceImage on a copy. Clear, LoadFromStream and
 * assignment from another kind of graphic go through TakeAsItIs, which zeroes the box and depth so
 * the picture is shown unchanged.
 */
#include "convert/cFittedPicture.h"

#include <optional>

#include "fb2/FB2Images.h"

namespace {

constexpr char SChangeFittedPictureSize[] = "Cannot change the size of a fitted picture";

std::unique_ptr<TGraphic> CreateFittedPicture() { return std::make_unique<TFittedPicture>(); }

// The size a picture is shown at in its box (FitImageToBox).
TSize ShownSize(const TBitmap& picture, int32_t maxWidth, int32_t maxHeight, bool enlarge) {
  // FittedImageSize answers none when the picture keeps its size (no box, an empty picture, or one
  // not larger than the box and not enlarged), so the picture's own size stands.
  return FittedImageSize(picture.Width(), picture.Height(), maxWidth, maxHeight, enlarge)
      .value_or(TSize{picture.Width(), picture.Height()});
}

// Widened to 64 bits before multiplying, so two large int32 sides cannot overflow the product.
int64_t Pixels(const TSize& size) { return int64_t{size.cx} * size.cy; }

}  // namespace

const TGraphicClassInfo TFittedPicture::ClassInfo{"TFittedPicture", &CreateFittedPicture, ""};

std::unique_ptr<TGraphic> TFittedPicture::Fit(std::unique_ptr<TBitmap> picture, int32_t maxWidth, int32_t maxHeight,
                                              bool enlarge, int32_t depth) {
  auto fitted = std::make_unique<TFittedPicture>(std::move(picture), maxWidth, maxHeight, enlarge, depth);
  // Only a shown size with more pixels than the decoded picture stays a TFittedPicture. For
  // example, a 100 x 50 picture enlarged into a 600 x 800 box shows at 600 x 300, which is 180000
  // pixels against 5000. A picture reduced into a smaller box is made at once.
  if (Pixels(fitted->FSize) > Pixels(TSize{fitted->FPicture->Width(), fitted->FPicture->Height()})) return fitted;
  // A bitmap of its own: fitted and reduced in place, the picture's pixels would keep
  // the room of the larger picture it was.
  auto bitmap = std::make_unique<TBitmap>();
  // The graphic returned is a plain TBitmap copied from the fitted picture, and the TFittedPicture
  // is dropped.
  bitmap->Assign(*fitted);
  return bitmap;
}

TFittedPicture::TFittedPicture(std::unique_ptr<TBitmap> picture, int32_t maxWidth, int32_t maxHeight, bool enlarge,
                               int32_t depth)
    : FPicture(std::move(picture)),
      FMaxWidth(maxWidth),
      FMaxHeight(maxHeight),
      FEnlarge(enlarge),
      FDepth(depth),
      FSize(ShownSize(*FPicture, maxWidth, maxHeight, enlarge)) {}

// Width and Height answer FSize, which is worked out from the picture and its box, so neither side
// can be set.
void TFittedPicture::SetWidth(int32_t) { throw EInvalidGraphicOperation(SChangeFittedPictureSize); }
void TFittedPicture::SetHeight(int32_t) { throw EInvalidGraphicOperation(SChangeFittedPictureSize); }

// An empty bitmap with a zero box gives an FSize of that bitmap's size.
void TFittedPicture::Clear() { TakeAsItIs(TBitmap()); }

void TFittedPicture::LoadFromStream(TStream& stream) {
  TBitmap picture;
  picture.LoadFromStream(stream);
  // Decoding into a local bitmap first leaves the held picture, its box and FSize as they were if
  // LoadFromStream raises.
  TakeAsItIs(picture);
}

void TFittedPicture::SaveToStream(TStream& stream) const {
  TBitmap shown;
  // Writes the fitted and reduced bitmap, not the held picture, which matches StoredClass.
  AssignTo(shown);
  shown.SaveToStream(stream);
}

void TFittedPicture::Assign(const TPersistent& source) {
  if (&source == this) return;
  const auto* fitted = dynamic_cast<const TFittedPicture*>(&source);
  if (!fitted) return TakeAsItIs(source);
  FPicture->Assign(*fitted->FPicture);
  FMaxWidth = fitted->FMaxWidth;
  FMaxHeight = fitted->FMaxHeight;
  FEnlarge = fitted->FEnlarge;
  FDepth = fitted->FDepth;
  // FSize is copied with the box, not worked out again, so both pictures answer the same size.
  FSize = fitted->FSize;
}

void TFittedPicture::AssignTo(TPersistent& dest) const {
  auto* bitmap = dynamic_cast<TBitmap*>(&dest);
  if (!bitmap) return TGraphic::AssignTo(dest);
  TBitmap shown;
  // Fitting runs on a copy, so FPicture keeps its decoded pixels for the next draw or save.
  shown.Assign(*FPicture);
  FitAndReduceImage(shown, FMaxWidth, FMaxHeight, FEnlarge, FDepth);
  bitmap->Assign(shown);
}

void TFittedPicture::TakeAsItIs(const TPersistent& picture) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Assign(picture);
  FPicture = std::move(bitmap);
  // A zero box makes FittedImageSize answer none, and depth 0 makes ReduceImageDepth change
  // nothing, so AssignTo shows this picture as it is.
  FMaxWidth = FMaxHeight = FDepth = 0;
  FEnlarge = false;
  FSize = TSize{FPicture->Width(), FPicture->Height()};
}
