// Picture frames (shapes of type 75) whose text box shows the frame's picture again, in
// each spelling real writers use (tests/data/richtext/interchange/frames/, written by
// make_frame_fixtures.py): the import gives each distinct image of a shape once, as many
// pictures as LibreOffice reads from the same files. LibreOffice converts every file to
// flat ODT in one call, cached in the build folder; a missing LibreOffice fails the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "richtext/interchange/PeerCacheFiles.h"
#include "richtext/interchange/RPRTFImportFixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFrames = fs::path(QF_TEST_DATA_DIR) / "richtext" / "interchange" / "frames";

// The pictures LibreOffice reads from each file of frames (by file name), or an error.
struct TOfficePictures {
  std::map<std::string, int64_t> Count;
  std::string Error;
};

TOfficePictures OfficePictures() {
  TOfficePictures result;
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
    result.Error = "soffice is missing: install the Debian package libreoffice-writer-nogui (scripts/setup.sh)";
    return result;
  }
  const fs::path dir = BesideTestProgram("frame-peer-cache");
  fs::create_directories(dir / "out");
  const TPeerCacheLock lock(dir);
  std::vector<fs::path> files;
  std::string key;
  for (const auto& entry : fs::directory_iterator(kFrames))
    if (entry.path().extension() == ".rtf") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) key += file.filename().string() + "\n" + ReadPeerFile(file) + "\n";
  const std::string keyText = std::to_string(std::hash<std::string>()(key));
  const auto converted = [&](const fs::path& file) { return dir / "out" / (file.stem().string() + ".fodt"); };
  bool cached = ReadPeerFile(dir / "key") == keyText;
  for (const fs::path& file : files) cached = cached && fs::exists(converted(file));
  if (!cached) {
    const fs::path made = PeerScratchName(dir / "made");
    fs::remove_all(made);
    fs::create_directories(made);
    std::string command = "soffice --headless -env:UserInstallation=file://" + (dir / "profile").string() +
                          " --convert-to fodt --outdir '" + made.string() + "'";
    for (const fs::path& file : files) command += " '" + file.string() + "'";
    command += " >'" + (dir / "soffice.log").string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) result.Error = "soffice failed: " + command;
    for (const fs::path& file : files) {
      const fs::path out = made / converted(file).filename();
      if (!fs::exists(out))
        result.Error += " " + file.filename().string() + " was not converted (see soffice.log)";
      else
        MovePeerFileIntoPlace(out, converted(file));
    }
    fs::remove_all(made);
    if (!result.Error.empty()) return result;
    WritePeerFile(dir / "key", keyText);
  }
  for (const fs::path& file : files)
    result.Count[file.filename().string()] = OccurrencesOf(ReadPeerFile(converted(file)), "<draw:image ");
  return result;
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
  const TOfficePictures office = OfficePictures();
  ASSERT_EQ(office.Error, "");
  const struct {
    const char* File;
    int64_t Pictures;
    // LibreOffice reads no picture of a frame's text box, so a text box with another
    // picture than the frame's gives that picture here only.
    bool AsLibreOffice;
  } cases[] = {
      {"frame-straight.rtf", 1, true},       {"frame-shppict.rtf", 1, true},
      {"frame-object-result.rtf", 1, true},  {"frame-object-shppict.rtf", 1, true},
      {"frame-text-box-first.rtf", 1, true}, {"frame-padding.rtf", 1, true},
      {"frame-two-frames.rtf", 2, true},     {"frame-another-picture.rtf", 2, false},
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

}  // namespace
