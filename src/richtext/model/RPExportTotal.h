// A total for one export of what it makes beyond its document's own bytes (the pixels it
// draws pictures into, the bytes it writes of them). Each picture is bounded by itself,
// but a document may hold any number of pictures; so the export has one total, in
// proportion to the pictures it meets: an allowance and a share for every byte of each,
// never above a ceiling however many pictures it meets (BudgetForBytes).
#pragma once

#include <cstdint>

class TRPExportTotal {
public:
  TRPExportTotal(int64_t allowance, int64_t sharePerByte, int64_t ceiling);

  // A picture of bytes met by the export adds its share, while the total is below its
  // ceiling.
  void Meet(int64_t bytes);
  // A picture that brings a share of its own adds it (a picture of pixels, cropped, the
  // pixels it holds: its part is never more), likewise.
  void MeetShare(int64_t amount);
  // Takes amount from what is left; false, taking none, when it does not fit.
  bool Take(int64_t amount);
  // What is left to take.
  int64_t Left() const noexcept;

private:
  int64_t FAllowance;
  int64_t FPerByte;
  int64_t FCeiling;
  int64_t FMetBytes = 0;
  int64_t FMetShares = 0;
  int64_t FTaken = 0;
};
