// Small pictures of the graphic classes documents hold, built byte by byte, a document
// of small drawings, and a graphic drawn on white: the picture tests of the interchange
// formats and of the editor share them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/LittleEndian.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/MetafileBuilder.h"

// Windows metafile records (no placeable header, as RTF holds them): a window of
// 200 x 100 units with a red rectangle over its left half.
inline std::vector<uint8_t> SampleWmf() {
  TWmfBuilder wmf;
  wmf.Objects = 1;
  wmf.Rec(0x0103, {8});                     // SETMAPMODE anisotropic
  wmf.Rec(0x020C, {100, 200});              // SETWINDOWEXT y, x
  wmf.Rec(0x02FC, {0, 0x00FF, 0x0000, 0});  // CREATEBRUSHINDIRECT solid red
  wmf.Rec(0x012D, {0});                     // SELECTOBJECT
  wmf.Rec(0x041B, {100, 100, 0, 0});        // RECTANGLE bottom, right, top, left
  return wmf.Bytes(false);
}

// An enhanced metafile framed 25.4 x 12.7 mm (96 x 48 pixels) with a blue rectangle.
inline std::vector<uint8_t> SampleEmf() {
  TEmfBuilder emf;
  emf.Handles = 2;
  emf.Rec(39, {1, 0, 0xFF0000, 0});  // CREATEBRUSHINDIRECT slot 1, solid blue
  emf.Rec(37, {1});                  // SELECTOBJECT
  emf.Rec(43, {0, 0, 48, 48});       // RECTANGLE
  return emf.Bytes(2540, 1270);
}

// An icon of one 2 x 2 entry at 24 bits per pixel: green, its AND mask all opaque.
inline std::vector<uint8_t> SampleIcon() {
  std::vector<uint8_t> ico;
  for (uint16_t w : {0, 1, 1}) AppendLE16(ico, w);      // reserved, icon, one entry
  ico.insert(ico.end(), {2, 2, 0, 0});                  // width, height, colours, reserved
  AppendLE16(ico, 1);                                   // planes
  AppendLE16(ico, 24);                                  // bits per pixel
  AppendLE32(ico, 40 + 2 * 8 + 2 * 4);                  // bytes: header, colour rows, mask rows
  AppendLE32(ico, 22);                                  // offset
  for (uint32_t v : {40u, 2u, 4u}) AppendLE32(ico, v);  // header size, width, doubled height
  AppendLE16(ico, 1);
  AppendLE16(ico, 24);
  for (int i = 0; i < 6; ++i) AppendLE32(ico, 0);
  for (int row = 0; row < 2; ++row) ico.insert(ico.end(), {0, 200, 0, 0, 200, 0, 0, 0});  // two green pixels, pad
  for (int row = 0; row < 2; ++row) ico.insert(ico.end(), {0, 0, 0, 0});                  // mask: opaque
  return ico;
}

// A Windows metafile of 102 bytes, a simple vector drawing placed by n: a window, a
// rectangle, an ellipse, a polyline of three points and a line.
inline std::string SmallDrawing(int16_t n) {
  std::string records;
  const auto record = [&records](uint16_t function, std::initializer_list<int16_t> params) {
    const auto put16 = [&records](uint16_t v) { records += {static_cast<char>(v), static_cast<char>(v >> 8)}; };
    const auto words = static_cast<uint32_t>(3 + params.size());
    put16(static_cast<uint16_t>(words));
    put16(static_cast<uint16_t>(words >> 16));
    put16(function);
    for (int16_t p : params) put16(static_cast<uint16_t>(p));
  };
  record(0x020B, {0, 0});                                                                      // window origin
  record(0x020C, {2970, 2100});                                                                // window extent
  record(0x041B, {static_cast<int16_t>(2800 - n), 2000, static_cast<int16_t>(100 + n), 100});  // rectangle
  record(0x0418, {1500, 1500, static_cast<int16_t>(500 + n), 500});                            // ellipse
  record(0x0325, {3, 100, 100, static_cast<int16_t>(1000 + n), 1500, 2000, 100});              // polyline
  record(0x0213, {static_cast<int16_t>(2900 - n), 2050});                                      // line
  record(0x0000, {});                                                                          // end
  std::string wmf;
  for (uint16_t v : {uint16_t{1}, uint16_t{9}, uint16_t{0x0300}})
    wmf += {static_cast<char>(v), static_cast<char>(v >> 8)};
  const auto words = static_cast<uint32_t>((18 + records.size()) / 2);
  for (uint16_t v : {static_cast<uint16_t>(words), static_cast<uint16_t>(words >> 16), uint16_t{0}, uint16_t{10},
                     uint16_t{0}, uint16_t{0}})
    wmf += {static_cast<char>(v), static_cast<char>(v >> 8)};
  return wmf + records;
}

