// Shapes grouped in a group shape (\shpgrp), whose instance holds its shapes one after
// another: each picture frame of the group gives its picture, and the group's result, which
// stands for them all, is read only when none of them gave one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "richtext/interchange/RPRTFImportFixture.h"

namespace {

// A picture frame whose picture property holds picture (none: no property), in a rectangle
// of its own of width x height twips (the group states no coordinates to map it by).
std::string Frame(const std::string& picture, int32_t width = 900, int32_t height = 675) {
  return "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright" + std::to_string(width) + "\\shpbottom" +
         std::to_string(height) + "{\\sp{\\sn shapeType}{\\sv 75}}" +
         (picture.empty() ? "" : "{\\sp{\\sn pib}{\\sv " + picture + "}}") + "}}";
}

std::string Group(const std::string& shapes, const std::string& result) {
  return "{\\shpgrp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom675{\\sp{\\sn groupRight}{\\sv 2000}}" +
         shapes + "}" + (result.empty() ? "" : "{\\shprslt " + result + "}") + "}";
}

TEST(RPRTFShapeGroups, EachFrameOfAGroupGivesItsPicture) {
  // Each frame shows its picture at its rectangle: red in 900 x 675 twips (60 x 45 pixels),
  // blue in 450 x 300 (30 x 20).
  const std::string red = DibPicture(4, 3), blue = DibPicture(5, 2), fallback = DibPicture(9, 9);
  const std::string redFrame = Frame(red), blueFrame = Frame(blue, 450, 300);
  const struct {
    const char* Name;
    std::string Shapes;
    // The pictures of the document, by their sizes.
    std::string Pictures;
  } cases[] = {
      {"two frames and a result", Group(redFrame + blueFrame, fallback), "60x45 30x20"},
      {"two frames without a result", Group(redFrame + blueFrame, ""), "60x45 30x20"},
      {"the same picture in two frames", Group(redFrame + Frame(red, 450, 300), fallback), "60x45 30x20"},
      {"a group in a group", Group(redFrame + Group(blueFrame, fallback), fallback), "60x45 30x20"},
      {"frames without pictures", Group(Frame("") + Frame(""), fallback), "9x9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TImportFixture f;
    ASSERT_EQ(f.Import("{\\rtf1\\ansi before " + c.Shapes + " after\\par}"), rtf_ec_OK);
    std::string pictures;
    const std::string dump = TImportFixture::Dump(f.Data());
    for (size_t at = dump.find("pict "); at != std::string::npos; at = dump.find("pict ", at + 1))
      pictures += (pictures.empty() ? "" : " ") + dump.substr(at + 5, dump.find(' ', at + 5) - at - 5);
    EXPECT_EQ(pictures, c.Pictures);
    EXPECT_EQ(TImportFixture::PlainText(f.Data()), "before  after");
  }
}

}  // namespace
