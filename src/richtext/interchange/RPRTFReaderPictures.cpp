// Pictures and embedded objects: collecting their data and reporting them.
#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/base/Numbers.h"
#include "richtext/interchange/RPRTFPictureLoad.h"
#include "richtext/interchange/RPRTFReader.h"
#include "richtext/model/RPGraphicHelpers.h"

namespace {

// The data of a picture read so far.
std::span<const uint8_t> PictureBytes(TRPRTFPicture& picture) {
  return {static_cast<const uint8_t*>(picture.Data.Memory()), static_cast<size_t>(picture.Data.Size())};
}

}  // namespace

TRPRTFErrorCode TRPRTFReader::StartPicture() {
  if (FState->Destination == rdsPict || FPicture) return rtf_ec_InvalidPicture;  // \pict inside a picture
  const bool property = FState->Destination == rdsShapePropValue;                // a shape's picture property
  const bool shape = property || FState->Destination == rdsShpPict;
  // A shape shows one picture of its own: a second picture in a property's value adds none.
  if (property && FShapePictures.GaveProperty()) {
    FState->Destination = rdsSkip;
    return rtf_ec_OK;
  }
  FState->Destination = rdsPict;
  FPictureOfProperty = property;
  FHexHalf = false;
  FPictureHex.clear();
  FDibHeaderOffset = -1;
  FPictureAdmittedPx = 0;
  FPictureRefused = false;
  if (OnNewPicture) {
    FPicture = std::make_unique<TRPRTFPicture>();
    FPicture->ShpPict = shape;
    if (property) {
      const TSize frame = FShapePictures.FrameTwips();
      FPicture->FrameWidth = frame.cx;
      FPicture->FrameHeight = frame.cy;
    }
  }
  return rtf_ec_OK;
}

TRPRTFErrorCode TRPRTFReader::EndPicture() {
  const bool property = std::exchange(FPictureOfProperty, false);
  // A shape shows one picture of its own, the first of its picture properties that shows:
  // one that gave nothing (LibreOffice writes an empty pib before the fill picture) waits
  // while the next is read, goes once that one shows, and is owed again when it does not.
  if (!property || !FOwedPicture || FOwedShapeDepth != FShapePictures.InnermostDepth()) return ShowPicture(property);
  std::unique_ptr<TRPRTFPicture> earlier = std::move(FOwedPicture);
  const TRPRTFShapeImage earlierImage = FOwedImage;
  const Code code = ShowPicture(property);
  if (!FShapePictures.GaveProperty()) {
    FOwedPicture = std::move(earlier);
    FOwedImage = earlierImage;
    FOwedShapeDepth = FShapePictures.InnermostDepth();
  }
  return code;
}

