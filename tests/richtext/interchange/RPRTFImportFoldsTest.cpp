// Tables past the import's limits keep their text: cells nested deeper than the nesting
// limit become paragraphs of the deepest table's cell, a table whose grid outgrows the
// parse's budget becomes paragraphs, and the import says what it folded.
#include <gtest/gtest.h>

#include <string>

#include "richtext/interchange/RPRTFImportFixture.h"

namespace {

// count levels of tables, each level a cell of text "x<level>" holding the next level. The
// rows of each level are as wide as the level says (narrower the deeper), so that levels
// folded into one table would shift its boundaries. With nestTableProps the nested rows are
// written as word processors write them, in {\*\nesttableprops …} followed by
// {\nonesttables\par}; without, the row definitions stand bare before \nestrow.
std::string TablesNestedDeep(int count, bool nestTableProps) {
  const auto right = [count](int level) { return std::to_string(1000 + 30 * (count - level)); };
  std::string rtf = "{\\rtf1\\ansi ";
  for (int level = 1; level <= count; ++level)
    rtf += "\\pard\\intbl\\itap" + std::to_string(level) + " x" + std::to_string(level);
  for (int level = count; level >= 2; --level) {
    const std::string row = "\\trowd\\itap" + std::to_string(level) + "\\cellx" + right(level) + "\\nestrow";
    rtf += "\\nestcell";
    rtf += nestTableProps ? "{\\*\\nesttableprops" + row + "}{\\nonesttables\\par}" : row;
    rtf += "\\pard\\intbl\\itap" + std::to_string(level - 1) + " ";
  }
  return rtf + "\\cell\\trowd\\cellx" + right(1) + "\\row\\pard after\\par}";
}

constexpr int kShiftedRows = 150;

// rows rows of two cells "x<row>" and "y<row>" whose boundaries shift by a twip a row: a
// grid of rows times many columns.
std::string RowsOfShiftedBoundaries(int rows, const std::string& intbl = "\\intbl") {
  std::string rtf;
  for (int r = 0; r < rows; ++r)
    rtf += "\\trowd\\cellx" + std::to_string(1000 + r) + "\\cellx" + std::to_string(5000 + r) + intbl + " x" +
           std::to_string(r) + "\\cell y" + std::to_string(r) + "\\cell\\row";
  return rtf;
}

TEST(RPRTFImportFolds, CellsNestedPastTheLimitStayAsParagraphsOfTheDeepestTable) {
  for (const bool nestTableProps : {true, false})
    for (const int levels : {300, 1000, 5000}) {
      SCOPED_TRACE(std::to_string(levels) + (nestTableProps ? " levels in nested table properties" : " bare levels"));
      TImportFixture f;
      ASSERT_EQ(f.Import(TablesNestedDeep(levels, nestTableProps)), rtf_ec_OK);
      const std::string dump = TImportFixture::Dump(f.Data());
      // Every cell's text is there once, and the tables nest as deep as the limit.
      for (int level = 1; level <= levels; ++level)
        ASSERT_EQ(OccurrencesOf(dump, "'x" + std::to_string(level) + "'"), 1) << "x" << level;
      EXPECT_EQ(OccurrencesOf(dump, "table "), 64);
      EXPECT_EQ(OccurrencesOf(dump, "table 1x1"), 64);
      EXPECT_EQ(f.Props.Folds().NestedCellsAsParagraphs, levels - 64);
      EXPECT_EQ(f.Props.Folds().TablesAsParagraphs, 0);
      EXPECT_EQ(f.Props.Folds().Note(),
                "Table cells nested deeper than 64 levels, read as paragraphs: " + std::to_string(levels - 64) + ".");
      // The deepest table's one cell holds its own text and every deeper level's, each a
      // paragraph, in the order of the document.
      const size_t deepest = dump.find("'x64'");
      ASSERT_NE(deepest, std::string::npos);
      EXPECT_NE(dump.find("text s=0 p=0 N 'x65'", deepest), std::string::npos);
      EXPECT_LT(dump.find("'x" + std::to_string(levels - 1) + "'"), dump.find("'x" + std::to_string(levels) + "'"));
      EXPECT_NE(dump.find("\ntext s=0 p=0 N 'after'\n"), std::string::npos);
    }
}

TEST(RPRTFImportFolds, ATableOverTheBudgetBecomesParagraphsOfItsText) {
  // The cells' text, a paragraph each, in the order of the rows.
  std::string cells;
  for (int r = 0; r < kShiftedRows; ++r) cells += "x" + std::to_string(r) + "\ny" + std::to_string(r) + "\n";
  const struct {
    const char* Name;
    std::string Rtf;
    // The document's paragraphs, or those of the outer table's first cell.
    std::string Text;
    bool InOuterTable;
  } cases[] = {
      {"a table of shifted rows", "{\\rtf1 before\\par" + RowsOfShiftedBoundaries(kShiftedRows) + "\\pard after\\par}",
       "before\n" + cells + "after", false},
      // The outer table stays: only the table over the budget folds.
      {"shifted rows in a nested table",
       "{\\rtf1\\pard\\intbl\\itap1 outer" + RowsOfShiftedBoundaries(kShiftedRows, "\\intbl\\itap2") +
           "\\pard\\intbl\\itap1 tail\\cell right\\cell\\trowd\\cellx6000\\cellx9000\\row\\pard after\\par}",
       "outer\n" + cells + "tail", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TImportFixture f;
    ASSERT_EQ(f.Import(c.Rtf), rtf_ec_OK);
    const TCustomRPData* text = &f.Data();
    if (c.InOuterTable) {
      ASSERT_EQ(f.Data().GetItemCount(), 2);
      const auto* outer = dynamic_cast<const TRPTableItemInfo*>(f.Data().GetItem(0));
      ASSERT_NE(outer, nullptr);
      ASSERT_EQ(outer->Rows().GetRowCount(), 1);
      ASSERT_EQ(outer->Rows().GetColCount(), 2);
      EXPECT_EQ(TImportFixture::PlainText(*outer->Rows().GetCell(0, 1)), "right");
      EXPECT_EQ(TImportFixture::ItemText(f.Data(), 1), "after");
      text = outer->Rows().GetCell(0, 0);
    }
    EXPECT_EQ(TImportFixture::PlainText(*text), c.Text);
    EXPECT_EQ(f.Props.Folds().TablesAsParagraphs, 1);
    EXPECT_EQ(f.Props.Folds().NestedCellsAsParagraphs, 0);
    EXPECT_EQ(f.Props.Folds().Note(), "Tables larger than the document's size allows, read as paragraphs: 1.");
  }
}

}  // namespace
