// Metafile pictures of a few bytes exported: one that states 15000 x 15000 pixels is
// saved by the document's own picture saving as a bitmap as large as its data admits,
// and goes from a bullet to the HTML writer as it is, which draws it once for the export
// (tests/richtext/interchange RPHTMLPicturesTest); one whose blends a Windows metafile
// cannot hold goes into RTF as a Windows metafile of megabytes, not of hundreds of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RPItemOutput.h"
#include "RPTestItems.h"
#include "platform/base/CodePages.h"
#include "platform/base/TempFolder.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/MetafileHostile.h"
#include "richtext/model/RPPictureHtml.h"
#include "richtext/model/RPPictureItems.h"

namespace {

std::unique_ptr<TMetafile> CostTestMetafile(const std::vector<uint8_t>& bytes) {
  auto metafile = std::make_unique<TMetafile>();
  metafile->LoadFromBytes(bytes);
  return metafile;
}

// A writer that keeps each graphic it is given to save.
class TGraphicKeepingWriter : public TFakeHtmlWriter {
public:
  AnsiString SavePictureForExport(const TGraphic& graphic, TColor) override {
    Graphics.push_back(&graphic);
    return "images\\img" + std::to_string(Graphics.size()) + ".png";
  }
  std::vector<const TGraphic*> Graphics;
};

}  // namespace

TEST(RPPictureCostTest, AStatedSizeIsExportedAsLargeAsTheDataAdmits) {
  const auto metafile = CostTestMetafile(hostile::StatedSizeOnly(15000, 15000));
  ASSERT_EQ(metafile->Width(), 15000);
  const TSize admitted = metafile->RasterSize();
  EXPECT_LE(int64_t{admitted.cx} * admitted.cy, metafile->Limits.RasterPixelAllowance + 108 * 1024);
  EXPECT_EQ(admitted.cx, admitted.cy);

  TGraphicKeepingWriter writer;
  TRPHTMLBulletInfoList saved;
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(SaveBulletImage(nullptr, 0, metafile.get(), saved, 0, clNone, writer), "images/img1.png");
  EXPECT_EQ(writer.Graphics, std::vector<const TGraphic*>{metafile.get()});

  TempFolder folder;
  TTestRPData data;
  int32_t number = 1;
  EXPECT_EQ(data.SavePictureFile(AnsiToWide(folder / "page.html"), u"p", *metafile, number, false, clNone), u"p1.jpg");
  TMemoryStream stream;
  stream.LoadFromFile(AnsiToWide(folder / "p1.jpg"));
  TJPEGImage jpeg;
  jpeg.LoadFromStream(stream);
  EXPECT_EQ(jpeg.Width(), admitted.cx);
  EXPECT_EQ(jpeg.Height(), admitted.cy);
}

TEST(RPPictureCostTest, RtfOfAConvertedMetafileTakesMegabytesNotHundreds) {
  // 1.6 KB: ten half-transparent blends over a picture of a square metre.
  const std::vector<uint8_t> bytes = hostile::BlendsOverPicture(10, 3780);
  ASSERT_LT(bytes.size(), 2048u);
  TRPGraphicItemInfo item(nullptr, CostTestMetafile(bytes), rpvaBaseline);
  const std::string rtf = RtfOf(item, rprtfSaveEMFAsWMF);
  EXPECT_EQ(rtf.rfind("{\\pict\\wmetafile8", 0), 0u);
  EXPECT_LE(rtf.size(), size_t{32} << 20);
}
