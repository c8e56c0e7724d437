// Books whose conversion works in proportion to their size: each is converted at a count
// n and at 10 n, and the work of building and laying it out (allocations, rows looked at,
// the most bytes alive: counted, never timed) may grow at most 14 times.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/ConvertTestBooks.h"
#include "convert/cFB2WolConvertor.h"
#include "platform/base/WorkGrowth.h"
#include "richtext/table/RPTableRowGroups.h"
#include "xml/XmlAllocationMeter.h"

namespace {

// A table of rows rows whose first cell spans each run of ten rows, beside a cell of
// every row's own.
std::string TableSpannedEveryTenRows(int32_t rows) {
  std::string table = "<section><table>";
  for (int32_t r = 0; r < rows; ++r) {
    table += "<tr>";
    if (r % 10 == 0) table += "<td rowspan=\"10\">Group " + std::to_string(r / 10) + "</td>";
    table += "<td>Row " + std::to_string(r) + "</td></tr>";
  }
  return table + "</table></section>";
}

// A notes body of notes "n1" .. "n<count>", note i linking the notes of links(i) (those
// past count are in no body).
std::string GrowthNotesBody(int32_t count, const std::function<std::vector<int32_t>(int32_t)>& links) {
  std::string notes = "<body name=\"notes\">";
  for (int32_t i = 1; i <= count; ++i) {
    notes += "<section id=\"n" + std::to_string(i) + "\"><p>Note " + std::to_string(i);
    for (int32_t link : links(i))
      notes += ", see<a l:href=\"#n" + std::to_string(link) + "\">" + std::to_string(link) + "</a>";
    notes += ".</p></section>";
  }
  return notes + "</body>";
}

// A paragraph of the text for each of the notes, linking it.
std::string TextLinkingNotes(const std::vector<int32_t>& notes) {
  std::string text = "<section>";
  for (int32_t note : notes)
    text += "<p>A paragraph of the text refers<a l:href=\"#n" + std::to_string(note) + "\">" + std::to_string(note) +
            "</a> to a note.</p>";
  return text + "</section>";
}

// count notes, each linking the next, and the text linking every tenth: a chain from each
// of those to the last note.
std::string NotesChainBook(int32_t count) {
  std::vector<int32_t> linked;
  for (int32_t i = 1; i <= count; i += 10) linked.push_back(i);
  return TestFB2("Growth", TextLinkingNotes(linked), "UTF-8", GrowthNotesBody(count, [count](int32_t i) {
                   return i < count ? std::vector<int32_t>{i + 1} : std::vector<int32_t>{};
                 }));
}

// The text linking the first of count notes, each of which links the next twice, or the
// next two: paths through them double with every note.
std::string NotesLinkingNextTwiceBook(int32_t count) {
  return TestFB2("Growth", TextLinkingNotes({1}), "UTF-8", GrowthNotesBody(count, [](int32_t i) {
                   return std::vector<int32_t>{i + 1, i + 1};
                 }));
}
std::string NotesLinkingNextTwoBook(int32_t count) {
  return TestFB2("Growth", TextLinkingNotes({1}), "UTF-8", GrowthNotesBody(count, [](int32_t i) {
                   return std::vector<int32_t>{i + 1, i + 2};
                 }));
}

// count distinct 32 x 32 pictures shown as block pictures (enlarged to the page).
std::string BlockPicturesBook(int32_t count) {
  std::string images = "<section>", binaries;
  for (int32_t i = 0; i < count; ++i) {
    const std::string id = "p" + std::to_string(i) + ".png";
    images += "<image l:href=\"#" + id + "\"/>";
    binaries += PatternPngBinary(id, i, 32, 32);
  }
  return TestFB2("Growth", images + "</section>", "UTF-8", binaries);
}

// The work of converting the book (building it and laying it out on pages): work.Start()
// is taken before, and work.Since() of it after.
template <typename TWork>
int64_t ConversionWork(const std::string& fb2, TWork work) {
  TSchemeTestFolder folder;
  TFB2WolConvertor driver;
  folder.Write("book.fb2", fb2);
  driver.LoadBook(folder.Wide("book.fb2"));
  const auto started = work.Start();
  driver.ConvertBook();
  EXPECT_GE(driver.PageCount, 1);
  return work.Since(started);
}

// The allocations made meanwhile.
struct TAllocations {
  std::unique_ptr<TAllocationMeter> Start() const { return std::make_unique<TAllocationMeter>(); }
  int64_t Since(const std::unique_ptr<TAllocationMeter>& meter) const { return meter->Allocations(); }
};

// The most bytes alive meanwhile.
struct TPeakBytes {
  std::unique_ptr<TAllocationMeter> Start() const { return std::make_unique<TAllocationMeter>(); }
  int64_t Since(const std::unique_ptr<TAllocationMeter>& meter) const { return meter->PeakLiveBytes(); }
};

// The rows that finding row groups looked at meanwhile.
struct TRowGroupRows {
  uint64_t Start() const { return TRPTableRowGroups::RowsLookedAt(); }
  int64_t Since(uint64_t before) const { return static_cast<int64_t>(TRPTableRowGroups::RowsLookedAt() - before); }
};

TEST(FB2WolConvertorGrowth, TenTimesTheBookCostsAtMostFourteenTimesTheWork) {
  const struct {
    const char* Name;
    int32_t Count;
    std::function<int64_t(int)> Work;
  } cases[] = {
      // Each span merged the table's cells after a walk over all of them.
      {"a table with a cell spanning every ten rows: allocations", 300,
       [](int n) { return ConversionWork(TestFB2("Growth", TableSpannedEveryTenRows(n)), TAllocations()); }},
      // Each page's cut looked for its row group from the table's first row.
      {"a table with a cell spanning every ten rows: rows looked at for row groups", 300,
       [](int n) { return ConversionWork(TestFB2("Growth", TableSpannedEveryTenRows(n)), TRowGroupRows()); }},
      // Each link of the text placed the rest of the chain again.
      {"notes each linking the next, the text linking every tenth: allocations", 100,
       [](int n) { return ConversionWork(NotesChainBook(n), TAllocations()); }},
      // Each note linking the next twice doubled the note tables.
      {"notes each linking the next twice: allocations", 20,
       [](int n) { return ConversionWork(NotesLinkingNextTwiceBook(n), TAllocations()); }},
      {"notes each linking the next two: allocations", 20,
       [](int n) { return ConversionWork(NotesLinkingNextTwoBook(n), TAllocations()); }},
      // Each picture was held enlarged to the page.
      {"block pictures of 32 x 32 enlarged to the page: peak bytes alive", 10,
       [](int n) { return ConversionWork(BlockPicturesBook(n), TPeakBytes()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectWorkGrowsAtMostFourteenFold(c.Work, c.Count);
  }
}

// Small pictures that pages show enlarged are held at their own size: ninety 32 x 32
// pictures more cost less than one page-sized bitmap (600 x 600 pixels of 3 bytes each
// at the default scheme), not ninety of them.
TEST(FB2WolConvertorGrowth, EnlargedPicturesAreHeldAtTheirOwnSize) {
  const int64_t ten = ConversionWork(BlockPicturesBook(10), TPeakBytes());
  const int64_t hundred = ConversionWork(BlockPicturesBook(100), TPeakBytes());
  EXPECT_LT(hundred - ten, 600 * 600 * 3) << ten << " bytes with 10 pictures, " << hundred << " with 100";
}

}  // namespace
