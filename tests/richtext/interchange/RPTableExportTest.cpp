// Tables in RTF and HTML: rows and cells with their widths, borders, merges and colours,
// nested tables, the cells' documents, and the host's hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/base/BesideTestProgram.h"
#include "platform/graphics/Bitmap.h"
#include "richtext/interchange/RPExportTestData.h"
#include "richtext/interchange/RPOfficeFlatOdt.h"

namespace {

// The rows of a table's RTF: each "{\trowd" ... "\row}" (or "\nestrow}") piece.
std::vector<std::string> RtfRows(const std::string& rtf, const char* close = "\\row}") {
  // Each "{\trowd" starts a piece that runs through the first close after it, or to the end of the
  // text when no close follows. The search resumes one character on, so a row nested inside a
  // piece also gets a piece of its own.
  std::vector<std::string> rows;
  for (size_t at = rtf.find("{\\trowd"); at != std::string::npos; at = rtf.find("{\\trowd", at + 1)) {
    const size_t end = rtf.find(close, at);
    // end + strlen(close) - at keeps the close marker at the end of the piece.
    rows.push_back(rtf.substr(at, end == std::string::npos ? std::string::npos : end + std::strlen(close) - at));
  }
  return rows;
}

TEST(RPTableExportTest, AVerticallyMergedFirstColumn) {
  TExportView view;
  TRPTableItemInfo& table = view.AddTable(2, 2);
  // The third and fourth arguments are the columns and then the rows spanned: (0, 0, 1, 2) covers
  // the first column of both rows, and (0, 0, 2, 1) further down gives colspan=2.
  ASSERT_TRUE(table.MergeCells(0, 0, 1, 2, true));
  TExportView::SetCell(table, 0, 0, "merged");
  TExportView::SetCell(table, 0, 1, "b");
  TExportView::SetCell(table, 1, 1, "d");
  const std::vector<std::string> rows = RtfRows(view.Rtf());
  ASSERT_EQ(rows.size(), 2u);
  // Only the first row of the merge opens it with \clvmgf, and only the rows it covers carry
  // \clvmrg.
  EXPECT_NE(rows[0].find("\\clvmgf"), std::string::npos);
  EXPECT_EQ(rows[0].find("\\clvmrg"), std::string::npos);
  EXPECT_NE(rows[1].find("\\clvmrg"), std::string::npos);
  EXPECT_EQ(rows[1].find("\\clvmgf"), std::string::npos);
  for (const std::string& row : rows) {
    // The covered position still counts as a cell, so each row keeps two cells and two right
    // edges.
    EXPECT_EQ(CountOf(row, "\\cell}"), 2);
    EXPECT_EQ(CountOf(row, "\\cellx"), 2);
  }
  // The covered position repeats the covering cell's borders but holds no text.
  EXPECT_NE(rows[0].find("merged\\cell}"), std::string::npos);
  // The second row starts with an empty cell group.
  EXPECT_NE(rows[1].find("{{\\cell}{"), std::string::npos);
}

// A column merged over 10,000 rows beside a column of text goes out as one \\clvmgf and
// 9,999 \\clvmrg, and comes back as one cell from our RTF, and through the native format,
// in the binary and the text form; LibreOffice reads our RTF as one cell of 10,000 rows.
TEST(RPTableExportTest, AColumnMergedOverTenThousandRowsStaysOneCell) {
  constexpr int32_t kRows = 10000;
  TExportView view;
  TRPTableItemInfo& table = view.AddTable(kRows, 2);
  for (int32_t r = 0; r < kRows; ++r) TExportView::SetCell(table, r, 1, "row " + std::to_string(r));
  ASSERT_TRUE(table.MergeCells(0, 0, 1, kRows, true));
  TExportView::SetCell(table, 0, 0, "merged");
  const std::string rtf = view.Rtf();
  EXPECT_EQ(CountOf(rtf, "\\clvmgf"), 1);
  // The 10,000 rows give 10,000 - 1 = 9,999 continuation marks.
  EXPECT_EQ(CountOf(rtf, "\\clvmrg"), kRows - 1);
  // Checks the data read back from each of the three routes: one table, the span on its top-left
  // cell, and the last row's text reaching the end.
  const auto expectOneCell = [&](TCustomRPData& data) {
    ASSERT_EQ(data.GetItemCount(), 1);
    auto* back = dynamic_cast<TRPTableItemInfo*>(data.GetItem(0));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Rows().GetRowCount(), kRows);
    EXPECT_EQ(back->GetCell(0, 0)->GetRowSpan(), kRows);
    EXPECT_EQ(back->GetCell(0, 0)->GetItemTextA(0), "merged");
    EXPECT_EQ(back->GetCell(kRows - 1, 1)->GetItemTextA(0), "row " + std::to_string(kRows - 1));
  };
  {
    SCOPED_TRACE("RTF");
    TImportedView imported(rtf);
    ASSERT_EQ(imported.Result, rtf_ec_OK);
    expectOneCell(imported.Data());
  }
  // The binary form and the text form, with 0 meaning text. The loading pane is given the same
  // options as the saving pane.
  for (const uint32_t form : {uint32_t{rpfoSaveBinary}, uint32_t{0}}) {
    SCOPED_TRACE(form ? "native, binary" : "native, text");
    view.Pane.RPFOptions = form;
    TStringStream saved;
    ASSERT_TRUE(view.Data().SaveRPFToStream(saved, rpfsmDocument, nullptr, nullptr, clNone));
    TExportView loaded;
    loaded.Pane.RPFOptions = form;
    // The load reads a fresh stream built from the saved text, from its start.
    TStringStream stream(saved.DataString());
    ASSERT_TRUE(loaded.Pane.LoadRPFFromStream(stream));
    expectOneCell(loaded.Data());
  }

