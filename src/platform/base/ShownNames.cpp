#include "platform/base/ShownNames.h"

#include <fribidi.h>

#include "platform/base/Surrogates.h"

namespace {

constexpr WideChar FirstStrongIsolate = 0x2068;
constexpr WideChar PopDirectionalIsolate = 0x2069;

// The characters written as their code (see the header); all lie in the first plane.
bool IsWrittenAsCode(WideChar c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x00AD || c == 0x061C || c == 0x200B || c == 0x200E ||
         c == 0x200F || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
         (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

// Whether the character is ordered from right to left, or is a digit that a right-to-left
// text orders so.
bool IsRightToLeft(uint32_t codePoint) {
  const FriBidiCharType type = fribidi_get_bidi_type(codePoint);
  return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL || type == FRIBIDI_TYPE_AN;
}

void AppendCode(WideString& text, WideChar c) {
  constexpr char16_t Digits[] = u"0123456789ABCDEF";
  text += u"<U+";
  for (int shift = 12; shift >= 0; shift -= 4) text += Digits[(c >> shift) & 0xF];
  text += u'>';
}

}  // namespace

WideString ShownName(WideStringView name) {
  WideString shown;
  shown.reserve(name.size());
  bool rightToLeft = false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (const uint32_t pair = SurrogatePairAt(name, i); pair != 0) {
      rightToLeft = rightToLeft || IsRightToLeft(pair);
      shown.append(name.substr(i, 2));
      ++i;
    } else if (IsWrittenAsCode(name[i]) || IsSurrogate(name[i])) {
      AppendCode(shown, name[i]);
    } else {
      rightToLeft = rightToLeft || IsRightToLeft(name[i]);
      shown += name[i];
    }
  }
  if (!rightToLeft) return shown;
  return FirstStrongIsolate + shown + PopDirectionalIsolate;
}
