// Pictures in frames as LibreOffice writes them to RTF (tests/data/richtext/interchange/
// office-frames/, written by LibreOffice through make_office_frame_fixtures.py), and shapes
// LibreOffice does not write, built here: each picture shows once, at the size of the
// frame LibreOffice reads back from the same file (one headless run for the suite, cached):
// a picture-frame shape's rectangle, whatever whole percent its picture property is scaled
// to; a picture in the line at its goals and scale; a shape's fill picture in the shape's
// rectangle; a shape of a group at the size the group's coordinates give it. Where
// LibreOffice's frame holds a picture, ours is that picture. LibreOffice shows the frame
// of a shape whose picture is its fill empty, and a rectangle filled with a picture
// unfilled; ours shows the picture its writer put there, in the same frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "richtext/interchange/RPOfficePictures.h"
#include "richtext/interchange/RPRTFImportFixture.h"
#include "richtext/interchange/RPRTFPicturePeer.h"

namespace {

namespace fs = std::filesystem;

const fs::path kOfficeFrames = fs::path(QF_TEST_DATA_DIR) / "richtext" / "interchange" / "office-frames";

// --- Shapes built here --------------------------------------------------------------------

// The pictures of the shapes built here, made by PIL: a fill, a frame's own picture, and
// the first half of the fill's bytes (a PNG cut short).
constexpr TPeerPictureFile kShapeFillPng{"fill.png", "PNG", 24, 24};
constexpr TPeerPictureFile kShapeOwnPng{"own.png", "PNG", 10, 8};

std::string ShapeProperty(const std::string& name, const std::string& value) {
  return "{\\sp{\\sn " + name + "}{\\sv " + value + "}}";
}

// A shape of a kind (shapeType) in a rectangle of 900 x 600 twips (60 x 40 pixels), with
// properties and a result.
std::string BuiltShape(const std::string& kind, const std::string& properties, const std::string& result = "") {
  return "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600" + ShapeProperty("shapeType", kind) +
         properties + "}" + (result.empty() ? "" : "{\\shprslt " + result + "}") + "}";
}

// A fill of a type (fillType: 0 solid, 2 tiled picture, 3 stretched picture) with a
// picture (fillBlip).
std::string PictureFill(const std::string& type, const std::string& picture) {
  return ShapeProperty("fillType", type) + ShapeProperty("fillBlip", picture);
}

// Four edges of a shape property family: "rel" (a shape's place in its group) or "group"
// (a group's coordinates).
std::string ShapeEdges(const std::string& family, int left, int top, int right, int bottom) {
  return ShapeProperty(family + "Left", std::to_string(left)) + ShapeProperty(family + "Top", std::to_string(top)) +
         ShapeProperty(family + "Right", std::to_string(right)) +
         ShapeProperty(family + "Bottom", std::to_string(bottom));
}

// A shape of a group: what its instance states (its place, its words), without a rectangle.
std::string GroupShape(const std::string& words) { return "{\\shp{\\*\\shpinst " + words + "}}"; }

// A group of 2000 x 1000 twips (133.3 x 66.7 pixels) holding shapes, its coordinates
// stated by coordinates (none: it states none).
std::string BuiltGroup(const std::string& coordinates, const std::string& shapes) {
  return "{\\shpgrp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000" + coordinates + shapes + "}}";
}

std::string ShapeDocument(const std::string& shape) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard before\\par " + shape + "\\par after\\par}";
}

struct TBuiltShape {
  const char* File;
  std::string Rtf;
};

