/*
 * Answers the text-metric and text-extent queries of a device context from the selected font's
 * metrics and from TextLayout's advances and visual order. Each 8-bit entry decodes its bytes with
 * DecodeAnsiForFont, runs the UTF-16 path, and maps the results back to bytes through ByteUnit.
 * Extents come from UnitAdvances and ExtentsOfAdvances. Character placement adds the levels and
 * order from VisualOrder to lay the units out left to right. Every public entry rejects a null dc,
 * and the counted ones also reject a negative count, or null text with a positive count.
 */
#include "platform/graphics/TextMetrics.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/Surrogates.h"
#include "platform/graphics/FontFace.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextShaping.h"

namespace {

// Fills either TEXTMETRICW or TEXTMETRICA. The struct is zeroed first, so any field not set here
// reads 0.
template <typename Metric>
void FillTextMetrics(HDC dc, Metric* tm) {
  const TFontObject& font = dc->SelectedFont();
  const LOGFONTW& lf = font.LogFont();
  const TFontMetrics& m = font.Sized().Metrics();
  *tm = Metric{};
  tm->tmHeight = m.Height;
  tm->tmAscent = m.Ascent;
  tm->tmDescent = m.Descent;
  tm->tmInternalLeading = m.InternalLeading;
  tm->tmExternalLeading = m.ExternalLeading;
  tm->tmAveCharWidth = m.AveCharWidth;
  tm->tmMaxCharWidth = m.MaxCharWidth;
  // A font requested with FW_DONTCARE reports FW_NORMAL.
  tm->tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
  tm->tmDigitizedAspectX = ScreenPixelsPerInch;
  tm->tmDigitizedAspectY = ScreenPixelsPerInch;
  tm->tmFirstChar = 0x20;
  // The last character depends on the field's width: 0xFF where it is one byte, 0xFFFC otherwise.
  tm->tmLastChar = static_cast<decltype(tm->tmLastChar)>(sizeof(tm->tmLastChar) == 1 ? 0xFF : 0xFFFC);
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = lf.lfItalic ? 0xFF : 0;
  tm->tmUnderlined = lf.lfUnderline ? 0xFF : 0;
  tm->tmStruckOut = lf.lfStrikeOut ? 0xFF : 0;
  // TMPF_FIXED_PITCH is set for a face that is not fixed pitch, following GDI's convention that
  // the bit marks variable pitch.
  tm->tmPitchAndFamily = static_cast<uint8_t>(TMPF_VECTOR | TMPF_TRUETYPE | (m.FixedPitch ? 0 : TMPF_FIXED_PITCH));
  tm->tmCharSet = lf.lfCharSet;
}

// Always succeeds. dx and fit are filled per unit by ExtentsOfAdvances, and size gets the summed
// width and the height that UnitAdvances reports.
bool ExtentEx(HDC dc, WideStringView text, int32_t maxExtent, int32_t* fit, int32_t* dx, TSize* size) {
  std::vector<int32_t> advances(text.size());
  int32_t height = 0;
  UnitAdvances(dc, text, advances.data(), &height);
  const int64_t width = ExtentsOfAdvances(advances.data(), advances.size(), maxExtent, dx, fit);
  if (size) *size = TSize{static_cast<int32_t>(width), height};
  return true;
}

bool ExtentExAnsi(HDC dc, const char* text, int32_t count, int32_t maxExtent, int32_t* fit, int32_t* dx, TSize* size) {
  TAnsiText wide = DecodeAnsiForFont(dc, text, count);
  std::vector<int32_t> unitDx(wide.Text.size());
  int32_t unitFit = 0;
  // Measures per unit first; the loop below turns unit extents and the unit fit into per-byte
  // ones.
  ExtentEx(dc, wide.Text, maxExtent, &unitFit, unitDx.data(), size);
  int32_t previous = 0;
  int32_t byteFit = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t unit = wide.ByteUnit[static_cast<size_t>(i)];
    // A lead byte (-1) repeats the extent before its character. Bytes [A, lead, trail] with unit
    // dx [7, 19] give byte dx [7, 7, 19].
    int32_t extent = unit < 0 ? previous : unitDx[static_cast<size_t>(unit)];
    if (dx) dx[i] = extent;
    // Only a byte that ends a unit can raise byteFit, so a double-byte character fits with both
    // bytes or not at all.
    if (unit >= 0 && unit < unitFit) byteFit = i + 1;
    previous = extent;
  }
  if (fit) *fit = byteFit;
  return true;
}

}  // namespace

