/*
 * Picture items, bullets and hotspots are turned into HTML img tags through HtmlOf and
 * SaveBulletImage, with a TFakeHtmlWriter recording what it is asked to save, the crop and the
 * size it is asked to show, and how often its location hook is asked. The attribute tests drive
 * the tag's text from option flags, the CSS flag and item fields. The crop tests check that the
 * whole picture or metafile reaches the writer together with its crop. The bullet tests check that
 * a list image is saved once for each index and background, and that the saved list is what
 * carries this across calls.
 */
#include "richtext/model/RPPictureHtml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RPItemOutput.h"
#include "RPPictureTestData.h"
#include "richtext/model/RPBulletItems.h"
#include "richtext/model/RPHtmlHelpers.h"
#include "richtext/model/RPPictureItems.h"

namespace {

// Every case saves exactly one image, and the yellow background passed to HtmlOf reaches the
// writer unchanged.
TEST(RPPictureHtmlTest, PictureAttributesFollowTheOptions) {
  struct TCase {
    const char* Name;
    uint32_t Options;
    bool Css, Stretched, NoSize;
    const char* Alt;
    int32_t Spacing;
    const char* Hint;
    TRPVAlign VAlign;
    int32_t VShift;
    const char* Want;
  };
  // The picture is 2 x 1. A vertical shift of 50 gives 1 here and 6 for the 12-pixel hotspot
  // below, so it reads as half the height, rounded.
  const TCase cases[] = {
      {"nothing", 0, false, false, false, "", 0, "", rpvaBaseline, 0, "<img alt=\"\" src=\"images/img1.bmp\">"},
      {"border and size", rphtmlImageBorder0 | rphtmlImageSize, false, false, false, "", 0, "", rpvaBaseline, 0,
       "<img border=0 width=2 height=1 alt=\"\" src=\"images/img1.bmp\">"},
      {"no size asked away", rphtmlImageSize, false, false, true, "", 0, "", rpvaBaseline, 0,
       "<img alt=\"\" src=\"images/img1.bmp\">"},
      {"a stretched picture always has its size", 0, false, true, true, "", 0, "", rpvaBaseline, 0,
       "<img width=4 height=1 alt=\"\" src=\"images/img1.bmp\">"},
      {"alt, spacing, hint, align", 0, false, false, false, "a \"b\"", 2, "tip", rpvaAbsMiddle, 0,
       "<img align=absmiddle alt=\"a &quot;b&quot;\" hspace=2 vspace=2 title=\"tip\" src=\"images/img1.bmp\">"},
      {"alt always, vertical shift", 0, true, false, false, "", 0, "", rpvaBaseline, 50,
       "<img alt=\"\" style=\"vertical-align : 1\" src=\"images/img1.bmp\">"},
      {"xhtml", rphtmlQuotedAttributes | rphtmlImageBorder0 | rphtmlUseCss, false, false, false, "", 1, "", rpvaMiddle,
       0, "<img align=\"middle\" border=\"0\" alt=\"\" style=\"margin: 1px;\" src=\"images/img1.bmp\" />"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRPGraphicItemInfo item(nullptr, Picture({"RB"}), c.VAlign);
    // Only the width is stretched. The stretched case's tag still says height=1, the picture's own
    // height, and it keeps its size although NoHTMLImageSize asks it away.
    item.ImageWidth = c.Stretched ? 4 : 0;
    item.NoHTMLImageSize = c.NoSize;
    item.Alt = c.Alt;
    item.Spacing = c.Spacing;
    item.Hint = c.Hint;
    item.VShift = c.VShift;
    TFakeHtmlWriter writer;
    EXPECT_EQ(HtmlOf(item, writer, c.Options, c.Css, clYellow, nullptr), c.Want);
    ASSERT_EQ(writer.SavedPixels.size(), 1u);
    EXPECT_EQ(writer.SavedBackgrounds[0], clYellow);
  }
}

// A cropped picture of pixels goes to the page's writer whole with its crop and the size
// it is shown at, for the writer to make the part it shows; the page says that size, at
// which the writer's part may not be.
TEST(RPPictureHtmlTest, ACroppedPictureGoesToTheWriterWithItsCrop) {
  for (const bool stretched : {false, true}) {
    SCOPED_TRACE(stretched ? "stretched" : "at its own size");
    TRPGraphicItemInfo item(nullptr, Picture({"RGBB", "KYBB"}), rpvaBaseline);
    item.Spacing = 0;
    // A quarter of 100,000 parts off each side of a 4-wide picture leaves columns 1 and 2, so at
    // its own size the tag says 2 x 2.
    item.Crop = TRPPictureCrop{25'000, 0, 25'000, 0};  // the middle two columns
    item.ImageWidth = stretched ? 4 : 0;
    item.ImageHeight = stretched ? 4 : 0;
    TFakeHtmlWriter writer;
    EXPECT_EQ(HtmlOf(item, writer, 0, false, clNone, nullptr),
              stretched ? "<img width=4 height=4 alt=\"\" src=\"images/img1.bmp\">"
                        : "<img width=2 height=2 alt=\"\" src=\"images/img1.bmp\">");
    ASSERT_EQ(writer.SavedPixels.size(), 1u);
    // The writer gets all four columns and must cut the shown part itself.
    EXPECT_EQ(writer.SavedPixels[0], (std::vector<std::string>{"RGBB", "KYBB"}));
    EXPECT_EQ(writer.ShownCrops[0], item.Crop);
    EXPECT_EQ(writer.ShownSizes[0], stretched ? (TSize{4, 4}) : (TSize{2, 2}));
  }
}

// A cropped metafile goes to the page's writer whole with its crop, to be drawn as the
// part it shows at the item's size.
TEST(RPPictureHtmlTest, ACroppedDrawingGoesToTheWriterWithItsCrop) {
  auto metafile = std::make_unique<TMetafile>();
  {
    TMetafileCanvas canvas(*metafile, 20, 10);
    canvas.Brush().SetColor(clBlue);
    canvas.FillRect(Rect(0, 0, 20, 10));
    canvas.Close();
  }
  // The raw pointer is kept before the move, so that the writer's saved metafile can be compared
  // by address with the item's own.
  const TMetafile* drawing = metafile.get();
  TRPGraphicItemInfo item(nullptr, std::move(metafile), rpvaBaseline);
  item.Spacing = 0;
  // Half of 20 leaves a width of 10. Three quarters of 10 is 7.5, and the tag says height 8.
  item.Crop = TRPPictureCrop{50'000, 0, 0, 25'000};
  TFakeHtmlWriter writer;
  EXPECT_EQ(HtmlOf(item, writer, 0, false, clNone, nullptr),
            "<img width=10 height=8 alt=\"\" src=\"images/drawing1.png\">");
  ASSERT_EQ(writer.SavedMetafiles.size(), 1u);
  EXPECT_EQ(writer.SavedMetafiles[0], drawing);
  EXPECT_EQ(writer.ShownCrops[0], item.Crop);
  EXPECT_EQ(writer.ShownSizes[0], (TSize{10, 8}));
}

TEST(RPPictureHtmlTest, PictureLocationComesFromItsFileTheHookOrTheDocument) {
  TRPGraphicItemInfo item(nullptr, Picture({"R"}), rpvaBaseline);
  item.Spacing = 0;
  item.ImageFileName = "pic.png";
  TFakeHtmlWriter writer;
  // Its own file, relative to the document, only with the option.
  EXPECT_EQ(HtmlOf(item, writer, rphtmlUseImageFileName, false, clNone, nullptr), "<img alt=\"\" src=\"rel/pic.png\">");
  EXPECT_TRUE(writer.SavedPixels.empty());
  // Without the option the same item is saved through the writer as img1.bmp.
  EXPECT_EQ(HtmlOf(item, writer, 0, false, clNone, nullptr), "<img alt=\"\" src=\"images/img1.bmp\">");
  // The hook's location without the default.
  writer.HookLocation = "http://x/y.png";
  writer.HookDefault = false;
  EXPECT_EQ(HtmlOf(item, writer, 0, false, clNone, nullptr), "<img alt=\"\" src=\"http://x/y.png\">");
  // No location at all writes nothing.
  writer.HookLocation.clear();
  // An empty hook location without the default leaves no tag at all.
  EXPECT_EQ(HtmlOf(item, writer, 0, false, clNone, nullptr), "");
  // An item with no picture writes nothing, even with the default allowed.
  TRPGraphicItemInfo none(nullptr);
  writer.HookDefault = true;
  EXPECT_EQ(HtmlOf(none, writer, 0, false, clNone, nullptr), "");
  // Five, one for each HtmlOf call above, including the call that used the item's own file and the
  // call for the empty item.
  EXPECT_EQ(writer.HookCalls, 5);
}

TEST(RPPictureHtmlTest, BulletImagesAreSavedOncePerListIndexAndBackground) {
  TBitmap strip;
  strip.SetPixelFormat(pf24bit);
  strip.SetSize(2, 1);
  strip.SetPixelColor(0, 0, clRed);
  strip.SetPixelColor(1, 0, clFuchsia);
  TCustomImageList list(nullptr, 1, 1);
  // The fuchsia pixel is masked, so image 1 is wholly transparent.
  list.AddMasked(strip, clFuchsia);  // image 0 red, image 1 masked
  TFakeHtmlWriter writer;
  TRPHTMLBulletInfoList saved;
  TRPBulletItemInfo bullet(nullptr);
  bullet.ImageList = &list;
  bullet.Spacing = 0;
  EXPECT_EQ(HtmlOf(bullet, writer, 0, false, clNone, nullptr, &saved), "<img  alt=\"\" src=\"images/img1.bmp\">");
  // The same index and background reuse img1.bmp, with no second save.
  EXPECT_EQ(HtmlOf(bullet, writer, 0, false, clNone, nullptr, &saved), "<img  alt=\"\" src=\"images/img1.bmp\">");
  bullet.ImageIndex = 1;
  // The masked image saved over a blue background comes out as "B", which is why the background is
  // part of what keys a saved bullet.
  EXPECT_EQ(HtmlOf(bullet, writer, 0, false, clBlue, nullptr, &saved), "<img  alt=\"\" src=\"images/img2.bmp\">");
  EXPECT_EQ(writer.SavedPixels, (std::vector<std::vector<std::string>>{{"R"}, {"B"}}));
  EXPECT_EQ(saved.size(), 2u);
  // An index past the list's two images yields an empty string and adds nothing to saved.
  bullet.ImageIndex = 5;  // no such image: nothing saved, nothing written
  EXPECT_EQ(HtmlOf(bullet, writer, 0, false, clNone, nullptr, &saved), "");
  // A graphic (a list marker's picture) is saved the same way, once.
  auto picture = Picture({"KR"});
  // A graphic shares the same saved list and numbering, so it takes img3 and is reused on the
  // second call.
  EXPECT_EQ(SaveBulletImage(nullptr, 0, picture.get(), saved, 0, clNone, writer), "images/img3.bmp");
  EXPECT_EQ(SaveBulletImage(nullptr, 0, picture.get(), saved, 0, clNone, writer), "images/img3.bmp");
  EXPECT_EQ(writer.SavedPixels.back(), (std::vector<std::string>{"KR"}));
}

TEST(RPPictureHtmlTest, BulletAttributes) {
  TCustomImageList list(nullptr, 16, 12);
  TBitmap strip;
  strip.SetSize(16, 12);
  list.AddMasked(strip, clNone);
  TRPHotspotItemInfo hotspot(nullptr);
  hotspot.ImageList = &list;
  hotspot.Alt = "dot";
  hotspot.Hint = "go";
  hotspot.Spacing = 3;
  hotspot.VShift = 50;
  TFakeHtmlWriter writer;
  TRPHTMLBulletInfoList saved;
  // The bullet tag keeps a double space after img. With CSS on, the shift goes into a style, and
  // spacing is written as hspace and vspace.
  EXPECT_EQ(HtmlOf(hotspot, writer, rphtmlImageBorder0 | rphtmlImageSize, true, clNone, nullptr, &saved),
            "<img border=0 width=16 height=12  style=\"vertical-align : 6\" alt=\"dot\" title=\"go\" hspace=3 vspace=3 "
            "src=\"images/img1.bmp\">");
  // NoHTMLImageSize drops width and height even though rphtmlImageSize is set.
  hotspot.NoHTMLImageSize = true;
  writer.HookLocation = "b.gif";
  writer.HookDefault = false;
  // Quoted attributes end the tag with " />" and turn the spacing into a margin style, while the
  // hook's location stands in for the saved file.
  EXPECT_EQ(HtmlOf(hotspot, writer, rphtmlImageSize | rphtmlQuotedAttributes, false, clNone, nullptr, &saved),
            "<img  style=\"margin: 3px;\" alt=\"dot\" title=\"go\" src=\"b.gif\" />");
}

}  // namespace
