// A name from outside as a message shows it when none of its characters is written as its
// code: set between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE; a path
// (a name holding "/") between U+2066 LEFT-TO-RIGHT ISOLATE and U+2069, each part between
// two "/" between U+2068 and U+2069. Spelled out here, so that no test takes the message it
// expects from the function under test.
#pragma once

#include "platform/base/Types.h"

inline WideString Isolated(WideStringView name) {
  if (name.find(u'/') == WideStringView::npos) return u"\u2068" + WideString(name) + u"\u2069";
  WideString shown = u"\u2066";
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find(u'/', start);
    if (end == WideStringView::npos) end = name.size();
    if (end > start) shown += u"\u2068" + WideString(name.substr(start, end - start)) + u"\u2069";
    if (end < name.size()) shown += u'/';
    start = end + 1;
  }
  return shown + u"\u2069";
}
