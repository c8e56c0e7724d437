/*
 * Turns 8-bit text into UTF-16 with a map from bytes to units, rewrites symbol-charset text into
 * the codes the face looks up, and measures each unit's advance. It also runs FriBidi to get
 * embedding levels and visual order. Advances come from PlainAdvances when it can give them, and
 * from shaping otherwise. ParagraphLevels and LineVisualOrder are two halves that VisualOrder runs
 * together over one text, sharing one set of character types. Every level resolution adds its unit
 * count to a shared atomic tally, which BiDiUnitsResolved reads.
 */
#include "platform/graphics/TextLayout.h"

#include <fribidi.h>

#include <algorithm>
#include <atomic>
#include <numeric>

#include "platform/base/CodePages.h"
#include "platform/base/Surrogates.h"
#include "platform/base/SymbolFontChars.h"
#include "platform/base/Utf8.h"
#include "platform/graphics/FontFace.h"
#include "platform/graphics/TextShaping.h"

TAnsiText DecodeAnsiForFont(HDC dc, const char* text, int32_t count) {
  return DecodeAnsi(text, count, CharsetCodePage(dc->SelectedFont().LogFont().lfCharSet));
}

TAnsiText DecodeAnsi(const char* text, int32_t count, uint32_t codePage) {
  TAnsiText out;
  // A non-positive count or null text gives an empty Text and an empty ByteUnit.
  if (count <= 0 || !text) return out;
  out.Text = AnsiToWide(AnsiStringView(text, static_cast<size_t>(count)), codePage);
  out.ByteUnit.resize(static_cast<size_t>(count));
  // One unit per byte is read as a single-byte decoding, so byte i ends unit i; three bytes give
  // ByteUnit [0, 1, 2].
  if (out.Text.size() == static_cast<size_t>(count)) {
    std::iota(out.ByteUnit.begin(), out.ByteUnit.end(), 0);
    return out;
  }
  // A multi-byte code page: decode character by character to learn which bytes pair up.
  out.Text.clear();
  WideChar units[4];
  for (int32_t i = 0; i < count;) {
    int32_t length = 1;
    // A byte is tried alone first; only when it fails to decode is it read as the lead of a
    // two-byte character.
    int32_t n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text + i, 1, units, 4);
    if (n == 0 && i + 1 < count) {
      n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text + i, 2, units, 4);
      if (n > 0) length = 2;
    }
    // A byte that decodes neither alone nor with the next one becomes U+FFFD and still takes a
    // unit, so every byte ends some unit.
    if (n <= 0) {
      units[0] = 0xFFFD;
      n = 1;
    }
    out.Text.append(units, static_cast<size_t>(n));
    if (length == 2) out.ByteUnit[static_cast<size_t>(i)] = -1;
    // Bytes [A, lead, trail] give a Text of two units and ByteUnit [0, -1, 1]. When one step
    // yields several units, the byte points at the last of them.
    out.ByteUnit[static_cast<size_t>(i + length - 1)] = static_cast<int32_t>(out.Text.size()) - 1;
    i += length;
  }
  return out;
}

WideStringView FaceText(HDC dc, WideStringView text, WideString& storage) {
  const TFontObject& font = dc->SelectedFont();
  if (font.LogFont().lfCharSet != SYMBOL_CHARSET) return text;
  const bool ownCodes = font.Sized().Face().SymbolEncoded;
  storage.assign(text);
  for (WideChar& unit : storage) {
    // Both the 8-bit range and the U+F0xx range reduce to the same low byte; U+0061 and U+F061
    // both give 0x61.
    const bool symbolCode = (unit >= 0x20 && unit <= 0xFF) || (unit >= 0xF020 && unit <= 0xF0FF);
    if (!symbolCode) continue;
    const auto code = static_cast<uint8_t>(unit & 0xFF);
    const WideChar shown = ownCodes ? static_cast<WideChar>(0xF000 | code) : SymbolCharToUnicode(code);
    // A zero from SymbolCharToUnicode leaves the unit as it came.
    if (shown) unit = shown;
  }
  return storage;
}

int64_t UnitAdvances(HDC dc, WideStringView text, int32_t* advances, int32_t* height) {
  WideString faceText;
  text = FaceText(dc, text, faceText);
  // A negative result means PlainAdvances could not give the advances. The text is then shaped,
  // and the height becomes the shaped ascent plus descent instead of the font's height.
  const int64_t plain = PlainAdvances(dc, text, advances);
  if (plain >= 0) {
    if (height) *height = dc->SelectedFont().Sized().Metrics().Height;
    return plain;
  }
  const TShapedText shaped = ShapeText(dc, text);
  std::copy(shaped.Advances.begin(), shaped.Advances.end(), advances);
  if (height) *height = shaped.Ascent + shaped.Descent;
  return shaped.Width;
}

int64_t ExtentsOfAdvances(const int32_t* advances, size_t count, int32_t maxExtent, int32_t* dx, int32_t* fit) {
  int64_t x = 0;
  int32_t fitting = 0;
  for (size_t i = 0; i < count; ++i) {
    x += advances[i];
    if (dx) dx[i] = static_cast<int32_t>(x);
    // fitting grows only while every earlier unit fitted, so it counts a leading run. Advances [5,
    // 5, 5] with maxExtent 12 give dx [5, 10, 15] and fit 2.
    if (x <= maxExtent && fitting == static_cast<int32_t>(i)) fitting = static_cast<int32_t>(i) + 1;
  }
  if (fit) *fit = fitting;
  return x;
}

bool HasRightToLeft(WideStringView text) noexcept { return std::any_of(text.begin(), text.end(), IsRightToLeftUnit); }

