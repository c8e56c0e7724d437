// All the tables of one native-format stream together (RPTableReadTotal.h): a read builds
// at most one table of the largest size plus a position per byte of the stream, so a
// stream of a few KB announcing many grids under merged cells is refused instead of
// filling GBs; the writer refuses what reading could not build, so each of its saves
// reads back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "richtext/interchange/RPFTestData.h"
#include "richtext/interchange/RPReportTables.h"
#include "richtext/table/RPTableLimits.h"
#include "richtext/table/RPTableReadTotal.h"
#include "xml/XmlAllocationMeter.h"

namespace {

// A table of rows x cols positions merged into one cell by the table's MergeCells, added
// to data (in a cell of a table, when data is a cell).
void AddMergedGrid(TCustomRPData& data, int32_t rows, int32_t cols) {
  auto table = std::make_unique<TRPTableItemInfo>(1, cols, &data);
  if (rows > 1) table->Rows().InsertRows(1, rows - 1, -1, false);
  ASSERT_TRUE(table->Rows().MergeCells(0, 0, cols, rows, true, false));
  data.AddItem({}, std::move(table));
}

// A stream as another program may write it: the writer's own records of count tables of
// rows x cols positions under one merged cell each. A document of two such tables, written
// in both forms before and after its second table is deleted, tells the document's head
// and one table's record apart; the stream is the head and count records. Each shape is
// built once.
AnsiString ManyMergedGrids(int32_t rows, int32_t cols, int count, uint32_t form) {
  struct TParts {
    AnsiString Head, Record;
  };
  static std::map<std::tuple<int32_t, int32_t, uint32_t>, TParts> built;
  if (!built.count({rows, cols, form})) {
    TRPTableLimits far;
    far.ReadPositionsPerStreamByte = int64_t{1} << 30;
    const TRPTableLimitsOverride wide(far);
    TRPFPane pane;
    AddMergedGrid(pane.Data(), rows, cols);
    AddMergedGrid(pane.Data(), rows, cols);
    const uint32_t forms[] = {0, rpfoSaveBinary};
    AnsiString two[2];
    for (int f = 0; f < 2; ++f) {
      pane.Pane.RPFOptions = forms[f];
      two[f] = pane.Save();
    }
    pane.Data().DeleteItems(1, 1);
    for (int f = 0; f < 2; ++f) {
      pane.Pane.RPFOptions = forms[f];
      const AnsiString one = pane.Save();
      TParts& parts = built[{rows, cols, forms[f]}];
      parts.Record = two[f].substr(one.size());
      EXPECT_EQ(one.substr(one.size() - parts.Record.size()), parts.Record);
      parts.Head = one.substr(0, one.size() - parts.Record.size());
    }
  }
  const TParts& parts = built[{rows, cols, form}];
  AnsiString stream = parts.Head;
  for (int i = 0; i < count; ++i) stream += parts.Record;
  return stream;
}

// Each stream loaded into a document that holds a paragraph already, and pasted into it;
// one past the total changes nothing, takes little memory to refuse and leaves the
// document ready for the next read; the writer's save of one grid of the largest size
// loads.
TEST(RPFTableReadTotal, StreamsOfManyAnnouncedGridsAreRefusedAndTheLargestTableLoads) {
  const struct {
    const char* Name;
    int32_t Rows, Cols, Tables;
    bool Loads;
  } cases[] = {
      {"40 grids of 250,000 x 1 (a few KB)", 250000, 1, 40, false},
      {"100 grids of 8,333 x 30 (a few more)", 8333, 30, 100, false},
      {"one grid of 250,000 x 1", 250000, 1, 1, true},
  };
  for (const auto& c : cases) {
    for (const uint32_t form : {uint32_t{0}, uint32_t{rpfoSaveBinary}}) {
      SCOPED_TRACE(std::string(c.Name) + (form == 0 ? ", text form" : ", binary form"));
      const AnsiString stream = ManyMergedGrids(c.Rows, c.Cols, c.Tables, form);
      EXPECT_LT(stream.size(), 20000u);
      const std::string shape = std::to_string(c.Rows) + "x" + std::to_string(c.Cols);
      for (const bool paste : {false, true}) {
        SCOPED_TRACE(paste ? "pasted" : "loaded");
        TRPFPane pane(form);
        pane.Data().AddAnsiText("before", 0, TRPTag(), 0);
        const std::string before = Dump(pane.Data());
        TAllocationMeter meter;
        EXPECT_EQ(paste ? pane.Insert(stream, 1) : pane.Load(stream), c.Loads);
        EXPECT_LT(meter.PeakLiveBytes(), int64_t{100} << 20);
        if (c.Loads) {
          EXPECT_EQ(ReportTableShapes(pane.Data()), shape);
        } else {
          EXPECT_EQ(ReportTableShapes(pane.Data()), "");
          EXPECT_TRUE(Dump(pane.Data()) == before) << "the refused read changed the document";
          if (paste) continue;
          // The refusal leaves nothing behind for the next read.
          EXPECT_TRUE(pane.Load(ManyMergedGrids(250000, 1, 1, form)));
          EXPECT_EQ(ReportTableShapes(pane.Data()), "250000x1");
        }
      }
    }
  }
}

// The largest table the writer saves whose positions all hold cells reads back whole (one
// under a merged cell reads back in the test above).
TEST(RPFTableReadTotal, TheWritersSaveOfTheLargestGridOfCellsLoads) {
  TRPFPane full;
  auto table = std::make_unique<TRPTableItemInfo>(500, 500, &full.Data());
  for (int32_t r = 0; r < 500; ++r)
    for (int32_t c = 0; c < 500; ++c) {
      TRPTableCellData& cell = *table->GetCell(r, c);
      cell.Clear();
      cell.AddRawText("r" + std::to_string(r) + "c" + std::to_string(c), 0, 0);
    }
  full.Data().AddItem({}, std::move(table));
  TRPFPane loaded;
  ASSERT_TRUE(loaded.Load(full.Save()));
  EXPECT_EQ(ReportTableShapes(loaded.Data()), "500x500");
  EXPECT_EQ(ReportCellsInPlace(loaded.Data()), 500 * 500);
}

// Two grids past the total in the cells of an outer table: the cells' documents are read
// within the outer read, and charge its total.
TEST(RPFTableReadTotal, GridsInCellsShareTheTotalOfTheirStream) {
  TRPTableLimits far;
  far.ReadPositionsPerStreamByte = int64_t{1} << 30;
  auto wide = std::make_unique<TRPTableLimitsOverride>(far);
  TRPFPane source;
  auto outer = std::make_unique<TRPTableItemInfo>(1, 2, &source.Data());
  TRPTableCellData& second = *outer->GetCell(0, 1);
  for (int32_t c = 0; c < 2; ++c) {
    TRPTableCellData& cell = *outer->GetCell(0, c);
    cell.Clear();
    AddMergedGrid(cell, 200000, 1);
  }
  source.Data().AddItem({}, std::move(outer));
  for (const uint32_t form : {uint32_t{0}, uint32_t{rpfoSaveBinary}}) {
    SCOPED_TRACE(form == 0 ? "text form" : "binary form");
    source.Pane.RPFOptions = form;
    const AnsiString both = source.Save();
    TRPFPane pane(form);
    {
      const TRPTableLimitsOverride standard(TRPTableLimits{});
      EXPECT_FALSE(pane.Load(both));
      EXPECT_EQ(pane.Data().GetItemCount(), 0);
    }
  }
  // Each alone fits.
  second.Clear();
  second.AddRawText("x", 0, 0);
  wide.reset();
  for (const uint32_t form : {uint32_t{0}, uint32_t{rpfoSaveBinary}}) {
    SCOPED_TRACE(form == 0 ? "one grid, text form" : "one grid, binary form");
    source.Pane.RPFOptions = form;
    TRPFPane pane(form);
    EXPECT_TRUE(pane.Load(source.Save()));
    EXPECT_EQ(pane.Data().GetItemCount(), 1);
  }
}

// Under a total narrowed to 1,000 positions and one per byte: a grid of 1,000 and one
// that brings the stream's tables to one position under its total, to the total, and one
// over. The writer saves a document exactly when reading builds it again.
TEST(RPFTableReadTotal, StreamsJustUnderAtAndJustOverTheTotal) {
  TRPTableLimits narrow;
  narrow.MaxCellPositions = 1000;
  const struct {
    const char* Name;
    int32_t Past;  // the positions past the total
  } cases[] = {{"just under", -1}, {"at", 0}, {"just over", 1}};
  for (const uint32_t form : {uint32_t{0}, uint32_t{rpfoSaveBinary}}) {
    // The bytes of a document of two such tables, which rows of 128 to 1,000 do not change.
    AnsiString probe;
    {
      const TRPTableLimitsOverride limit(narrow);
      TRPFPane pane(form);
      AddMergedGrid(pane.Data(), 1000, 1);
      AddMergedGrid(pane.Data(), 200, 1);
      probe = pane.Save();
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (form == 0 ? ", text form" : ", binary form"));
      const auto second = static_cast<int32_t>(probe.size()) + c.Past;
      ASSERT_GE(second, 128);
      ASSERT_LE(second, 1000);
      AnsiString written;
      {
        TRPTableLimits far = narrow;
        far.ReadPositionsPerStreamByte = 1000;
        const TRPTableLimitsOverride wide(far);
        TRPFPane pane(form);
        AddMergedGrid(pane.Data(), 1000, 1);
        AddMergedGrid(pane.Data(), second, 1);
        written = pane.Save();
        ASSERT_EQ(written.size(), probe.size());
      }
      const TRPTableLimitsOverride limit(narrow);
      const bool fits = c.Past <= 0;
      TRPFPane loaded(form);
      EXPECT_EQ(loaded.Load(written), fits);
      EXPECT_EQ(ReportTableShapes(loaded.Data()), fits ? "1000x1 " + std::to_string(second) + "x1" : "");

      TRPFPane built(form);
      AddMergedGrid(built.Data(), 1000, 1);
      AddMergedGrid(built.Data(), second, 1);
      const TRPFSaveResult save = SaveOrRefusal(built);
      EXPECT_EQ(save.Saved, fits);
      if (fits) {
        EXPECT_TRUE(save.Bytes == written);
      } else {
        EXPECT_EQ(save.Refusal, std::string(Format(errRPTablesPastReadTotal,
                                                   {int64_t(written.size()), 1000 + second, 1000 + second - 1})));
        EXPECT_EQ(save.Bytes.size(), 0u);
      }
    }
  }
}

// The total's refusal names it: the stream's bytes, the positions it would hold and the
// total; what does not fit is not taken, and a read nested in another charges the outer
// total.
TEST(RPFTableReadTotal, TheRefusalNamesTheTotal) {
  const TRPTableReadTotal read(100);
  const TRPTableReadTotal nested(1 << 20);
  TRPTableReadTotal::Charge(250000);
  try {
    TRPTableReadTotal::Charge(101);
    FAIL() << "no refusal";
  } catch (const EReadError& error) {
    EXPECT_EQ(std::string(error.what()), std::string(Format(errRPTablesPastReadTotal, {100, 250101, 250100})));
  }
  EXPECT_NO_THROW(TRPTableReadTotal::Charge(100));
  EXPECT_THROW(TRPTableReadTotal::Charge(1), EReadError);
}

}  // namespace