  const std::filesystem::path folder = BesideTestProgram("merge-peer");
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "merged-column.rtf";
  WritePeerFile(file, rtf);
  const TOfficeFlatOdts office = OfficeFlatOdts({file}, "merge-peer-cache");
  // An empty Error means the office program produced its flat ODT for the file.
  ASSERT_EQ(office.Error, "");
  const std::string& fodt = office.Text.at("merged-column.rtf");
  EXPECT_EQ(CountOf(fodt, "table:number-rows-spanned=\"10000\""), 1);
  // Only one cell spans rows, and it spans all 10,000.
  EXPECT_EQ(CountOf(fodt, "table:number-rows-spanned="), 1);
}

TEST(RPTableExportTest, ANestedTable) {
  TExportView view;
  TRPTableItemInfo& outer = view.AddTable(1, 2);
  TExportView::SetCell(outer, 0, 0, "outer");
  TRPTableCellData& cell = *outer.GetCell(0, 1);
  // The cell is emptied before its own paragraph and the inner table are added.
  cell.Clear();
  cell.AddTextW(u"above", 0, TRPTag(), 0);
  auto inner = std::make_unique<TRPTableItemInfo>(1, 2, &cell);
  // The reference is taken before the move, since inner holds nothing afterwards. AddItem takes
  // ownership, and the inner table is created with the outer cell as its parent.
  TRPTableItemInfo& innerTable = *inner;
  cell.AddItem("", std::move(inner));
  TExportView::SetCell(innerTable, 0, 0, "inner");
  // A paragraph after the table, so that the table's end can be checked against what follows.
  view.Pane.AddTextNL("after", 0, 0, 0);
  const std::string rtf = view.Rtf();
  // The nested row: its cells at nesting level 2, closed with "\nestcell", then its
  // properties in "\*\nesttableprops" ended by "\nestrow", then a paragraph mark for
  // readers without nesting.
  const size_t cells = rtf.find("\\pard\\intbl\\itap2{{");
  ASSERT_NE(cells, std::string::npos) << rtf;
  EXPECT_NE(rtf.find("above\r\n\\par \\pard\\intbl\\itap2{{"), std::string::npos);
  // The search starts at cells and must land at cells + 18, the second brace of the "{{" found
  // above, so the nested cell's text comes straight after the row's opening.
  EXPECT_EQ(rtf.find("{\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap2 \\plain \\f0\\fs20 inner\\nestcell}{\\nestcell}}"
                     "{\\*\\nesttableprops\\trowd\\trgaph",
                     cells),
            cells + 18)
      << rtf.substr(cells);
  const size_t props = rtf.find("{\\*\\nesttableprops");
  EXPECT_NE(rtf.find("\\itap2", props), std::string::npos);
  // The cell ends with the nested table: the cell mark closes a paragraph of the outer
  // level opened for it.
  EXPECT_NE(rtf.find("\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\itap1 \\cell}}\\pard\\intbl\\itap1\\row}", props),
            std::string::npos)
      << rtf.substr(props);
  // The outer row's cells; the nested table closed the paragraph above it, and the table
  // the paragraph before "after".
  EXPECT_NE(rtf.find("\\itap1\\intbl \\plain \\f0\\fs20 outer\\cell}"), std::string::npos);
  // The only "\par " is the one after "above". Every other paragraph end inside the table is a
  // cell or row mark.
  EXPECT_EQ(CountOf(rtf, "\\par "), 1);
  // The paragraph of "after" starts right after the outer row closes.
  EXPECT_NE(rtf.find("\\row}\r\n\\pard\\fi0"), std::string::npos) << rtf;
}

