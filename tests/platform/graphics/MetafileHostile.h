// Hostile metafiles: small files whose drawing costs far more than their bytes
// when nothing bounds it. Each takes a count (how many times its costly part repeats)
// and a picture size in pixels at 96 per inch; the growth tests play them at n and
// 10 n, the benchmarks at the sizes that made them slow.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "MetafileBuilder.h"

namespace hostile {

// 0.01 mm of a length in pixels at 96 per inch, for the frame.
inline int32_t FrameOf(int32_t px) { return static_cast<int32_t>(int64_t{px} * 2540 / 96); }

// A 1 x 1 bitmap of one colour (0x00BBGGRR), 24 bits per pixel.
inline TDib OnePixel(uint32_t color) { return Dib24(1, {color}); }

// One GRADIENTFILL record of `parts` horizontal ramps (8 bytes each), every one over
// the whole picture: two vertices, from red at the top left to blue at the bottom right.
inline std::vector<uint8_t> GradientRamps(int32_t parts, int32_t sidePx) {
  TEmfBuilder emf;
  std::vector<uint32_t> indexes;
  for (int32_t i = 0; i < parts; ++i) indexes.insert(indexes.end(), {0, 1});
  emf.GradientFill({{0, 0, 0xFF00, 0, 0}, {sidePx, sidePx, 0, 0, 0xFF00}}, indexes, 0);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` GRADIENTFILL records of one triangle each, over the whole picture.
inline std::vector<uint8_t> GradientTriangles(int32_t records, int32_t sidePx) {
  TEmfBuilder emf;
  for (int32_t i = 0; i < records; ++i)
    emf.GradientFill(
        {{-sidePx, 0, 0xFF00, 0, 0}, {3 * sidePx, 0, 0, 0xFF00, 0}, {sidePx / 2, 3 * sidePx, 0, 0, 0xFF00}}, {0, 1, 2},
        2);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// A red brush and a black pen `penPx` wide (none for 0) selected, in slots 1 and 2.
inline void SelectRedBrushAndPen(TEmfBuilder& emf, int32_t penPx) {
  emf.Handles = 3;
  emf.Rec(39, {1, 0, 0x0000FF, 0});                  // CREATEBRUSHINDIRECT: slot 1, solid, red
  emf.Rec(37, {1});                                  // SELECTOBJECT
  emf.Rec(38, {2, penPx > 0 ? 0 : 5, penPx, 0, 0});  // CREATEPEN: slot 2, solid or null, width, black
  emf.Rec(37, {2});
}

// A clip region of the rectangles (left, top, right, bottom in device units: pixels
// here) within the picture, combined with the clip by a region mode (RGN_COPY unless
// another is given).
inline void SelectClipRectangles(TEmfBuilder& emf, const std::vector<std::array<int32_t, 4>>& rects, int32_t sidePx,
                                 int32_t mode = 5) {
  const auto count = static_cast<int64_t>(rects.size());
  // EXTSELECTCLIPRGN: data bytes, mode; region header (size, type, count, rectangle
  // bytes, bounds), then the rectangles
  std::vector<int64_t> fields{32 + 16 * count, mode, 32, 1, count, 16 * count, 0, 0, sidePx, sidePx};
  for (const auto& r : rects) fields.insert(fields.end(), r.begin(), r.end());
  emf.Rec(75, fields);
}

// A POLYGON record of `points` points round the picture's centre at two radii by turns
// (a star as wide as the picture).
inline void StarPolygon(TEmfBuilder& emf, int32_t points, int32_t sidePx) {
  // POLYGON: bounds, count, points
  std::vector<int64_t> fields{0, 0, sidePx, sidePx, points};
  for (int32_t i = 0; i < points; ++i) {
    const double turn = 6.283185307179586 * i / points, radius = sidePx * (i % 2 ? 0.2 : 0.5);
    fields.insert(fields.end(),
                  {int64_t(sidePx / 2 + radius * std::cos(turn)), int64_t(sidePx / 2 + radius * std::sin(turn))});
  }
  emf.Rec(3, fields);
}

// A clip region of `strips` vertical strips, one pixel wide each and spread over the
// picture, then a polygon of `points` points (a star as wide as the picture) filled with
// red and outlined with a black pen `penPx` wide (none for 0).
inline std::vector<uint8_t> ClipStripsUnderPolygon(int32_t strips, int32_t points, int32_t sidePx, int32_t penPx = 1) {
  TEmfBuilder emf;
  SelectRedBrushAndPen(emf, penPx);
  if (strips > 0) {
    std::vector<std::array<int32_t, 4>> rects;
    for (int32_t i = 0; i < strips; ++i) {
      const int32_t left = int32_t(int64_t{i} * sidePx / strips);
      rects.push_back({left, 0, left + 1, sidePx});
    }
    SelectClipRectangles(emf, rects, sidePx);
  }
  StarPolygon(emf, points, sidePx);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// A clip region of `side` x `side` single pixels on a grid over the picture.
inline void SelectPixelGridClip(TEmfBuilder& emf, int32_t side, int32_t sidePx) {
  std::vector<std::array<int32_t, 4>> rects;
  for (int32_t row = 0; row < side; ++row)
    for (int32_t column = 0; column < side; ++column) {
      const int32_t left = int32_t(int64_t{column} * sidePx / side), top = int32_t(int64_t{row} * sidePx / side);
      rects.push_back({left, top, left + 1, top + 1});
    }
  SelectClipRectangles(emf, rects, sidePx);
}

// A clip of `side` x `side` single pixels on a grid over the picture, then `records`
// records made by `record`: each draws once for every piece of the clip.
inline std::vector<uint8_t> UnderPixelClip(int32_t side, int32_t records, int32_t sidePx,
                                           const std::function<void(TEmfBuilder&)>& record) {
  TEmfBuilder emf;
  emf.Handles = 3;
  SelectPixelGridClip(emf, side, sidePx);
  for (int32_t i = 0; i < records; ++i) record(emf);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// Polygons of `points` points as ClipStripsUnderPolygon draws them, under such a clip.
inline std::vector<uint8_t> PixelClipUnderPolygons(int32_t side, int32_t records, int32_t points, int32_t sidePx,
                                                   int32_t penPx = 1) {
  TEmfBuilder emf;
  SelectRedBrushAndPen(emf, penPx);
  SelectPixelGridClip(emf, side, sidePx);
  for (int32_t i = 0; i < records; ++i) StarPolygon(emf, points, sidePx);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` stars of `points` points as StarPolygon draws them, filled with a red hatch
// (HS_DIAGCROSS unless another is given) on the opaque white background, no outline:
// a row crosses hundreds of edges, and the hatch is painted in the short runs between.
inline std::vector<uint8_t> HatchedStars(int32_t records, int32_t points, int32_t sidePx, int32_t hatch = 5) {
  TEmfBuilder emf;
  emf.Handles = 2;
  emf.Rec(39, {1, 2, 0x0000FF, hatch});  // CREATEBRUSHINDIRECT: slot 1, hatched, red, hatch
  emf.Rec(37, {1});                      // SELECTOBJECT
  emf.Rec(37, {0x80000000 | 8});         // stock NULL_PEN
  for (int32_t i = 0; i < records; ++i) StarPolygon(emf, points, sidePx);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// A clip of `side` x `side` single pixels on a grid over the picture, then `records`
// regions of one pixel at the picture's centre combined with it by exclusive or
// (EXTSELECTCLIPRGN, RGN_XOR: 64 bytes each), which takes the pixel out and puts it back
// by turns: each meets the one pixel with every piece of the clip.
inline std::vector<uint8_t> PixelXorsUnderPixelClip(int32_t side, int32_t records, int32_t sidePx) {
  const int32_t centre = sidePx / 2;
  return UnderPixelClip(side, records, sidePx, [&](TEmfBuilder& emf) {
    SelectClipRectangles(emf, {{centre, centre, centre + 1, centre + 1}}, sidePx, 3);
  });
}

// A clip of `side` x `side` single pixels on a grid over the picture, then `records`
// pairs of SAVEDC and RESTOREDC (12 bytes each): each saves the clip and puts it back.
inline std::vector<uint8_t> SavedPixelClips(int32_t side, int32_t records, int32_t sidePx) {
  TEmfBuilder emf;
  SelectPixelGridClip(emf, side, sidePx);
  for (int32_t i = 0; i < records; ++i) {
    emf.Rec(33, {});    // SAVEDC
    emf.Rec(34, {-1});  // RESTOREDC: the last saved
  }
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` rectangles over the whole picture with the default brush and pen: what a
// metafile of that many records costs anyway, beside the shapes above.
inline std::vector<uint8_t> WholeRectangles(int32_t records, int32_t sidePx) {
  TEmfBuilder emf;
  for (int32_t i = 0; i < records; ++i) emf.Rec(43, {0, 0, sidePx, sidePx});  // RECTANGLE
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` ALPHABLEND records of one pixel stretched over the whole picture, half
// transparent: what a Windows metafile cannot hold, so a conversion takes its pixels.
inline std::vector<uint8_t> BlendsOverPicture(int32_t records, int32_t sidePx) {
  TEmfBuilder emf;
  const TDib pixel = OnePixel(0x0000FF);  // red
  for (int32_t i = 0; i < records; ++i) {
    // bounds, destination x, y, width, height, blend function (constant alpha 128),
    // source x, y, transform, background, usage, bitmap, source width, height
    std::vector<int64_t> fields = TEmfBuilder::Bounds({0, 0, sidePx, sidePx});
    fields.reserve(32);
    fields.insert(fields.end(), {0, 0, sidePx, sidePx, 128 << 16, 0, 0});
    const std::vector<uint8_t> tail = TEmfBuilder::SourceFields(fields, 108, pixel);
    fields.insert(fields.end(), {1, 1});
    emf.Rec(114, fields, tail);
  }
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` STRETCHDIBITS records of a run-length bitmap that claims side x side pixels
// at 8 bits and codes one run of two pixels, drawn over the whole picture.
inline std::vector<uint8_t> ClaimedRunLengthBitmaps(int32_t records, int32_t claimedSidePx, int32_t sidePx) {
  TEmfBuilder emf;
  TDib dib;
  // size, width, height, planes 1 and 8 bits, RLE8, image bytes, resolution, two colours
  for (uint32_t v : {40u, uint32_t(claimedSidePx), uint32_t(claimedSidePx), 0x00080001u, 1u, 6u, 0u, 0u, 2u, 0u,
                     0x000000u, 0xFFFFFFu})
    PutDword(dib.Info, v);
  dib.Bits = {2, 1, 0, 1, 0, 0, 0, 0};  // two pixels of colour 1, end of bitmap, padding
  for (int32_t i = 0; i < records; ++i) {
    // bounds, destination x, y, source x, y, width, height, bitmap, usage, operation,
    // destination width, height
    std::vector<int64_t> fields = TEmfBuilder::Bounds({0, 0, sidePx, sidePx});
    fields.reserve(32);
    fields.insert(fields.end(), {0, 0, 0, 0, claimedSidePx, claimedSidePx});
    std::vector<uint8_t> tail;
    TEmfBuilder::PlaceDibs(fields, tail, 80, {&dib});
    fields.insert(fields.end(), {0, 0x00CC0020, sidePx, sidePx});
    emf.Rec(81, fields, tail);
  }
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// 16-bit points (x, y pairs) packed two words to a field, as the 16-bit records hold them.
inline void PutPoints16(std::vector<int64_t>& fields, const std::vector<int32_t>& xy) {
  for (size_t i = 0; i + 1 < xy.size(); i += 2)
    fields.push_back(int64_t{uint16_t(xy[i])} | int64_t{uint16_t(xy[i + 1])} << 16);
}

// A zigzag of `points` points across the picture, from top to bottom and back, each
// segment a side long (x, y pairs).
inline std::vector<int32_t> Zigzag(int32_t points, int32_t sidePx) {
  std::vector<int32_t> xy;
  for (int32_t i = 0; i < points; ++i)
    xy.insert(xy.end(), {int32_t(int64_t{i} * sidePx / std::max(points - 1, 1)), i % 2 ? sidePx : 0});
  return xy;
}

// The face name of a logical font (64 bytes of UTF-16, as EXTCREATEFONTINDIRECTW holds it).
inline std::vector<uint8_t> WideFaceName(const char* face) {
  std::vector<uint8_t> name(64, 0);
  for (size_t i = 0; face[i] && i < 31; ++i) name[2 * i] = static_cast<uint8_t>(face[i]);
  return name;
}

// `records` EXTTEXTOUTW records of `letters` letters "W" each (or another character), in
// an Arial font `fontPx` logical units high (pixels of the picture) turned by an
// escapement (tenths of a degree), on a baseline from the picture's bottom-left corner:
// each glyph is as large as the square of the font's size, and the first covers the
// picture (10 records of 20 letters at 4000 pixels: 1.4 KB).
inline std::vector<uint8_t> HugeTextRecords(int32_t records, int32_t letters, int32_t fontPx, int32_t sidePx,
                                            int32_t escapement = 0, char16_t letter = u'W') {
  TEmfBuilder emf;
  emf.Handles = 2;
  // EXTCREATEFONTINDIRECTW: slot, height, width, escapement, orientation, weight,
  // italic..charset, precisions, quality and pitch; the face name
  emf.Rec(82, {1, -fontPx, 0, escapement, escapement, 400, 0, 0}, WideFaceName("Arial"));
  emf.Rec(37, {1});   // SELECTOBJECT
  emf.Rec(22, {24});  // SETTEXTALIGN: baseline
  std::vector<uint8_t> text;
  for (int32_t i = 0; i < letters; ++i) {
    text.push_back(static_cast<uint8_t>(letter & 0xFF));
    text.push_back(static_cast<uint8_t>(letter >> 8));
  }
  for (int32_t i = 0; i < records; ++i)
    // EXTTEXTOUTW: bounds, graphics mode, scales, reference, count, string offset,
    // options, rectangle, dx offset (none); the string
    emf.Rec(84, {0, 0, -1, -1, 1, 0, 0, 0, sidePx, letters, 76, 0, 0, 0, -1, -1, 0}, text);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` POLYLINE16 records of a zigzag of `points` points each, drawn with a black
// pen `penPx` wide (one record of 1000 points: 4 KB). A raster operation other than
// R2_COPYPEN (13) is set first when given.
inline std::vector<uint8_t> WidePolylines(int32_t records, int32_t points, int32_t penPx, int32_t sidePx,
                                          int32_t rop2 = 13) {
  TEmfBuilder emf;
  emf.Handles = 2;
  emf.Rec(38, {1, 0, penPx, 0, 0});     // CREATEPEN: slot 1, solid, width, black
  emf.Rec(37, {1});                     // SELECTOBJECT
  if (rop2 != 13) emf.Rec(20, {rop2});  // SETROP2
  // POLYLINE16: bounds, count, points
  std::vector<int64_t> fields{0, 0, sidePx, sidePx, points};
  PutPoints16(fields, Zigzag(points, sidePx));
  for (int32_t i = 0; i < records; ++i) emf.Rec(87, fields);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` POLYGON16 records of the picture's four corners, filled with red (solid, or
// hatched in a hatch style when one is given) and no outline: each record of 36 bytes
// paints every pixel.
inline std::vector<uint8_t> WholePolygons(int32_t records, int32_t sidePx, int32_t hatch = -1) {
  TEmfBuilder emf;
  emf.Handles = 2;
  // CREATEBRUSHINDIRECT: slot 1, solid or hatched, red, hatch
  emf.Rec(39, {1, hatch < 0 ? 0 : 2, 0x0000FF, std::max(hatch, 0)});
  emf.Rec(37, {1});               // SELECTOBJECT
  emf.Rec(37, {0x80000000 | 8});  // stock NULL_PEN
  // POLYGON16: bounds, count, points
  std::vector<int64_t> fields{0, 0, sidePx, sidePx, 4};
  PutPoints16(fields, {0, 0, sidePx, 0, sidePx, sidePx, 0, sidePx});
  for (int32_t i = 0; i < records; ++i) emf.Rec(86, fields);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` POLYGON16 records of a zigzag of `points` points (each edge crosses every
// row of the picture), filled with red and no outline: the scan conversion's edges.
inline std::vector<uint8_t> ZigzagPolygons(int32_t records, int32_t points, int32_t sidePx) {
  TEmfBuilder emf;
  emf.Handles = 2;
  emf.Rec(39, {1, 0, 0x0000FF, 0});  // CREATEBRUSHINDIRECT: slot 1, solid, red
  emf.Rec(37, {1});                  // SELECTOBJECT
  emf.Rec(37, {0x80000000 | 8});     // stock NULL_PEN
  // POLYGON16: bounds, count, points
  std::vector<int64_t> fields{0, 0, sidePx, sidePx, points};
  PutPoints16(fields, Zigzag(points, sidePx));
  for (int32_t i = 0; i < records; ++i) emf.Rec(86, fields);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` STRETCHDIBITS records of one red pixel stretched over the whole picture by a
// raster operation (SRCCOPY unless another is given).
inline std::vector<uint8_t> StretchedPixels(int32_t records, int32_t sidePx, uint32_t rop = 0x00CC0020) {
  TEmfBuilder emf;
  const TDib pixel = OnePixel(0x0000FF);
  for (int32_t i = 0; i < records; ++i) {
    // bounds, destination x, y, source x, y, width, height, bitmap, usage, operation
    // (SRCCOPY), destination width, height
    std::vector<int64_t> fields = TEmfBuilder::Bounds({0, 0, sidePx, sidePx});
    fields.insert(fields.end(), {0, 0, 0, 0, 1, 1});
    std::vector<uint8_t> tail;
    TEmfBuilder::PlaceDibs(fields, tail, 80, {&pixel});
    fields.insert(fields.end(), {0, rop, sidePx, sidePx});
    emf.Rec(81, fields, tail);
  }
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` BITBLT records without a bitmap over the whole picture, by a raster operation
// of the brush and the destination (DSTINVERT unless another is given): every pixel is
// worked out from the one below.
inline std::vector<uint8_t> InvertingBlits(int32_t records, int32_t sidePx, uint32_t rop = 0x00550009) {
  TEmfBuilder emf;
  for (int32_t i = 0; i < records; ++i) {
    // bounds, destination x, y, width, height, operation, source x, y, transform,
    // background colour, usage, no bitmap
    std::vector<int64_t> fields = TEmfBuilder::Bounds({0, 0, sidePx, sidePx});
    fields.insert(fields.end(), {0, 0, sidePx, sidePx, rop, 0, 0});
    fields.insert(fields.end(), {TEmfBuilder::Float(1), 0, 0, TEmfBuilder::Float(1), 0, 0, 0, 0, 0, 0, 0, 0});
    emf.Rec(76, fields);
  }
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// The stock null brush and null pen selected: what is drawn after them shows nothing.
inline void SelectNullBrushAndPen(TEmfBuilder& emf) {
  emf.Rec(37, {0x80000000 | 5});  // SELECTOBJECT: stock NULL_BRUSH
  emf.Rec(37, {0x80000000 | 8});  // stock NULL_PEN
}

// `records` shape records of a type that works out an outline (ELLIPSE, ROUNDRECT, ARC,
// CHORD, PIE or ARCTO) in a square box `boxPx` wide round the picture's centre (24 bytes
// an ellipse). Rounded corners are a quarter of the box; arcs run from the box's right
// side round to its top. With no pen and no brush (NullShapes) nothing shows, however
// long the outline.
inline void AddShapes(TEmfBuilder& emf, uint32_t type, int32_t records, int64_t boxPx, int32_t sidePx) {
  const int64_t from = (sidePx - boxPx) / 2, to = from + boxPx, centre = sidePx / 2;
  std::vector<int64_t> fields{from, from, to, to};
  if (type == 44) fields.insert(fields.end(), {boxPx / 4, boxPx / 4});  // ROUNDRECT: the corner
  if (type == 45 || type == 46 || type == 47 || type == 55)             // ARC, CHORD, PIE, ARCTO: the ends
    fields.insert(fields.end(), {to, centre, centre, from});
  for (int32_t i = 0; i < records; ++i) emf.Rec(type, fields);
}
inline std::vector<uint8_t> NullShapes(uint32_t type, int32_t records, int32_t boxPx, int32_t sidePx) {
  TEmfBuilder emf;
  SelectNullBrushAndPen(emf);
  AddShapes(emf, type, records, boxPx, sidePx);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// The same shapes 2^31 units wide and high (the widest box a record holds) round the
// picture's centre, filled with red and outlined with a black pen `penPx` wide (none for
// 0; 24 bytes an ellipse): figures of thousands of points whose outlines lie far
// outside any picture they are drawn at.
inline std::vector<uint8_t> HugeShapes(uint32_t type, int32_t records, int32_t penPx, int32_t sidePx) {
  TEmfBuilder emf;
  SelectRedBrushAndPen(emf, penPx);
  AddShapes(emf, type, records, INT32_MAX, sidePx);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// The same shapes in a box of a pixel, outlined with the thin black pen and filled with
// the white brush a play starts with: each costs what working out its outline does, and
// next to nothing in pixels.
inline std::vector<uint8_t> TinyShapes(uint32_t type, int32_t records, int32_t sidePx) {
  TEmfBuilder emf;
  AddShapes(emf, type, records, 1, sidePx);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` RECTANGLE records over the picture inside a path that is never drawn
// (BEGINPATH, the rectangles, ENDPATH; 24 bytes a rectangle).
inline std::vector<uint8_t> RectanglesInPath(int32_t records, int32_t sidePx) {
  TEmfBuilder emf;
  emf.Rec(59, {});                                                            // BEGINPATH
  for (int32_t i = 0; i < records; ++i) emf.Rec(43, {0, 0, sidePx, sidePx});  // RECTANGLE
  emf.Rec(60, {});                                                            // ENDPATH
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` LINETO records from corner to corner of the picture and back, with the
// default pen (a pixel wide, black).
inline std::vector<uint8_t> CornerLines(int32_t records, int32_t sidePx) {
  TEmfBuilder emf;
  for (int32_t i = 0; i < records; ++i) emf.Rec(54, {i % 2 ? 0 : sidePx, i % 2 ? 0 : sidePx});  // LINETO
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` POLYBEZIER16 records of the points (x, y pairs; a start and three more for
// each curve), drawn with the default pen, or a black pen `penPx` wide when one is given.
inline std::vector<uint8_t> RepeatedCurves(int32_t records, const std::vector<int32_t>& xy, int32_t sidePx,
                                           int32_t penPx) {
  TEmfBuilder emf;
  if (penPx > 0) {
    emf.Handles = 2;
    emf.Rec(38, {1, 0, penPx, 0, 0});  // CREATEPEN: slot 1, solid, width, black
    emf.Rec(37, {1});                  // SELECTOBJECT
  }
  // POLYBEZIER16: bounds, count, points
  std::vector<int64_t> fields{0, 0, sidePx, sidePx, static_cast<int64_t>(xy.size() / 2)};
  PutPoints16(fields, xy);
  for (int32_t i = 0; i < records; ++i) emf.Rec(85, fields);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` POLYBEZIER16 records of `segments` curves each, their points a zigzag across
// the picture, drawn with the default pen (12 KB a record of 1000 curves).
inline std::vector<uint8_t> ZigzagCurves(int32_t records, int32_t segments, int32_t sidePx) {
  return RepeatedCurves(records, Zigzag(3 * segments + 1, sidePx), sidePx, 0);
}

// `records` POLYBEZIER16 records of `segments` curves each, their points strewn over the
// picture (the same for each record), drawn with a black pen `penPx` wide: curves that
// run every way, each flattened into short segments that a wide pen draws over many rows.
inline std::vector<uint8_t> ScatteredCurves(int32_t records, int32_t segments, int32_t sidePx, int32_t penPx) {
  std::vector<int32_t> xy;
  uint32_t state = 1;  // a linear congruential sequence, the same on every machine
  for (int32_t i = 0; i < 2 * (3 * segments + 1); ++i) {
    state = state * 1103515245u + 12345u;
    xy.push_back(static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(sidePx)));
  }
  return RepeatedCurves(records, xy, sidePx, penPx);
}

// `records` POLYPOLYGON16 records of `polygons` triangles each, a few pixels wide and
// beside the picture: each polygon is a figure of its own to fill and outline.
inline std::vector<uint8_t> TinyPolygonsBeside(int32_t records, int32_t polygons, int32_t sidePx) {
  TEmfBuilder emf;
  // POLYPOLYGON16: bounds, polygon count, point count, the counts, the points
  std::vector<int64_t> fields{0, 0, sidePx, sidePx, polygons, 3 * int64_t{polygons}};
  fields.insert(fields.end(), static_cast<size_t>(polygons), 3);
  std::vector<int32_t> xy;
  for (int32_t i = 0; i < polygons; ++i) xy.insert(xy.end(), {2 * sidePx, i % 7, 2 * sidePx + 5, i % 7, 2 * sidePx, 5});
  PutPoints16(fields, xy);
  for (int32_t i = 0; i < records; ++i) emf.Rec(91, fields);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` POLYPOLYGON16 records beside the picture, the i-th of i triangles and then a
// polygon of `points` points: the long polygon is a later figure in each record.
inline std::vector<uint8_t> LongPolygonFurtherOnEachRecord(int32_t records, int32_t points, int32_t sidePx) {
  TEmfBuilder emf;
  for (int32_t i = 0; i < records; ++i) {
    // bounds, polygon count, point count, the counts, the points
    std::vector<int64_t> fields{0, 0, sidePx, sidePx, i + 1, 3 * int64_t{i} + points};
    fields.insert(fields.end(), static_cast<size_t>(i), 3);
    fields.push_back(points);
    std::vector<int32_t> xy;
    for (int32_t k = 0; k < i; ++k) xy.insert(xy.end(), {2 * sidePx, 0, 2 * sidePx + 5, 0, 2 * sidePx, 5});
    for (int32_t k = 0; k < points; ++k) xy.insert(xy.end(), {2 * sidePx + k % 7, k % 5});
    PutPoints16(fields, xy);
    emf.Rec(91, fields);
  }
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` SETPIXELV records in red along the picture's diagonal.
inline std::vector<uint8_t> DiagonalPixels(int32_t records, int32_t sidePx) {
  TEmfBuilder emf;
  for (int32_t i = 0; i < records; ++i) emf.Rec(15, {i % sidePx, i % sidePx, 0x0000FF});  // SETPIXELV
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` paths of one rectangle over the picture, each filled and outlined with the
// default brush and pen (BEGINPATH, RECTANGLE, ENDPATH, STROKEANDFILLPATH).
inline std::vector<uint8_t> FilledPaths(int32_t records, int32_t sidePx) {
  TEmfBuilder emf;
  for (int32_t i = 0; i < records; ++i) {
    emf.Rec(59, {});                              // BEGINPATH
    emf.Rec(43, {0, 0, sidePx, sidePx});          // RECTANGLE
    emf.Rec(60, {});                              // ENDPATH
    emf.Rec(63, {0, 0, sidePx - 1, sidePx - 1});  // STROKEANDFILLPATH: bounds
  }
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` EXCLUDECLIPRECT records of single pixels on a grid over the picture, row by
// row: the clip gains a piece or two with each, up to the pieces a clip holds.
inline std::vector<uint8_t> ExcludedPixels(int32_t records, int32_t sidePx) {
  TEmfBuilder emf;
  const int32_t columns = std::max(sidePx / 2, 1);
  for (int32_t i = 0; i < records; ++i) {
    const int32_t x = i % columns * 2, y = i / columns % sidePx;
    emf.Rec(29, {x, y, x + 1, y + 1});  // EXCLUDECLIPRECT
  }
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// `records` PLGBLT records of a 2 x 2 bitmap onto a parallelogram over the picture
// (its corners on the picture's sides).
inline std::vector<uint8_t> TurnedBlits(int32_t records, int32_t sidePx) {
  TEmfBuilder emf;
  const TDib check = Dib24(2, {0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF});
  for (int32_t i = 0; i < records; ++i)
    emf.PlgBlt({sidePx / 2, -sidePx / 2, 3 * sidePx / 2, sidePx / 2, -sidePx / 2, sidePx / 2}, {0, 0, 2, 2}, check, 0,
               0, nullptr);
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// The Windows metafile shapes, in a placeable box of side x side units at 96 per inch
// (a unit a pixel when played at the side).
//
// One EXTTEXTOUT of `letters` letters "W" in an Arial font `fontPx` units high, on a
// baseline from the box's bottom-left corner (3000 letters at 2000: 3 KB).
inline std::vector<uint8_t> WindowsLongText(int32_t letters, int32_t fontPx, int32_t sidePx) {
  TWmfBuilder wmf;
  wmf.Objects = 1;
  wmf.CreateFont(-fontPx, 0, "Arial");
  wmf.Rec(0x012D, {0});   // SELECTOBJECT
  wmf.Rec(0x012E, {24});  // SETTEXTALIGN: baseline
  wmf.ExtTextOut(0, sidePx, std::string(static_cast<size_t>(letters), 'W'));
  return wmf.Bytes(true, int16_t(sidePx), int16_t(sidePx), 96);
}

// `records` POLYLINE records of a zigzag of `points` points, with a black pen `penPx`
// wide.
inline std::vector<uint8_t> WindowsWidePolylines(int32_t records, int32_t points, int32_t penPx, int32_t sidePx) {
  TWmfBuilder wmf;
  wmf.Objects = 1;
  wmf.Rec(0x02FA, {0, penPx, 0, 0, 0});  // CREATEPENINDIRECT: solid, width, black
  wmf.Rec(0x012D, {0});                  // SELECTOBJECT
  const std::vector<int32_t> xy = Zigzag(points, sidePx);
  std::vector<uint8_t> tail;
  for (int32_t v : xy) wmf.Word(tail, static_cast<uint32_t>(v) & 0xFFFF);
  for (int32_t i = 0; i < records; ++i) wmf.Rec(0x0325, {points}, tail);  // POLYLINE: count, points
  return wmf.Bytes(true, int16_t(sidePx), int16_t(sidePx), 96);
}

// A red brush and no pen selected, in slots 0 and 1 of `objects`.
inline TWmfBuilder WindowsRedFillNoPen(uint16_t objects) {
  TWmfBuilder wmf;
  wmf.Objects = objects;
  wmf.Rec(0x02FC, {0, 0x00FF, 0x0000, 0});  // CREATEBRUSHINDIRECT: solid, red
  wmf.Rec(0x012D, {0});                     // SELECTOBJECT
  wmf.Rec(0x02FA, {5, 0, 0, 0, 0});         // CREATEPENINDIRECT: null
  wmf.Rec(0x012D, {1});
  return wmf;
}

// `records` POLYGON records of the box's four corners, filled with red, no outline.
inline std::vector<uint8_t> WindowsWholePolygons(int32_t records, int32_t sidePx) {
  TWmfBuilder wmf = WindowsRedFillNoPen(2);
  for (int32_t i = 0; i < records; ++i)
    wmf.Rec(0x0324, {4, 0, 0, sidePx, 0, sidePx, sidePx, 0, sidePx});  // POLYGON: count, points
  return wmf.Bytes(true, int16_t(sidePx), int16_t(sidePx), 96);
}

// `records` records of a Windows metafile shape that works out an outline (ELLIPSE,
// ROUNDRECT, ARC, CHORD or PIE, by function) as NullShapes draws them, with a null brush
// and a null pen (14 bytes an ellipse).
inline std::vector<uint8_t> WindowsNullShapes(uint16_t function, int32_t records, int32_t boxPx, int32_t sidePx) {
  TWmfBuilder wmf;
  wmf.Objects = 2;
  wmf.Rec(0x02FC, {1, 0, 0, 0});     // CREATEBRUSHINDIRECT: null
  wmf.Rec(0x012D, {0});              // SELECTOBJECT
  wmf.Rec(0x02FA, {5, 0, 0, 0, 0});  // CREATEPENINDIRECT: null
  wmf.Rec(0x012D, {1});
  const int32_t from = (sidePx - boxPx) / 2, to = from + boxPx, centre = sidePx / 2;
  // the parameters from the last: the arcs' end and start (y, x), the corner (height,
  // width), the box (bottom, right, top, left)
  std::vector<int32_t> words;
  if (function == 0x0817 || function == 0x081A || function == 0x0830) words = {from, centre, centre, to};
  if (function == 0x061C) words = {boxPx / 4, boxPx / 4};
  words.insert(words.end(), {to, to, from, from});
  std::vector<uint8_t> record;
  for (int32_t w : words) wmf.Word(record, static_cast<uint32_t>(w) & 0xFFFF);
  for (int32_t i = 0; i < records; ++i) wmf.Rec(function, {}, record);
  return wmf.Bytes(true, int16_t(sidePx), int16_t(sidePx), 96);
}

// `records` PATBLT records over the box by a raster operation of the brush and the
// destination (DSTINVERT unless another is given).
inline std::vector<uint8_t> WindowsInvertingBlits(int32_t records, int32_t sidePx, uint32_t rop = 0x00550009) {
  TWmfBuilder wmf;
  // PATBLT: operation (two words), height, width, y, x
  const auto low = static_cast<int32_t>(rop & 0xFFFF), high = static_cast<int32_t>(rop >> 16);
  for (int32_t i = 0; i < records; ++i) wmf.Rec(0x061D, {low, high, sidePx, sidePx, 0, 0});
  return wmf.Bytes(true, int16_t(sidePx), int16_t(sidePx), 96);
}

// `records` RECTANGLE records over the box, filled with a red hatch (HS_DIAGCROSS unless
// another is given) on the opaque white background, no outline.
inline std::vector<uint8_t> WindowsHatchedRectangles(int32_t records, int32_t sidePx, int32_t hatch = 5) {
  TWmfBuilder wmf;
  wmf.Objects = 2;
  wmf.Rec(0x02FC, {2, 0x00FF, 0x0000, hatch});  // CREATEBRUSHINDIRECT: hatched, red, the hatch
  wmf.Rec(0x012D, {0});                         // SELECTOBJECT
  wmf.Rec(0x02FA, {5, 0, 0, 0, 0});             // CREATEPENINDIRECT: null
  wmf.Rec(0x012D, {1});
  for (int32_t i = 0; i < records; ++i) wmf.Rec(0x041B, {sidePx, sidePx, 0, 0});  // RECTANGLE
  return wmf.Bytes(true, int16_t(sidePx), int16_t(sidePx), 96);
}

// `records` records that each make an object and never delete it (CREATEPENINDIRECT
// unless another function and its words are given: 16 bytes a pen), in a table the
// header says holds `objects`: past 65,535 the table is full.
inline std::vector<uint8_t> WindowsObjectCreations(int32_t records, int32_t sidePx, uint16_t objects = 1,
                                                   uint16_t function = 0x02FA,
                                                   std::initializer_list<int32_t> words = {0, 1, 0, 0, 0},
                                                   const std::vector<uint8_t>& tail = {}) {
  TWmfBuilder wmf;
  wmf.Objects = objects;
  for (int32_t i = 0; i < records; ++i) wmf.Rec(function, words, tail);
  return wmf.Bytes(true, int16_t(sidePx), int16_t(sidePx), 96);
}

// `records` STRETCHDIB records over the box whose bitmap is no bitmap: its header says it
// is 41 bytes long, which no header is, so each is refused as it is read.
inline std::vector<uint8_t> WindowsRefusedBitmaps(int32_t records, int32_t sidePx) {
  TWmfBuilder wmf;
  std::vector<uint8_t> notABitmap(40, 0);
  notABitmap[0] = 41;
  // STRETCHDIB: SRCCOPY, usage, source height, width, y, x, destination height, width,
  // y, x; the bitmap
  for (int32_t i = 0; i < records; ++i)
    wmf.Rec(0x0F43, {0x0020, 0x00CC, 0, 1, 1, 0, 0, sidePx, sidePx, 0, 0}, notABitmap);
  return wmf.Bytes(true, int16_t(sidePx), int16_t(sidePx), 96);
}

// `records` DIBSTRETCHBLT records of one red pixel stretched over the box.
inline std::vector<uint8_t> WindowsStretchedPixels(int32_t records, int32_t sidePx) {
  TWmfBuilder wmf;
  const TDib pixel = OnePixel(0x0000FF);
  std::vector<uint8_t> dib = pixel.Info;
  dib.insert(dib.end(), pixel.Bits.begin(), pixel.Bits.end());
  // DIBSTRETCHBLT: SRCCOPY, source height, width, y, x, destination height, width, y, x;
  // the bitmap
  for (int32_t i = 0; i < records; ++i) wmf.Rec(0x0B41, {0x0020, 0x00CC, 1, 1, 0, 0, sidePx, sidePx, 0, 0}, dib);
  return wmf.Bytes(true, int16_t(sidePx), int16_t(sidePx), 96);
}

// A region of `strips` vertical strips a unit wide spread over the box (CREATEREGION),
// in slot 2.
inline void WindowsStripsRegion(TWmfBuilder& wmf, int32_t strips, int32_t sidePx) {
  // CREATEREGION: next, type, count (two words), bytes, scans, largest scan, bounds; one
  // scan: x count, top, bottom, the strips' left and right sides, x count
  std::vector<uint8_t> scan;
  for (int32_t v : {2 * strips, 0, sidePx}) wmf.Word(scan, static_cast<uint32_t>(v));
  for (int32_t i = 0; i < strips; ++i) {
    const int32_t left = int32_t(int64_t{i} * sidePx / strips);
    wmf.Word(scan, static_cast<uint32_t>(left));
    wmf.Word(scan, static_cast<uint32_t>(left + 1));
  }
  wmf.Word(scan, static_cast<uint32_t>(2 * strips));
  wmf.Rec(0x06FF, {0, 6, 0, 0, 22 + int32_t(scan.size()), 1, int32_t(scan.size()) / 2, 0, 0, sidePx, sidePx}, scan);
}

// A clip region of `strips` vertical strips a unit wide spread over the box, then
// `records` rectangles over the whole box in red: each fills every strip.
inline std::vector<uint8_t> WindowsRegionStripsUnderRectangles(int32_t strips, int32_t records, int32_t sidePx) {
  TWmfBuilder wmf = WindowsRedFillNoPen(3);
  WindowsStripsRegion(wmf, strips, sidePx);
  wmf.Rec(0x012C, {2});                                                           // SELECTCLIPREGION
  for (int32_t i = 0; i < records; ++i) wmf.Rec(0x041B, {sidePx, sidePx, 0, 0});  // RECTANGLE
  return wmf.Bytes(true, int16_t(sidePx), int16_t(sidePx), 96);
}

// A region of `strips` vertical strips a unit wide spread over the box, selected as the
// clip `records` times (SELECTCLIPREGION): each selection makes the clip's pieces again.
inline std::vector<uint8_t> WindowsRegionSelections(int32_t strips, int32_t records, int32_t sidePx) {
  TWmfBuilder wmf = WindowsRedFillNoPen(3);
  WindowsStripsRegion(wmf, strips, sidePx);
  for (int32_t i = 0; i < records; ++i) wmf.Rec(0x012C, {2});  // SELECTCLIPREGION
  return wmf.Bytes(true, int16_t(sidePx), int16_t(sidePx), 96);
}

// `records` STRETCHDIBITS records of a run-length bitmap of side x side pixels at 8 bits,
// every pixel coded (runs of 255), drawn onto one pixel: what decoding costs, beside a
// blit of almost nothing.
inline std::vector<uint8_t> RunLengthBitmapsOntoAPixel(int32_t records, int32_t bitmapSidePx, int32_t sidePx) {
  TEmfBuilder emf;
  TDib dib;
  // size, width, height, planes 1 and 8 bits, RLE8, image bytes, resolution, two colours
  for (uint32_t v :
       {40u, uint32_t(bitmapSidePx), uint32_t(bitmapSidePx), 0x00080001u, 1u, 0u, 0u, 0u, 2u, 0u, 0x000000u, 0xFFFFFFu})
    PutDword(dib.Info, v);
  for (int32_t y = 0; y < bitmapSidePx; ++y) {
    for (int32_t left = bitmapSidePx; left > 0; left -= 255)
      dib.Bits.insert(dib.Bits.end(), {static_cast<uint8_t>(std::min(left, 255)), 1});  // a run of colour 1
    dib.Bits.insert(dib.Bits.end(), {0, 0});                                            // end of line
  }
  dib.Bits.insert(dib.Bits.end(), {0, 1});  // end of bitmap
  while (dib.Bits.size() % 4) dib.Bits.push_back(0);
  for (int32_t i = 0; i < records; ++i) {
    // bounds, destination x, y, source x, y, width, height, bitmap, usage, operation,
    // destination width, height
    std::vector<int64_t> fields = TEmfBuilder::Bounds({0, 0, 1, 1});
    fields.insert(fields.end(), {0, 0, 0, 0, bitmapSidePx, bitmapSidePx});
    std::vector<uint8_t> tail;
    TEmfBuilder::PlaceDibs(fields, tail, 80, {&dib});
    fields.insert(fields.end(), {0, 0x00CC0020, 1, 1});
    emf.Rec(81, fields, tail);
  }
  return emf.Bytes(FrameOf(sidePx), FrameOf(sidePx));
}

// A header and an end record alone (108 bytes), whose frame says width x height pixels.
inline std::vector<uint8_t> StatedSizeOnly(int32_t widthPx, int32_t heightPx) {
  return TEmfBuilder().Bytes(FrameOf(widthPx), FrameOf(heightPx));
}

}  // namespace hostile
