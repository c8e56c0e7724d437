// The enlarged pictures of a converted book's document in stored documents. The converter
// holds such a picture at its own size (its fitted picture); the native format stores it
// as the bitmap it shows, under the bitmap's class, so that a program linking the
// rich-text libraries alone (native-picture-reader) loads the document with that bitmap,
// in both forms; RTF takes it as that bitmap too (\dibitmap0).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "convert/BuilderTestData.h"
#include "convert/cFittedPicture.h"
#include "platform/base/TempFolder.h"
#include "platform/graphics/Bitmap.h"
#include "richtext/interchange/RPFTestData.h"
#include "richtext/interchange/RPRTFExport.h"

namespace {

// A book whose block picture (a 4 x 6 PNG) the builder enlarges to the page.
constexpr char EnlargedPictureBody[] = "<section><p>Before</p><image l:href=\"#pic.png\"/><p>After</p></section>";

// The index of the document's one picture item.
int32_t PictureIndex(TCustomRPData& data) {
  for (int32_t i = 0; i < data.GetItemCount(); ++i)
    if (dynamic_cast<const TRPGraphicItemInfo*>(data.GetItem(i))) return i;
  return -1;
}

const TGraphic& PictureAt(TCustomRPData& data, int32_t index) {
  return *static_cast<const TRPGraphicItemInfo&>(*data.GetItem(index)).Image;
}

// The bitmap file of the bitmap the picture shows.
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

class RPFBookPictures : public testing::Test {
protected:
  void SetUp() override {
    // A small page keeps the enlarged picture's bytes few.
    Book.Scheme.PageWidth = 120;
    Book.Scheme.PageHeight = 160;
    Book.Build(MakeBook(EnlargedPictureBody));
    Index = PictureIndex(Book.Main());
    ASSERT_GE(Index, 0);
    // The case at hand: the picture is held small and enlarged as it is drawn.
    ASSERT_NE(dynamic_cast<const TFittedPicture*>(&PictureAt(Book.Main(), Index)), nullptr);
    ASSERT_GT(PictureAt(Book.Main(), Index).Width(), 4 * 20);
  }
  TBuilderFixture Book;
  int32_t Index = -1;
};

TEST_F(RPFBookPictures, AnEnlargedPictureLoadsInAProgramWithoutTheConverter) {
  const std::string shown = ShownBitmapFile(PictureAt(Book.Main(), Index));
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
    EXPECT_EQ(output, std::to_string(Index) + " TBitmap\n");
    const std::string read = ReadBytes(folder / ("picture-" + std::to_string(Index)));
    EXPECT_TRUE(read == shown) << "a picture of " << read.size() << " bytes read, not the " << shown.size()
                               << " bytes of the bitmap shown";
  }
}

TEST_F(RPFBookPictures, AnEnlargedPictureGoesToRtfAsTheBitmapItShows) {
  const std::string shown = ShownBitmapFile(PictureAt(Book.Main(), Index));
  TStringStream stream;
  ASSERT_TRUE(SaveRTFToStream(Book.View(), stream, false));
  const std::string rtf = stream.DataString();
  const size_t group = rtf.find("{\\pict");
  ASSERT_NE(group, std::string::npos);
  EXPECT_EQ(rtf.find("{\\pict", group + 1), std::string::npos);
  const size_t end = rtf.find('}', group);
  const std::string picture = rtf.substr(group, end - group);
  EXPECT_NE(picture.find("\\dibitmap0"), std::string::npos);
  EXPECT_EQ(picture.find("metafile"), std::string::npos);
  // The data: the bitmap file without its 14-byte file header, in hexadecimal digits.
  EXPECT_TRUE(picture.substr(picture.rfind(' ') + 1) == HexBytes(shown.substr(14)))
      << "the picture's data is not the bitmap shown";
}

}  // namespace