TEST(RPTableExportTest, TableWidthsInRtfAndHtml) {
  struct TCase {
    int32_t BestWidth;
    TRPTableOptions Options;
    const char* Rtf;
    const char* Html;
    const char* Xhtml;
  } cases[] = {
      {-50, 0, "\\trwWidth2500\\trftsWidth2", "<table width=\"50%\"", "<table width=\"50%\""},
      {200, 0, "\\trwWidth3060\\trftsWidth3", "<table width=200", "<table width=\"200\""},
      {0, 0, "\\trftsWidth1\\richpanetbw0", "<table border", "<table border"},
      {0, rptoRTFAllowAutofit, "\\trftsWidth1\\trautofit1", "<table border", "<table border"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rtf);
    TExportView view;
    TRPTableItemInfo& table = view.AddTable(1, 1);
    table.SetBestWidth(c.BestWidth);
    table.SetBorderWidth(2);
    table.Options = c.Options;
    EXPECT_NE(view.Rtf().find(c.Rtf), std::string::npos);
    // The classic flavour leaves a number unquoted (width=200), and XHTML quotes it.
    EXPECT_NE(view.HtmlBody(0, false).find(c.Html), std::string::npos);
    EXPECT_NE(view.HtmlBody(rphtmlQuotedAttributes, true).find(c.Xhtml), std::string::npos);
  }
}

