/*
 * Measures and draws text items on a canvas, whether they hold 8-bit text or raw UTF-16, through
 * the platform's text calls. Widths of UTF-16 text lose the extent of each zero-width character,
 * measured alone and once per call by a small cache, so a piece measures as its visible
 * characters. Caret positions, character range edges and range drawing go through character
 * placement, which gives each character's visual position. When the placed width is more than 1
 * off the expected width, those calls return false.
 */
#include "richtext/model/RPUnicodeCanvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "platform/graphics/TextDraw.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/graphics/TextSurroundings.h"
#include "richtext/model/RPUnicode.h"

namespace {

// The rpioUnicode option says the bytes are raw UTF-16, two a unit; otherwise each byte is one
// 8-bit character.
bool IsUnicodeText(TRPItemOptions options) { return (options & rpioUnicode) != 0; }

// No text around a call's text: it stands alone, at the start of a paragraph.
class TNoTextAround : public TTextSurroundings {
public:
  // Set as a canvas's surroundings, these make its text calls measure a text as if nothing stood
  // before or after it.
  WideString Before(size_t /*units*/) const override { return {}; }
  WideString After(size_t /*units*/) const override { return {}; }
};

// The canvas's extent of each zero-width character, measured once per call when met. A
// character is measured alone, whatever text the calls on the canvas have around them:
// were the text around a piece (its joined units above all) taken for the text around
// the character, a character of no width would be measured as the part of that text it
// joins, and taken out of the piece's width.
class TZeroWidthCache {
public:
  explicit TZeroWidthCache(HDC dc) : FDC(dc) {}
  // Characters not in ZeroWidthChars give 0; a listed one is measured on first request with no
  // text around it, and its extent is kept for the cache's life.
  int32_t WidthOf(WideChar ch) {
    for (size_t i = 0; i < std::size(ZeroWidthChars); ++i) {
      if (ZeroWidthChars[i] != ch) continue;
      if (FWidths[i] < 0) {
        const TNoTextAround alone;
        const TTextSurroundingsScope scope(FDC, alone);
        TSize size{};
        GetTextExtentPointW(FDC, &ch, 1, &size);
        FWidths[i] = size.cx;
      }
      return FWidths[i];
    }
    return 0;
  }

private:
  HDC FDC;
  // -1 marks a character not yet measured; a measured width of 0 is kept and not measured again.
  std::array<int32_t, std::size(ZeroWidthChars)> FWidths{-1, -1, -1};
};

// True when any character of ZeroWidthChars occurs among the first count units.
bool HasZeroWidthChar(const WideChar* text, int32_t count) {
  for (WideChar ch : ZeroWidthChars)
    if (FindWideChar(text, ch, count)) return true;
  return false;
}

// The characters of a text in visual order, as character placement gives them.
struct TPlacement {
  // VisualOf and LogicalAt are inverse maps; PlaceText builds LogicalAt from VisualOf.
  std::vector<uint32_t> VisualOf;  // per logical character
  std::vector<int32_t> LogicalAt;  // per visual position, -1 where no character stands
  std::vector<int32_t> Advances;   // per visual position
  std::vector<char> Classes;       // per logical character
  WideString Units;                // the text's UTF-16 units (for UTF-16 text)
};

// One placement run into the arrays of `placement`; Results is the UTF-16 or the 8-bit
// record, Char its character type.
template <typename Results, typename Char>
uint32_t PlaceOnce(HDC dc, const Char* text, size_t n, TPlacement& placement, uint32_t flags, bool wantClasses) {
  // Every array holds one slot per character, and nGlyphs tells placement it has room for n glyphs
  // at most.
  placement.VisualOf.assign(n, 0);
  placement.Advances.assign(n, 0);
  placement.LogicalAt.assign(n, -1);
  placement.Classes.assign(wantClasses ? n : 0, 0);
  Results results;
  results.lpOrder = placement.VisualOf.data();
  results.lpDx = placement.Advances.data();
  results.lpClass = wantClasses ? placement.Classes.data() : nullptr;
  results.nGlyphs = static_cast<uint32_t>(n);
  // The character type picks the UTF-16 or the 8-bit placement call at compile time.
  if constexpr (std::is_same_v<Char, WideChar>)
    return GetCharacterPlacementW(dc, text, static_cast<int32_t>(n), 0, &results, flags);
  else
    return GetCharacterPlacementA(dc, text, static_cast<int32_t>(n), 0, &results, flags);
}

uint32_t PlaceOnce(HDC dc, AnsiStringView text, bool unicode, TPlacement& placement, uint32_t flags, bool wantClasses) {
  // UTF-16 text is placed from placement.Units, which PlaceText fills before this call; the raw
  // bytes are used only for 8-bit text.
  return unicode ? PlaceOnce<GCP_RESULTSW>(dc, placement.Units.data(), placement.Units.size(), placement, flags,
                                           wantClasses)
                 : PlaceOnce<GCP_RESULTSA>(dc, text.data(), text.size(), placement, flags, wantClasses);
}

// Places the text; false when the placement's width is not expectedWidth within 1 or its
// height is below 1.
bool PlaceText(HDC dc, AnsiStringView text, TRPItemOptions options, int32_t expectedWidth, bool wantClasses,
               TPlacement& placement) {
  constexpr uint32_t Reorder = GCP_REORDER | GCP_GLYPHSHAPE | GCP_DIACRITIC;
  const bool unicode = IsUnicodeText(options);
  if (unicode) placement.Units = RawUnicodeToWide(text);
  uint32_t size = 0;
  // Ligatures are tried first, then placement runs again without them; the arrays keep the second
  // run's results, and the size is the first run's unless that run returned 0.
  if (unicode || (GetFontLanguageInfo(dc) & GCP_LIGATE)) {
    size = PlaceOnce(dc, text, unicode, placement, Reorder | GCP_LIGATE, wantClasses);
    const uint32_t second = PlaceOnce(dc, text, unicode, placement, Reorder, wantClasses);
    if (size == 0) size = second;
  } else {
    size = PlaceOnce(dc, text, unicode, placement, Reorder, wantClasses);
  }
  // The returned size packs width in the low 16 bits and height in the high; for example,
  // 0x00100050 gives width 80 and height 16.
  const int32_t width = static_cast<int32_t>(size & 0xFFFF);
  const int32_t height = static_cast<int32_t>(size >> 16);
  // With expectedWidth 100, widths 99 to 101 pass.
  if (std::abs(width - expectedWidth) > 1 || height < 1) return false;
  // Visual positions out of range are skipped, and positions no character maps to stay -1.
  for (size_t logical = 0; logical < placement.VisualOf.size(); ++logical) {
    const uint32_t visual = placement.VisualOf[logical];
    if (visual < placement.LogicalAt.size()) placement.LogicalAt[visual] = static_cast<int32_t>(logical);
  }
  return true;
}

}  // namespace

