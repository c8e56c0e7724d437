// The one way a reading limit refuses input: raise EArLimitExceeded with the fault and a
// message that names the limit and the value the input went past. errorCode is the code
// that the refusing archive kind gives input it does not read (EArZipInvalid's for a zip),
// so that the item-failure event reports a refused entry as before limits had names.
#pragma once

#include <cstdint>

#include "archive/ArExcept.h"

[[noreturn]] void LimitFault(TArLimitFault fault, int64_t limit, int32_t errorCode);