TEST(RPTableExportTest, RowProperties) {
  TExportView view;
  view.Style.ParaStyles()[1]->Alignment = rpaCenter;
  TRPTableItemInfo& table = view.AddTable(3, 2);
  // The table takes paragraph style 1, centred above, which the row states as \trqc.
  table.ParaNo = 1;
  // One heading row: only the first row carries \trhdr.
  table.SetHeadingRowCount(1);
  table.SetCellPadding(2);
  table.SetCellBorderWidth(1);
  table.SetCellHSpacing(4);
  table.SetCellVSpacing(6);
  table.SetBorderVSpacing(8);
  table.PrintOptions = 0;  // rows kept whole
  table.GetCell(1, 0)->BestHeight = 20;
  table.GetCell(1, 1)->BestHeight = 30;
  const std::vector<std::string> rows = RtfRows(view.Rtf());
  ASSERT_EQ(rows.size(), 3u);
  // gap ((2 + 1) * 2 + 4) * 15 / 2; spacings halved; the first and the last row take the
  // border spacing on their outer side.
  EXPECT_EQ(rows[0].rfind("{\\trowd\\trqc\\trgaph75\\trleft0\\itap1\\trhdr\\trpaddl30\\trpaddt30\\trpaddr30\\trpaddb30"
                          "\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3\\trspdl30\\trspdr30\\trspdfl3\\trspdfr3"
                          "\\trspdt60\\trspdft3\\trspdb45\\trspdfb3\\trftsWidth1\\trkeep\\trkeepfollow\\richpanetbw0",
                          0),
            0u)
      << rows[0];
  // The row's stated height, 450 twips, is the 30-pixel cell's height at 15 twips a pixel.
  EXPECT_NE(rows[1].find("\\itap1\\trrh450\\trpadd"), std::string::npos);
  // Rows inside the table take half the 6-pixel cell spacing at each side: 3 * 15 = 45 twips. The
  // outer side of the first and last rows takes half the 8-pixel border spacing: 4 * 15 = 60.
  EXPECT_NE(rows[1].find("\\trspdt45\\trspdft3\\trspdb45\\trspdfb3"), std::string::npos);
  EXPECT_NE(rows[2].find("\\trspdt45\\trspdft3\\trspdb60\\trspdfb3"), std::string::npos);
  EXPECT_EQ(rows[1].find("\\trhdr"), std::string::npos);
}

TEST(RPTableExportTest, CellPropertiesAndTheRightEdges) {
  TExportView view;
  TRPTableItemInfo& table = view.AddTable(1, 4);
  table.SetCellHSpacing(4);
  table.Options |= rptoRTFSaveCellPixelBestWidth;
  table.GetCell(0, 0)->BestWidth = -25;
  table.GetCell(0, 1)->BestWidth = 40;
  table.GetCell(0, 1)->BestHeight = 12;
  table.GetCell(0, 2)->VAlign = rpcMiddle;
  table.GetCell(0, 3)->VAlign = rpcBottom;
  table.GetCell(0, 3)->SetCellColor(clYellow);
  // Formatting fills the layout whose column starts and widths give the expected right edges.
  view.Pane.Format();
  const TRPTableItemFormattingInfo& layout = table.FormattingInfo();
  const std::string row = RtfRows(view.Rtf()).at(0);
  std::vector<std::string> edges;
  for (int32_t c = 0; c < 4; ++c)
    edges.push_back("\\cellx" + std::to_string((layout.ColStarts[c] + layout.ColWidths[c]) * 15 + 30));
  // -25 is a percentage, 25 * 50 = 1250 with \clftsWidth2. 40 pixels go out as 600 twips with
  // \clftsWidth3, because of the pixel option.
  EXPECT_NE(row.find("\\clwWidth1250\\clftsWidth2\\richpanecbw-25\\richpanecbh0\\clcbpat17" + edges[0]),
            std::string::npos)
      << row;
  EXPECT_NE(row.find("\\clwWidth600\\clftsWidth3\\richpanecbw40\\richpanecbh12\\clcbpat17" + edges[1]),
            std::string::npos);
  EXPECT_NE(row.find("\\clftsWidth1\\richpanecbw0\\richpanecbh0\\clcbpat17\\clvertalc" + edges[2]), std::string::npos);
  // The yellow cell takes a different colour index from the cells without a colour of their own.
  EXPECT_NE(row.find("\\clcbpat7\\clvertalb" + edges[3]), std::string::npos);
  // Without the pixel option a preferred width in pixels is left to the reader.
  table.Options &= static_cast<TRPTableOptions>(~rptoRTFSaveCellPixelBestWidth);
  // The width word drops to 0, while the pane's own \richpanecbw still carries the 40 pixels.
  EXPECT_NE(view.Rtf().find("\\clwWidth0\\richpanecbw40"), std::string::npos);
}

