// Table structure and numbering updates: the open table level follows the paragraph's
// nesting level, cells and rows end, and the marker of a numbered paragraph follows the
// text's formatting.
#include <algorithm>

#include "richtext/interchange/RPRTFReader.h"

TRPRTFErrorCode TRPRTFReader::UpdateMarker() {
  if (!OnUpdateMarker) return rtf_ec_OK;
  TRPRTFParaProperties& para = FState->ParaProps;
  if (para.GetMarkerProps()) para.MarkerProps().UpdateFrom(FState->CharProps);
  return CallEvent({OnUpdateMarker, this});
}

TRPRTFErrorCode TRPRTFReader::FireTable(TRPRTFTableEventKind kind) {
  Code code = UpdateMarker();
  if (code == rtf_ec_OK && OnTable) code = CallEvent({OnTable, this, kind});
  return code;
}

// Opens a table for every level the paragraph is deeper than the open ones; closes the
// extra ones when the paragraph is shallower, the caller allows it and the paragraph is
// not marked \absnoovrlp. Levels past the nesting limit count as the limit, but text of
// another level past it starts a paragraph, as a table of its own would have. Text
// collected before a change is reported first, at the level it was collected in.
TRPRTFErrorCode TRPRTFReader::UpdateTableLevel(int32_t wanted, bool allowClose) {
  const int32_t folded = wanted > TableNestingLimit() ? wanted : 0;
  if (folded != FFoldedTableLevel) {
    FFoldedTableLevel = folded;
    const Code code = FlushOutput(0);
    FPosition = rtf_ts_NewPara;
    if (code != rtf_ec_OK) return code;
  }
  wanted = std::clamp(wanted, 0, TableNestingLimit());
  const bool closing = allowClose && !FState->ParaProps.NoOverlap && FTableLevel > wanted;
  if (FTableLevel == wanted || (FTableLevel > wanted && !closing)) return rtf_ec_OK;
  Code code = FlushOutput(0);
  while (code == rtf_ec_OK && FTableLevel < wanted) {
    ++FTableLevel;
    code = FireTable(rpf_tbl_TableStart);
    FTableAlignDefined = false;
  }
  if (!allowClose || FState->ParaProps.NoOverlap) return code;
  while (code == rtf_ec_OK && FTableLevel > wanted) {
    --FTableLevel;
    code = FireTable(rpf_tbl_TableEnd);
  }
  return code;
}

// \cell and \row always stand in a table: outside one they open it, so that a cell or
// row event never comes without the table start before it. A cell or row nested deeper
// than the limit ends a paragraph of the deepest table's cell instead, so that its text
// stays in that cell: the deepest table never takes the rows of the levels below it.
TRPRTFErrorCode TRPRTFReader::CellEnd() {
  const int32_t level = std::max(FState->ParaProps.TableLevel(), 1);
  Code code = UpdateTableLevel(level, true);
  if (code == rtf_ec_OK) code = FlushOutput(0);
  FPosition = rtf_ts_NewPara;
  if (level > TableNestingLimit()) {
    ++FFolds.NestedCellsAsParagraphs;
    return code;
  }
  if (code == rtf_ec_OK) code = FireTable(rpf_tbl_CellEnd);
  return code;
}

TRPRTFErrorCode TRPRTFReader::RowEnd() {
  FState->RowProps().Finish();
  const int32_t level = std::max(FState->ParaProps.TableLevel(), 1);
  Code code = UpdateTableLevel(level, false);
  if (level > TableNestingLimit()) {
    if (code == rtf_ec_OK) code = FlushOutput(0);
    FPosition = rtf_ts_NewPara;
    return code;
  }
  if (code == rtf_ec_OK) code = FireTable(rpf_tbl_RowEnd);
  return code;
}
