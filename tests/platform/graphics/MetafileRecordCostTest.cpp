// Every kind of metafile record that works out points or writes pixels pays from the
// play's budget before it does: a picture made of one kind of record, far more of them
// than the budget pays for, ends at the budget's ceiling. It spends most of the budget
// and no more, and skips the records it could not pay for, whether they draw, only add
// to a path, change the clip, or draw with no pen and no brush.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "MetafileHostile.h"
#include "MetafilePlay.h"
#include "platform/graphics/Metafile.h"

namespace {

constexpr int32_t kRecordCostSide = 200;
constexpr int64_t kRecordCostCeiling = 200'000;

using TEmfRecords = std::function<void(TEmfBuilder&)>;
using TWmfRecords = std::function<void(TWmfBuilder&)>;

// An enhanced metafile of a 200-pixel square picture: `setup`, then `records` times `add`.
std::vector<uint8_t> RepeatedEnhanced(int32_t records, const TEmfRecords& add, const TEmfRecords& setup = {}) {
  TEmfBuilder emf;
  emf.Handles = 4;
  if (setup) setup(emf);
  for (int32_t i = 0; i < records; ++i) add(emf);
  return emf.Bytes(hostile::FrameOf(kRecordCostSide), hostile::FrameOf(kRecordCostSide));
}

// A Windows metafile of a 200-unit square box at 96 units per inch, likewise.
std::vector<uint8_t> RepeatedWindows(int32_t records, const TWmfRecords& add, const TWmfRecords& setup = {}) {
  TWmfBuilder wmf;
  wmf.Objects = 4;
  if (setup) setup(wmf);
  for (int32_t i = 0; i < records; ++i) add(wmf);
  return wmf.Bytes(true, kRecordCostSide, kRecordCostSide, 96);
}

// `records` copies of one record of each format.
std::vector<uint8_t> EnhancedTimes(uint32_t type, const std::vector<int64_t>& fields, int32_t records) {
  return RepeatedEnhanced(records, [&](TEmfBuilder& emf) { emf.Rec(type, fields); });
}
std::vector<uint8_t> WindowsTimes(uint16_t function, std::initializer_list<int32_t> words, int32_t records,
                                  const std::vector<uint8_t>& tail = {}) {
  return RepeatedWindows(records, [&](TWmfBuilder& wmf) { wmf.Rec(function, words, tail); });
}

// The fields of a poly record of the enhanced format (`type`, POLYBEZIER to POLYPOLYGON or
// their 16-bit kin): a zigzag of `points` points across the picture, as one figure or
// two halves.
std::vector<uint8_t> PolyRecord(uint32_t type, int32_t points, int32_t records) {
  const bool small = type >= 85, poly = type == 7 || type == 8 || type == 90 || type == 91;
  const std::vector<int32_t> xy = hostile::Zigzag(points, kRecordCostSide);
  std::vector<int64_t> fields{0, 0, kRecordCostSide, kRecordCostSide};
  if (poly)
    fields.insert(fields.end(), {2, points, points / 2, points - points / 2});
  else
    fields.push_back(points);
  if (small)
    hostile::PutPoints16(fields, xy);
  else
    fields.insert(fields.end(), xy.begin(), xy.end());
  return EnhancedTimes(type, fields, records);
}

// The fields of a blit record of the STRETCHBLT layout (`type` BITBLT, STRETCHBLT,
// ALPHABLEND or TRANSPARENTBLT) of one pixel over the picture: the operation (a blend
// function or a transparent colour for the last two), and the source size but for BITBLT.
std::vector<uint8_t> PixelBlitRecord(uint32_t type, uint32_t operation, int32_t records) {
  const TDib pixel = hostile::OnePixel(0x0000FF);
  std::vector<int64_t> fields = TEmfBuilder::Bounds({0, 0, kRecordCostSide, kRecordCostSide});
  fields.insert(fields.end(), {0, 0, kRecordCostSide, kRecordCostSide, operation, 0, 0});
  const std::vector<uint8_t> tail = TEmfBuilder::SourceFields(fields, type == 76 ? 100 : 108, pixel);
  if (type != 76) fields.insert(fields.end(), {1, 1});
  return RepeatedEnhanced(records, [&](TEmfBuilder& emf) { emf.Rec(type, fields, tail); });
}

// The bytes of a DIB as the Windows blit records hold it: header, colours and rows.
std::vector<uint8_t> WindowsDib(const TDib& dib) {
  std::vector<uint8_t> bytes = dib.Info;
  bytes.insert(bytes.end(), dib.Bits.begin(), dib.Bits.end());
  return bytes;
}

}  // namespace