TEST(RPTableExportTest, BordersWithTheirPrefixes) {
  struct TCase {
    TRPTableBorderStyle Style;
    const char* Table;  // the words of the table's left and top sides
  } cases[] = {
      {rptbRaised, "\\trbrdrl\\brdroutset\\brdrw30\\trbrdrt\\brdroutset\\brdrw30"},
      {rptbLowered, "\\trbrdrl\\brdrinset\\brdrw30\\trbrdrt"},
      {rptbColor,
       "\\trbrdrl\\brdrs\\brdrw30\\brdrcf6\\trbrdrt\\brdrs\\brdrw30\\brdrcf6\\trbrdrr\\brdrs\\brdrw30\\brdrcf6"},
      // The pairs: light left and top, main right and bottom, or the reverse.
      {rptbRaisedColor,
       "\\trbrdrl\\brdrs\\brdrw30\\brdrcf4\\trbrdrt\\brdrs\\brdrw30\\brdrcf4\\trbrdrr\\brdrs"
       "\\brdrw30\\brdrcf6\\trbrdrb\\brdrs\\brdrw30\\brdrcf6"},
      {rptbLoweredColor,
       "\\trbrdrl\\brdrs\\brdrw30\\brdrcf6\\trbrdrt\\brdrs\\brdrw30\\brdrcf6\\trbrdrr\\brdrs"
       "\\brdrw30\\brdrcf4\\trbrdrb\\brdrs\\brdrw30\\brdrcf4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Table);
    TExportView view;
    TRPTableItemInfo& table = view.AddTable(1, 1);
    table.SetBorderWidth(2);
    table.SetBorderStyle(c.Style);
    table.SetBorderColor(clRed);
    table.SetBorderLightColor(clLime);
    // Raised and lowered without colours become outset and inset. Their colour words are not
    // checked here.
    EXPECT_NE(view.Rtf().find(c.Table), std::string::npos);
  }
  // Cell borders take the cell's own colours over the table's, and only visible sides.
  TExportView view;
  TRPTableItemInfo& table = view.AddTable(1, 2);
  table.SetCellBorderWidth(1);
  table.SetCellBorderStyle(rptbColor);
  table.SetCellBorderColor(clBlue);
  table.GetCell(0, 1)->BorderColor = clRed;
  // The sides are given in the order left, top, right, bottom, so only the top is shown for this
  // cell.
  table.GetCell(0, 1)->VisibleBorders.SetValues(false, true, false, false);
  const std::string row = RtfRows(view.Rtf()).at(0);
  // The first cell takes the table's blue cell border colour at 1 pixel, \brdrw15.
  EXPECT_NE(row.find("\\clbrdrl\\brdrs\\brdrw15\\brdrcf2\\clbrdrt\\brdrs\\brdrw15\\brdrcf2\\clbrdrr"),
            std::string::npos);
  // The second cell writes only its top side, in its own red.
  EXPECT_NE(row.find("\\richpanecbh0\\clbrdrt\\brdrs\\brdrw15\\brdrcf6\\clcbpat"), std::string::npos) << row;
  // No words for a border without width.
  EXPECT_EQ(row.find("\\trbrdr"), std::string::npos);
}

TEST(RPTableExportTest, RowAndCellExtras) {
  TExportView view;
  TRPTableItemInfo& table = view.AddTable(2, 2);
  std::vector<std::string> seen;
  // The hook's code is written into the RTF where it is called. The row's goes after the row
  // properties, and a cell's goes just before that cell's right edge.
  view.Pane.OnSaveRTFExtra = [&](TCustomRichPane*, TRPRTFSaveArea area, TObject* object, int32_t row, int32_t col, bool,
                                 AnsiString& code) {
    if (area == rp_rtfs_RowProps) code = "\\ROW" + std::to_string(row);
    if (area == rp_rtfs_CellProps) {
      // For a cell's properties the object passed is that cell.
      EXPECT_EQ(object, table.GetCell(row, col));
      code = "\\CELL" + std::to_string(row) + std::to_string(col);
    }
  };
  const std::vector<std::string> rows = RtfRows(view.Rtf());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[1].find("\\richpanetbw0\\ROW1\\clftsWidth1"), std::string::npos);
  EXPECT_NE(rows[1].find("\\CELL10\\cellx"), std::string::npos);
  EXPECT_NE(rows[1].find("\\CELL11\\cellx"), std::string::npos);
}