bool GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  if (!dc || !metrics) return false;
  FillTextMetrics(dc, metrics);
  return true;
}

bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  if (!dc || !metrics) return false;
  FillTextMetrics(dc, metrics);
  return true;
}

uint32_t GetOutlineTextMetricsW(HDC dc, uint32_t bytes, OUTLINETEXTMETRICW* metrics) {
  if (!dc) return 0;
  // A null buffer asks for the size needed. A buffer shorter than the structure gets 0 and is left
  // untouched.
  if (!metrics) return sizeof(OUTLINETEXTMETRICW);
  if (bytes < sizeof(OUTLINETEXTMETRICW)) return 0;
  const TFontMetrics& m = dc->SelectedFont().Sized().Metrics();
  *metrics = OUTLINETEXTMETRICW{};
  metrics->otmSize = sizeof(OUTLINETEXTMETRICW);
  FillTextMetrics(dc, &metrics->otmTextMetrics);
  metrics->otmEMSquare = static_cast<uint32_t>(m.Ppem);
  metrics->otmAscent = m.Ascent;
  // The outline descent is stored negated, while the TEXTMETRIC descent filled above stays as the
  // metrics give it.
  metrics->otmDescent = -m.Descent;
  // A negative line gap is clamped to 0 before going into the unsigned field.
  metrics->otmLineGap = static_cast<uint32_t>(std::max(m.LineGap, 0));
  metrics->otmsStrikeoutSize = static_cast<uint32_t>(m.StrikeoutSize);
  metrics->otmsStrikeoutPosition = m.StrikeoutPosition;
  metrics->otmsUnderscoreSize = m.UnderscoreSize;
  metrics->otmsUnderscorePosition = m.UnderscorePosition;
  return sizeof(OUTLINETEXTMETRICW);
}

uint32_t GetOutlineTextMetricsA(HDC dc, uint32_t bytes, OUTLINETEXTMETRICA* metrics) {
  // Goes through the wide entry, including its null and size checks.
  return GetOutlineTextMetricsW(dc, bytes, metrics);
}