TRPRTFErrorCode TRPRTFReader::ShowPicture(bool property) {
  Code code = FlushPictureHex();
  std::unique_ptr<TRPRTFPicture> picture = std::move(FPicture);
  if (code != rtf_ec_OK || !picture) return code;
  // The data of a shape's picture as written, before a loader fills anything in.
  const TRPRTFShapeImage written = FShapePictures.InShape()
                                       ? RTFShapeImageOf(picture->PicType, PictureBytes(*picture), nullptr)
                                       : TRPRTFShapeImage();
  // A repeat of the picture its shape owes (a picture property that gave nothing, shown
  // again in the shape's text box) adds nothing: the owed picture, or the alternative that
  // comes for it, shows it once.
  if (FOwedPicture && FShapePictures.InShape() && written.DataKey == FOwedImage.DataKey) return rtf_ec_OK;
  code = FlushOutput(0);
  if (code != rtf_ec_OK) return code;
  TRPRTFFieldData* field = FState->Field.get();
  if (field && field->PictureInserted) return rtf_ec_OK;  // the field gave its picture already
  std::unique_ptr<TGraphic> graphic;
  try {
    graphic = LoadRTFPictureGraphic(*picture, FDibHeaderOffset, ExtractMetafileBitmaps, PixelsPerInch,
                                    [this](int64_t declaredPx, int64_t fillablePx, int64_t chargedPx) {
                                      AdmitRaster(declaredPx, fillablePx, chargedPx);
                                    });
  } catch (...) {
    // Data that does not decode (damaged, cut short, or of another kind than the picture
    // says) gives no graphic, as a picture larger than the document's size allows and one
    // of a kind that gives none: the document keeps its text, and the picture stands as
    // the invalid picture at the size it states, or its alternative stands for it.
    DropPictureGraphic(graphic);
    // Damaged data still state their size in their header; a raster refused for its size
    // is not shown at it.
    if (!FPictureRefused) {
      const TSize stated = RTFPictureDataSize(*picture, FDibHeaderOffset);
      picture->DataW = stated.cx;
      picture->DataH = stated.cy;
    }
  }
  // A shape gives each image it holds once: a picture frame's text box that shows the
  // frame's picture again, in any wrapping and order, adds nothing. The shape shows it,
  // so an alternative of the repeat has nothing to stand for.
  TRPRTFShapeImage image;
  if (FShapePictures.InShape()) {
    // A metafile is told apart by the pixels it draws while the parse's budget for such
    // drawings lasts, by its data after.
    const TGraphic* drawn = graphic.get();
    if (const auto* metafile = dynamic_cast<const TMetafile*>(drawn)) {
      const TSize size = metafile->RasterSize();
      if (!FBudget.SpendShapeImagePixels(int64_t{size.cx} * size.cy)) drawn = nullptr;
    }
    image = RTFShapeImageOf(picture->PicType, PictureBytes(*picture), drawn);
    if (FShapePictures.Holds(image)) {
      FShapePictures.Add(image);
      if (property) FShapePictures.NoteProperty();
      if (picture->ShpPict) FShpPictInserted = true;
      DropPictureGraphic(graphic);
      return rtf_ec_OK;
    }
  }
  // Each goal gives the size along its own axis (a side without one, or with one of no
  // length, keeps the picture's own), as readers of RTF take them; a positive goal shows
  // at least a pixel.
  const auto goalPixels = [this](int32_t twips) {
    if (twips <= 0) return 0;
    const double pixels = std::min(static_cast<double>(twips) * PixelsPerInch / 1440, double{RPRTFMaxPixels});
    return std::max<int32_t>(1, static_cast<int32_t>(Round(pixels)));
  };
  picture->SuggestedWidth = goalPixels(picture->PicWGoal);
  picture->SuggestedHeight = goalPixels(picture->PicHGoal);
  picture->Data.SetPosition(0);
  bool inserted = false;
  const bool empty = !graphic;
  code = ReportPicture(picture.get(), std::move(graphic), AnsiString(), inserted);
  if (code != rtf_ec_OK) return code;
  if (picture->ShpPict) FShpPictInserted = inserted;
  if (inserted) {
    FShapePictures.Add(image);
    if (property) FShapePictures.NoteProperty();
    DropPictureBehindAlternative();
  }
  if (!inserted && field && field->RejectedPicture) return ReportRejectedFieldPicture();
  // A picture with an alternative that gave nothing is owed, should no alternative come.
  if (!inserted && empty && picture->ShpPict) {
    FOwedPicture = std::move(picture);
    FOwedImage = written;
    FOwedShapeDepth = property ? FShapePictures.InnermostDepth() : -1;
  }
  return rtf_ec_OK;
}

TRPRTFErrorCode TRPRTFReader::ReportOwedPicture() {
  std::unique_ptr<TRPRTFPicture> picture = std::move(FOwedPicture);
  if (!picture) return rtf_ec_OK;
  picture->ShpPict = false;  // nothing else stands for it now
  bool inserted = false;
  const Code code = ReportPicture(picture.get(), nullptr, AnsiString(), inserted);
  // The shape shows it now: a copy of it later in the shape (an object's result in the
  // text box) adds nothing.
  if (inserted) FShapePictures.Add(FOwedImage);
  return code;
}

TRPRTFErrorCode TRPRTFReader::StartAlternative() {
  HoldBehindAlternative();
  FState->Destination = FShpPictInserted ? rdsSkip : rdsNorm;
  FShpPictInserted = false;
  return rtf_ec_OK;
}