// The documents LibreOffice does not write (no group shape, no frame with two pictures or
// with a result, no fill of another kind), written into dir.
std::vector<TBuiltShape> BuiltShapes(const fs::path& dir) {
  if (!MakePeerPictureFiles(dir.string(), {kShapeFillPng, kShapeOwnPng})) return {};
  const std::string fill = PeerPictureGroup(dir.string(), kShapeFillPng.Name, "");
  const std::string own = PeerPictureGroup(dir.string(), kShapeOwnPng.Name, "");
  const std::vector<uint8_t> fillBytes = ReadBytesOf((dir / kShapeFillPng.Name).string());
  const std::string fillHex = " " + HexOf(fillBytes);
  const std::string cutShort =
      "{\\pict\\pngblip " + HexOf({fillBytes.begin(), fillBytes.begin() + std::ssize(fillBytes) / 2}) + "}";
  const std::string pictureFrame = "75", rectangle = "1";
  const std::string stretched = "3", tiled = "2";
  const std::string frameOwn = ShapeProperty("shapeType", pictureFrame) + ShapeProperty("pib", own);
  const std::string frameFill = ShapeProperty("shapeType", pictureFrame) + PictureFill(stretched, fill);
  std::vector<TBuiltShape> shapes = {
      // Fills: a picture frame's own picture stands over its fill.
      {"built-frame-own-over-fill.rtf",
       BuiltShape(pictureFrame, ShapeProperty("pib", own) + PictureFill(stretched, fill))},
      // The first picture property that shows is the shape's; LibreOffice shows the pib in
      // the same frame.
      {"built-frame-fill-before-own.rtf",
       BuiltShape(pictureFrame, PictureFill(stretched, fill) + ShapeProperty("pib", own))},
      {"built-frame-cut-short-over-fill.rtf",
       BuiltShape(pictureFrame, ShapeProperty("pib", cutShort) + PictureFill(stretched, fill))},
      {"built-frame-cut-short-fill.rtf", BuiltShape(pictureFrame, PictureFill(stretched, cutShort))},
      // The fill again as the shape's result, as a picture and as Word's pair of pictures.
      {"built-frame-fill-and-result.rtf", BuiltShape(pictureFrame, PictureFill(stretched, fill),
                                                     "{\\pict\\pngblip\\picwgoal900\\pichgoal600" + fillHex + "}")},
      {"built-rectangle-fill-and-result.rtf",
       BuiltShape(
           rectangle, PictureFill(tiled, fill),
           "{\\*\\shppict" + fill + "}{\\nonshppict{\\pict\\pngblip\\picwgoal900\\pichgoal600" + fillHex + "}}")},
      // Fills that are no picture, or of a shape that is no rectangle: none shows.
      {"built-rectangle-solid-fill.rtf", BuiltShape(rectangle, PictureFill("0", fill))},
      {"built-ellipse-picture-fill.rtf", BuiltShape("3", PictureFill(stretched, fill))},
      {"built-rectangle-not-filled.rtf",
       BuiltShape(rectangle, ShapeProperty("fFilled", "0") + PictureFill(stretched, fill))},
      // Words count in their order: a fill type after the fill's picture comes too late.
      {"built-rectangle-fill-type-late.rtf",
       BuiltShape(rectangle, ShapeProperty("fillBlip", fill) + ShapeProperty("fillType", stretched))},
      // Groups, as Word writes them: the group's coordinates (1000 x 500 units over 2000 x
      // 1000 twips: 2 twips a unit), each shape's place in them.
      {"built-group-places.rtf", BuiltGroup(ShapeEdges("group", 0, 0, 1000, 500),
                                            GroupShape(ShapeEdges("rel", 0, 0, 500, 500) + frameFill) +
                                                GroupShape(ShapeEdges("rel", 500, 100, 1000, 400) + frameOwn))},
      // Coordinates from 200 to 1200 and 100 to 600, stated right to left and bottom up.
      {"built-group-turned-coordinates.rtf",
       BuiltGroup(ShapeEdges("group", 1200, 600, 200, 100),
                  GroupShape(ShapeEdges("rel", 200, 100, 700, 600) + frameFill) +
                      GroupShape(ShapeEdges("rel", 700, 200, 1200, 500) + frameOwn))},
      // Shapes placed by rectangles of their own count in twips.
      {"built-group-own-rectangles.rtf",
       BuiltGroup(ShapeEdges("group", 0, 0, 1000, 500),
                  "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright500\\shpbottom500" + frameFill + "}}" +
                      "{\\shp{\\*\\shpinst\\shpleft500\\shptop100\\shpright1000\\shpbottom400" + frameOwn + "}}")},
      // A shape without a place fills its group, as does one of a group that states no
      // coordinates.
      {"built-group-shape-without-place.rtf", BuiltGroup(ShapeEdges("group", 0, 0, 1000, 500), GroupShape(frameFill))},
      {"built-group-without-coordinates.rtf", BuiltGroup("", GroupShape(ShapeEdges("rel", 0, 0, 500, 500) + frameOwn))},
      // A group in a group: its place in the outer units (1000 x 1000 twips), 100 x 100
      // units of its own.
      {"built-group-in-group.rtf",
       BuiltGroup(ShapeEdges("group", 0, 0, 1000, 500),
                  GroupShape(ShapeEdges("rel", 0, 0, 500, 500) + frameFill) + "{\\shpgrp{\\*\\shpinst " +
                      ShapeEdges("rel", 500, 0, 1000, 500) + ShapeEdges("group", 0, 0, 100, 100) +
                      GroupShape(ShapeEdges("rel", 0, 0, 100, 50) + frameOwn) + "}}")},
  };
  for (const TBuiltShape& shape : shapes) WritePeerFile(dir / shape.File, ShapeDocument(shape.Rtf));
  return shapes;
}

