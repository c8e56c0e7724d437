// A sound zip of three entries whose longest name has 22 bytes, read at the reader's limits
// and one past each: the cases that the archive's tests and the converter's share, with
// the refusal each gets. The tests make the archive with Debian's zip from files of these
// names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArExcept.h"
#include "archive/ArLimits.h"

inline const std::vector<std::string> LimitCaseEntries = {"a.txt", "b.txt", "a_rather_long_name.fb2"};

struct TArLimitCase {
  const char* Name;
  int32_t MaxEntries, MaxNameBytes;
  AnsiString Refusal;  // empty: read
  TArLimitFault Fault = TArLimitFault::EntryCount;
  int64_t Limit = 0;

  TArLimits Limits() const {
    TArLimits limits;
    limits.MaxEntries = MaxEntries;
    limits.MaxNameBytes = MaxNameBytes;
    return limits;
  }
};

inline const std::vector<TArLimitCase> LimitCases = {
    {"at both limits", 3, 22, ""},
    {"one entry too many", 2, 22,
     "The archive reader's entry count limit refuses the archive: it holds more than 2 entries",
     TArLimitFault::EntryCount, 2},
    {"a name one byte too long", 3, 21,
     "The archive reader's name length limit refuses the archive: an entry's name is longer than 21 bytes",
     TArLimitFault::NameLength, 21},
};
