// Pictures in frames as LibreOffice writes them to RTF (tests/data/richtext/interchange/
// office-frames/, written by LibreOffice through make_office_frame_fixtures.py): each shows
// once, at the size of the frame LibreOffice reads back from the same file (one headless
// run for the suite, cached): a picture-frame shape's rectangle, whatever whole percent its
// picture property is scaled to; a picture in the line at its goals and scale.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "richtext/interchange/RPOfficePictures.h"
#include "richtext/interchange/RPRTFImportFixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kOfficeFrames = fs::path(QF_TEST_DATA_DIR) / "richtext" / "interchange" / "office-frames";

// The sizes of the pictures the import gives of a file, "WxH" each, in order.
std::vector<std::string> OfficeFramePictureSizes(const std::string& fileName) {
  TImportFixture f;
  EXPECT_EQ(f.Import(ReadPeerFile(kOfficeFrames / fileName)), rtf_ec_OK);
  std::vector<std::string> sizes;
  const TCustomRPData& data = f.Data();
  for (int32_t i = 0; i < data.GetItemCount(); ++i)
    if (const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(data.GetItem(i)))
      sizes.push_back(std::to_string(picture->GetImageWidth(nullptr)) + "x" +
                      std::to_string(picture->GetImageHeight(nullptr)));
  EXPECT_NE(TImportFixture::PlainText(data).find("before"), std::string::npos);
  return sizes;
}

TEST(RPRTFOfficeFrames, APictureShowsOnceAtTheSizeOfTheFrameLibreOfficeWroteItIn) {
  const struct {
    const char* File;
    const char* Size;  // worked out by hand
  } cases[] = {
      // 300 twips square: 20 pixels.
      {"office-frame-half.rtf", "20x20"},
      // The frame is 1065 x 960 twips; the picture at 94 and 95 % would be 70.5 x 63.65.
      {"office-frame-rounded-scale.rtf", "71x64"},
      // 450 x 300 twips at 150 %.
      {"office-in-line.rtf", "45x30"},
      // A frame of 539 twips square (35.93 pixels) in a SHAPE field, whose picture property
      // holds no data: the invalid picture stands in the frame (LibreOffice shows the
      // shape's fill there).
      {"office-group.rtf", "36x36"},
  };
  std::vector<fs::path> files;
  for (const auto& c : cases) files.push_back(kOfficeFrames / c.File);
  const TOfficeFlatOdts office = OfficeFlatOdts(files, "office-frame-peer-cache");
  ASSERT_EQ(office.Error, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const std::vector<std::string> sizes = OfficeFramePictureSizes(c.File);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], c.Size);
    const std::vector<TOfficeFrame> frames = OfficeFramesOf(office.Text.at(c.File));
    ASSERT_EQ(frames.size(), 1u) << "as LibreOffice reads it";
    const int32_t width = std::stoi(sizes[0]), height = std::stoi(sizes[0].substr(sizes[0].find('x') + 1));
    EXPECT_LT(std::abs(frames[0].WidthPx - width), 0.5) << frames[0].WidthPx;
    EXPECT_LT(std::abs(frames[0].HeightPx - height), 0.5) << frames[0].HeightPx;
  }
}

}  // namespace
