// `TFittedPicture`: a book's picture that its page shows enlarged, held at its own size.
//
// A picture enlarged to its box takes the box's pixels (a page's for a block picture),
// and a book of many small pictures would hold a page of pixels for each. This graphic
// keeps the decoded picture and its box, answers the size it is shown at, and makes the
// bitmap shown (FitAndReduceImage of the picture) only while it is drawn, copied or
// saved, so pages show the same pixels as with that bitmap made at once. Nothing of it
// is kept: each draw makes the bitmap again. Stored documents (the native format, RTF)
// hold it as the bitmap shown, under the bitmap's class (StoredClass), so that a program
// without this library reads it back. The library's start-up registers this class too
// (ConvertStartup.h), for the documents stored under its own name before: one read back
// by that name shows the bitmap stored as it is.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Graphic.h"

class TFittedPicture : public TGraphic {
public:
  static const TGraphicClassInfo ClassInfo;

  // The decoded picture of a book's binary fitted into maxWidth x maxHeight (enlarged
  // too when enlarge) and reduced to the depth, as FitAndReduceImage makes it: a fitted
  // picture when fitting enlarges it, else the picture itself made so at once (no more
  // pixels than it had).
  static std::unique_ptr<TGraphic> Fit(std::unique_ptr<TBitmap> picture, int32_t maxWidth, int32_t maxHeight,
                                       bool enlarge, int32_t depth);

  // Empty.
  TFittedPicture() = default;
  // Holds picture, shown fitted and reduced as Fit describes.
  TFittedPicture(std::unique_ptr<TBitmap> picture, int32_t maxWidth, int32_t maxHeight, bool enlarge, int32_t depth);

  TGraphicClass ClassType() const override { return &ClassInfo; }
  // The bitmap's class: what it saves is the bitmap file of the bitmap shown.
  TGraphicClass StoredClass() const override { return &TBitmap::ClassInfo; }

  bool Empty() const override { return FSize.cx == 0 || FSize.cy == 0; }
  // The size it is shown at.
  int32_t Width() const override { return FSize.cx; }
  int32_t Height() const override { return FSize.cy; }
  // Raise EInvalidGraphicOperation "Cannot change the size of a fitted picture".
  void SetWidth(int32_t value) override;
  void SetHeight(int32_t value) override;
  void Clear() override;

  // Reads a bitmap file (TBitmap::LoadFromStream, raising what it raises, the picture
  // then as it was): the picture is that bitmap, shown as it is.
  void LoadFromStream(TStream& stream) override;
  // The bitmap file of the bitmap shown.
  void SaveToStream(TStream& stream) const override;

  // A fitted picture is copied as it is held; any other graphic becomes a bitmap (as
  // TBitmap::Assign takes it) shown as it is.
  void Assign(const TPersistent& source) override;
  using TGraphic::Assign;

protected:
  // A TBitmap receives the bitmap shown; anything else raises the assignment error.
  void AssignTo(TPersistent& dest) const override;

private:
  // The picture, its box and depth, and the size it is shown at. A box of 0 x 0 and
  // depth 0 show the picture as it is.
  std::unique_ptr<TBitmap> FPicture = std::make_unique<TBitmap>();
  int32_t FMaxWidth = 0;
  int32_t FMaxHeight = 0;
  bool FEnlarge = false;
  int32_t FDepth = 0;
  TSize FSize{};

  // Holds picture (a copy) shown as it is.
  void TakeAsItIs(const TPersistent& picture);
};