TEST(RPTableExportTest, AnEmptyCellInHtml) {
  for (const bool xhtml : {false, true}) {
    TExportView view;
    TRPTableItemInfo& table = view.AddTable(1, 2);
    TExportView::SetCell(table, 0, 0, "a");
    const std::string html = view.HtmlBody(xhtml ? rphtmlQuotedAttributes : 0, xhtml);
    // An empty cell still gets a line break. XHTML writes it in the self-closing form.
    EXPECT_NE(html.find(xhtml ? "<td><br /></td>" : "<td><br></td>"), std::string::npos) << html;
  }
}

TEST(RPTableExportTest, ClassicAttributes) {
  TExportView view;
  TRPTableItemInfo& table = view.AddTable(2, 2);
  table.SetBorderWidth(1);
  table.SetBorderStyle(rptbRaisedColor);
  table.SetBorderColor(clRed);
  table.SetBorderLightColor(clLime);
  table.SetCellPadding(3);
  table.SetColor(clYellow);
  table.Rows().GetRow(0)->VAlign = rpcBottom;
  // The first row becomes one cell two columns wide, and the position it covers writes no <td>.
  ASSERT_TRUE(table.MergeCells(0, 0, 2, 1, true));
  table.GetCell(0, 0)->BestWidth = -40;
  table.GetCell(1, 0)->BestHeight = 30;
  table.GetCell(1, 0)->VAlign = rpcMiddle;
  table.GetCell(1, 1)->SetCellColor(clAqua);
  // A cell whose colour equals the table's writes no bgcolor, as the second row's first cell
  // shows.
  table.GetCell(1, 0)->SetCellColor(clYellow);  // the table's colour: no attribute
  EXPECT_EQ(view.HtmlBody(0, false),
            "<div><table border=1 cellpadding=3 bordercolorlight=\"#00ff00\" bordercolordark=\"#ff0000\" "
            "bgcolor=\"#ffff00\">\r\n"
            "<tr valign=bottom>\r\n"
            "<td colspan=2 width=\"40%\"><br></td>\r\n"
            "</tr>\r\n"
            "<tr valign=top>\r\n"
            "<td height=30 valign=middle><br></td>\r\n"
            "<td bgcolor=\"#00ffff\"><br></td>\r\n"
            "</tr>\r\n"
            "</table>\r\n"
            "</div>\r\n");
}

TEST(RPTableExportTest, StylesOfTheTableAndItsCells) {
  TExportView view;
  TRPTableItemInfo& table = view.AddTable(1, 2);
  table.SetBorderWidth(2);
  table.SetBorderStyle(rptbColor);
  table.SetBorderColor(clRed);
  table.SetCellBorderWidth(1);
  table.SetCellBorderStyle(rptbLowered);
  table.SetCellVSpacing(-1);
  table.SetCellHSpacing(-1);
  // The order is left, top, right, bottom, so only the top is hidden and the style says
  // border-top: none.
  table.VisibleBorders.SetValues(true, false, true, true);
  table.GetCell(0, 1)->SetCellColor(clAqua);
  table.GetCell(0, 1)->VisibleBorders.SetValues(true, true, false, true);
  table.GetCell(0, 1)->BestWidth = 50;
  const std::string css = view.HtmlBody(rphtmlQuotedAttributes, true);
  // A negative spacing collapses the borders; no attribute says less than nothing.
  EXPECT_NE(css.find("<table border=\"2\" cellspacing=\"0\" style=\"border-color: #ff0000; border-style: solid; "
                     "background-color: #ffffff; border-collapse: collapse; border-top: none;\">"),
            std::string::npos)
      << css;
  EXPECT_NE(css.find("<td style=\"border-style: inset;\">"), std::string::npos);
  EXPECT_NE(css.find("<td style=\"border-style: inset; border-right: none; background-color: #00ffff; width: 50px;\">"),
            std::string::npos);
  // The classic flavour with styles keeps its colour attributes beside them.
  const std::string classic = view.HtmlBody(rphtmlUseCss, false);
  EXPECT_NE(classic.find("<table border=2 bordercolor=\"#ff0000\" cellspacing=0 bgcolor=\"#ffffff\" "
                         "style=\"border-collapse: collapse; border-top: none;\">"),
            std::string::npos)
      << classic;
  // The classic flavour writes the width as an attribute, not as a style.
  EXPECT_NE(classic.find("<td width=50 bgcolor=\"#00ffff\" style="), std::string::npos);
}