// --- Measuring -----------------------------------------------------------------------

TSize MeasureWideText(TCanvas* canvas, const WideChar* text, int32_t count) {
  // The whole extent, less each zero-width character's width alone: 60 pixels with two such
  // characters of 5 pixels each gives 50.
  HDC dc = canvas->Handle();
  TSize size{};
  GetTextExtentPoint32W(dc, text, count, &size);
  TZeroWidthCache zeroWidths(dc);
  for (int32_t i = 0; i < count; ++i)
    if (IsZeroWidthChar(text[i])) size.cx -= zeroWidths.WidthOf(text[i]);
  return size;
}

// On success widths holds count + 1 running totals, widths[i] being the width of the first i
// characters; zero-width correction applies only to UTF-16 text.
bool MeasureSeparableWidths(AnsiStringView text, TCanvas* canvas, TRPItemOptions options,
                            std::vector<int64_t>& widths) {
  HDC dc = canvas->Handle();
  const bool unicode = IsUnicodeText(options);
  const WideString units = unicode ? RawUnicodeToWide(text) : WideString();
  const auto count = static_cast<int32_t>(unicode ? units.size() : text.size());
  std::vector<int32_t> advances(static_cast<size_t>(count));
  const bool separable = unicode ? GetSeparableAdvancesW(dc, units.data(), count, advances.data())
                                 : GetSeparableAdvancesA(dc, text.data(), count, advances.data());
  // Cleared before the check, so a failure leaves widths empty.
  widths.clear();
  if (!separable) return false;
  // As MeasureWideText takes each zero-width character's width out again.
  TZeroWidthCache zeroWidths(dc);
  widths.resize(static_cast<size_t>(count) + 1);
  for (size_t i = 0; i < advances.size(); ++i) {
    const bool zeroWidth = unicode && IsZeroWidthChar(units[i]);
    widths[i + 1] = widths[i] + advances[i] - (zeroWidth ? zeroWidths.WidthOf(units[i]) : 0);
  }
  return true;
}

