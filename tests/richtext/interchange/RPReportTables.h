// A plain report as RTF (rows of cells of one definition between a title and a closing
// line) and what tells whether a document holds it whole, for the tests of tables as large
// as the native format carries (RPTableLimits.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Types.h"
#include "richtext/table/RPTableCell.h"
#include "richtext/table/RPTableItem.h"

// A report of rows x columns cells between the line "Report" and the line "Total"; cell
// (r, c) reads "r<r>c<c>".
inline std::string ReportRtf(int32_t rows, int32_t columns) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 Report\\par\n";
  std::string definition = "\\trowd\\trgaph108";
  for (int32_t c = 1; c <= columns; ++c) definition += "\\cellx" + std::to_string(c * 400);
  for (int32_t r = 0; r < rows; ++r) {
    rtf += definition + "\n";
    for (int32_t c = 0; c < columns; ++c)
      rtf += "\\pard\\intbl r" + std::to_string(r) + "c" + std::to_string(c) + "\\cell";
    rtf += "\\row\n";
  }
  return rtf + "\\pard Total\\par}";
}

// The rows x columns of each table of data, in order ("10x6 1x6").
inline std::string ReportTableShapes(const TCustomRPData& data) {
  std::string shapes;
  for (int32_t i = 0; i < data.GetItemCount(); ++i)
    if (const auto* table = dynamic_cast<const TRPTableItemInfo*>(data.GetItem(i)))
      shapes += (shapes.empty() ? "" : " ") + std::to_string(table->Rows().GetRowCount()) + "x" +
                std::to_string(table->Rows().GetColCount());
  return shapes;
}

// The cells of data's tables, taken as the report's rows in order, that hold the one text
// their place gives them.
inline int64_t ReportCellsInPlace(const TCustomRPData& data) {
  int64_t inPlace = 0, firstRow = 0;
  for (int32_t i = 0; i < data.GetItemCount(); ++i) {
    const auto* table = dynamic_cast<const TRPTableItemInfo*>(data.GetItem(i));
    if (!table) continue;
    const TRPTableRows& rows = table->Rows();
    for (int32_t r = 0; r < rows.GetRowCount(); ++r)
      for (int32_t c = 0; c < rows.GetColCount(); ++c)
        if (const TRPTableCellData* cell = rows.GetCell(r, c); cell && cell->GetItemCount() == 1) {
          const std::string text = "r" + std::to_string(firstRow + r) + "c" + std::to_string(c);
          if (cell->GetItemTextW(0) == WideString(text.begin(), text.end())) ++inPlace;
        }
    firstRow += rows.GetRowCount();
  }
  return inPlace;
}
