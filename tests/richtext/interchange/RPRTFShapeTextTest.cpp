// A shape's text box is not read as text: its result (\shprslt) carries the text for
// readers like this one. A shape that gave a picture skips a result that only shows that
// picture again, but not one that holds the words of the text box beside it.
#include <gtest/gtest.h>

#include <string>

#include "richtext/interchange/RPRTFImportFixture.h"

namespace {

// A picture as a word processor writes one in running text: with its alternative.
std::string ShpPict(const std::string& picture) {
  return "{\\*\\shppict" + picture + "}{\\nonshppict" + DibPicture(7, 7) + "}";
}

// A text box shape holding content in its text box, and result for readers without shapes.
std::string TextBox(const std::string& content, const std::string& result) {
  return "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom675{\\sp{\\sn shapeType}{\\sv 202}}"
         "{\\shptxt \\pard\\plain\\ql " +
         content + "\\par}}{\\shprslt\\par\\pard\\ql\\pvpara\\posxc\\posy0 " + result + "\\par}}";
}

TEST(RPRTFShapeText, ATextBoxWithWordsBesideItsPictureKeepsThemFromItsResult) {
  const std::string red = DibPicture(4, 3);
  const struct {
    const char* Name;
    std::string Shape;
    // The document's text, its paragraphs joined by new lines.
    std::string Text;
    int64_t Pictures;
  } cases[] = {
      {"a caption before a picture with its alternative", TextBox("Caption " + ShpPict(red), "Caption " + ShpPict(red)),
       "\nCaption \nafter", 1},
      {"a caption before a picture without an alternative",
       TextBox("Caption {\\*\\shppict" + red + "}", "Caption {\\*\\shppict" + red + "}"), "\nCaption \nafter", 1},
      {"a caption in a group after a picture given straight", TextBox(red + "{\\b Caption}", red + "{\\b Caption}"),
       "\nCaption\nafter", 1},
      {"a caption of Unicode characters", TextBox("\\u1040?\\u1041? " + red, "\\u1040?\\u1041? " + red),
       "\n\xD0\x90\xD0\x91 \nafter", 1},
      // A text box of the picture alone needs no result.
      {"a picture alone", TextBox(ShpPict(red), DibPicture(5, 2)), "after", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TImportFixture f;
    f.Props.UnicodeMode = rpruOnlyUnicode;
    ASSERT_EQ(f.Import("{\\rtf1\\ansi " + c.Shape + "after\\par}"), rtf_ec_OK);
    EXPECT_EQ(TImportFixture::PlainText(f.Data()), c.Text);
    EXPECT_EQ(OccurrencesOf(TImportFixture::Dump(f.Data()), "pict 4x3"), c.Pictures);
    EXPECT_EQ(OccurrencesOf(TImportFixture::Dump(f.Data()), "pict "), c.Pictures);
  }
}

}  // namespace