int32_t GetItemTextWidth(AnsiStringView text, TCanvas* canvas, TRPItemOptions options) {
  return GetItemTextSize(text, canvas, options).cx;
}

TSize GetItemTextSize(AnsiStringView text, TCanvas* canvas, TRPItemOptions options) {
  if (IsUnicodeText(options)) {
    const WideString units = RawUnicodeToWide(text);
    return MeasureWideText(canvas, units.data(), static_cast<int32_t>(units.size()));
  }
  // 8-bit text is measured as it stands, without zero-width correction.
  TSize size{};
  GetTextExtentPoint32A(canvas->Handle(), text.data(), static_cast<int32_t>(text.size()), &size);
  return size;
}

void GetItemTextFaceExtent(AnsiStringView text, TCanvas* canvas, TRPItemOptions options, int32_t& ascent,
                           int32_t& descent) {
  if (IsUnicodeText(options)) {
    const WideString units = RawUnicodeToWide(text);
    GetTextFaceExtentW(canvas->Handle(), units.data(), static_cast<int32_t>(units.size()), &ascent, &descent);
  } else {
    GetTextFaceExtentA(canvas->Handle(), text.data(), static_cast<int32_t>(text.size()), &ascent, &descent);
  }
}

// extents[i] is the edge after character i. A zero-width character's step is taken off its own
// edge and every later one: extents 10, 15, 25 with character 1 zero-width become 10, 10, 20. fit
// then only grows. Returns whether any step was removed.
bool RemoveZeroWidthExtents(const WideChar* text, int32_t count, int32_t* extents, int32_t& fit, int32_t maxExtent) {
  // One pass: each edge moves left by the steps of the zero-width characters up to it.
  bool removed = false;
  int32_t removedWidth = 0, previous = 0;  // previous: the edge before, as measured
  for (int32_t i = 0; i < count; ++i) {
    const int32_t measured = extents[i];
    if (IsZeroWidthChar(text[i]) && measured != previous) {
      removedWidth += measured - previous;
      removed = true;
    }
    previous = measured;
    extents[i] = measured - removedWidth;
  }
  // Shifted edges may let more characters fit; fit stops at the first edge not below maxExtent.
  if (removed)
    while (fit < count && extents[fit] < maxExtent) ++fit;
  return removed;
}

void MeasureTextFit(TCanvas* canvas, AnsiStringView text, int32_t count, TSize& size, TRPItemOptions options,
                    int32_t* extents, int32_t& fit, int32_t maxExtent) {
  fit = 0;
  // An empty text leaves size as passed.
  if (count == 0) return;
  HDC dc = canvas->Handle();
  // count is in bytes here, and the measured extents are not corrected.
  if (!IsUnicodeText(options)) {
    GetTextExtentExPointA(dc, text.data(), count, maxExtent, &fit, extents, &size);
    return;
  }
  const WideString units = RawUnicodeToWide(text);
  // count is clipped to the units the raw text holds.
  MeasureWideTextFit(canvas, units.data(), std::min(count, static_cast<int32_t>(units.size())), size, extents, fit,
                     maxExtent);
}

