#include "richtext/interchange/RPRTFShapeWords.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "platform/base/Numbers.h"

namespace {

// The number properties read, by name; a place's and the coordinates' edges in TEdge order.
enum TShapeNumber : int32_t {
  snShapeType,
  snFillType,
  snFilled,
  snPlaceLeft,
  snPlaceTop,
  snPlaceRight,
  snPlaceBottom,
  snCoordsLeft,
  snCoordsTop,
  snCoordsRight,
  snCoordsBottom,
};
constexpr AnsiStringView kShapeNumberNames[] = {
    "shapeType", "fillType",  "fFilled",  "relLeft",    "relTop",      "relRight",
    "relBottom", "groupLeft", "groupTop", "groupRight", "groupBottom",
};
static_assert(std::size(kShapeNumberNames) == snCoordsBottom + 1, "a name for each number");

// The shapes that show a fill picture, and the fills that are a picture.
constexpr int32_t kRectangleShape = 1;
constexpr int32_t kPictureFrameShape = 75;
constexpr int32_t kTiledPictureFill = 2;      // a texture
constexpr int32_t kStretchedPictureFill = 3;  // a picture over the whole shape

int32_t ShapeNumberOf(AnsiStringView name) {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kShapeNumberNames)); ++i)
    if (kShapeNumberNames[i] == name) return i;
  return -1;
}

// The distance between two edges, whichever way round they are stated.
int64_t SpanOf(const int32_t* edges, TRPRTFShapeWords::TEdge from, TRPRTFShapeWords::TEdge to) {
  return std::abs(int64_t{edges[to]} - edges[from]);
}

// A side in whole twips; 0 for one that rounds to none or does not fit 32 bits.
int32_t SideTwips(double twips) {
  if (!(twips >= 0.5) || twips > INT32_MAX) return 0;
  return static_cast<int32_t>(Round(twips));
}

}  // namespace

bool TRPRTFShapeWords::Reads(AnsiStringView name) { return ShapeNumberOf(name) >= 0; }

void TRPRTFShapeWords::SetNumber(AnsiStringView name, int32_t value) {
  const int32_t number = ShapeNumberOf(name);
  switch (number) {
    case snShapeType:
      FShapeType = value;
      return;
    case snFillType:
      FFillType = value;
      return;
    case snFilled:
      FFilled = value != 0;
      return;
    default:
      if (number >= snPlaceLeft && number <= snPlaceBottom)
        FPlace.Set(static_cast<TEdge>(number - snPlaceLeft), value);
      else if (number >= snCoordsLeft && number <= snCoordsBottom)
        FCoords.Set(static_cast<TEdge>(number - snCoordsLeft), value);
      return;
  }
}

void TRPRTFShapeWords::EnterGroup(const TRPRTFShapeWords& group) {
  FInGroup = true;
  FGroupTwips = group.FrameTwips();
  FGroupCoords = group.FCoords;
}

TSize TRPRTFShapeWords::FrameTwips() const {
  if (FInGroup && FPlace.Whole() && FGroupCoords.Whole()) {
    const int64_t unitsWide = SpanOf(FGroupCoords.Edges, EdgeLeft, EdgeRight);
    const int64_t unitsHigh = SpanOf(FGroupCoords.Edges, EdgeTop, EdgeBottom);
    if (unitsWide > 0 && unitsHigh > 0 && FGroupTwips.cx > 0 && FGroupTwips.cy > 0) {
      const TSize mapped{
          SideTwips(static_cast<double>(SpanOf(FPlace.Edges, EdgeLeft, EdgeRight)) * FGroupTwips.cx / unitsWide),
          SideTwips(static_cast<double>(SpanOf(FPlace.Edges, EdgeTop, EdgeBottom)) * FGroupTwips.cy / unitsHigh)};
      return mapped.cx > 0 && mapped.cy > 0 ? mapped : TSize{0, 0};
    }
  }
  const int64_t width = int64_t{FRect.Edges[EdgeRight]} - FRect.Edges[EdgeLeft];
  const int64_t height = int64_t{FRect.Edges[EdgeBottom]} - FRect.Edges[EdgeTop];
  if (width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX)
    return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
  // A shape of a group without a place or rectangle of its own fills the group.
  return FInGroup ? FGroupTwips : TSize{0, 0};
}

bool TRPRTFShapeWords::FillShowsPicture() const {
  return (FShapeType == kRectangleShape || FShapeType == kPictureFrameShape) &&
         (FFillType == kTiledPictureFill || FFillType == kStretchedPictureFill) && FFilled;
}