void TRPRTFReader::HoldBehindAlternative() {
  std::unique_ptr<TRPRTFPicture> owed = std::move(FOwedPicture);
  if (!owed || FPictureBehindAlternative) return;  // one waits at a time: an inner one goes
  FPictureBehindAlternative = std::move(owed);
  FImageBehindAlternative = FOwedImage;
  FAlternativeDepth = FDepth;
}

void TRPRTFReader::DropPictureBehindAlternative() { FPictureBehindAlternative.reset(); }

void TRPRTFReader::EndAlternativeGroups() {
  if (!FPictureBehindAlternative || FDepth >= FAlternativeDepth) return;
  std::unique_ptr<TRPRTFPicture> waiting = std::move(FPictureBehindAlternative);
  if (FOwedPicture) return;
  FOwedPicture = std::move(waiting);
  FOwedImage = FImageBehindAlternative;
  FOwedShapeDepth = -1;  // the shape's properties are behind it
}

void TRPRTFReader::AdmitRaster(int64_t declaredPx, int64_t fillablePx, int64_t chargedPx) {
  const int64_t divisor = std::max(Limits.PictureFillDivisor, 1);
  if (fillablePx < declaredPx / divisor || !FBudget.SpendPicturePixels(chargedPx)) {
    FPictureRefused = true;
    throw EInvalidGraphic(SInvalidBitmap);
  }
  FPictureAdmittedPx += chargedPx;
}

void TRPRTFReader::DropPictureGraphic(std::unique_ptr<TGraphic>& graphic) {
  graphic.reset();
  FBudget.ReturnPicturePixels(std::exchange(FPictureAdmittedPx, 0));
}

TRPRTFErrorCode TRPRTFReader::ReportPicture(TRPRTFPicture* picture, std::unique_ptr<TGraphic> graphic,
                                            const AnsiString& fileName, bool& inserted) {
  inserted = false;
  // A graphic that came without passing AdmitRaster (a field's picture, a graphic class
  // of its own) spends its pixels now.
  if (graphic) {
    const int64_t pixels = RTFImportPixelsOf(*graphic);
    if (pixels > FPictureAdmittedPx && !FBudget.SpendPicturePixels(pixels - FPictureAdmittedPx))
      DropPictureGraphic(graphic);
  }
  FPictureAdmittedPx = 0;
  if (!OnNewPicture) return rtf_ec_OK;
  Code code = UpdateTableLevel(FState->ParaProps.TableLevel(), true);
  if (code != rtf_ec_OK) return code;
  if (graphic) {
    code = CallHandler([&] { RPAfterGraphicImport(*graphic); });
    if (code != rtf_ec_OK) return code;
  }
  FState->ParaProps.Finalize();
  code = CallEvent({OnNewPicture, this, picture, graphic, FPosition, fileName, inserted});
  if (code == rtf_ec_OK && inserted) FPosition = rtf_ts_ContinuePara;
  return code;
}

TRPRTFErrorCode TRPRTFReader::ReportRejectedFieldPicture() {
  TRPRTFFieldData* field = FState->Field.get();
  if (!field || field->PictureInserted || !field->RejectedPicture) return rtf_ec_OK;
  bool inserted = false;
  const Code code = ReportPicture(nullptr, std::move(field->RejectedPicture), field->RejectedPictureName, inserted);
  if (inserted) field->PictureInserted = true;
  return code;
}

TRPRTFErrorCode TRPRTFReader::EndObjectData() {
  if (!FObject) return rtf_ec_OK;
  Code code = FlushOutput(0);
  if (code == rtf_ec_OK) code = UpdateTableLevel(FState->ParaProps.TableLevel(), true);
  if (code != rtf_ec_OK) return code;
  FState->ParaProps.Finalize();
  FObject->Data.SetPosition(0);
  bool inserted = false;
  code = CallEvent({OnNewObject, this, FObject.get(), FPosition, inserted});
  FObjectInserted = inserted;
  if (inserted) DropPictureBehindAlternative();
  if (code == rtf_ec_OK && inserted) FPosition = rtf_ts_ContinuePara;
  return code;
}
