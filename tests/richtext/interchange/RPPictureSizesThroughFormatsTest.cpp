// Every size an RTF picture shows at stays what it is through our RTF and through both
// native forms (text and binary), which keep its crop as well: a table of goals, scales and crops that
// cut, add room up to a hundred times the picture, or leave a pixel, and 300 drawn at
// random with a fixed seed, all in one document.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "richtext/interchange/RPRTFImportFixture.h"

namespace {

struct TSizeCase {
  std::string Name;
  int32_t OwnWidth, OwnHeight;      // the bitmap's pixels
  std::string Words;                // goals, scales and crops
  int32_t Width = -1, Height = -1;  // the size it shows at, worked out by hand (-1: not given)
};

std::string SizeCasePicture(const TSizeCase& c) {
  return "{\\pict\\dibitmap0\\picw" + std::to_string(c.OwnWidth) + "\\pich" + std::to_string(c.OwnHeight) + c.Words +
         " " + DibHex(c.OwnWidth, c.OwnHeight) + "}";
}

std::vector<TSizeCase> HandSizeCases() {
  return {
      {"own size", 20, 10, ""},
      {"goals", 20, 10, "\\picwgoal600\\pichgoal300", 40, 20},
      // Sides of a pixel or two with room a hundred times the picture beside it: the
      // picture is a hundredth of a pixel or less, too little for a whole twip at 50 %.
      // 201 pixels at 1 % are 2.01 pixels; 101 pixels at 1 %, 1.01; 804 at 1 %, 8.04.
      {"two pixels wide with room a hundred times the picture on each side", 20, 10,
       "\\picwgoal15\\pichgoal150\\piccropl-1500\\piccropr-1500\\picscalex1", 2, 10},
      {"a pixel high with room a hundred times it above", 20, 10,
       "\\picwgoal300\\pichgoal15\\piccropt-1500\\picscaley1", 20, 1},
      {"room a hundred times it on every side", 4, 4,
       "\\picwgoal60\\pichgoal60\\piccropl-6000\\piccropt-6000\\piccropr-6000\\piccropb-6000\\picscalex1"
       "\\picscaley1",
       8, 8},
      {"cut to a sliver", 20, 10, "\\picwgoal300\\pichgoal150\\piccropl299\\picscalex100", 1, 10},
      {"scaled up with room", 20, 10, "\\picwgoal300\\pichgoal150\\piccropl-300\\picscalex400", 160, 10},
  };
}

// count cases drawn at random from seed: own sizes of 1 to 40 pixels, goals of none or
// up to 6,000 twips, scales of 100 % or 1 to 400 %, and each crop none, a cut of up to the
// whole side or room of up to a hundred times it.
std::vector<TSizeCase> RandomSizeCases(uint32_t seed, int count) {
  std::mt19937 random(seed);
  const auto between = [&random](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random);
  };
  std::vector<TSizeCase> cases;
  for (int i = 0; i < count; ++i) {
    TSizeCase c{"random " + std::to_string(i), between(1, 40), between(1, 40), ""};
    const int32_t goalW = between(0, 1) ? between(1, 6000) : 0, goalH = between(0, 1) ? between(1, 6000) : 0;
    if (goalW > 0) c.Words += "\\picwgoal" + std::to_string(goalW);
    if (goalH > 0) c.Words += "\\pichgoal" + std::to_string(goalH);
    for (const char* axis : {"x", "y"})
      if (between(0, 1)) c.Words += "\\picscale" + std::string(axis) + std::to_string(between(1, 400));
    const int32_t baseW = goalW > 0 ? goalW : c.OwnWidth * 15, baseH = goalH > 0 ? goalH : c.OwnHeight * 15;
    for (const auto& [word, base] : {std::pair{"\\piccropl", baseW}, std::pair{"\\piccropr", baseW},
                                     std::pair{"\\piccropt", baseH}, std::pair{"\\piccropb", baseH}}) {
      switch (between(0, 3)) {
        case 0:
          break;
        case 1:
          c.Words += word + std::to_string(between(1, base));
          break;
        case 2:
          c.Words += word + std::to_string(-between(1, base));
          break;
        default:
          c.Words += word + std::to_string(-between(1, std::min(base * 100, 1'000'000)));
          break;
      }
    }
    cases.push_back(std::move(c));
  }
  return cases;
}

// The picture items of a document, in order.
std::vector<const TRPGraphicItemInfo*> SizeCasePictures(const TCustomRPData& data) {
  std::vector<const TRPGraphicItemInfo*> pictures;
  for (int32_t i = 0; i < data.GetItemCount(); ++i)
    if (const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(data.GetItem(i))) pictures.push_back(picture);
  return pictures;
}

// Whether two pictures show at one size; with the same crop too when exact (the native
// forms keep a crop as it is; our RTF states it in whole twips of the goal, within what
// a crop word holds for LibreOffice, so that room of many times the picture moves it).
void ExpectSameShownPicture(const TRPGraphicItemInfo& read, const TRPGraphicItemInfo& again, bool exact) {
  EXPECT_EQ(again.GetImageWidth(nullptr), read.GetImageWidth(nullptr));
  EXPECT_EQ(again.GetImageHeight(nullptr), read.GetImageHeight(nullptr));
  if (!exact) return;
  EXPECT_EQ(again.Crop.Left, read.Crop.Left);
  EXPECT_EQ(again.Crop.Top, read.Crop.Top);
  EXPECT_EQ(again.Crop.Right, read.Crop.Right);
  EXPECT_EQ(again.Crop.Bottom, read.Crop.Bottom);
}

}  // namespace

TEST(RPPictureSizesThroughFormats, EveryGoalScaleAndCropKeepsItsSizeThroughOurRtfAndBothNativeForms) {
  std::vector<TSizeCase> cases = HandSizeCases();
  for (TSizeCase& c : RandomSizeCases(20'251'213, 300)) cases.push_back(std::move(c));
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\r\n";
  for (const TSizeCase& c : cases) rtf += c.Name + ": " + SizeCasePicture(c) + "\\par\r\n";
  TImportFixture f;
  ASSERT_EQ(f.Import(rtf + "}"), rtf_ec_OK);
  const std::vector<const TRPGraphicItemInfo*> read = SizeCasePictures(f.Data());
  ASSERT_EQ(read.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].Width < 0) continue;
    SCOPED_TRACE(cases[i].Name);
    EXPECT_EQ(read[i]->GetImageWidth(nullptr), cases[i].Width);
    EXPECT_EQ(read[i]->GetImageHeight(nullptr), cases[i].Height);
  }

  const auto expectAllKept = [&](const TCustomRPData& again, bool exact) {
    const std::vector<const TRPGraphicItemInfo*> pictures = SizeCasePictures(again);
    ASSERT_EQ(pictures.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].Name + ": " + std::to_string(cases[i].OwnWidth) + " x " +
                   std::to_string(cases[i].OwnHeight) + cases[i].Words);
      ExpectSameShownPicture(*read[i], *pictures[i], exact);
    }
  };
  {
    SCOPED_TRACE("our RTF");
    TImportFixture back;
    ASSERT_EQ(f.ReadBackRtf(back), rtf_ec_OK);
    expectAllKept(back.Data(), false);
  }
  for (const uint32_t form : {0u, uint32_t{rpfoSaveBinary}}) {
    SCOPED_TRACE(form == 0 ? "native, text" : "native, binary");
    TImportFixture back;
    ASSERT_TRUE(f.ReadBackNative(back, form));
    expectAllKept(back.Data(), true);
  }
}