namespace {

// Relaxed ordering is enough because this is a tally read by BiDiUnitsResolved and nothing
// synchronises on it.
std::atomic<uint64_t> UnitsResolved{0};

// A text's characters as the bidirectional algorithm reads them: a surrogate pair as its
// code point, with the first unit of each character.
struct TBiDiChars {
  std::vector<FriBidiChar> Chars;
  std::vector<size_t> FirstUnit;
  size_t Units = 0;

  explicit TBiDiChars(WideStringView text) : Units(text.size()) {
    Chars.reserve(text.size());
    FirstUnit.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      // A nonzero pair value means units i and i+1 form a surrogate pair. The loop then skips the
      // low unit, so each character is recorded once with its first unit.
      const uint32_t pair = SurrogatePairAt(text, i);
      FirstUnit.push_back(i);
      Chars.push_back(pair ? pair : text[i]);
      if (pair) ++i;
    }
  }
  size_t Count() const { return Chars.size(); }
  // Gives the units of character k, 1 or 2: the gap to the next character's first unit, or to the
  // end for the last character.
  size_t UnitsOf(size_t k) const { return (k + 1 < Count() ? FirstUnit[k + 1] : Units) - FirstUnit[k]; }
  std::vector<FriBidiCharType> Types() const {
    std::vector<FriBidiCharType> types(Count());
    fribidi_get_bidi_types(Chars.data(), static_cast<FriBidiStrIndex>(Count()), types.data());
    return types;
  }
};

// The level of each unit of the text whose characters and types are given.
std::vector<uint8_t> ResolveLevels(const TBiDiChars& chars, const std::vector<FriBidiCharType>& types,
                                   bool rightToLeftBase) {
  UnitsResolved.fetch_add(chars.Units, std::memory_order_relaxed);
  // Every unit starts at the base level (1 for right to left). The result stays at that level if
  // FriBidi fails.
  std::vector<uint8_t> levels(chars.Units, rightToLeftBase ? 1 : 0);
  const size_t count = chars.Count();
  if (count == 0) return levels;
  const auto n = static_cast<FriBidiStrIndex>(count);
  std::vector<FriBidiBracketType> brackets(count);
  std::vector<FriBidiLevel> fribidiLevels(count);
  fribidi_get_bracket_types(chars.Chars.data(), n, types.data(), brackets.data());
  FriBidiParType base = rightToLeftBase ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, fribidiLevels.data()))
    return levels;
  // Each character's level is spread over both units of a pair, so the result stays indexed by
  // unit.
  for (size_t k = 0; k < count; ++k)
    std::fill_n(levels.begin() + static_cast<ptrdiff_t>(chars.FirstUnit[k]), chars.UnitsOf(k),
                static_cast<uint8_t>(fribidiLevels[k]));
  return levels;
}

// The visual order of a line whose characters, types and unit levels are given.
void ReorderLine(const TBiDiChars& chars, const std::vector<FriBidiCharType>& types, std::span<const uint8_t> levels,
                 bool rightToLeftBase, std::vector<int32_t>& visualToLogical) {
  visualToLogical.resize(chars.Units);
  std::iota(visualToLogical.begin(), visualToLogical.end(), 0);
  const size_t count = chars.Count();
  if (count == 0) return;
  // Reordering permutes the levels it is given (and puts the line's trailing whitespace
  // back to the base level), so it gets a copy.
  std::vector<FriBidiLevel> lineLevels(count);
  // Each character's level is read from its first unit, so levels must be indexed by the line's
  // units.
  for (size_t k = 0; k < count; ++k) lineLevels[k] = static_cast<FriBidiLevel>(levels[chars.FirstUnit[k]]);
  std::vector<FriBidiStrIndex> map(count);
  std::iota(map.begin(), map.end(), 0);
  const FriBidiParType base = rightToLeftBase ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  // On failure the identity order set above stands.
  if (!fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), static_cast<FriBidiStrIndex>(count), 0, base,
                            lineLevels.data(), nullptr, map.data()))
    return;
  // map[k] is the logical character shown at visual character k. Each character is expanded into
  // its units in logical order, so a pair keeps its high unit before its low one.
  size_t v = 0;
  for (size_t k = 0; k < count; ++k) {
    const auto c = static_cast<size_t>(map[k]);
    for (size_t u = 0; u < chars.UnitsOf(c); ++u) visualToLogical[v++] = static_cast<int32_t>(chars.FirstUnit[c] + u);
  }
}

}  // namespace

std::vector<uint8_t> ParagraphLevels(WideStringView text, bool rightToLeftBase) {
  const TBiDiChars chars(text);
  return ResolveLevels(chars, chars.Types(), rightToLeftBase);
}

void LineVisualOrder(WideStringView line, std::span<const uint8_t> levels, bool rightToLeftBase,
                     std::vector<int32_t>& visualToLogical) {
  const TBiDiChars chars(line);
  ReorderLine(chars, chars.Types(), levels, rightToLeftBase, visualToLogical);
}

void VisualOrder(WideStringView text, bool rightToLeftBase, std::vector<int32_t>& visualToLogical,
                 std::vector<uint8_t>& levels) {
  const TBiDiChars chars(text);
  // Types are computed once and shared by both steps.
  const std::vector<FriBidiCharType> types = chars.Types();
  levels = ResolveLevels(chars, types, rightToLeftBase);
  ReorderLine(chars, types, levels, rightToLeftBase, visualToLogical);
}

uint64_t BiDiUnitsResolved() noexcept { return UnitsResolved.load(std::memory_order_relaxed); }
