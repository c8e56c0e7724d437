// One size of table for every way a table goes into the native format and out of it: what
// the RTF import builds, the native writer writes and the reader reads back, in the binary
// and the text form (RPTableLimits.h). A table past it is refused at saving, with its
// message and nothing written, never answered true and then unreadable.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Format.h"
#include "richtext/interchange/RPFDocumentWriter.h"
#include "richtext/interchange/RPFTestData.h"
#include "richtext/interchange/RPRTFProps.h"
#include "richtext/interchange/RPReportTables.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPFStreaming.h"
#include "richtext/table/RPTableLimits.h"
#include "richtext/table/RPTableStreaming.h"
#include "xml/XmlAllocationMeter.h"

namespace {

// A pane holding the document rtf imports to, with the styles it adds.
void ImportInto(TRPFPane& pane, const std::string& rtf) {
  TRPRTFReaderProperties props;
  props.TextStyleMode = props.ParaStyleMode = rprsAddIfNeeded;
  props.UnicodeMode = rpruOnlyUnicode;
  TStringStream stream(rtf);
  int32_t position = 0;
  ASSERT_EQ(props.ReadRTFFromStream(stream, pane.Data(), position), rtf_ec_OK);
}

TEST(RPFTableLimit, AReportOf4400RowsOf30ColumnsSavesAndLoadsInBothForms) {
  TRPFPane pane(SaveStyles);
  ImportInto(pane, ReportRtf(4400, 30));
  ASSERT_EQ(ReportTableShapes(pane.Data()), "4400x30");
  const std::string imported = Dump(pane.Data());
  for (const uint32_t form : {uint32_t{rpfoSaveBinary}, uint32_t{0}}) {
    SCOPED_TRACE(form == 0 ? "text form" : "binary form");
    pane.Pane.RPFOptions = form | SaveStyles;
    const TRPFSaveResult save = SaveOrRefusal(pane);
    ASSERT_TRUE(save.Saved);
    EXPECT_EQ(save.Refusal, "");
    TRPFPane loaded(form | SaveStyles);
    ASSERT_TRUE(loaded.Load(save.Bytes));
    EXPECT_EQ(ReportTableShapes(loaded.Data()), "4400x30");
    EXPECT_EQ(ReportCellsInPlace(loaded.Data()), 4400 * 30);
    EXPECT_EQ(Dump(loaded.Data()), imported);
  }
}

// Across the limit (narrowed to 60 positions, tables of 6 columns): the import ends a
// table before the row that would pass it; a table built past it (as an editor may) is
// refused at saving in both forms with nothing written; a stream that holds one (written
// under a wider limit) does not load, and its document stays empty.
TEST(RPFTableLimit, TablesJustUnderAtAndJustOverTheLimit) {
  TRPTableLimits narrow;
  narrow.MaxCellPositions = 60;
  const struct {
    const char* Name;
    int32_t Rows;
    const char* Imported;  // the tables the import of the report builds
    bool Fits;
  } cases[] = {
      {"just under", 9, "9x6", true},
      {"at", 10, "10x6", true},
      {"just over", 11, "10x6 1x6", false},
  };
  for (const auto& c : cases) {
    for (const uint32_t form : {uint32_t{rpfoSaveBinary}, uint32_t{0}}) {
      SCOPED_TRACE(std::string(c.Name) + (form == 0 ? ", text form" : ", binary form"));
      AnsiString written;
      {
        // Written where the limit is far: a stream as another program may have written.
        TRPFPane wide(form);
        wide.Data().AddItem({}, std::make_unique<TRPTableItemInfo>(c.Rows, 6, &wide.Data()));
        written = wide.Save();
      }
      const TRPTableLimitsOverride limit(narrow);

      TRPFPane imported(form | SaveStyles);
      ImportInto(imported, ReportRtf(c.Rows, 6));
      EXPECT_EQ(ReportTableShapes(imported.Data()), c.Imported);
      EXPECT_EQ(ReportCellsInPlace(imported.Data()), c.Rows * 6);
      const TRPFSaveResult importedSave = SaveOrRefusal(imported);
      ASSERT_TRUE(importedSave.Saved);
      TRPFPane reloaded(form | SaveStyles);
      ASSERT_TRUE(reloaded.Load(importedSave.Bytes));
      EXPECT_EQ(Dump(reloaded.Data()), Dump(imported.Data()));

      TRPFPane built(form);
      built.Data().AddItem({}, std::make_unique<TRPTableItemInfo>(c.Rows, 6, &built.Data()));
      const TRPFSaveResult builtSave = SaveOrRefusal(built);
      EXPECT_EQ(builtSave.Saved, c.Fits);
      if (c.Fits) {
        EXPECT_EQ(builtSave.Refusal, "");
        EXPECT_TRUE(builtSave.Bytes == written);
      } else {
        EXPECT_EQ(builtSave.Refusal, std::string(Format(errRPTableTooLarge, {c.Rows, 6, 60})));
        EXPECT_EQ(builtSave.Bytes.size(), 0u);
      }

      TRPFPane loaded(form);
      EXPECT_EQ(loaded.Load(written), c.Fits);
      EXPECT_EQ(ReportTableShapes(loaded.Data()), c.Fits ? std::to_string(c.Rows) + "x6" : "");
    }
  }
}

// A table past the limit inside a cell of a small one is found before anything is written.
TEST(RPFTableLimit, ATablePastTheLimitInACellIsRefusedBeforeAnythingIsWritten) {
  TRPTableLimits narrow;
  narrow.MaxCellPositions = 60;
  const TRPTableLimitsOverride limit(narrow);
  for (const uint32_t form : {uint32_t{rpfoSaveBinary}, uint32_t{0}}) {
    SCOPED_TRACE(form == 0 ? "text form" : "binary form");
    TRPFPane pane(form);
    pane.Data().AddAnsiText("before", 0, TRPTag(), 0);
    auto outer = std::make_unique<TRPTableItemInfo>(2, 2, &pane.Data());
    TRPTableCellData& cell = *outer->GetCell(1, 1);
    pane.Data().AddItem({}, std::move(outer));
    cell.Clear();
    cell.AddItem({}, std::make_unique<TRPTableItemInfo>(8, 8, &cell));
    const TRPFSaveResult save = SaveOrRefusal(pane);
    EXPECT_FALSE(save.Saved);
    EXPECT_EQ(save.Bytes.size(), 0u);
    EXPECT_EQ(save.Refusal, std::string(Format(errRPTableTooLarge, {8, 8, 60})));
  }
}

// Selected cells of a table past the limit are written as their range, which reading
// builds again: a copy of them goes out; the whole table does not.
TEST(RPFTableLimit, TheSelectedCellsOfATablePastTheLimitAreWrittenAsTheirRange) {
  TRPTableLimits narrow;
  narrow.MaxCellPositions = 60;
  const TRPTableLimitsOverride limit(narrow);
  TRPFPane pane;
  auto table = std::make_unique<TRPTableItemInfo>(11, 6, &pane.Data());
  TRPTableItemInfo& source = *table;
  pane.Data().AddItem({}, std::move(table));
  source.GetCell(1, 1)->Selected = true;
  source.GetCell(2, 2)->Selected = true;
  const TRPTableStreamSaveInfo selected = SelectedCellsSaveInfo(source);
  EXPECT_EQ(selected.RowCount * selected.ColCount, 4);
  EXPECT_NO_THROW(CheckRPFTableGrids(source, selected));
  EXPECT_THROW(CheckRPFTableGrids(source, TRPTableStreamSaveInfo(source)), ERichPaneError);
  TRPFStreaming streaming(pane.Data());
  TStringStream copy;
  ASSERT_TRUE(source.SaveRPFInnerSelection(copy, streaming, 0, {}, false));
  TRPFPane target;
  ASSERT_TRUE(target.Load("-8 1 3\r\n" + copy.DataString()));
  EXPECT_EQ(ReportTableShapes(target.Data()), "2x2");
  TStringStream whole;
  EXPECT_THROW(WriteRPFTableBody(source, TRPTableStreamSaveInfo(source), whole), ERichPaneError);
  EXPECT_EQ(whole.Size(), 0);
}

// A stream of about a hundred bytes may announce the largest grid with one merged cell
// over all of it: the reader makes the positions, and a cell only for what the stream
// holds (the writer, for its part, finds no cell outside a whole table).
TEST(RPFTableLimit, TheLargestGridInAHundredBytesMakesOneCell) {
  for (const int32_t columns : {1, 30, 500}) {
    SCOPED_TRACE(columns);
    const int32_t rows = static_cast<int32_t>(DefaultRPTableLimits().MaxCellPositions / columns);
    TRPFPane pane(rpfoSaveBinary);
    auto table = std::make_unique<TRPTableItemInfo>(1, columns, &pane.Data());
    table->Rows().InsertRows(1, rows - 1, -1, false);
    table->Rows().MergeCells(0, 0, columns, rows, true, false);
    pane.Data().AddItem({}, std::move(table));
    const AnsiString bytes = pane.Save();
    EXPECT_LT(bytes.size(), 200u);
    TRPFPane target(rpfoSaveBinary);
    TAllocationMeter meter;
    ASSERT_TRUE(target.Load(bytes));
    // The positions and their rows, a few dozen bytes each.
    EXPECT_LT(meter.PeakLiveBytes(), int64_t{24} << 20);
    EXPECT_EQ(ReportTableShapes(target.Data()), std::to_string(rows) + "x" + std::to_string(columns));
  }
}

}  // namespace