void MeasureWideTextFit(TCanvas* canvas, const WideChar* units, int32_t count, TSize& size, int32_t* extents,
                        int32_t& fit, int32_t maxExtent) {
  std::vector<int32_t> ownExtents;
  // A caller without an extents array still gets a corrected fit when zero-width characters occur;
  // the local array serves only for that, and size stays as measured.
  if (!extents && HasZeroWidthChar(units, count)) {
    ownExtents.assign(static_cast<size_t>(count) + 1, 0);
    extents = ownExtents.data();
  }
  GetTextExtentExPointW(canvas->Handle(), units, count, maxExtent, &fit, extents, &size);
  if (extents) RemoveZeroWidthExtents(units, count, extents, fit, maxExtent);
}

void MeasureTailFit(const TTextTails& tails, const WideChar* text, size_t from, int32_t maxExtent,
                    std::vector<int32_t>& extents, int32_t& fit) {
  // A window on the tail's front, doubled until the fit lies inside it: the extents in
  // it are the whole tail's, and so is a fit short of its end.
  constexpr size_t FirstWindowUnits = 64;
  const size_t length = tails.Length() - from;
  // The window doubles until fit falls inside it or it covers the tail: for a tail of 200 units,
  // 64, then 128, then 200.
  for (size_t count = std::min(length, FirstWindowUnits);; count = std::min(length, 2 * count)) {
    extents.assign(count, 0);
    const auto units = static_cast<int32_t>(count);
    tails.TailExtents(from, count, maxExtent, extents.data(), fit);
    RemoveZeroWidthExtents(text + from, units, extents.data(), fit, maxExtent);
    if (fit < units || count == length) return;
  }
}

void MeasureItemTextFit(TCanvas* canvas, AnsiStringView text, int32_t maxExtent, TRPItemOptions options,
                        int32_t* extents, int32_t& fit) {
  TSize size{};
  // count is the item's length in characters, from GetItemTextLength.
  MeasureTextFit(canvas, text, GetItemTextLength(text, options), size, options, extents, fit, maxExtent);
}

// --- Character placement -------------------------------------------------------------

bool GetCaretPositionsBiDi(TCanvas* canvas, AnsiStringView text, int32_t* positions, int32_t expectedWidth,
                           TRPItemOptions options) {
  const int32_t n = GetItemTextLength(text, options);
  // positions has n + 1 entries, one caret position before each character and one after the last;
  // -1 marks positions placement has not yet set.
  std::fill(positions, positions + n + 1, -1);
  TPlacement placement;
  if (!PlaceText(canvas->Handle(), text, options, expectedWidth, true, placement)) return false;
  const bool unicode = IsUnicodeText(options);
  bool gaps = false;
  int32_t x = 0;
  for (int32_t visual = 0; visual < n; ++visual) {
    const int32_t logical = placement.LogicalAt[static_cast<size_t>(visual)];
    if (logical < 0) {
      gaps = true;
      continue;
    }
    int32_t advance = placement.Advances[static_cast<size_t>(visual)];
    // The unit at the visual index decides, as the placement reports it for
    // left-to-right text.
    if (unicode && IsZeroWidthChar(placement.Units[static_cast<size_t>(visual)])) advance = 0;
    // A Hebrew-class (right-to-left) character sets the caret after it at its left edge x, else at
    // its right edge plus 1; position 0 takes the first logical character's opposite edge. A
    // left-to-right character at 0 with advance 7 gives positions[1] = 8 and positions[0] = 0.
    if (placement.Classes[static_cast<size_t>(logical)] == GCPCLASS_HEBREW) {
      positions[logical + 1] = x;
      if (logical == 0) positions[0] = x + advance;
    } else {
      positions[logical + 1] = x + advance + 1;
      if (logical == 0) positions[0] = x;
    }
    x += advance;
  }
  // Visual slots without a character leave carets unset; each takes the one before it, position 0
  // taking 0.
  if (gaps)
    for (int32_t i = 0; i <= n; ++i)
      if (positions[i] == -1) positions[i] = i == 0 ? 0 : positions[i - 1];
  return true;
}

