// What a shape states of its place and fill: the size its picture shows at, in and out of
// groups, for values at the edges of what RTF's 32-bit numbers hold; which fills show a
// picture; and how the reader takes a number property's text.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "richtext/interchange/RPRTFImportFixture.h"
#include "richtext/interchange/RPRTFShapeWords.h"

namespace {

using TEdge = TRPRTFShapeWords::TEdge;

// A shape of four edges stated as rel (its place) or group (its coordinates) properties.
void StateEdges(TRPRTFShapeWords& words, const std::string& family, const int32_t (&edges)[4]) {
  const char* sides[] = {"Left", "Top", "Right", "Bottom"};
  for (int i = 0; i < 4; ++i) words.SetNumber(family + sides[i], edges[i]);
}

void StateRect(TRPRTFShapeWords& words, const int32_t (&edges)[4]) {
  for (int i = 0; i < 4; ++i) words.SetRectEdge(static_cast<TEdge>(i), edges[i]);
}

TEST(RPRTFShapeWords, AShapeOfAGroupIsSizedThroughTheGroupsCoordinates) {
  const struct {
    const char* Name;
    int32_t GroupRect[4];    // the group's rectangle, twips
    int32_t GroupCoords[4];  // all 0: not stated
    int32_t Place[4];        // all 0: not stated
    int32_t Rect[4];         // the shape's own rectangle; all 0: none
    TSize Twips;
  } cases[] = {
      {"mapped", {0, 0, 2000, 1000}, {0, 0, 1000, 500}, {0, 0, 500, 250}, {0, 0, 0, 0}, {1000, 500}},
      {"mapped, coordinates turned",
       {0, 0, 2000, 1000},
       {1000, 500, 0, 0},
       {0, 0, 500, 250},
       {0, 0, 0, 0},
       {1000, 500}},
      {"mapped, place turned", {0, 0, 2000, 1000}, {0, 0, 1000, 500}, {500, 250, 0, 0}, {0, 0, 0, 0}, {1000, 500}},
      {"mapped over the place's rectangle",
       {0, 0, 2000, 1000},
       {0, 0, 1000, 500},
       {0, 0, 500, 250},
       {0, 0, 9, 9},
       {1000, 500}},
      {"own rectangle without a place",
       {0, 0, 2000, 1000},
       {0, 0, 1000, 500},
       {0, 0, 0, 0},
       {10, 10, 910, 610},
       {900, 600}},
      {"the group without a place or rectangle",
       {0, 0, 2000, 1000},
       {0, 0, 1000, 500},
       {0, 0, 0, 0},
       {0, 0, 0, 0},
       {2000, 1000}},
      {"the group without coordinates", {0, 0, 2000, 1000}, {0, 0, 0, 0}, {0, 0, 500, 250}, {0, 0, 0, 0}, {2000, 1000}},
      {"no units wide: the group", {0, 0, 2000, 1000}, {7, 0, 7, 500}, {0, 0, 500, 250}, {0, 0, 0, 0}, {2000, 1000}},
      {"a place of no width", {0, 0, 2000, 1000}, {0, 0, 1000, 500}, {5, 0, 5, 250}, {0, 0, 0, 0}, {0, 0}},
      {"past 32 bits", {0, 0, 2000, 1000}, {0, 0, 1, 1}, {0, 0, INT32_MAX, 1}, {0, 0, 0, 0}, {0, 0}},
      {"the widest place",
       {0, 0, 2, 2},
       {INT32_MIN, 0, INT32_MAX, 1},
       {INT32_MIN, 0, INT32_MAX, 1},
       {0, 0, 0, 0},
       {2, 2}},
      {"a group of no size", {0, 0, 0, 0}, {0, 0, 1000, 500}, {0, 0, 500, 250}, {0, 0, 0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TRPRTFShapeWords group;
    StateRect(group, c.GroupRect);
    if (c.GroupCoords[0] != 0 || c.GroupCoords[2] != 0) StateEdges(group, "group", c.GroupCoords);
    TRPRTFShapeWords shape;
    shape.EnterGroup(group);
    if (c.Place[0] != 0 || c.Place[2] != 0) StateEdges(shape, "rel", c.Place);
    StateRect(shape, c.Rect);
    EXPECT_EQ(shape.FrameTwips(), c.Twips);
  }
}

TEST(RPRTFShapeWords, AShapeOutOfGroupsIsItsRectangleAndAGroupInAGroupMapsTwice) {
  TRPRTFShapeWords alone;
  EXPECT_EQ(alone.FrameTwips(), (TSize{0, 0}));
  StateRect(alone, {100, 100, 1000, 700});
  EXPECT_EQ(alone.FrameTwips(), (TSize{900, 600}));
  StateRect(alone, {1000, 700, 100, 100});  // turned: none
  EXPECT_EQ(alone.FrameTwips(), (TSize{0, 0}));
  StateRect(alone, {INT32_MIN, 0, INT32_MAX, 10});  // wider than 32 bits: none
  EXPECT_EQ(alone.FrameTwips(), (TSize{0, 0}));
  // A place stated out of a group counts for nothing.
  StateRect(alone, {0, 0, 900, 600});
  StateEdges(alone, "rel", {0, 0, 1, 1});
  EXPECT_EQ(alone.FrameTwips(), (TSize{900, 600}));

  // 2000 x 1000 twips over 1000 x 500 units; the inner group 1000 x 1000 twips over 100 x
  // 100 of its own; its shape half as high as it.
  TRPRTFShapeWords outer, inner, shape;
  StateRect(outer, {0, 0, 2000, 1000});
  StateEdges(outer, "group", {0, 0, 1000, 500});
  inner.EnterGroup(outer);
  StateEdges(inner, "rel", {500, 0, 1000, 500});
  StateEdges(inner, "group", {0, 0, 100, 100});
  shape.EnterGroup(inner);
  StateEdges(shape, "rel", {0, 0, 100, 50});
  EXPECT_EQ(shape.FrameTwips(), (TSize{1000, 500}));

  // Coordinates stated after a shape started do not size it.
  TRPRTFShapeWords late, early;
  StateRect(late, {0, 0, 2000, 1000});
  early.EnterGroup(late);
  StateEdges(late, "group", {0, 0, 1000, 500});
  StateEdges(early, "rel", {0, 0, 500, 250});
  EXPECT_EQ(early.FrameTwips(), (TSize{2000, 1000}));
}

TEST(RPRTFShapeWords, PictureFramesAndRectanglesFilledWithAPictureShowIt) {
  const struct {
    int32_t ShapeType, FillType;
    bool Filled, Shows;
  } cases[] = {
      {75, 3, true, true}, {75, 2, true, true},  {1, 3, true, true},    {1, 2, true, true},   {75, 0, true, false},
      {1, 1, true, false}, {1, 4, true, false},  {1, 9, true, false},   {3, 3, true, false},  {202, 3, true, false},
      {0, 3, true, false}, {1, 3, false, false}, {75, 2, false, false}, {-1, 3, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ShapeType) + " " + std::to_string(c.FillType) + " " + std::to_string(c.Filled));
    TRPRTFShapeWords words;
    words.SetNumber("shapeType", c.ShapeType);
    words.SetNumber("fillType", c.FillType);
    if (!c.Filled) words.SetNumber("fFilled", 0);
    EXPECT_EQ(words.FillShowsPicture(), c.Shows);
  }
  TRPRTFShapeWords none;
  EXPECT_FALSE(none.FillShowsPicture()) << "a shape of no kind, filled solid";
  EXPECT_TRUE(TRPRTFShapeWords::Reads("fillType"));
  EXPECT_TRUE(TRPRTFShapeWords::Reads("relBottom"));
  EXPECT_FALSE(TRPRTFShapeWords::Reads("filltype"));
  EXPECT_FALSE(TRPRTFShapeWords::Reads("pib"));
}

// A rectangle of 900 x 600 twips filled with a bitmap, its fill type spelt as text.
TEST(RPRTFShapeWords, TheReaderTakesANumberPropertysTextAsValWouldAndNoOther) {
  const struct {
    const char* FillType;
    const char* Pictures;  // the document's, by their sizes
  } cases[] = {
      {"3", "pict 60x40"},
      {"  3  ", "pict 60x40"},
      {"+3", "pict 60x40"},
      {"$3", "pict 60x40"},
      {"003", "pict 60x40"},
      {"0000000000000003", "pict 60x40"},  // sixteen characters
      {"00000000000000003", ""},           // seventeen: no number
      {"3x", ""},
      {"x", ""},
      {"", ""},
      {"3.0", ""},
      {"99999999999", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.FillType + "'");
    TImportFixture f;
    ASSERT_EQ(f.Import("{\\rtf1\\ansi{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600"
                       "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillType}{\\sv " +
                       std::string(c.FillType) + "}}{\\sp{\\sn fillBlip}{\\sv " + DibPicture(4, 3) + "}}}}\\par}"),
              rtf_ec_OK);
    const std::string dump = TImportFixture::Dump(f.Data());
    const size_t at = dump.find("pict ");
    EXPECT_EQ(at == std::string::npos ? "" : dump.substr(at, dump.find(" p=", at) - at), c.Pictures);
    EXPECT_EQ(OccurrencesOf(dump, "pict "), *c.Pictures ? 1 : 0);
  }
}

// A shape property's value is no text: a destination inside a number's value or a picture
// property's (a picture, a field, a shape, a picture without its group) adds nothing to
// the document, and a picture property holds no picture but its own.
TEST(RPRTFShapeWords, WhatAPropertysValueHoldsBesidesItsNumberOrPictureIsNotShown) {
  const std::string picture = DibPicture(4, 3);
  const std::string field = "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt words}}";
  const std::string shape = "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv " + picture + "}}}{\\shprslt words}}";
  const std::string bare = "\\pict\\dibitmap0 " + DibHex(4, 3);
  const struct {
    const char* Property;
    std::string Value;
  } cases[] = {
      {"shapeType", picture}, {"shapeType", field},        {"relLeft", shape},
      {"fillType", bare},     {"groupTop", "3" + picture}, {"pib", field},
      {"pib", shape},         {"fillBlip", field},         {"fillBlip", shape},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Property) + ": " + c.Value.substr(0, 40));
    TImportFixture f;
    // A rectangle filled with a stretched picture, so that its fill picture is read.
    ASSERT_EQ(f.Import("{\\rtf1\\ansi before {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600"
                       "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillType}{\\sv 3}}{\\sp{\\sn " +
                       std::string(c.Property) + "}{\\sv " + c.Value + "}}}} after\\par}"),
              rtf_ec_OK);
    const std::string dump = TImportFixture::Dump(f.Data());
    EXPECT_EQ(OccurrencesOf(dump, "pict "), 0) << dump;
    EXPECT_EQ(TImportFixture::PlainText(f.Data()).find("words"), std::string::npos);
  }
}

}  // namespace
