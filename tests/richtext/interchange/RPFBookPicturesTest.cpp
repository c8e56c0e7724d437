// The enlarged pictures of a converted book's document in stored documents. The converter
// holds such a picture at its own size (its fitted picture); the native format stores it
// as the bitmap it shows, under the bitmap's class, so that a program linking the
// rich-text libraries alone (native-picture-reader) loads the document with that bitmap,
// in both forms and at any depth; RTF takes it as that bitmap too (\dibitmap0).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "convert/BuilderTestData.h"
#include "convert/cFittedPicture.h"
#include "platform/base/TempFolder.h"
#include "platform/graphics/Bitmap.h"
#include "richtext/interchange/RPFTestData.h"
#include "richtext/interchange/RPPicturePaths.h"
#include "richtext/interchange/RPRTFExport.h"

namespace {

// The bitmap file of the bitmap a picture shows.
std::string ShownBitmapFile(const TGraphic& picture) {
  TBitmap shown;
  shown.Assign(picture);
  TStringStream stream;
  shown.SaveToStream(stream);
  return stream.DataString();
}

// The program's standard output, and whether it ended with status 0.
bool RunProgram(const std::string& command, std::string& output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[256];
  for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
  return pclose(pipe) == 0;
}

// A book whose block pictures (a 4 x 6 PNG) the builder enlarges to the page: one in the
// text, one in a note, which goes into a cell of the notes' table.
class RPFBookPictures : public testing::Test {
protected:
  void SetUp() override {
    // A small page keeps the enlarged pictures' bytes few.
    Book.Scheme.PageWidth = 120;
    Book.Scheme.PageHeight = 160;
    Book.Build(
        MakeBook("<section><p>Before<a l:href=\"#n1\">1</a></p><image l:href=\"#pic.png\"/><p>After</p></section>",
                 "<section id=\"n1\"><p>A note</p><image l:href=\"#pic.png\"/></section>"));
    ForEachPicture(Book.Main(), [this](const std::string& path, const TGraphic& picture) {
      // The case at hand: each picture is held small and enlarged as it is drawn.
      EXPECT_NE(dynamic_cast<const TFittedPicture*>(&picture), nullptr) << path;
      EXPECT_GT(picture.Width(), 4 * 10) << path;
      Shown.emplace_back(path, ShownBitmapFile(picture));
    });
    ASSERT_EQ(Shown.size(), 2u);
    // One in the text, one in the cell of a note.
    const auto inText = [](const auto& shown) { return shown.first.find('.') == std::string::npos; };
    ASSERT_EQ(std::count_if(Shown.begin(), Shown.end(), inText), 1);
  }
  TBuilderFixture Book;
  // The path of each picture, in the document's order, and the bitmap file it shows.
  std::vector<std::pair<std::string, std::string>> Shown;
};

TEST_F(RPFBookPictures, EnlargedPicturesLoadInAProgramWithoutTheConverter) {
  std::string expectedOutput;
  for (const auto& [path, bitmap] : Shown) expectedOutput += path + " TBitmap\n";
  for (const uint32_t form : {rpfoSaveBinary, 0u}) {
    SCOPED_TRACE(form ? "binary" : "text");
    Book.Main().SetRPFOptions(rpfoSavePicturesBody | SaveStyles | form);
    TStringStream stream;
    ASSERT_TRUE(Book.Main().SaveRPFToStream(stream, rpfsmDocument, nullptr, nullptr, clNone));
    TempFolder folder;
    WriteBytes(folder / "book.rpf", stream.DataString());
    std::string output;
    EXPECT_TRUE(
        RunProgram(std::string(QF_NATIVE_PICTURE_READER) + " " + (folder / "book.rpf") + " " + folder.Path(), output));
    EXPECT_EQ(output, expectedOutput);
    for (const auto& [path, bitmap] : Shown) {
      const std::string read = ReadBytes(folder / ("picture-" + path));
      EXPECT_TRUE(read == bitmap) << path << ": a picture of " << read.size() << " bytes read, not the "
                                  << bitmap.size() << " bytes of the bitmap shown";
    }
  }
}

TEST_F(RPFBookPictures, EnlargedPicturesGoToRtfAsTheBitmapsTheyShow) {
  TStringStream stream;
  ASSERT_TRUE(SaveRTFToStream(Book.View(), stream, false));
  const std::string rtf = stream.DataString();
  auto expected = Shown.begin();
  for (size_t group = rtf.find("{\\pict"); group != std::string::npos; group = rtf.find("{\\pict", group + 1)) {
    ASSERT_NE(expected, Shown.end()) << "more pictures than the document's";
    SCOPED_TRACE(expected->first);
    const std::string picture = rtf.substr(group, rtf.find('}', group) - group);
    EXPECT_NE(picture.find("\\dibitmap0"), std::string::npos);
    EXPECT_EQ(picture.find("metafile"), std::string::npos);
    // The data: the bitmap file without its 14-byte file header, in hexadecimal digits.
    EXPECT_TRUE(picture.substr(picture.rfind(' ') + 1) == HexBytes(expected->second.substr(14)))
        << "the picture's data is not the bitmap shown";
    ++expected;
  }
  EXPECT_EQ(expected, Shown.end());
}

// The same program and a picture whose stored data is no picture at all: it loads the
// document with the style sheet's invalid picture in its place, which the model library
// carries (the program embeds nothing), as the editor and the converter do.
TEST(RPFUnreadablePicture, ShowsTheInvalidPictureInAProgramWithoutResourcesOfItsOwn) {
  TRPFPane pane(rpfoSavePicturesBody | SaveStyles);
  auto picture = std::make_unique<TBitmap>();
  picture->SetPixelFormat(pf24bit);
  picture->SetSize(3, 2);
  pane.Data().AddPicture("picture", std::move(picture), 0, rpvaBaseline);
  AnsiString bytes = pane.Save();
  // The text form holds the bitmap file in hexadecimal digits, from its "BM".
  const size_t data = bytes.find("424D");
  ASSERT_NE(data, AnsiString::npos);
  bytes.replace(data, bytes.find_first_of("\r\n", data) - data, "00112233");
  TempFolder folder;
  WriteBytes(folder / "unreadable.rpf", bytes);
  std::string output;
  EXPECT_TRUE(RunProgram(
      std::string(QF_NATIVE_PICTURE_READER) + " " + (folder / "unreadable.rpf") + " " + folder.Path(), output));
  EXPECT_EQ(output, "0 TBitmap\n");
  TBitmap read;
  TStringStream saved(ReadBytes(folder / "picture-0"));
  read.LoadFromStream(saved);
  EXPECT_EQ(read.Width(), 16);
  EXPECT_EQ(read.Height(), 16);
}

}  // namespace
