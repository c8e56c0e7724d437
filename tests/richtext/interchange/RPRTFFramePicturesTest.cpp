// Picture frames (shapes of type 75) whose text box shows the frame's picture again, in
// each spelling real writers use (tests/data/richtext/interchange/frames/, written by
// make_frame_fixtures.py): the import gives each distinct image of a shape once, as many
// pictures as LibreOffice reads from the same files. LibreOffice converts every file to
// flat ODT in one call, cached in the build folder; a missing LibreOffice fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "richtext/interchange/RPOfficePictures.h"
#include "richtext/interchange/RPRTFImportFixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFrames = fs::path(QF_TEST_DATA_DIR) / "richtext" / "interchange" / "frames";

// The pictures LibreOffice reads from each file of frames.
TOfficePictureCounts FramesAsLibreOfficeReadsThem() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kFrames))
    if (entry.path().extension() == ".rtf") files.push_back(entry.path());
  return OfficePictureCounts(files, "frame-peer-cache");
}

// The pictures the import gives of a file.
int64_t ImportedPictures(const std::string& fileName) {
  TImportFixture f;
  EXPECT_EQ(f.Import(ReadPeerFile(kFrames / fileName)), rtf_ec_OK);
  const std::string dump = TImportFixture::Dump(f.Data());
  EXPECT_EQ(TImportFixture::ItemText(f.Data(), 0), "before");
  return OccurrencesOf(dump, "pict ");
}

TEST(RPRTFFramePictures, AFrameGivesEachImageItHoldsOnceAsLibreOfficeReadsIt) {
  const TOfficePictureCounts office = FramesAsLibreOfficeReadsThem();
  ASSERT_EQ(office.Error, "");
  const struct {
    const char* File;
    int64_t Pictures;
    // LibreOffice reads no picture of a frame's text box, so a text box with another
    // picture than the frame's gives that picture here only.
    bool AsLibreOffice;
  } cases[] = {
      {"frame-straight.rtf", 1, true},
      {"frame-shppict.rtf", 1, true},
      {"frame-object-result.rtf", 1, true},
      {"frame-object-shppict.rtf", 1, true},
      {"frame-text-box-first.rtf", 1, true},
      {"frame-padding.rtf", 1, true},
      {"frame-two-frames.rtf", 2, true},
      {"frame-another-picture.rtf", 2, false},
      // One metafile declared at another size in each copy, one copy padded.
      {"frame-metafile-sizes.rtf", 1, true},
      {"frame-metafile-words.rtf", 1, true},
      {"frame-metafile-frame-in-text-box.rtf", 1, true},
      {"frame-metafile-frame-in-text-box-first.rtf", 1, true},
      {"frame-two-metafiles.rtf", 2, true},
  };
  ASSERT_EQ(office.Count.size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    ASSERT_EQ(office.Count.count(c.File), 1u);
    EXPECT_EQ(ImportedPictures(c.File), c.Pictures);
    if (c.AsLibreOffice)
      EXPECT_EQ(office.Count.at(c.File), c.Pictures);
    else
      EXPECT_EQ(office.Count.at(c.File), 1);
  }
}

// Words beside the repeated metafile in the text box come from the shape's result, once,
// and the result's copy of the metafile gives no second picture.
TEST(RPRTFFramePictures, WordsBesideARepeatedMetafileAreReadFromTheResultOnce) {
  TImportFixture f;
  ASSERT_EQ(f.Import(ReadPeerFile(kFrames / "frame-metafile-words.rtf")), rtf_ec_OK);
  const std::string dump = TImportFixture::Dump(f.Data());
  EXPECT_EQ(OccurrencesOf(dump, "Caption"), 1) << dump;
  EXPECT_EQ(OccurrencesOf(dump, "pict "), 1) << dump;
}

}  // namespace
