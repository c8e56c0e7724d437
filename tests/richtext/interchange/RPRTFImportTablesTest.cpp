// RTF tables imported as table items: the grid of column boundaries and merged cells,
// heading rows, colours, borders, widths, alignment, padding and spacing, nested tables,
// what stands after the last row, and the limits on what a table may grow to.
#include <gtest/gtest.h>

#include "richtext/interchange/RPRTFImportFixture.h"
#include "richtext/table/RPTableLimits.h"

namespace {

// Wraps body in a document whose font table holds only Arial as font 0 and whose colour table
// starts with an empty automatic entry, so colour 1 is red and colour 2 is blue, as \clcbpat1,
// \brdrcf1 and \brdrcf2 use them below.
std::string TableDoc(const std::string& body) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}" +
         body + "}";
}

// Each line gets its own newline, the last one too, so the result compares whole against Dump's
// output.
std::string DumpLines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\n";
  return text;
}

// A row of cells with the given right boundaries and texts.
std::string Row(std::initializer_list<int32_t> rights, std::initializer_list<const char*> texts,
                const std::string& rowProps = "", const std::string& cellProps = "") {
  // Row properties follow \trowd directly, while cellProps is repeated before every \cellx, so
  // each cell of the row gets the same merge, border or colour words.
  std::string rtf = "\\trowd" + rowProps;
  for (int32_t right : rights) rtf += cellProps + "\\cellx" + std::to_string(right);
  // One \pard\intbl opens the text of the whole row; each text then closes its cell with \cell, in
  // boundary order, before \row ends the row.
  rtf += "\\pard\\intbl ";
  for (const char* text : texts) rtf += std::string(text) + "\\cell ";
  return rtf + "\\row ";
}

class RPRTFImportTables : public ::testing::Test {
protected:
  TImportFixture F;
  std::string Dump() { return TImportFixture::Dump(F.Data()); }
  // Returns the item as a table. If it is not one, the failure is recorded with the whole dump and
  // a static 1x1 table comes back instead, so the caller can go on without dereferencing null.
  TRPTableItemInfo& Table(int32_t itemNo = 0) {
    auto* table = dynamic_cast<TRPTableItemInfo*>(F.Data().GetItem(itemNo));
    EXPECT_NE(table, nullptr) << Dump();
    static TRPTableItemInfo none(1, 1, nullptr);
    return table ? *table : none;
  }
};

// Two rows with the same boundaries make one 2x2 table, and the paragraph after the last \row
// becomes an item after the table, not part of it.
TEST_F(RPRTFImportTables, RowsOfCellsBecomeATable) {
  ASSERT_EQ(F.Import(TableDoc(Row({1440, 2880}, {"a", "b"}) + Row({1440, 2880}, {"c", "d"}) + "\\pard after\\par")),
            rtf_ec_OK);
  EXPECT_EQ(Dump(),
            DumpLines({"table 2x2 p=0 N", "  cell 0,0 span 1x1", "    text s=0 p=0 N 'a'", "  cell 0,1 span 1x1",
                       "    text s=0 p=0 N 'b'", "  cell 1,0 span 1x1", "    text s=0 p=0 N 'c'", "  cell 1,1 span 1x1",
                       "    text s=0 p=0 N 'd'", "text s=0 p=0 N 'after'"}));
  TRPTableItemInfo& table = Table();
  // The table's look before the rows say more: no colour, coloured 3-D borders, automatic
  // colours; without widths each cell is as wide as its boundaries (an inch: 96 pixels).
  EXPECT_EQ(table.GetColor(), clNone);
  EXPECT_EQ(table.GetBorderStyle(), rptbColor);  // light and dark colours both automatic
  EXPECT_EQ(table.GetCellBorderStyle(), rptbColor);
  EXPECT_EQ(table.GetBorderColor(), clWindowText);
  EXPECT_EQ(table.GetCellBorderLightColor(), clWindowText);
  EXPECT_EQ(table.GetCellHSpacing(), -1);
  EXPECT_EQ(table.GetCellVSpacing(), -1);
  EXPECT_EQ(table.GetBorderWidth(), 0);
  EXPECT_EQ(table.GetCell(0, 0)->BestWidth, 96);
  // The table itself gets no best width unless TableWidthFromBoundaries asks for one, as a later
  // test shows.
  EXPECT_EQ(table.GetBestWidth(), 0);
}