// --- What each reads ----------------------------------------------------------------------

// The fixtures LibreOffice wrote and the documents built here, as LibreOffice reads them
// (one conversion for the suite's tests).
struct TOfficeShapeFiles {
  fs::path BuiltDir;
  TOfficeFlatOdts Office;
};

TOfficeShapeFiles OfficeShapeFiles() {
  TOfficeShapeFiles files;
  files.BuiltDir = BesideTestProgram("office-shapes");
  fs::create_directories(files.BuiltDir);
  std::vector<fs::path> paths;
  for (const fs::directory_entry& entry : fs::directory_iterator(kOfficeFrames))
    if (entry.path().extension() == ".rtf") paths.push_back(entry.path());
  for (const TBuiltShape& shape : BuiltShapes(files.BuiltDir)) paths.push_back(files.BuiltDir / shape.File);
  files.Office = OfficeFlatOdts(paths, "office-frame-peer-cache");
  return files;
}

// The pictures the import gives of a document, "SHOWN of OWN" each (the picture's own
// pixels, or "invalid" for the invalid picture), in order.
std::vector<std::string> ShapePicturesOf(const std::string& rtf) {
  TImportFixture f;
  EXPECT_EQ(f.Import(rtf), rtf_ec_OK);
  const TGraphic* invalid = f.Style.GetInvalidPicture();
  std::vector<std::string> pictures;
  const TCustomRPData& data = f.Data();
  for (int32_t i = 0; i < data.GetItemCount(); ++i) {
    const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(data.GetItem(i));
    if (!picture || !picture->Image) continue;
    const TGraphic& image = *picture->Image;
    const bool isInvalid = image.Width() == invalid->Width() && image.Height() == invalid->Height();
    pictures.push_back(std::to_string(picture->GetImageWidth(nullptr)) + "x" +
                       std::to_string(picture->GetImageHeight(nullptr)) + " of " +
                       (isInvalid ? "invalid" : std::to_string(image.Width()) + "x" + std::to_string(image.Height())));
  }
  const std::string text = TImportFixture::PlainText(data);
  EXPECT_NE(text.find("before"), std::string::npos);
  EXPECT_NE(text.find("after"), std::string::npos);
  return pictures;
}

std::string JoinedPictures(const std::vector<std::string>& pictures) {
  std::string joined;
  for (const std::string& picture : pictures) joined += (joined.empty() ? "" : ", ") + picture;
  return joined;
}

// The shown size "WxH" at the start of a picture's description.
TOfficeFrame ShownSizeOf(const std::string& picture) {
  return {std::stod(picture), std::stod(picture.substr(picture.find('x') + 1))};
}

// What LibreOffice may show otherwise than we do in a frame: nothing (its frames of a
// shape's fill picture are empty), the size (of a group in a group), or the picture (a
// picture frame's own picture stated after its fill).
enum TOfficeFrameCheck : uint8_t {
  OfficeSizeAndPicture = 0,
  OfficeNotSized = 1,
  OfficeOtherPicture = 2,
};

// Our picture ("SHOWN of OWN") shows at the size of LibreOffice's frame, and is the
// picture LibreOffice shows in it where its frame holds one.
void ExpectAsOfficeFrame(const TOfficeFrame& office, const std::string& picture, uint8_t unchecked = 0) {
  if (!(unchecked & OfficeNotSized)) {
    const TOfficeFrame shown = ShownSizeOf(picture);
    EXPECT_LT(std::abs(office.WidthPx - shown.WidthPx), 0.5) << office.WidthPx << " for " << picture;
    EXPECT_LT(std::abs(office.HeightPx - shown.HeightPx), 0.5) << office.HeightPx << " for " << picture;
  }
  if (office.ImageWidth > 0 && !(unchecked & OfficeOtherPicture)) {
    EXPECT_EQ(picture.substr(picture.find(" of ") + 4),
              std::to_string(office.ImageWidth) + "x" + std::to_string(office.ImageHeight));
  }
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
      // holds no data: the shape's fill picture stands in the frame (LibreOffice reads an
      // empty frame of that size).
      {"office-group.rtf", "36x36"},
  };
  const TOfficeShapeFiles files = OfficeShapeFiles();
  ASSERT_EQ(files.Office.Error, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const std::vector<std::string> pictures = ShapePicturesOf(ReadPeerFile(kOfficeFrames / c.File));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].substr(0, pictures[0].find(' ')), c.Size);
    const std::vector<TOfficeFrame> frames = OfficeFramesOf(files.Office.Text.at(c.File));
    ASSERT_EQ(frames.size(), 1u) << "as LibreOffice reads it";
    ExpectAsOfficeFrame(frames[0], pictures[0]);
  }
}

