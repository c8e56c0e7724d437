// A name from outside as a message shows it when none of its characters is written as its
// code: set between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE. Spelled
// out here, so that no test takes the message it expects from the function under test.
#pragma once

#include "platform/base/Types.h"

inline WideString Isolated(WideStringView name) { return u"\u2068" + WideString(name) + u"\u2069"; }
