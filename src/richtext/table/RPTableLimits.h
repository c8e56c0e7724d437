// The size of one table that the native format carries both ways: the RTF import builds
// no table past it, the native writer refuses a document holding one before a byte is
// written (so that no save is answered true that loading could not read back), and the
// reader builds every grid it reads within it. The same holds for the total of all the
// tables of one stream (RPTableReadTotal.h). Each import, save and read takes its copy
// from DefaultRPTableLimits(); tests narrow them for one scope with TRPTableLimitsOverride.
#pragma once

#include <cstdint>

struct TRPTableLimits {
  // Rows times columns of one table's grid. The reader makes the grid's positions from the
  // row and column counts the stream announces, and one merged cell may cover all of them,
  // so the bytes of the stream do not bound them (the cells it makes, one for each the
  // stream holds, they do). The RTF import ends a table before the row that would take it
  // past this (the rows after it start another table) and keeps a row's columns within
  // it. Word processors stop at 63 columns; a report of 4,400 rows of 30 columns fits.
  int64_t MaxCellPositions = 250000;
  // All the grids one read builds together (a load, a paste, a drop, the tables in cells
  // included): a table of MaxCellPositions, so that a save of the largest table reads back
  // however few bytes it takes, plus this many for each byte of the stream. Otherwise a
  // stream of a few KB announcing many grids under merged cells makes GBs of rows. A cell
  // of its own takes 5 bytes of the stream at least, so tables whose positions hold cells
  // never come near it; a few KB make a few hundred thousand positions, tens of MB.
  int64_t ReadPositionsPerStreamByte = 1;
};

// Raised by the native writer for a table past MaxCellPositions: with its rows, its
// columns and the limit.
inline constexpr char errRPTableTooLarge[] =
    "Table too large for the RichPane format (%d rows of %d columns, more than %d cells); split it into smaller "
    "tables";

// Raised by the reader (EReadError) and the writer (ERichPaneError) for the tables of one
// stream past their total: with the stream's bytes, the positions and the total.
inline constexpr char errRPTablesPastReadTotal[] =
    "Tables too large together for a RichPane stream of %d bytes (%d grid positions, more than %d)";

namespace RPTableLimitsDetail {
inline const TRPTableLimits* CurrentDefault = nullptr;
}

inline const TRPTableLimits& DefaultRPTableLimits() {
  static const TRPTableLimits builtIn;
  return RPTableLimitsDetail::CurrentDefault ? *RPTableLimitsDetail::CurrentDefault : builtIn;
}

// For tests: reads started while it lives take `limits`; overrides nest.
class TRPTableLimitsOverride {
public:
  explicit TRPTableLimitsOverride(const TRPTableLimits& limits)
      : FLimits(limits), FPrevious(RPTableLimitsDetail::CurrentDefault) {
    RPTableLimitsDetail::CurrentDefault = &FLimits;
  }
  ~TRPTableLimitsOverride() { RPTableLimitsDetail::CurrentDefault = FPrevious; }
  TRPTableLimitsOverride(const TRPTableLimitsOverride&) = delete;
  TRPTableLimitsOverride& operator=(const TRPTableLimitsOverride&) = delete;

private:
  TRPTableLimits FLimits;
  const TRPTableLimits* FPrevious;
};