TEST(RPTableExportTest, CellBordersWithoutATableBorderKeepOneStyleAttribute) {
  TExportView view;
  TRPTableItemInfo& table = view.AddTable(1, 1);
  table.SetBorderWidth(0);
  table.SetCellBorderWidth(1);
  table.SetColor(clNone);
  const std::string html = view.HtmlBody(rphtmlUseCss, false);
  // The border attribute follows the cells' 1-pixel width, and the style sets the table's own
  // border to 0 pixels.
  EXPECT_NE(html.find("<table border=1 style=\"border-width : 0px;\">"), std::string::npos) << html;
  const std::string xhtml = view.HtmlBody(rphtmlQuotedAttributes, true);
  EXPECT_NE(xhtml.find("<table border=\"1\" style=\"border-width : 0px;\">"), std::string::npos) << xhtml;
}

TEST(RPTableExportTest, BackgroundPicturesGoWhereTheHostSays) {
  TExportView view;
  TRPTableItemInfo& table = view.AddTable(1, 2);
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(2, 2);
  table.SetBackgroundImage(&picture);
  // A stretched table picture goes out centred without repeating, and a cell's picture of the
  // default style goes out tiled from the top left.
  table.SetBackgroundStyle(rpbsStretched);
  table.GetCell(0, 0)->SetBackgroundImage(&picture);
  table.GetCell(0, 1)->SetBackgroundImage(&picture);
  table.GetCell(0, 1)->BackgroundImageFileName = "own/cell.png";
  std::vector<std::string> asked;
  view.Pane.OnHTMLSaveImage = [&](TCustomRichPane*, TCustomRPData& rpData, int32_t itemNo, const WideString&, TColor,
                                  AnsiString& location, bool& doDefault) {
    asked.push_back(std::to_string(itemNo) + (&rpData == &view.Data() ? " document" : " cell"));
    location = itemNo == 0 ? "table.png" : "cell.png";
    doDefault = false;
  };
  const std::string css = view.HtmlBody(rphtmlUseImageFileName, true);
  // The hook is asked for the table, item 0 of the document, and for the first cell, item -1 of
  // that cell's data. The second cell has its own file name and is not asked.
  EXPECT_EQ(asked, (std::vector<std::string>{"0 document", "-1 cell"}));
  EXPECT_NE(css.find("background-position: center center; background-repeat: no-repeat; "
                     "background-image: url('table.png');"),
            std::string::npos)
      << css;
  EXPECT_NE(css.find("<td style=\"background-position: left top; background-repeat: repeat; "
                     "background-image: url('cell.png');\">"),
            std::string::npos);
  // The cell's own file, with the option.
  EXPECT_NE(css.find("background-image: url('own/cell.png');"), std::string::npos);
  const std::string classic = view.HtmlBody(0, false);
  // The classic flavour gives the table's picture as a background attribute.
  EXPECT_NE(classic.find(" background=\"table.png\""), std::string::npos);
}

}  // namespace