// The second row's first boundary is compared with the first row's 1000. Both 999 and 1001 fall
// within one twip and share its column, while 998 or 1002 add a column. With 1002 the columns are
// 0..1000, 1000..1002 and 1002..2000, so b and c each span two. With 998 the middle column is
// 998..1000 and the spans swap.
TEST_F(RPRTFImportTables, BoundariesWithinOneTwipShareAColumn) {
  const struct {
    int32_t SecondRowBoundary;
    const char* Grid;
  } cases[] = {
      {1001, "2 columns: a 1x1 b 1x1 / c 1x1 d 1x1"},
      {999, "2 columns: a 1x1 b 1x1 / c 1x1 d 1x1"},
      {1002, "3 columns: a 1x1 b 1x2 / c 1x2 d 1x1"},
      {998, "3 columns: a 1x2 b 1x1 / c 1x1 d 1x2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.SecondRowBoundary);
    TImportFixture f;
    ASSERT_EQ(f.Import(TableDoc(Row({1000, 2000}, {"a", "b"}) + Row({c.SecondRowBoundary, 2000}, {"c", "d"}))),
              rtf_ec_OK);
    auto* table = dynamic_cast<TRPTableItemInfo*>(f.Data().GetItem(0));
    ASSERT_NE(table, nullptr);
    // Lists each row's cells with their first item's text and row-by-column span. A position
    // covered by another cell's span has no cell, so GetCell returns null there and nothing is
    // added.
    std::string grid = std::to_string(table->Rows().GetColCount()) + " columns:";
    for (int32_t r = 0; r < table->Rows().GetRowCount(); ++r) {
      if (r > 0) grid += " /";
      for (int32_t col = 0; col < table->Rows().GetColCount(); ++col)
        if (const TRPTableCellData* cell = table->GetCell(r, col))
          grid += " " + TImportFixture::ItemText(*cell, 0) + " " + std::to_string(cell->GetRowSpan()) + "x" +
                  std::to_string(cell->GetColSpan());
    }
    EXPECT_EQ(grid, c.Grid);
  }
}

// Where a row's cells end before the table's last column (or begin after its first), the
// positions no cell claims become one empty cell per run, spanning it.
TEST_F(RPRTFImportTables, PositionsNoCellClaimsMakeOneEmptyCellPerRun) {
  // Row 2 ends at 1000, which leaves columns 1 to 3 unclaimed, so one empty cell 1,1 spans all
  // three. Row 3 starts at 1000 through \trleft1000 and ends at 3000, so column 0 and column 3 are
  // separate runs, and each gets its own 1x1 empty cell.
  ASSERT_EQ(F.Import(TableDoc(Row({1000, 2000, 3000, 4000}, {"a", "b", "c", "d"}) + Row({1000}, {"e"}) +
                              Row({2000, 3000}, {"f", "g"}, "\\trleft1000"))),
            rtf_ec_OK);
  EXPECT_EQ(Dump(),
            DumpLines({"table 3x4 p=0 N",        "  cell 0,0 span 1x1", "    text s=0 p=0 N 'a'", "  cell 0,1 span 1x1",
                       "    text s=0 p=0 N 'b'", "  cell 0,2 span 1x1", "    text s=0 p=0 N 'c'", "  cell 0,3 span 1x1",
                       "    text s=0 p=0 N 'd'", "  cell 1,0 span 1x1", "    text s=0 p=0 N 'e'", "  cell 1,1 span 1x3",
                       "    text s=0 p=0 N ''",  "  cell 2,0 span 1x1", "    text s=0 p=0 N ''",  "  cell 2,1 span 1x1",
                       "    text s=0 p=0 N 'f'", "  cell 2,2 span 1x1", "    text s=0 p=0 N 'g'", "  cell 2,3 span 1x1",
                       "    text s=0 p=0 N ''"}));
}

TEST_F(RPRTFImportTables, HorizontalAndVerticalMerges) {
  // Row 1's first cell starts a vertical merge (\clvmgf) that rows 2 and 3 continue with \clvmrg,
  // so d spans three rows. Its second cell starts a horizontal merge (\clmgf) that the third cell
  // joins (\clmrg), so e spans two columns. Each row still closes one \cell per boundary, with the
  // merged ones empty.
  ASSERT_EQ(
      F.Import(TableDoc(Row({1000, 2000, 3000}, {"a", "", "c"}, "", "") +
                        "\\trowd\\clvmgf\\cellx1000\\clmgf\\cellx2000"
                        "\\clmrg\\cellx3000\\pard\\intbl d\\cell e\\cell\\cell\\row "
                        "\\trowd\\clvmrg\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl\\cell f\\cell g\\cell\\row "
                        "\\trowd\\clvmrg\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl\\cell h\\cell i\\cell\\row")),
      rtf_ec_OK);
  TRPTableItemInfo& table = Table();
  ASSERT_EQ(table.Rows().GetRowCount(), 4);
  ASSERT_EQ(table.Rows().GetColCount(), 3);
  const TRPTableCellData* d = table.GetCell(1, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetRowSpan(), 3);
  EXPECT_EQ(d->GetColSpan(), 1);
  EXPECT_EQ(TImportFixture::PlainText(*d), "d");
  // Positions inside d's span hold no cell of their own.
  EXPECT_EQ(table.GetCell(2, 0), nullptr);
  EXPECT_EQ(table.GetCell(3, 0), nullptr);
  const TRPTableCellData* e = table.GetCell(1, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetColSpan(), 2);
  EXPECT_EQ(table.GetCell(1, 2), nullptr);
  // Row 3's texts are an empty first cell (merged into d), then h and i, so i lands in column 2.
  EXPECT_EQ(TImportFixture::PlainText(*table.GetCell(3, 2)), "i");
}

TEST_F(RPRTFImportTables, MergedCellsKeepTheirText) {
  // Text in a cell merged into another joins that cell.
  ASSERT_EQ(F.Import(TableDoc("\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\pard\\intbl a\\cell b\\cell\\row ")),
            rtf_ec_OK);
  EXPECT_EQ(TImportFixture::PlainText(*Table().GetCell(0, 0)), "a\nb");
}

TEST_F(RPRTFImportTables, HeadingRowsColoursBordersAndAlignment) {
  // The cell words give a red background, middle alignment, a blue left border and a red right
  // border of 15 twips. The row words mark a heading row and give a red left border and a blue
  // right border of 30 twips. The first two rows carry both sets of words, and the third row
  // carries neither.
  const std::string cell = "\\clcbpat1\\clvertalc\\clbrdrl\\brdrs\\brdrw15\\brdrcf2\\clbrdrr\\brdrs\\brdrw15\\brdrcf1";
  const std::string row = "\\trhdr\\trbrdrl\\brdrs\\brdrw30\\brdrcf1\\trbrdrr\\brdrs\\brdrw30\\brdrcf2";
  ASSERT_EQ(F.Import(TableDoc(Row({1000}, {"h1"}, row, cell) + Row({1000}, {"h2"}, row, cell) + Row({1000}, {"x"}))),
            rtf_ec_OK);
  TRPTableItemInfo& table = Table();
  EXPECT_EQ(table.GetHeadingRowCount(), 2);
  const TRPTableCellData& c = *table.GetCell(0, 0);
  EXPECT_EQ(c.GetCellColor(), clRed);
  EXPECT_EQ(c.VAlign, rpcMiddle);
  // In left, top, right, bottom order: only the left and right sides were given.
  EXPECT_TRUE(c.VisibleBorders.IsEqualToValues(true, false, true, false));
  EXPECT_EQ(c.BorderColor, clBlue);      // the left side's
  EXPECT_EQ(c.BorderLightColor, clRed);  // the right side's
  EXPECT_EQ(table.GetCell(2, 0)->GetCellColor(), clNone);
  EXPECT_TRUE(table.GetCell(2, 0)->VisibleBorders.IsAllEqual(false));
  EXPECT_EQ(table.GetCellBorderStyle(), rptbLoweredColor);  // a cell's two colours differ
  EXPECT_EQ(table.GetBorderLightColor(), clRed);            // the row's left side
  EXPECT_EQ(table.GetBorderColor(), clBlue);                // the row's right side
  EXPECT_EQ(table.GetBorderStyle(), rptbRaisedColor);
  EXPECT_EQ(table.GetBorderWidth(), 2);      // 30 twips
  EXPECT_EQ(table.GetCellBorderWidth(), 1);  // 15 twips
}

TEST_F(RPRTFImportTables, ThinBordersAreAtLeastOnePixel) {
  // 5 twips are a third of a pixel, yet more than 4 twips: 1 pixel.
  ASSERT_EQ(F.Import(TableDoc(Row({1000}, {"a"}, "", "\\clbrdrt\\brdrs\\brdrw5"))), rtf_ec_OK);
  EXPECT_EQ(Table().GetCellBorderWidth(), 1);
  TImportFixture g;
  // 3 twips, no more than 4, rounds to no width at all.
  ASSERT_EQ(g.Import(TableDoc(Row({1000}, {"a"}, "", "\\clbrdrt\\brdrs\\brdrw3"))), rtf_ec_OK);
  EXPECT_EQ(dynamic_cast<TRPTableItemInfo&>(*g.Data().GetItem(0)).GetCellBorderWidth(), 0);
}

TEST_F(RPRTFImportTables, WidthsInTwipsPercentAndPixels) {
  // \trftsWidth2 gives the table width in fiftieths of a percent, stored negative as a percentage.
  // \clftsWidth3 gives a cell width in twips: 1500 twips at 15 a pixel is 100 pixels. 2500
  // fiftieths are 50 percent, hence -50.
  ASSERT_EQ(F.Import(TableDoc("\\trowd\\trftsWidth2\\trwWidth5000\\clftsWidth3\\clwWidth1500\\cellx1500"
                              "\\clftsWidth2\\clwWidth2500\\cellx4000\\pard\\intbl a\\cell b\\cell\\row ")),
            rtf_ec_OK);
  TRPTableItemInfo& table = Table();
  EXPECT_EQ(table.GetBestWidth(), -100);  // 5000 fiftieths of a percent
  EXPECT_EQ(table.GetCell(0, 0)->BestWidth, 100);
  EXPECT_EQ(table.GetCell(0, 1)->BestWidth, -50);

  TImportFixture g;
  // The \richpane words carry widths and heights already in pixels, and they are stored as
  // written.
  ASSERT_EQ(
      g.Import(TableDoc("\\trowd\\richpanetbw300\\richpanecbw80\\richpanecbh30\\cellx1500\\richpanecbw120\\cellx4000"
                        "\\pard\\intbl a\\cell b\\cell\\row ")),
      rtf_ec_OK);
  auto& pixels = dynamic_cast<TRPTableItemInfo&>(*g.Data().GetItem(0));
  EXPECT_EQ(pixels.GetBestWidth(), 300);
  EXPECT_EQ(pixels.GetCell(0, 0)->BestWidth, 80);
  EXPECT_EQ(pixels.GetCell(0, 0)->BestHeight, 30);
  EXPECT_EQ(pixels.GetCell(0, 1)->BestWidth, 120);

  TImportFixture h;
  // 4500 twips is 300 pixels. \trrh-600, a negative row height of 600 twips, becomes the cell's
  // best height of 40 pixels.
  ASSERT_EQ(h.Import(TableDoc("\\trowd\\trftsWidth3\\trwWidth4500\\trrh-600\\cellx1500\\pard\\intbl a\\cell\\row ")),
            rtf_ec_OK);
  auto& twips = dynamic_cast<TRPTableItemInfo&>(*h.Data().GetItem(0));
  EXPECT_EQ(twips.GetBestWidth(), 300);
  EXPECT_EQ(twips.GetCell(0, 0)->BestHeight, 40);  // the row's height, 600 twips
}

TEST_F(RPRTFImportTables, ATableWithoutWidthMayTakeTheWidthOfItsBoundaries) {
  const std::string rtf = TableDoc("\\trowd\\trleft720\\cellx2160\\cellx3600\\pard\\intbl a\\cell b\\cell\\row ");
  ASSERT_EQ(F.Import(rtf), rtf_ec_OK);
  EXPECT_EQ(Table().GetBestWidth(), 0);  // by default no width
  TImportFixture g;
  g.Props.TableWidthFromBoundaries = true;
  ASSERT_EQ(g.Import(rtf), rtf_ec_OK);
  EXPECT_EQ(dynamic_cast<TRPTableItemInfo&>(*g.Data().GetItem(0)).GetBestWidth(), 192);  // 720 .. 3600 twips
}

TEST_F(RPRTFImportTables, PaddingIsAveragedAndTakenOffTheWidths) {
  // \trpaddl60, \trpaddr90 and \trpaddt15 are in twips (unit 3), so they are 4, 6 and 1 pixels.
  // The table keeps one padding, their average.
  ASSERT_EQ(
      F.Import(TableDoc(Row({1440}, {"a"}, "\\trpaddl60\\trpaddfl3\\trpaddr90\\trpaddfr3\\trpaddt15\\trpaddft3") +
                        Row({1440}, {"b"}, "\\trpaddl60\\trpaddfl3\\trpaddr90\\trpaddfr3\\trpaddt15\\trpaddft3"))),
      rtf_ec_OK);
  TRPTableItemInfo& table = Table();
  EXPECT_EQ(table.GetCellPadding(), 4);  // (4 + 6 + 1) / 3 = 3.67
  // The one-inch cell loses the averaged padding on both sides: 96 - 2 * 4.
  EXPECT_EQ(table.GetCell(0, 0)->BestWidth, 96 - 8);
}

TEST_F(RPRTFImportTables, SpacingBetweenCellsAndAtTheBorder) {
  // Left 30, right 45, top 15 and bottom 30 twips are 2, 3, 1 and 2 pixels.
  const std::string spacing = "\\trspdl30\\trspdfl3\\trspdr45\\trspdfr3\\trspdt15\\trspdft3\\trspdb30\\trspdfb3";
  ASSERT_EQ(F.Import(TableDoc(Row({1000}, {"a"}, spacing) + Row({1000}, {"b"}, spacing) + Row({1000}, {"c"}, spacing))),
            rtf_ec_OK);
  TRPTableItemInfo& table = Table();
  EXPECT_EQ(table.GetCellHSpacing(), 5);  // left 2 + right 3
  EXPECT_EQ(table.GetBorderHSpacing(), 5);
  EXPECT_EQ(table.GetCellVSpacing(), 3);  // between rows: bottom 2 + top 1
  EXPECT_EQ(table.GetBorderVSpacing(), 3);
}

TEST_F(RPRTFImportTables, TheTableParagraphStyleFollowsTheMode) {
  // Style 0 gets an indent so that it no longer matches what the centred row asks for exactly.
  F.Style.ParaStyles()[0]->LeftIndent = 20;
  const std::string rtf = TableDoc("\\trowd\\trqc\\cellx1000\\pard\\intbl a\\cell\\row ");
  ASSERT_EQ(F.Import(rtf), rtf_ec_OK);
  EXPECT_EQ(F.Data().GetItemPara(0), 0);  // closest: style 0
  TImportFixture g;
  g.Style.ParaStyles()[0]->LeftIndent = 20;
  // The same document is imported twice under AddIfNeeded. The first import adds a centred style
  // without indent to the two styles there, and the second import finds it. The count becomes 3,
  // and both tables use the added style.
  g.Props.ParaStyleMode = rprsAddIfNeeded;
  ASSERT_EQ(g.Import(rtf), rtf_ec_OK);
  ASSERT_EQ(g.Import(rtf), rtf_ec_OK);
  EXPECT_EQ(g.Style.ParaStyles().Count(), 3);  // added once
  const TParaInfo& style = *g.Style.ParaStyles()[g.Data().GetItemPara(0)];
  EXPECT_EQ(style.Alignment, rpaCenter);
  EXPECT_EQ(style.LeftIndent, 0);
  EXPECT_EQ(g.Data().GetItemPara(1), g.Data().GetItemPara(0));
  TImportFixture h;
  h.Props.ParaStyleMode = rprsUseSpecified;
  // UseSpecified puts the table in the given style 1 whatever the row asks for.
  h.Props.SetParaStyleNo(1);
  ASSERT_EQ(h.Import(rtf), rtf_ec_OK);
  EXPECT_EQ(h.Data().GetItemPara(0), 1);
}

TEST_F(RPRTFImportTables, NestedTablesGoIntoTheirCells) {
  // The nested row's definition comes after its cells, inside \*\nesttableprops, and ends with
  // \nestrow. The \nonesttables paragraph adds nothing, and 'outer b' after \itap1 stays in the
  // outer second cell, below the nested table.
  ASSERT_EQ(F.Import(TableDoc(
                "\\trowd\\cellx2000\\cellx4000\\pard\\intbl outer a\\cell "
                "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000"
                "\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\itap1 outer b\\cell\\row \\pard after\\par")),
            rtf_ec_OK);
  EXPECT_EQ(Dump(), DumpLines({"table 1x2 p=0 N", "  cell 0,0 span 1x1", "    text s=0 p=0 N 'outer a'",
                               "  cell 0,1 span 1x1", "    table 1x2 p=0 N", "      cell 0,0 span 1x1",
                               "        text s=0 p=0 N 'n1'", "      cell 0,1 span 1x1", "        text s=0 p=0 N 'n2'",
                               "    text s=0 p=0 N 'outer b'", "text s=0 p=0 N 'after'"}));
}

TEST_F(RPRTFImportTables, TablesNestTwice) {
  // Three levels: c's table sits in b's cell, d follows that table in the level-2 cell, and e
  // follows the level-2 table in the outer cell. Each nested row is defined after the \nestcell
  // that closes its cell.
  ASSERT_EQ(F.Import(TableDoc(
                "\\trowd\\cellx4000\\pard\\intbl a"
                "\\pard\\intbl\\itap2 b"
                "\\pard\\intbl\\itap3 c\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}{\\nonesttables\\par}"
                "\\pard\\intbl\\itap2 d\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}{\\nonesttables\\par}"
                "\\pard\\intbl e\\cell\\row ")),
            rtf_ec_OK);
  EXPECT_EQ(Dump(),
            DumpLines({"table 1x1 p=0 N", "  cell 0,0 span 1x1", "    text s=0 p=0 N 'a'", "    table 1x1 p=0 N",
                       "      cell 0,0 span 1x1", "        text s=0 p=0 N 'b'", "        table 1x1 p=0 N",
                       "          cell 0,0 span 1x1", "            text s=0 p=0 N 'c'", "        text s=0 p=0 N 'd'",
                       "    text s=0 p=0 N 'e'"}));
}

TEST_F(RPRTFImportTables, ItemsAfterTheLastRowFollowTheTable) {
  // \intbl text after the last \row, with no row following, ends as a plain paragraph after the
  // table.
  ASSERT_EQ(F.Import(TableDoc(Row({1000}, {"a"}) + "\\intbl tail\\par")), rtf_ec_OK);
  EXPECT_EQ(Dump(),
            DumpLines({"table 1x1 p=0 N", "  cell 0,0 span 1x1", "    text s=0 p=0 N 'a'", "text s=0 p=0 N 'tail'"}));
}

TEST_F(RPRTFImportTables, AnUnfinishedRowStaysAsParagraphs) {
  // The second row never reaches \row, so its two cells' text becomes paragraphs after the one-row
  // table.
  ASSERT_EQ(
      F.Import(TableDoc(Row({1000, 2000}, {"a", "b"}) + "\\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell d\\cell")),
      rtf_ec_OK);
  EXPECT_EQ(Dump(),
            DumpLines({"table 1x2 p=0 N", "  cell 0,0 span 1x1", "    text s=0 p=0 N 'a'", "  cell 0,1 span 1x1",
                       "    text s=0 p=0 N 'b'", "text s=0 p=0 N 'c'", "text s=0 p=0 N 'd'"}));
}

TEST_F(RPRTFImportTables, IgnoredTablesFlowAsParagraphs) {
  F.Props.IgnoreTables = true;
  ASSERT_EQ(F.Import(TableDoc(Row({1000, 2000}, {"a", "b"}))), rtf_ec_OK);
  EXPECT_EQ(TImportFixture::PlainText(F.Data()), "a\nb");
}

TEST_F(RPRTFImportTables, GridLinesMayBeHiddenAndAPageBreakComesFirst) {
  // The \page before the table sets the table item's page break, and AutoHideTableGridLines sets
  // rptoHideGridLines on it.
  F.Props.AutoHideTableGridLines = true;
  ASSERT_EQ(F.Import(TableDoc("x\\par\\page " + Row({1000}, {"a"}))), rtf_ec_OK);
  ASSERT_EQ(F.Data().GetItemCount(), 2);
  EXPECT_TRUE(Table(1).GetPageBreakBefore());
  EXPECT_NE(Table(1).Options & rptoHideGridLines, 0);
}

TEST_F(RPRTFImportTables, ColumnsPastTheLimitJoinTheNearest) {
  // There are five boundaries and a limit of three columns: the cells past the limit fold into the
  // last kept column, each text a paragraph of that cell.
  F.Props.Limits.MaxTableColumns = 3;
  ASSERT_EQ(F.Import(TableDoc(Row({100, 200, 300, 400, 500}, {"a", "b", "c", "d", "e"}))), rtf_ec_OK);
  TRPTableItemInfo& table = Table();
  ASSERT_EQ(table.Rows().GetColCount(), 3);
  EXPECT_EQ(TImportFixture::PlainText(*table.GetCell(0, 2)), "c\nd\ne");  // nothing is lost
}

TEST_F(RPRTFImportTables, ATableOfTheMostCellsEndsAndTheNextRowsStartAnother) {
  TRPTableLimits limits;
  limits.MaxCellPositions = 4;
  const TRPTableLimitsOverride narrow(limits);
  std::string rows;
  // Each row has two columns, so under a limit of four cell positions two rows fill a table. Five
  // rows make tables of 2, 2 and 1 rows.
  for (const char* text : {"1", "2", "3", "4", "5"}) rows += Row({1000, 2000}, {text, text});
  ASSERT_EQ(F.Import(TableDoc(rows)), rtf_ec_OK);
  ASSERT_EQ(F.Data().GetItemCount(), 3) << Dump();
  EXPECT_EQ(Table(0).Rows().GetRowCount(), 2);
  EXPECT_EQ(Table(1).Rows().GetRowCount(), 2);
  EXPECT_EQ(Table(2).Rows().GetRowCount(), 1);
  EXPECT_EQ(TImportFixture::PlainText(*Table(2).GetCell(0, 1)), "5");
}

// A merge spans what it merges, as far as the table goes: a vertical merge of 10,000 rows
// beside a column of text is one cell, and a horizontal merge beside it one cell as wide.
// Under a table limit of 20 positions a merge of 31 rows of one column is one cell in
// each of the two tables its rows make.
TEST_F(RPRTFImportTables, MergesSpanAsFarAsTheTable) {
  // cellProps puts \clvmgf on both cells of the first row. The rows that follow continue only the
  // first column's merge, so column 1 keeps a cell in each row, holding that row's number.
  std::string rows = Row({1000, 2000}, {"merged", "0"}, "", "\\clvmgf");
  for (int i = 1; i < 10000; ++i)
    rows += "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl \\cell " + std::to_string(i) + "\\cell\\row ";
  // The last row has no \clvmrg, which ends the vertical merge at 10,000 rows, and it merges its
  // own two cells across.
  rows += "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\pard\\intbl wide\\cell\\cell\\row ";
  ASSERT_EQ(F.Import(TableDoc(rows)), rtf_ec_OK);
  ASSERT_EQ(F.Data().GetItemCount(), 1);
  TRPTableItemInfo& table = Table();
  ASSERT_EQ(table.Rows().GetRowCount(), 10001);
  EXPECT_EQ(table.GetCell(0, 0)->GetRowSpan(), 10000);
  EXPECT_EQ(TImportFixture::PlainText(*table.GetCell(0, 0)), "merged");
  EXPECT_EQ(TImportFixture::PlainText(*table.GetCell(9999, 1)), "9999");
  EXPECT_EQ(table.GetCell(10000, 0)->GetColSpan(), 2);

  TRPTableLimits limits;
  limits.MaxCellPositions = 20;
  const TRPTableLimitsOverride narrow(limits);
  TImportFixture f;
  // Under 20 positions a one-column table fills every 20 rows, so 31 rows split into 20 and 11.
  // The merge starts again at the top of the second table and spans all of that table's rows.
  std::string column = Row({1000}, {"a"}, "", "\\clvmgf");
  for (int i = 1; i < 31; ++i) column += Row({1000}, {""}, "", "\\clvmrg");
  ASSERT_EQ(f.Import(TableDoc(column)), rtf_ec_OK);
  ASSERT_EQ(f.Data().GetItemCount(), 2);
  for (const auto& [item, rowCount] : {std::pair{0, 20}, std::pair{1, 11}}) {
    auto& part = dynamic_cast<TRPTableItemInfo&>(*f.Data().GetItem(item));
    ASSERT_EQ(part.Rows().GetRowCount(), rowCount);
    EXPECT_EQ(part.GetCell(0, 0)->GetRowSpan(), rowCount);
  }
}

TEST_F(RPRTFImportTables, ALongSeriesOfShiftedBoundariesStaysWithinTheLimits) {
  // Every row moves its boundary by 3 twips: each would be a column of its own (the
  // limits are small here to keep the test quick; the defaults work the same way).
  F.Props.Limits.MaxTableColumns = 50;
  TRPTableLimits limits;
  limits.MaxCellPositions = 2000;
  const TRPTableLimitsOverride narrow(limits);
  std::string rows;
  // Each row moves its first boundary by 3 twips, beyond the one-twip tolerance, so every row adds
  // a column. The second boundary stays at 100000.
  for (int i = 0; i < 300; ++i) rows += Row({1000 + 3 * i, 100000}, {"a", "b"});
  ASSERT_EQ(F.Import(TableDoc(rows)), rtf_ec_OK);
  int64_t cells = 0;
  for (int32_t i = 0; i < F.Data().GetItemCount(); ++i) {
    TRPTableItemInfo& table = Table(i);
    // Both limits hold in each table, the column count and rows times columns.
    EXPECT_LE(table.Rows().GetColCount(), F.Props.Limits.MaxTableColumns);
    // The row that would pass the limit starts the next table.
    EXPECT_LE(int64_t{table.Rows().GetRowCount()} * table.Rows().GetColCount(), limits.MaxCellPositions);
    // Summed over all tables, the row counts must give back the 300 rows.
    cells += table.Rows().GetRowCount();  // rows
  }
  EXPECT_EQ(cells, 300);  // every row is somewhere
  EXPECT_GT(F.Data().GetItemCount(), 1);
}

}  // namespace
