// The images of the shapes being read (`\shp` groups), so that a shape gives each distinct
// image it holds once. Writers repeat a picture frame's picture (its `pib` property) in the
// frame's text box, straight, inside `{\*\shppict …}` or inside an object's `{\result …}`,
// or as the picture of a frame inside the text box, before the property or after it, each
// copy declaring a size of its own and sometimes with a few bytes of padding more: every
// spelling is one picture.
//
// Two pictures are one image when they are of one kind with the same bytes (a metafile's
// bytes being its records up to the length its header gives, whatever size the document
// declares for it), or when both decode to a graphic and those graphics draw the same
// pixels (drawn on white at the size a bitmap of them takes; a metafile only while the
// parse's budget for drawing them lasts, RPRTFBudget.h), so padding after the data
// changes nothing. Each image is kept as two hashes, never as the pictures, and found in
// constant time.
//
// Shapes nest: a shape in a group, or in the text box of another shape. A shape in a text
// box shows what its frame shows, so the two share one set of images; the shapes of a
// group stand side by side, each with its own. A picture belongs to the innermost open
// shape, and a shape whose inner shapes gave pictures has given them too.
//
// The text box's words are not read (the shape's result carries them), so each shape also
// knows whether its text box held any: a shape that gave a picture still needs its result
// for them.
//
// Each shape also keeps what its instance states of its place and fill (RPRTFShapeWords.h):
// its picture properties (pib, and the fill picture fillBlip of a shape filled with one)
// show in its frame, whatever size the picture's own words state (writers size the frame,
// not the picture, and LibreOffice writes pictures without goals or at a rounded scale in
// frames of the exact size); and whether one of them showed already, for a shape shows
// one picture of its own.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Graphic.h"
#include "richtext/interchange/RPRTFProperties.h"
#include "richtext/interchange/RPRTFShapeWords.h"

// What tells one image from another: a hash of the kind, size and bytes of the data, and
// one of the size and pixels of the graphic drawn (none for a picture that gave none).
struct TRPRTFShapeImage {
  uint64_t DataKey = 0;
  bool HasPixels = false;
  uint64_t PixelKey = 0;
};

// The image of picture data of a kind and of the graphic it gave (nullptr: none). A
// graphic that raises when drawn counts as none.
TRPRTFShapeImage RTFShapeImageOf(TRPRTFPictureKind kind, std::span<const uint8_t> data, const TGraphic* graphic);

class TRPRTFShapePictures {
public:
  // A shape (a group shape when group) starts in the group at depth (the reader's group
  // depth inside its "{").
  void StartShape(int32_t depth, bool group);
  // The groups deeper than depth have closed: the shapes they held end.
  void EndGroupsTo(int32_t depth);
  void Clear() { FShapes.clear(); }
  bool InShape() const { return !FShapes.empty(); }
  // Whether the innermost shape, or the frame whose text box holds it, gave this image
  // already (false outside shapes).
  bool Holds(const TRPRTFShapeImage& image) const;
  // Whether the innermost shape shows a picture: it gave one, or one again, or a shape
  // inside it did (false outside shapes).
  bool GaveAny() const { return !FShapes.empty() && FShapes.back().Gave; }
  // The innermost shape shows this image, given now or again (nothing outside shapes).
  void Add(const TRPRTFShapeImage& image);
  // The innermost shape's text box holds a character other than a space (nothing outside
  // shapes).
  void NoteText() {
    if (!FShapes.empty()) FShapes.back().HoldsText = true;
  }
  // Whether the innermost shape's text box held words.
  bool HoldsText() const { return !FShapes.empty() && FShapes.back().HoldsText; }
  // What the innermost shape states (nullptr outside shapes).
  TRPRTFShapeWords* InnermostWords() { return FShapes.empty() ? nullptr : &FShapes.back().Words; }
  // The group depth the innermost shape started at (-1 outside shapes).
  int32_t InnermostDepth() const { return FShapes.empty() ? -1 : FShapes.back().Depth; }
  // The size of the innermost shape's frame in twips, the size its picture properties show
  // at (TRPRTFShapeWords::FrameTwips); 0 x 0 outside shapes.
  TSize FrameTwips() const { return FShapes.empty() ? TSize{0, 0} : FShapes.back().Words.FrameTwips(); }
  // Whether the innermost shape's fill picture is to be read: its fill is a picture and
  // the shape shows none yet.
  bool WantsFillPicture() const {
    return !FShapes.empty() && FShapes.back().Words.FillShowsPicture() && !FShapes.back().Gave;
  }
  // Whether one of the innermost shape's picture properties showed; NoteProperty says one
  // did.
  bool GaveProperty() const { return !FShapes.empty() && FShapes.back().GaveProperty; }
  void NoteProperty() {
    if (!FShapes.empty()) FShapes.back().GaveProperty = true;
  }

private:
  struct TShape {
    int32_t Depth = 0;
    bool Group = false;
    bool HoldsText = false;
    bool Gave = false;
    bool GaveProperty = false;
    TRPRTFShapeWords Words;
    // The shape whose images this one shares: itself, or for a shape in a text box the
    // frame the text box belongs to (an index into FShapes, below this one's).
    size_t Images = 0;
    std::unordered_set<uint64_t> DataKeys;
    std::unordered_set<uint64_t> PixelKeys;
  };
  std::vector<TShape> FShapes;
};
