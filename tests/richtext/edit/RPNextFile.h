// The document a program's handler opens in place of the one edited (its "open the next
// file"): a paragraph, a table of one row of two cells, a paragraph.
#pragma once

#include <memory>

#include "richtext/layout/view/RichPane.h"
#include "richtext/table/RPTableItem.h"

inline void OpenTheNextFile(TCustomRichPane& editor) {
  editor.Clear();
  editor.AddTextNL("the next file", 0, 0, 0);
  auto table = std::make_unique<TRPTableItemInfo>(1, 2, &editor.RPData());
  for (int32_t c = 0; c < 2; ++c) {
    table->GetCell(0, c)->Clear();
    table->GetCell(0, c)->AddRawText(c == 0 ? "one" : "two", 0, 0);
  }
  editor.AddItem("", std::move(table));
  editor.AddTextNL("end", 0, 0, 0);
  editor.Format();
}
// Its texts, "[" and "]" around the table and "|" after each cell.
inline constexpr char NextFileTexts[] = "the next file[one|two|]end";