TEST(MetafileRecordCost, EveryRecordThatDrawsPaysAndEndsAtTheCeiling) {
  constexpr int32_t s = kRecordCostSide, half = s / 2;
  // A path of one rectangle over the picture, then a record that uses it.
  const auto pathThen = [&](uint32_t type, std::vector<int64_t> fields, int32_t records) {
    return RepeatedEnhanced(records, [=](TEmfBuilder& emf) {
      emf.Rec(59, {});            // BEGINPATH
      emf.Rec(43, {0, 0, s, s});  // RECTANGLE
      emf.Rec(60, {});            // ENDPATH
      emf.Rec(type, fields);
    });
  };
  const TDib pixel = hostile::OnePixel(0x0000FF);
  const std::vector<uint8_t> windowsPixel = WindowsDib(pixel);
  const TDib square = Dib24(10, std::vector<uint32_t>(100, 0x00FF00));
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      // Lines, curves and polygons of the enhanced format, 32 and 16 bits.
      {"POLYBEZIER", PolyRecord(2, 301, 200)},
      {"POLYGON", PolyRecord(3, 300, 200)},
      {"POLYLINE", PolyRecord(4, 300, 200)},
      {"POLYBEZIERTO", PolyRecord(5, 300, 200)},
      {"POLYLINETO", PolyRecord(6, 300, 200)},
      {"POLYPOLYLINE", PolyRecord(7, 300, 200)},
      {"POLYPOLYGON", PolyRecord(8, 300, 200)},
      {"POLYBEZIER16", PolyRecord(85, 301, 200)},
      {"POLYGON16", PolyRecord(86, 300, 200)},
      {"POLYLINE16", PolyRecord(87, 300, 200)},
      {"POLYBEZIERTO16", PolyRecord(88, 300, 200)},
      {"POLYLINETO16", PolyRecord(89, 300, 200)},
      {"POLYPOLYLINE16", PolyRecord(90, 300, 200)},
      {"POLYPOLYGON16", PolyRecord(91, 300, 200)},
      {"POLYBEZIER16 of curves every way, with a wide pen", hostile::ScatteredCurves(200, 100, s, 40)},
      {"POLYGON of a star, hatched", hostile::HatchedStars(200, 300, s)},
      {"LINETO", hostile::CornerLines(2000, s)},
      {"SETPIXELV", hostile::DiagonalPixels(20000, s)},
      // Shapes, drawn; with no pen and no brush; and only added to a path.
      {"RECTANGLE", hostile::WholeRectangles(200, s)},
      {"ELLIPSE", EnhancedTimes(42, {0, 0, s, s}, 200)},
      {"ROUNDRECT", EnhancedTimes(44, {0, 0, s, s, 40, 40}, 200)},
      {"ARC", EnhancedTimes(45, {0, 0, s, s, s, half, half, 0}, 2000)},
      {"CHORD", EnhancedTimes(46, {0, 0, s, s, s, half, half, 0}, 200)},
      {"PIE", EnhancedTimes(47, {0, 0, s, s, s, half, half, 0}, 200)},
      {"ARCTO", EnhancedTimes(55, {0, 0, s, s, s, half, half, 0}, 2000)},
      {"ELLIPSE of a pixel", hostile::TinyShapes(42, 2000, s)},
      {"ROUNDRECT of a pixel", hostile::TinyShapes(44, 2000, s)},
      {"PIE of a pixel", hostile::TinyShapes(47, 2000, s)},
      {"ELLIPSE with no pen and no brush", hostile::NullShapes(42, 20000, 10 * s, s)},
      {"ROUNDRECT with no pen and no brush", hostile::NullShapes(44, 20000, 10 * s, s)},
      {"ARC with no pen", hostile::NullShapes(45, 20000, 10 * s, s)},
      {"CHORD with no pen and no brush", hostile::NullShapes(46, 20000, 10 * s, s)},
      {"PIE with no pen and no brush", hostile::NullShapes(47, 20000, 10 * s, s)},
      {"ARCTO with no pen", hostile::NullShapes(55, 20000, 10 * s, s)},
      {"RECTANGLE in a path", hostile::RectanglesInPath(20000, s)},
      {"ELLIPSE in a path", RepeatedEnhanced(
                                200,
                                [](TEmfBuilder& emf) {
                                  emf.Rec(42, {0, 0, s, s});
                                },
                                [](TEmfBuilder& emf) { emf.Rec(59, {}); })},
      // Paths drawn and made the clip.
      {"FILLPATH", pathThen(62, {0, 0, s - 1, s - 1}, 200)},
      {"STROKEPATH", pathThen(64, {0, 0, s - 1, s - 1}, 200)},
      {"STROKEANDFILLPATH", pathThen(63, {0, 0, s - 1, s - 1}, 200)},
      {"SELECTCLIPPATH", pathThen(67, {5}, 5000)},
      // The clip: rectangles taken out of it and kept in it, regions selected.
      {"EXCLUDECLIPRECT", hostile::ExcludedPixels(20000, s)},
      {"INTERSECTCLIPRECT", RepeatedEnhanced(
                                20000,
                                [](TEmfBuilder& emf) {
                                  emf.Rec(30, {0, 0, s, s});
                                },
                                [](TEmfBuilder& emf) { hostile::SelectPixelGridClip(emf, 16, s); })},
      {"EXTSELECTCLIPRGN", RepeatedEnhanced(2000, [](TEmfBuilder& emf) { hostile::SelectPixelGridClip(emf, 16, s); })},
      {"EXTSELECTCLIPRGN by exclusive or", hostile::PixelXorsUnderPixelClip(16, 20000, s)},
      // Text.
      {"EXTTEXTOUTW", hostile::HugeTextRecords(200, 4, 20, s)},
      // Bitmaps, blends, gradients and patterns.
      {"BITBLT", PixelBlitRecord(76, 0x00CC0020, 200)},
      {"BITBLT without a bitmap, inverting", hostile::InvertingBlits(200, s)},
      {"STRETCHBLT", PixelBlitRecord(77, 0x00CC0020, 200)},
      {"STRETCHBLT by exclusive or", PixelBlitRecord(77, 0x00660046, 200)},
      {"ALPHABLEND", PixelBlitRecord(114, 128 << 16, 200)},
      {"TRANSPARENTBLT", PixelBlitRecord(116, 0x00FF00, 200)},
      {"STRETCHDIBITS", hostile::StretchedPixels(200, s)},
      {"SETDIBITSTODEVICE", RepeatedEnhanced(20000,
                                             [&](TEmfBuilder& emf) {
                                               // bounds, destination x, y, source x, y, width, height, bitmap,
                                               // usage, first scan, scan count
                                               std::vector<int64_t> fields = TEmfBuilder::Bounds({0, 0, 1, 1});
                                               fields.insert(fields.end(), {0, 0, 0, 0, 1, 1});
                                               std::vector<uint8_t> tail;
                                               TEmfBuilder::PlaceDibs(fields, tail, 76, {&pixel});
                                               fields.insert(fields.end(), {0, 0, 1});
                                               emf.Rec(80, fields, tail);
                                             })},
      {"MASKBLT", RepeatedEnhanced(200,
                                   [&](TEmfBuilder& emf) {
                                     emf.MaskBlt({0, 0, s, s}, 0xCCAA0020, 0, 0, pixel, 0, 0, &pixel);
                                   })},
      {"PLGBLT", hostile::TurnedBlits(200, s)},
      {"GRADIENTFILL", hostile::GradientRamps(200, s)},
      {"STRETCHDIBITS of a bitmap decoded onto a pixel", hostile::RunLengthBitmapsOntoAPixel(200, 100, s)},
      {"CREATEDIBPATTERNBRUSHPT", RepeatedEnhanced(2000,
                                                   [&](TEmfBuilder& emf) {
                                                     // slot, usage, bitmap
                                                     std::vector<int64_t> fields{1, 0};
                                                     std::vector<uint8_t> tail;
                                                     TEmfBuilder::PlaceDibs(fields, tail, 32, {&square});
                                                     emf.Rec(94, fields, tail);
                                                   })},
      // Objects made into their slots.
      {"CREATEPEN", EnhancedTimes(38, {1, 0, 1, 0, 0}, 20000)},
      {"EXTCREATEFONTINDIRECTW",
       RepeatedEnhanced(20000,
                        [](TEmfBuilder& emf) {
                          // slot, height, width, escapement, orientation,
                          // weight, italic..charset, precisions; the face
                          emf.Rec(82, {1, -20, 0, 0, 0, 400, 0, 0}, hostile::WideFaceName("Arial"));
                        })},
      {"Windows CREATEPENINDIRECT", WindowsTimes(0x02FA, {0, 1, 0, 0, 0}, 20000)},
      {"Windows CREATEFONTINDIRECT", RepeatedWindows(20000, [](TWmfBuilder& wmf) { wmf.CreateFont(-20, 0, "Arial"); })},
      // The Windows metafile's records.
      {"Windows LINETO", RepeatedWindows(2000,
                                         [](TWmfBuilder& wmf) {
                                           wmf.Rec(0x0213, {s, s}).Rec(0x0213, {0, 0});
                                         })},
      {"Windows RECTANGLE", WindowsTimes(0x041B, {s, s, 0, 0}, 200)},
      {"Windows ELLIPSE", WindowsTimes(0x0418, {s, s, 0, 0}, 200)},
      {"Windows ROUNDRECT", WindowsTimes(0x061C, {40, 40, s, s, 0, 0}, 200)},
      {"Windows ARC", WindowsTimes(0x0817, {0, half, half, s, s, s, 0, 0}, 2000)},
      {"Windows PIE", WindowsTimes(0x081A, {0, half, half, s, s, s, 0, 0}, 200)},
      {"Windows CHORD", WindowsTimes(0x0830, {0, half, half, s, s, s, 0, 0}, 200)},
      {"Windows ELLIPSE with no pen and no brush", hostile::WindowsNullShapes(0x0418, 20000, 10 * s, s)},
      {"Windows ROUNDRECT with no pen and no brush", hostile::WindowsNullShapes(0x061C, 20000, 10 * s, s)},
      {"Windows ARC with no pen", hostile::WindowsNullShapes(0x0817, 20000, 10 * s, s)},
      {"Windows PIE with no pen and no brush", hostile::WindowsNullShapes(0x081A, 20000, 10 * s, s)},
      {"Windows CHORD with no pen and no brush", hostile::WindowsNullShapes(0x0830, 20000, 10 * s, s)},
      {"Windows POLYGON", hostile::WindowsWholePolygons(200, s)},
      {"Windows POLYLINE", hostile::WindowsWidePolylines(200, 100, 1, s)},
      {"Windows POLYPOLYGON", WindowsTimes(0x0538, {2, 3, 3, 0, 0, s, 0, 0, s, s, s, 0, s, s, 0}, 200)},
      {"Windows SETPIXEL", WindowsTimes(0x041F, {0xFF, 0, half, half}, 20000)},
      {"Windows TEXTOUT", WindowsTimes(0x0521, {2, 'W' | 'W' << 8, s, 0}, 200)},
      {"Windows EXTTEXTOUT", RepeatedWindows(200, [](TWmfBuilder& wmf) { wmf.ExtTextOut(0, s, "WWWW"); })},
      {"Windows PATBLT", hostile::WindowsInvertingBlits(200, s)},
      {"Windows DIBBITBLT", WindowsTimes(0x0940, {0x0020, 0x00CC, 0, 0, 1, 1, half, half}, 20000, windowsPixel)},
      {"Windows DIBSTRETCHBLT", hostile::WindowsStretchedPixels(200, s)},
      {"Windows STRETCHDIB of data that is no bitmap", hostile::WindowsRefusedBitmaps(2000, s)},
      {"Windows STRETCHDIB", WindowsTimes(0x0F43, {0x0020, 0x00CC, 0, 1, 1, 0, 0, s, s, 0, 0}, 200, windowsPixel)},
      {"Windows SETDIBTODEV", WindowsTimes(0x0D33, {0, 1, 0, 0, 0, 1, 1, half, half}, 20000, windowsPixel)},
      {"Windows DIBCREATEPATTERNBRUSH", RepeatedWindows(2000,
                                                        [&](TWmfBuilder& wmf) {
                                                          wmf.Rec(0x0142, {5, 0}, WindowsDib(square));
                                                          wmf.Rec(0x01F0, {0});  // DELETEOBJECT
                                                        })},
      {"Windows SELECTCLIPREGION", hostile::WindowsRegionSelections(50, 2000, s)},
      {"Windows EXCLUDECLIPRECT", WindowsTimes(0x0415, {half + 1, half + 1, half, half}, 20000)},
      {"Windows INTERSECTCLIPRECT", WindowsTimes(0x0416, {s, s, 0, 0}, 20000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMetafile metafile;
    metafile.LoadFromBytes(c.Bytes);
    metafile.Limits.PlayWorkAllowance = metafile.Limits.MaxPlayWork = kRecordCostCeiling;
    Played(metafile, kRecordCostSide, kRecordCostSide);
    EXPECT_LE(metafile.PlayedWork(), kRecordCostCeiling);
    EXPECT_GT(metafile.PlayedWork(), kRecordCostCeiling / 2);
    EXPECT_GE(metafile.SkippedRecords(), 1);
  }
}
