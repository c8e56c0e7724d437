// Glyphs of sizes too large to keep are rendered into room kept from glyph to glyph, one
// for every size: each is FreeType's own rendering of the same unhinted outline
// (FT_Render_Glyph, the peer, on a face of its own), box and coverage alike, however many
// were rendered before it and whatever their faces and sizes; and that room holds no more
// than the largest glyph, however many sizes were drawn.
#include "platform/graphics/FontFace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/FontResolver.h"
#include "xml/XmlAllocationMeter.h"

namespace {

// FreeType's rendering of a character of the face at ppem pixels an em, unhinted.
TGlyphImage PeerGlyph(const TResolvedFontFace& resolved, int32_t ppem, char32_t c) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  TGlyphImage image;
  if (FT_Init_FreeType(&library) != 0) return image;
  if (FT_New_Face(library, resolved.FileName.c_str(), resolved.FaceIndex, &face) == 0 &&
      FT_Set_Char_Size(face, 0, FT_F26Dot6{ppem} * 64, 72, 72) == 0 &&
      FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    image.Left = face->glyph->bitmap_left;
    image.Top = face->glyph->bitmap_top;
    image.Width = static_cast<int32_t>(bitmap.width);
    image.Height = static_cast<int32_t>(bitmap.rows);
    for (int32_t y = 0; y < image.Height; ++y) {
      const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
      image.Coverage.insert(image.Coverage.end(), row, row + image.Width);
    }
  }
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return image;
}

}  // namespace

TEST(FontFace, GlyphsTooLargeToKeepAreFreeTypesOwnRendering) {
  const struct {
    const char16_t* Face;
    int32_t Ppem;
    char32_t Char;
  } cases[] = {
      {u"Arial", 300, U'g'},
      {u"Arial", 1200, U'@'},
      {u"Arial", 257, U'O'},
      {u"Times New Roman", 700, U'\u0416'},      // a Cyrillic letter of many strokes
      {u"Droid Sans Fallback", 900, U'\u9F98'},  // an ideograph of many strokes
      {u"Arial", 2000, U'.'},
      {u"Arial", 300, U' '},
  };
  // Twice over, so that every glyph is rendered into the room its forerunners left.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.Ppem) + " " + std::to_string(static_cast<uint32_t>(c.Char)));
      const TResolvedFontFace& resolved = ResolveFontFace(c.Face, false, false);
      TSizedFont& sized = TSizedFont::Get(resolved, -c.Ppem, 0);
      ASSERT_EQ(sized.Metrics().Ppem, c.Ppem);
      const TGlyphImage& ours = sized.Glyph(c.Char, false);
      const TGlyphImage peer = PeerGlyph(resolved, c.Ppem, c.Char);
      EXPECT_EQ(ours.Left, peer.Left);
      EXPECT_EQ(ours.Top, peer.Top);
      ASSERT_EQ(ours.Width, peer.Width);
      ASSERT_EQ(ours.Height, peer.Height);
      EXPECT_TRUE(ours.Coverage == peer.Coverage);
      if (c.Char != U' ') {
        EXPECT_GT(ours.Width * ours.Height, c.Ppem / 10);
      }
    }
}

// A hundred sizes of a huge letter, each rendered: the room the glyphs take stays that of
// one glyph (about 1,500 x 1,500 bytes), where each size once kept its own.
TEST(FontFace, HugeGlyphsOfManySizesShareOneRoom) {
  const TResolvedFontFace& resolved = ResolveFontFace(u"Arial", false, false);
  TSizedFont::Get(resolved, -2000, 0).Glyph(U'W', false);  // the room of the largest
  const TAllocationMeter meter;
  for (int32_t ppem = 1000; ppem < 2000; ppem += 10) {
    const TGlyphImage& image = TSizedFont::Get(resolved, -ppem, 0).Glyph(U'W', false);
    ASSERT_GT(image.Width, ppem / 2);
  }
  EXPECT_LT(meter.PeakLiveBytes(), int64_t{8} << 20);
}
