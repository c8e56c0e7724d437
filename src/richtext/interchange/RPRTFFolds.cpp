/*
 * Builds a readable note of what the RTF reader turned into paragraphs, with counts for cells
 * nested too deep and for tables too large. The note is empty when nothing was folded.
 */
#include "richtext/interchange/RPRTFFolds.h"

#include <string>

AnsiString TRPRTFFolds::Note() const {
  AnsiString note;
  if (NestedCellsAsParagraphs > 0)
    note += "Table cells nested deeper than " + std::to_string(TableNestingLimit) +
            " levels, read as paragraphs: " + std::to_string(NestedCellsAsParagraphs) + ".";
  if (TablesAsParagraphs > 0) {
    if (!note.empty()) note += ' ';
    note += "Tables larger than the document's size allows, read as paragraphs: " + std::to_string(TablesAsParagraphs) +
            ".";
  }
  return note;
}
