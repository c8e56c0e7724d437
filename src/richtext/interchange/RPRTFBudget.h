// What one parse may build of its input: table cells and grid positions, decoded picture
// pixels, pixels of metafiles drawn to tell shape images apart, and text styles added to
// the style sheet. Each budget is an allowance plus a share per input byte, never
// above its ceiling (the fields and reasons are in RPRTFLimits.h), so a document costs what its size says however its
// bytes are arranged. Spending reports whether the amount fitted; an amount that does not fit takes nothing. The caller
// folds what did not fit (a table becomes paragraphs, a picture is left out), and what comes after it may still fit.
#pragma once

#include <cstdint>

#include "richtext/interchange/RPRTFLimits.h"

class TRPRTFBudget {
public:
  // Fills the budgets for an input of inputBytes (negative: a stream that cannot tell its
  // size, which gets the allowances only).
  void Start(const TRPRTFLimits& limits, int64_t inputBytes);
  // Takes count table cells or grid positions; false, taking nothing, when they do not fit.
  bool SpendTableCells(int64_t count);
  // Takes the pixels of one decoded raster; false, taking nothing, when they do not fit.
  bool SpendPicturePixels(int64_t count);
  // Gives back pixels taken for a picture that was then left out.
  void ReturnPicturePixels(int64_t count);
  // Takes the pixels of a metafile drawn to tell a shape's images apart; false, taking
  // nothing, when they do not fit.
  bool SpendShapeImagePixels(int64_t count);
  // Takes one added text style; false, taking nothing, when none is left.
  bool SpendAddedTextStyle();
  int64_t TableCellsLeft() const { return FTableCellsLeft; }
  int64_t PicturePixelsLeft() const { return FPicturePixelsLeft; }
  int64_t ShapeImagePixelsLeft() const { return FShapeImagePixelsLeft; }
  int64_t AddedTextStylesLeft() const { return FAddedTextStylesLeft; }

private:
  int64_t FTableCellsLeft = 0;
  int64_t FPicturePixelsLeft = 0;
  int64_t FShapeImagePixelsLeft = 0;
  int64_t FAddedTextStylesLeft = 0;
};
