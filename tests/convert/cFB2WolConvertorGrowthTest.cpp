// Books whose conversion works in proportion to their size: each is converted at a count
// n and at 10 n, and the allocations of building and laying it out (counted, never timed)
// may grow at most 14 times.
#include <functional>
#include <memory>
#include <string>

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

// The work of converting the book (building it and laying it out on pages): work.Start()
// is taken before, and work.Since() of it after.
template <typename TWork>
int64_t ConversionWork(const std::string& body, TWork work) {
  TSchemeTestFolder folder;
  TFB2WolConvertor driver;
  folder.Write("book.fb2", TestFB2("Growth", body));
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
       [](int n) { return ConversionWork(TableSpannedEveryTenRows(n), TAllocations()); }},
      // Each page's cut looked for its row group from the table's first row.
      {"a table with a cell spanning every ten rows: rows looked at for row groups", 300,
       [](int n) { return ConversionWork(TableSpannedEveryTenRows(n), TRowGroupRows()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectWorkGrowsAtMostFourteenFold(c.Work, c.Count);
  }
}

}  // namespace
