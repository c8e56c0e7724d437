// A total for one export of what it makes beyond its document's own bytes (the pixels it
// draws pictures into, the bytes it writes of them). Each picture is bounded by itself,
// but a document may hold any number of pictures; so the export has one total, in
// proportion to the pictures it meets: an allowance, and a share for every byte of each.
#pragma once

#include <cstdint>

class TRPExportTotal {
public:
  TRPExportTotal(int64_t allowance, int64_t sharePerByte);

  // A picture of bytes met by the export adds its share; then amount is taken. False,
  // taking none, when it does not fit what is left.
  bool Take(int64_t bytes, int64_t amount);
  int64_t Left() const noexcept { return FLeft; }

private:
  int64_t FLeft;
  int64_t FPerByte;
};