bool GetTextExtentPoint32W(HDC dc, const WideChar* text, int32_t count, TSize* size) {
  // A maxExtent of 0 with no fit or dx asks for the size only.
  return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

bool GetTextExtentPoint32A(HDC dc, const char* text, int32_t count, TSize* size) {
  return GetTextExtentExPointA(dc, text, count, 0, nullptr, nullptr, size);
}

bool GetSeparableAdvancesW(HDC dc, const WideChar* text, int32_t count, int32_t* advances) {
  if (!dc || count < 0 || (count > 0 && !text)) return false;
  const WideStringView units(text, static_cast<size_t>(count));
  // Any surrogate unit fails the call before anything is measured.
  if (std::any_of(units.begin(), units.end(), [](WideChar unit) { return IsSurrogate(unit); })) return false;
  // As ExtentEx measures any run: the face's characters, each advancing by its own.
  WideString faceText;
  // Succeeds only when PlainAdvances can measure the face text directly; unlike UnitAdvances,
  // there is no shaping fallback here.
  return PlainAdvances(dc, FaceText(dc, units, faceText), advances) >= 0;
}

bool GetSeparableAdvancesA(HDC dc, const char* text, int32_t count, int32_t* advances) {
  if (!dc || count < 0 || (count > 0 && !text)) return false;
  const TAnsiText wide = DecodeAnsiForFont(dc, text, count);
  // Only text that decodes to one unit per byte is accepted, so the advances line up with the
  // caller's bytes.
  return wide.Text.size() == static_cast<size_t>(count) && GetSeparableAdvancesW(dc, wide.Text.data(), count, advances);
}

bool GetTextExtentPointW(HDC dc, const WideChar* text, int32_t count, TSize* size) {
  return GetTextExtentPoint32W(dc, text, count, size);
}

bool GetTextExtentPointA(HDC dc, const char* text, int32_t count, TSize* size) {
  return GetTextExtentPoint32A(dc, text, count, size);
}

bool GetTextFaceExtentW(HDC dc, const WideChar* text, int32_t count, int32_t* ascent, int32_t* descent) {
  if (!dc || count < 0 || (count > 0 && !text)) return false;
  WideString faceText;
  // The text is always shaped here, because the ascent and descent are taken from the shaped
  // result.
  const TShapedText shaped =
      ShapeText(dc, FaceText(dc, WideStringView(text ? text : u"", static_cast<size_t>(count)), faceText));
  if (ascent) *ascent = shaped.Ascent;
  if (descent) *descent = shaped.Descent;
  return true;
}

bool GetTextFaceExtentA(HDC dc, const char* text, int32_t count, int32_t* ascent, int32_t* descent) {
  if (!dc || count < 0 || (count > 0 && !text)) return false;
  const TAnsiText wide = DecodeAnsiForFont(dc, text, count);
  return GetTextFaceExtentW(dc, wide.Text.data(), static_cast<int32_t>(wide.Text.size()), ascent, descent);
}

bool GetTextExtentExPointW(HDC dc, const WideChar* text, int32_t count, int32_t maxExtent, int32_t* fit, int32_t* dx,
                           TSize* size) {
  if (!dc || count < 0 || (count > 0 && !text)) return false;
  // A null text with count 0 is read as an empty string.
  return ExtentEx(dc, WideStringView(text ? text : u"", static_cast<size_t>(count)), maxExtent, fit, dx, size);
}

bool GetTextExtentExPointA(HDC dc, const char* text, int32_t count, int32_t maxExtent, int32_t* fit, int32_t* dx,
                           TSize* size) {
  if (!dc || count < 0 || (count > 0 && !text)) return false;
  return ExtentExAnsi(dc, text, count, maxExtent, fit, dx, size);
}

uint32_t GetCharacterPlacementW(HDC dc, const WideChar* text, int32_t count, int32_t maxExtent, GCP_RESULTSW* results,
                                uint32_t flags) {
  if (!dc || count < 0 || (count > 0 && !text)) return 0;
  // A results structure that declares itself smaller than GCP_RESULTSW fails the call.
  if (results && results->lStructSize < sizeof(GCP_RESULTSW)) return 0;
  WideStringView view(text ? text : u"", static_cast<size_t>(count));
  const size_t n = view.size();
  std::vector<int32_t> advances(n);
  int32_t height = 0;
  int64_t width = UnitAdvances(dc, view, advances.data(), &height);
  std::vector<int32_t> visualToLogical;
  std::vector<uint8_t> levels;
  // The base direction is right to left when the context's text alignment includes TA_RTLREADING.
  VisualOrder(view, (dc->State.TextAlign & TA_RTLREADING) != 0, visualToLogical, levels);
  if (results) {
    std::vector<int32_t> leftOf(n);  // x of each logical unit's left edge
    int64_t x = 0;
    // Walks the visual positions left to right, with x as the left edge of the unit at v. The
    // output strings and lpDx come out in visual order, while lpOrder maps each logical unit to
    // its visual slot.
    for (size_t v = 0; v < n; ++v) {
      size_t logical = static_cast<size_t>(visualToLogical[v]);
      leftOf[logical] = static_cast<int32_t>(x);
      WideChar c = view[logical];
      // An odd level means right to left. A character with a mirror is swapped there, so '(' shows
      // as ')'.
      if (levels[logical] & 1) {
        FriBidiChar mirrored = c;
        if (fribidi_get_mirror_char(c, &mirrored)) c = static_cast<WideChar>(mirrored);
      }
      if (results->lpOutString) results->lpOutString[v] = c;
      if (results->lpGlyphs) results->lpGlyphs[v] = c;
      if (results->lpDx) results->lpDx[v] = advances[logical];
      if (results->lpOrder) results->lpOrder[logical] = static_cast<uint32_t>(v);
      x += advances[logical];
    }
    int32_t fitting = 0;
    int64_t logicalX = 0;
    for (size_t i = 0; i < n; ++i) {
      // A right-to-left unit's caret stands at its right edge, where it starts logically; any
      // other unit's caret stands at its left edge.
      if (results->lpCaretPos) results->lpCaretPos[i] = (levels[i] & 1) ? leftOf[i] + advances[i] : leftOf[i];
      if (results->lpClass) {
        FriBidiCharType type = fribidi_get_bidi_type(view[i]);
        // Classes come from FriBidi's type: any right-to-left type counts as Hebrew, then numbers,
        // then letters, and everything else is neutral.
        results->lpClass[i] = static_cast<char>(FRIBIDI_IS_RTL(type)      ? GCPCLASS_HEBREW
                                                : FRIBIDI_IS_NUMBER(type) ? GCPCLASS_LATINNUMBER
                                                : FRIBIDI_IS_LETTER(type) ? GCPCLASS_LATIN
                                                                          : GCPCLASS_NEUTRAL);
      }
      logicalX += advances[i];
      // Fit is counted over the leading units in logical order, as in ExtentsOfAdvances.
      if (logicalX <= maxExtent && fitting == static_cast<int32_t>(i)) fitting = static_cast<int32_t>(i) + 1;
    }
    results->nGlyphs = static_cast<uint32_t>(n);
    // Without GCP_MAXEXTENT, every unit counts as fitting.
    results->nMaxFit = (flags & GCP_MAXEXTENT) ? fitting : static_cast<int32_t>(n);
  }
  // Packs the width into the low 16 bits and the height into the high 16; width 300 and height 16
  // give 0x0010012C.
  return (static_cast<uint32_t>(width) & 0xFFFF) | (static_cast<uint32_t>(height) << 16);
}

uint32_t GetCharacterPlacementA(HDC dc, const char* text, int32_t count, int32_t maxExtent, GCP_RESULTSA* results,
                                uint32_t flags) {
  if (!dc || count < 0 || (count > 0 && !text)) return 0;
  if (results && results->lStructSize < sizeof(GCP_RESULTSA)) return 0;
  TAnsiText wide = DecodeAnsiForFont(dc, text, count);
  const size_t units = wide.Text.size();
  std::vector<uint32_t> order(units);
  std::vector<int32_t> dx(units), caret(units);
  std::vector<char> classes(units);
  std::vector<WideChar> visual(units);
  // Scratch arrays sized in units receive the wide results before they are mapped back to bytes.
  GCP_RESULTSW w;
  w.lpOrder = order.data();
  w.lpDx = dx.data();
  w.lpCaretPos = caret.data();
  w.lpClass = classes.data();
  w.lpOutString = visual.data();
  const uint32_t size = GetCharacterPlacementW(dc, wide.Text.data(), static_cast<int32_t>(units), maxExtent, &w, flags);
  if (!results) return size;
  const uint32_t codePage = CharsetCodePage(dc->SelectedFont().LogFont().lfCharSet);
  int32_t fitBytes = 0;
  for (int32_t i = 0; i < count; ++i) {
    // A lead byte takes the character its trail byte ends.
    int32_t unit = wide.ByteUnit[static_cast<size_t>(i)];
    // DecodeAnsi marks a lead byte only when a trail byte follows, so i + 1 is in range here.
    if (unit < 0) unit = wide.ByteUnit[static_cast<size_t>(i) + 1];
    const size_t u = static_cast<size_t>(unit);
    if (results->lpOrder) results->lpOrder[i] = order[u];
    if (results->lpCaretPos) results->lpCaretPos[i] = caret[u];
    if (results->lpClass) results->lpClass[i] = classes[u];
    // The wide call's nMaxFit counts units; a byte fits when its unit does.
    if (unit < w.nMaxFit) fitBytes = i + 1;
  }
  for (size_t v = 0; v < units; ++v) {
    // Each visual unit is turned back into one byte; a unit that does not encode to exactly one
    // byte becomes '?'.
    const AnsiString bytes = WideToAnsi(WideStringView(&visual[v], 1), codePage);
    const char byte = bytes.size() == 1 ? bytes[0] : '?';
    if (results->lpOutString) results->lpOutString[v] = byte;
    if (results->lpGlyphs) results->lpGlyphs[v] = byte;
    if (results->lpDx) results->lpDx[v] = dx[v];
  }
  // The glyph count and the visual arrays are in units, not bytes, so a double-byte character
  // fills one slot.
  results->nGlyphs = static_cast<uint32_t>(units);
  results->nMaxFit = fitBytes;
  return size;
}

uint32_t GetFontLanguageInfo(HDC dc) {
  if (!dc) return GCP_ERROR;
  uint8_t charset = dc->SelectedFont().LogFont().lfCharSet;
  // Only the Hebrew and Arabic character sets report that text may need reordering.
  return charset == HEBREW_CHARSET || charset == ARABIC_CHARSET ? GCP_REORDER : 0;
}