// 400 bytes of an enhanced metafile whose frame states sidePx x sidePx pixels (5800: a
// metre and a half), all of it drawn: a red cross-hatched square under a pen 9 pixels
// wide, then seven ellipses across each other in XOR. variant moves the last ellipse.
inline std::vector<uint8_t> StatedLargeDrawing(int32_t sidePx = 5800, int32_t variant = 0) {
  TEmfBuilder emf;
  emf.Handles = 3;
  emf.Rec(39, {1, 2, 0x0000C0, 5});     // CREATEBRUSHINDIRECT: slot 1, hatched, red, diagonal cross
  emf.Rec(37, {1});                     // SELECTOBJECT
  emf.Rec(38, {2, 0, 9, 0, 0x804000});  // CREATEPEN: slot 2, solid, 9 wide, teal
  emf.Rec(37, {2});                     // SELECTOBJECT
  emf.Rec(18, {1});                     // SETBKMODE transparent
  emf.Rec(43, {0, 0, sidePx, sidePx});  // RECTANGLE
  emf.Rec(20, {7});                     // SETROP2 XOR pen
  for (int32_t i = 0; i < 7; ++i)       // ELLIPSE
    emf.Rec(42, {sidePx * i / 19, sidePx * i / 12 + (i == 6 ? variant : 0), sidePx - sidePx * i / 29,
                 sidePx - sidePx * i / 17});
  const auto frame = static_cast<int32_t>(int64_t{sidePx} * 2540 / 96);  // 0.01 mm at 96 pixels per inch
  return emf.Bytes(frame, frame);
}

// Bytes as the hexadecimal digits of RTF picture data.
inline std::string PictureHexDigits(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}
inline std::string PictureHexDigits(const std::vector<uint8_t>& bytes) {
  return PictureHexDigits({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// count drawings, each stated as picw x pich (0.01 mm) and shown at the goal size (twips),
// a page each; in a shape picture with the same drawing as its alternative with shape.
inline std::string DrawingsRtf(int32_t count, int32_t picw, int32_t pich, int32_t goalw, int32_t goalh,
                               bool shape = false) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw11906\\paperh16838\n";
  for (int32_t i = 0; i < count; ++i) {
    const std::string picture = "{\\pict\\wmetafile8\\picw" + std::to_string(picw) + "\\pich" + std::to_string(pich) +
                                "\\picwgoal" + std::to_string(goalw) + "\\pichgoal" + std::to_string(goalh) + "\n" +
                                PictureHexDigits(SmallDrawing(static_cast<int16_t>(i))) + "}";
    rtf += shape ? "{\\*\\shppict" + picture + "}{\\nonshppict" + picture + "}" : picture;
    rtf += "\\page\n";
  }
  return rtf + "}";
}

// The graphic stretched onto a white 24-bit bitmap of width x height.
inline std::unique_ptr<TBitmap> OnWhite(const TGraphic& graphic, int32_t width, int32_t height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  bitmap->Canvas()->Brush().SetColor(clWhite);
  bitmap->Canvas()->FillRect(Rect(0, 0, width, height));
  bitmap->Canvas()->StretchDraw(Rect(0, 0, width, height), &graphic);
  return bitmap;
}