bool GetCharRangeXBiDi(TCanvas* canvas, AnsiStringView text, int32_t first, int32_t count, TRPItemOptions options,
                       int32_t expectedWidth, int32_t& left, int32_t& right) {
  const int32_t n = GetItemTextLength(text, options);
  // first is 1-based, so characters first .. first + count - 1 must lie within 1 .. n.
  if (first < 1 || count < 0 || first + count - 1 > n) return false;
  std::vector<int32_t> positions(static_cast<size_t>(n) + 1);
  if (!GetCaretPositionsBiDi(canvas, text, positions.data(), expectedWidth, options)) return false;
  left = positions[static_cast<size_t>(first - 1)];
  right = positions[static_cast<size_t>(first + count - 1)];
  // In right-to-left text the caret before the range can lie right of the one after it, hence the
  // swap.
  if (left > right) std::swap(left, right);
  return true;
}

bool DrawTextRangeBiDi(int32_t x, int32_t y, int32_t expectedWidth, TRPItemOptions options, int32_t last, int32_t first,
                       TCanvas* canvas, AnsiStringView text, int32_t height) {
  const int32_t n = GetItemTextLength(text, options);
  // The range is clamped to 1 .. n.
  first = std::max(first, 1);
  last = std::min(last, n);
  HDC dc = canvas->Handle();
  TPlacement placement;
  if (!PlaceText(dc, text, options, expectedWidth, false, placement)) return false;
  // Logical characters (0-based) still to draw.
  std::vector<uint8_t> pending(static_cast<size_t>(n), 0);
  for (int32_t i = first - 1; i < last; ++i) pending[static_cast<size_t>(i)] = 1;
  const auto visualOf = [&](int32_t logical) {
    return static_cast<int32_t>(placement.VisualOf[static_cast<size_t>(logical)]);
  };
  const auto isPending = [&](int32_t logical) {
    return logical >= 0 && logical < n && pending[static_cast<size_t>(logical)];
  };
  // Each pass starts at the leftmost pending character in visual order and grows the run over
  // logical neighbours that are pending and visually adjacent, so text of mixed direction is drawn
  // run by run until none is pending.
  for (;;) {
    int32_t start = -1;
    for (int32_t visual = 0; visual < n && start < 0; ++visual) {
      const int32_t logical = placement.LogicalAt[static_cast<size_t>(visual)];
      if (isPending(logical)) start = logical;
    }
    if (start < 0) break;
    // The run: neighbouring logical characters whose visual positions follow on.
    int32_t lo = start, hi = start;
    while (isPending(hi + 1) && std::abs(visualOf(hi + 1) - visualOf(hi)) == 1) ++hi;
    while (isPending(lo - 1) && std::abs(visualOf(lo - 1) - visualOf(lo)) == 1) --lo;
    int32_t firstVisual = n, lastVisual = -1;
    for (int32_t logical = lo; logical <= hi; ++logical) {
      pending[static_cast<size_t>(logical)] = 0;
      firstVisual = std::min(firstVisual, visualOf(logical));
      lastVisual = std::max(lastVisual, visualOf(logical));
    }
    int32_t offset = 0, runWidth = 0;
    // offset sums the advances left of the run and runWidth those inside it: advances 5, 6, 7 with
    // the run at visual 1 .. 2 give offset 5 and width 13.
    for (int32_t visual = 0; visual <= lastVisual; ++visual)
      (visual < firstVisual ? offset : runWidth) += placement.Advances[static_cast<size_t>(visual)];
    const TRect clip{x + offset, y, x + offset + runWidth, y + height};
    // The whole text is drawn at x every time and clipped to the run, with ETO_OPAQUE filling the
    // clip's background.
    if (IsUnicodeText(options))
      ExtTextOutW(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &clip, placement.Units.data(),
                  static_cast<uint32_t>(placement.Units.size()), nullptr);
    else
      ExtTextOutA(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &clip, text.data(), static_cast<uint32_t>(text.size()), nullptr);
  }
  return true;
}

bool TryDrawTextRangeBiDi(int32_t x, int32_t y, int32_t expectedWidth, TRPItemOptions options, int32_t last,
                          int32_t first, TCanvas* canvas, AnsiStringView text, int32_t height, bool needsBiDi) {
  // Without needsBiDi no placement is done and the result is false.
  return needsBiDi && DrawTextRangeBiDi(x, y, expectedWidth, options, last, first, canvas, text, height);
}
