// The grid positions that one read of the native format builds, all its tables together
// (TRPTableLimits::ReadPositionsPerStreamByte).
//
// A read opens the total for the bytes of its stream, on its thread, for as long as it
// lives; the reads of the cells' documents nested in it read parts of the same stream, so
// they open none of their own and charge the outer one. Each table body read charges the
// positions of its grid before it makes them (RPTableStreaming.cpp). The writer checks the
// same total against the bytes it writes, so that every stream it makes reads back.
//
// An operation may open the total itself around a stream it writes and reads back at once:
// the editor's insertion of RTF carries the imported tables to the document through the
// native format, within the total of the RTF's bytes (its import built no more grid
// positions than those allow, RPRTFLimits.h).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/Types.h"
#include "richtext/table/RPTableLimits.h"

class TRPTableReadTotal {
public:
  // Opens the total of a stream of streamBytes under DefaultRPTableLimits(), unless one
  // is open on this thread (then this one takes nothing and the open one is charged).
  explicit TRPTableReadTotal(int64_t streamBytes);
  ~TRPTableReadTotal();
  TRPTableReadTotal(const TRPTableReadTotal&) = delete;
  TRPTableReadTotal& operator=(const TRPTableReadTotal&) = delete;

  // The positions the tables of a stream of streamBytes may hold together.
  static int64_t Of(const TRPTableLimits& limits, int64_t streamBytes);
  // Takes positions from the total open on this thread; raises EReadError
  // errRPTablesPastReadTotal, taking nothing, when they do not fit. Outside a read there
  // is no total, and a grid is bounded by MaxCellPositions alone.
  static void Charge(int64_t positions);
  // The writer's side. Whether positions fit a stream of any size: the allowance, or what
  // the total open on this thread has left.
  static bool FitAnyStream(int64_t positions);
  // Raises ERichPaneError errRPTablesPastReadTotal when positions, the grids of the
  // tables written in a stream of streamBytes, pass what reading it allows: what the
  // total open on this thread has left, or else the total of its bytes.
  static void CheckWritten(int64_t positions, int64_t streamBytes);

private:
  // The refusal of positions more; none when they fit.
  std::optional<AnsiString> Refusal(int64_t positions) const;

  bool FOpened = false;
  int64_t FStreamBytes = 0;
  int64_t FTotal = 0;
  int64_t FTaken = 0;
};
