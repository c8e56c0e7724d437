// What an RTF parse folded to stay within its limits (RPRTFLimits.h), so that a caller can
// say so: the document keeps its text, in a simpler form than its writer gave it.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

struct TRPRTFFolds {
  // The nesting limit in force (Limits.MaxTableNesting), and the cell ends met deeper than
  // it: each ended a paragraph in the cell of the deepest table kept.
  int32_t TableNestingLimit = 0;
  int64_t NestedCellsAsParagraphs = 0;
  // Tables whose grid would have outgrown the parse's budget (RPRTFBudget.h): their text
  // stands as paragraphs where the table would have stood.
  int64_t TablesAsParagraphs = 0;

  bool Any() const { return NestedCellsAsParagraphs > 0 || TablesAsParagraphs > 0; }
  // One sentence per kind of fold, e.g. "Table cells nested deeper than 64 levels, read as
  // paragraphs: 3."; empty when nothing was folded.
  AnsiString Note() const;
};
