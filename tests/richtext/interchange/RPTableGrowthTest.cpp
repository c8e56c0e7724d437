// A table costs what it holds (RPGrowthCases.h): a row of n cells read from RTF writes list
// slots (ListSlotWrites) in proportion to the cells.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Lists.h"
#include "richtext/interchange/RPGrowthCases.h"
#include "richtext/interchange/RPRTFImportFixture.h"

namespace {

// One RTF row of n cells: each cell with a boundary of its own (the import keeps 2,000 of
// them, RPRTFLimits.h), all of them beyond the one boundary given, or the row's definition
// after its cells.
enum TRowSpelling { rsBoundaryEach, rsOneBoundary, rsDefinitionLast };

int64_t ImportedRowOfCells(TRowSpelling spelling, int32_t n) {
  std::string definition = "\\trowd";
  for (int32_t i = 0; i < (spelling == rsOneBoundary ? 1 : n); ++i)
    definition += "\\cellx" + std::to_string(100 * (i + 1));
  std::string cells;
  for (int32_t i = 0; i < n; ++i) cells += "\\intbl c" + std::to_string(i) + "\\cell";
  const std::string rtf =
      "{\\rtf1" + (spelling == rsDefinitionLast ? cells + definition : definition + cells) + "\\row}";
  TImportFixture fixture;
  const uint64_t before = ListSlotWrites();
  EXPECT_EQ(fixture.Import(rtf), rtf_ec_OK);
  EXPECT_NE(fixture.Dump(fixture.Data()).find("'c" + std::to_string(n - 1) + "'"), std::string::npos);
  return static_cast<int64_t>(ListSlotWrites() - before);
}

TEST(RPTableGrowth, TenTimesTheCellsCostAtMostFourteenTimesTheWork) {
  ExpectWorkAtMostLinear({
      {"a row of n cells, a boundary each, imported", 8000,
       [](int n) { return ImportedRowOfCells(rsBoundaryEach, n); }},
      {"a row of n cells past its one boundary, imported", 8000,
       [](int n) { return ImportedRowOfCells(rsOneBoundary, n); }},
      {"a row of n cells defined after them, imported", 8000,
       [](int n) { return ImportedRowOfCells(rsDefinitionLast, n); }},
  });
}

}  // namespace