// Where LibreOffice's sizes of a file are read: its frames that hold a picture; those of
// its drawing groups (it shows each picture of a group a second time in the line, at the
// same size); or, where it drops a rectangle's fill picture and shows the rectangle empty,
// its custom shapes (and then no picture).
enum TOfficeShapeReading { OfficeFrames, OfficeGroupFrames, OfficeUnfilledShapes };

TEST(RPRTFOfficeFrames, AShapeShowsItsPictureOrFillOnceAtTheSizeLibreOfficeGivesTheShape) {
  const struct {
    const char* File;
    const char* Pictures;  // worked out by hand
    TOfficeShapeReading Office;
    // What is not compared (TOfficeFrameCheck): LibreOffice sizes the shapes of a group in
    // a group as if the inner group filled the outer one, where ours maps them through
    // both groups; and it shows a picture frame's own picture stated after the frame's
    // fill picture, where ours shows the first of them that shows (writers state the own
    // picture first).
    uint8_t Unchecked = OfficeSizeAndPicture;
  } cases[] = {
      // LibreOffice wrote these: two shapes of a drawing group with their pictures as fills;
      // a rectangle of 720 x 540 twips filled with a picture stretched over it and tiled
      // in it (the tile shows once, stretched over the rectangle).
      {"office-group-two.rtf", "36x36 of 24x24, 30x15 of 16x12", OfficeFrames},
      {"office-rect-stretch.rtf", "48x36 of 24x24", OfficeUnfilledShapes},
      {"office-rect-tile.rtf", "48x36 of 24x24", OfficeUnfilledShapes},
      // Built here: shapes of 900 x 600 twips.
      {"built-frame-own-over-fill.rtf", "60x40 of 10x8", OfficeFrames},
      {"built-frame-fill-before-own.rtf", "60x40 of 24x24", OfficeFrames, OfficeOtherPicture},
      {"built-frame-cut-short-over-fill.rtf", "60x40 of 24x24", OfficeFrames},
      {"built-frame-cut-short-fill.rtf", "60x40 of invalid", OfficeFrames},
      {"built-frame-fill-and-result.rtf", "60x40 of 24x24", OfficeFrames},
      {"built-rectangle-fill-and-result.rtf", "60x40 of 24x24", OfficeUnfilledShapes},
      {"built-rectangle-solid-fill.rtf", "", OfficeFrames},
      {"built-ellipse-picture-fill.rtf", "", OfficeFrames},
      {"built-rectangle-not-filled.rtf", "", OfficeFrames},
      {"built-rectangle-fill-type-late.rtf", "", OfficeFrames},
      // Groups of 2000 x 1000 twips: 500 units are 1000 twips (66.7 pixels), 300 are 600.
      {"built-group-places.rtf", "67x67 of 24x24, 67x40 of 10x8", OfficeGroupFrames},
      {"built-group-turned-coordinates.rtf", "67x67 of 24x24, 67x40 of 10x8", OfficeGroupFrames},
      {"built-group-own-rectangles.rtf", "33x33 of 24x24, 33x20 of 10x8", OfficeGroupFrames},
      {"built-group-shape-without-place.rtf", "133x67 of 24x24", OfficeGroupFrames},
      {"built-group-without-coordinates.rtf", "133x67 of 10x8", OfficeGroupFrames},
      {"built-group-in-group.rtf", "67x67 of 24x24, 67x33 of 10x8", OfficeGroupFrames, OfficeNotSized},
  };
  const TOfficeShapeFiles files = OfficeShapeFiles();
  ASSERT_EQ(files.Office.Error, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const fs::path path = fs::exists(kOfficeFrames / c.File) ? kOfficeFrames / c.File : files.BuiltDir / c.File;
    const std::vector<std::string> pictures = ShapePicturesOf(ReadPeerFile(path));
    EXPECT_EQ(JoinedPictures(pictures), c.Pictures);
    const std::string& fodt = files.Office.Text.at(c.File);
    std::vector<TOfficeFrame> office;
    if (c.Office == OfficeFrames) office = OfficeFramesOf(fodt);
    if (c.Office == OfficeGroupFrames) office = OfficeGroupFramesOf(fodt);
    if (c.Office == OfficeUnfilledShapes) {
      EXPECT_EQ(OfficeFramesOf(fodt).size(), 0u);
      office = OfficeCustomShapesOf(fodt);
    }
    ASSERT_EQ(office.size(), pictures.size()) << "as LibreOffice reads it";
    for (size_t i = 0; i < office.size(); ++i) ExpectAsOfficeFrame(office[i], pictures[i], c.Unchecked);
  }
}

}  // namespace
