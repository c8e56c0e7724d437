// Text styles on a canvas: selecting the font, colouring for a draw state and colour
// mode, and the default drawing of a run.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/Numbers.h"
#include "platform/base/TextUtils.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/PenBrush.h"
#include "platform/graphics/TextDraw.h"
#include "platform/graphics/TextMetrics.h"
#include "richtext/model/RPFontInfo.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPUnicode.h"
#include "richtext/model/RPUnicodeCanvas.h"

void TCustomRPFontInfo::GetLogFont(LOGFONTA& logFont, TCanvas& canvas, bool useCollectionPixelsPerInch) const {
  // Zeroing first leaves lfWidth 0, so the mapper picks the width, and keeps the face name
  // terminated, since at most LF_FACESIZE - 1 bytes are copied into it.
  logFont = LOGFONTA{};
  const int32_t collectionPpi = CollectionPixelsPerInch();
  const int32_t ppi = useCollectionPixelsPerInch && collectionPpi != 0 ? collectionPpi : canvas.Font().PixelsPerInch();
  // A negative height asks for the character height: 10 points at 96 pixels per inch gives
  // -MulDiv(10, 96, 72) = -13.
  logFont.lfHeight = -MulDiv(Size, ppi, 72);
  logFont.lfWeight = Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  logFont.lfItalic = Style.Contains(fsItalic) ? 1 : 0;
  logFont.lfUnderline = Style.Contains(fsUnderline) ? 1 : 0;
  logFont.lfStrikeOut = Style.Contains(fsStrikeOut) ? 1 : 0;
  logFont.lfCharSet = Charset;
  const size_t length = std::min(FontName.size(), static_cast<size_t>(LF_FACESIZE - 1));
  std::memcpy(logFont.lfFaceName, FontName.data(), length);
}

void TCustomRPFontInfo::Apply(TCanvas& canvas, TRPBiDiMode defBiDiMode, bool useCollectionPixelsPerInch) const {
  TFont& font = canvas.Font();
  // At the normal width the font's properties are set one by one, each only when it differs (the
  // name compared without case), so an unchanged font is not rebuilt; Style is written every time.
  if (CharScale == 100) {
    font.SetStyle(Style);
    const int32_t collectionPpi = CollectionPixelsPerInch();
    // With a collection PixelsPerInch the height is set in pixels for that resolution; otherwise
    // Size is set in points at the canvas font's own resolution.
    if (useCollectionPixelsPerInch && collectionPpi != 0) {
      const int32_t height = -MulDiv(Size, collectionPpi, 72);
      if (font.Height() != height) font.SetHeight(height);
    } else if (font.Size() != Size) {
      font.SetSize(Size);
    }
    if (!AnsiSameText(font.Name(), FontName)) font.SetName(FontName);
    if (font.Charset() != Charset) font.SetCharset(Charset);
  } else {
    LOGFONTA logFont;
    GetLogFont(logFont, canvas, useCollectionPixelsPerInch);
    // The unscaled font is selected first so that the text metrics report its natural average
    // width.
    font.SetHandle(CreateFontIndirectA(&logFont));
    TEXTMETRICA metrics;
    int32_t averageWidth = 0;
    if (GetTextMetricsA(canvas.Handle(), &metrics))
      averageWidth = metrics.tmAveCharWidth;
    else
      averageWidth = canvas.TextWidth("x");
    // An average width of 7 with CharScale 150 gives lfWidth 10 (1050 / 100, truncated); the
    // second font replaces the first.
    logFont.lfWidth = averageWidth * CharScale / 100;
    font.SetHandle(CreateFontIndirectA(&logFont));
  }
  ApplyBiDiMode(canvas, defBiDiMode);
}

void TCustomRPFontInfo::ApplyBiDiMode(TCanvas& canvas, TRPBiDiMode defBiDiMode) const {
  HDC dc = canvas.Handle();
  // An unspecified style direction takes defBiDiMode; when that is unspecified too, the third case
  // runs.
  switch (BiDiMode == rpbdUnspecified ? defBiDiMode : BiDiMode) {
    case rpbdLeftToRight:
      // An explicit direction resets the character extra to 0; only the unspecified case applies
      // CharSpacing.
      SetTextCharacterExtra(dc, 0);
      SetTextAlign(dc, TA_LEFT);
      break;
    case rpbdRightToLeft:
      SetTextCharacterExtra(dc, 0);
      SetTextAlign(dc, TA_RTLREADING);
      break;
    case rpbdUnspecified:
      // Reads left to right where its letters do not say otherwise, also after text that
      // was drawn right to left on this canvas.
      SetTextCharacterExtra(dc, CharSpacing);
      // Only the right-to-left reading bit is cleared; the other alignment bits set on the canvas
      // are kept.
      SetTextAlign(dc, GetTextAlign(dc) & ~static_cast<uint32_t>(TA_RTLREADING));
      break;
  }
}

void TCustomRPFontInfo::ApplyColor(TCanvas& canvas, const TRPStyle& rpStyle, TRPTextDrawStates drawState, bool printing,
                                   TRPColorMode colorMode) const {
  // Selection wins over hover, and hover over the printing colour mode; unselected text on screen
  // keeps Color and BackColor.
  TColor textColor = Color, backColor = BackColor;
  if (drawState.Contains(rptsSelected)) {
    const bool focused = drawState.Contains(rptsControlFocused);
    backColor = focused ? rpStyle.SelColor : rpStyle.InactiveSelColor;
    textColor = focused ? rpStyle.SelTextColor : rpStyle.InactiveSelTextColor;
    // A selection text colour of clNone keeps the style's own text colour, while the selection
    // background is used as given.
    if (textColor == clNone) textColor = Color;
  } else if (drawState.Contains(rptsHover)) {
    textColor = rpStyle.GetHoverColorByColor(HoverColor);
    if (textColor == clNone) textColor = Color;
    backColor = HoverBackColor;
  } else if (printing) {
    switch (colorMode) {
      case rpcmColor:
        break;
      case rpcmPrinterColor:
        textColor = ResolveSystemColorForPrinting(Color);
        backColor = ResolveSystemColorForPrinting(BackColor);
        break;
      case rpcmGrayScale:
        textColor = ColorToGray(ResolveSystemColorForPrinting(Color));
        backColor = ColorToGray(ResolveSystemColorForPrinting(BackColor));
        break;
      case rpcmBlackAndWhite:
        // Without a background the text is black unless it resolves to white; with one, dark text
        // on a light back prints black on white, otherwise white on black.
        if (BackColor == clNone) {
          textColor = ResolveSystemColorForPrinting(Color) == clWhite ? clWhite : clBlack;
        } else if (ColorLuminance(ResolveSystemColorForPrinting(Color)) <
                   ColorLuminance(ResolveSystemColorForPrinting(BackColor))) {
          backColor = clWhite;
          textColor = clBlack;
        } else {
          backColor = clBlack;
          textColor = clWhite;
        }
        break;
      case rpcmBlackOnWhite:
        textColor = clBlack;
        backColor = clNone;
        break;
    }
  }
  canvas.Font().SetColor(textColor);
  canvas.Brush().SetColor(backColor);
  // clNone means no background: the brush is made clear so the text draws over what is already
  // there.
  canvas.Brush().SetStyle(backColor == clNone ? bsClear : bsSolid);
}

namespace {

// The run's text in the form the wide or 8-bit calls take.
struct TRunText {
  // The text is converted once here: unicode runs hold their UTF-16 units in the bytes of text and
  // are turned into a wide string.
  TRunText(const AnsiString& text, bool unicode) : Unicode(unicode) {
    if (unicode)
      Wide = RawUnicodeToWide(text);
    else
      Narrow = text;
  }
  int32_t Count() const { return static_cast<int32_t>(Unicode ? Wide.size() : Narrow.size()); }
  uint32_t CharAt(int32_t i) const {
    // 8-bit characters are read unsigned, so codes above 127 such as 0xA0 compare as their code
    // values.
    return Unicode ? Wide[static_cast<size_t>(i)] : static_cast<uint8_t>(Narrow[static_cast<size_t>(i)]);
  }
  void TextOut(HDC dc, int32_t x, int32_t y) const {
    if (Unicode)
      TextOutW(dc, x, y, Wide.data(), Count());
    else
      TextOutA(dc, x, y, Narrow.data(), Count());
  }
  void ExtTextOut(HDC dc, int32_t x, int32_t y, const int32_t* dx) const {
    if (Unicode)
      ExtTextOutW(dc, x, y, 0, nullptr, Wide.data(), static_cast<uint32_t>(Count()), dx);
    else
      ExtTextOutA(dc, x, y, 0, nullptr, Narrow.data(), static_cast<uint32_t>(Count()), dx);
  }
  // Width of one character (code) in the run's form.
  int32_t CharWidth(HDC dc, uint32_t code) const {
    TSize size{};
    if (Unicode) {
      const auto ch = static_cast<WideChar>(code);
      GetTextExtentPoint32W(dc, &ch, 1, &size);
    } else {
      const auto ch = static_cast<char>(code);
      GetTextExtentPoint32A(dc, &ch, 1, &size);
    }
    return size.cx;
  }
  void DrawChar(HDC dc, int32_t x, int32_t y, uint32_t code) const {
    if (Unicode) {
      const auto ch = static_cast<WideChar>(code);
      TextOutW(dc, x, y, &ch, 1);
    } else {
      const auto ch = static_cast<char>(code);
      TextOutA(dc, x, y, &ch, 1);
    }
  }
  // Visual order and advances from character placement; false when it fails.
  bool Place(HDC dc, std::vector<uint32_t>& order, std::vector<int32_t>& dx) const {
    // Both arrays hold one entry per character; the caller reads order[i] as the visual slot of
    // logical character i, and dx per visual slot.
    const int32_t n = Count();
    order.assign(static_cast<size_t>(n), 0);
    dx.assign(static_cast<size_t>(n), 0);
    const uint32_t flags = GCP_REORDER | GCP_DIACRITIC | GCP_GLYPHSHAPE;
    if (Unicode) {
      GCP_RESULTSW results;
      results.lpOrder = order.data();
      results.lpDx = dx.data();
      results.nGlyphs = static_cast<uint32_t>(n);
      return GetCharacterPlacementW(dc, Wide.data(), n, 0, &results, flags) != 0;
    }
    GCP_RESULTSA results;
    results.lpOrder = order.data();
    results.lpDx = dx.data();
    results.nGlyphs = static_cast<uint32_t>(n);
    return GetCharacterPlacementA(dc, Narrow.data(), n, 0, &results, flags) != 0;
  }

  bool Unicode;
  WideString Wide;
  AnsiString Narrow;
};

constexpr uint32_t SpaceSign = 0xB7;  // middle dot
constexpr uint32_t NbspSign = 0xB0;   // degree sign
constexpr uint32_t NonBreakingSpace = 0xA0;

// Signs over spaces (and, when placement works, non-breaking spaces), centred on the
// character they stand for; the canvas brush is clear.
void DrawVisibleSpaces(const TRunText& run, TCanvas& canvas, int32_t x, int32_t y) {
  HDC dc = canvas.Handle();
  const TRPSpecialCharacters visible = GetRPVisibleSpecialCharacters();
  std::vector<uint32_t> order;
  std::vector<int32_t> dx;
  const int32_t n = run.Count();
  // With placement the run is walked in visual order, so signs land over their characters also in
  // reordered text; without it only ordinary spaces get signs, at logical positions.
  if (run.Place(dc, order, dx)) {
    std::vector<int32_t> logicalAt(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < n; ++i)
      if (order[static_cast<size_t>(i)] < static_cast<uint32_t>(n)) logicalAt[order[static_cast<size_t>(i)]] = i;
    const int32_t extra = GetTextCharacterExtra(dc);
    for (int32_t v = 0; v < n; ++v) {
      const uint32_t ch = run.CharAt(logicalAt[static_cast<size_t>(v)]);
      uint32_t sign = 0;
      if (ch == 0x20 && visible.Contains(rpscSpace))
        sign = SpaceSign;
      else if (ch == NonBreakingSpace && visible.Contains(rpscNBSP))
        sign = NbspSign;
      if (sign) {
        // Centres the sign over its character: a space 4 pixels wide and a dot 6 wide give
        // round(-1.0) = -1, one pixel to the left.
        const int32_t shift = static_cast<int32_t>(Round((run.CharWidth(dc, ch) - run.CharWidth(dc, sign)) / 2.0));
        run.DrawChar(dc, x + shift, y, sign);
      }
      x += dx[static_cast<size_t>(v)] + extra;
    }
    return;
  }
  if (!visible.Contains(rpscSpace)) return;
  std::vector<int32_t> extents(static_cast<size_t>(n), 0);
  int32_t fit = 0;
  TSize size{};
  if (run.Unicode)
    GetTextExtentExPointW(dc, run.Wide.data(), n, 0, &fit, extents.data(), &size);
  else
    GetTextExtentExPointA(dc, run.Narrow.data(), n, 0, &fit, extents.data(), &size);
  // extents holds widths from the run's start, so character i begins at the extent of i - 1:
  // extents 5, 9, 14 put the third character at x + 9.
  for (int32_t i = 0; i < n; ++i)
    if (run.CharAt(i) == 0x20) run.DrawChar(dc, x + (i > 0 ? extents[static_cast<size_t>(i - 1)] : 0), y, SpaceSign);
}

// Draws the run with explicit advances: stretched to width - spaceBefore, or each
// advance grown by addEach. False (nothing drawn) for one character or less, or when
// stretching has nothing to do.
bool DrawFitted(const AnsiString& text, const TRunText& run, TCanvas& canvas, int32_t x, int32_t y, int32_t width,
                int32_t spaceBefore, bool stretch, int32_t addEach) {
  const int32_t n = run.Count();
  if (n <= 1) return false;
  const TRPItemOptions options = run.Unicode ? rpioUnicode : TRPItemOptions{0};
  std::vector<int32_t> dx(static_cast<size_t>(n), 0);
  int32_t fit = 0;
  MeasureItemTextFit(&canvas, text, 2 * width, options, dx.data(), fit);
  // Walking from the end turns the cumulative extents into per-character advances, each
  // subtraction still seeing the cumulative value before it: 5, 9, 14 become 5, 4, 5.
  for (int32_t i = n - 1; i > 0; --i) dx[static_cast<size_t>(i)] -= dx[static_cast<size_t>(i - 1)];
  if (stretch) {
    // rest is what width - spaceBefore leaves beyond the natural text width; a negative rest
    // narrows the advances.
    int32_t rest = width - spaceBefore - GetItemTextWidth(text, &canvas, options);
    if (rest == 0) return false;
    for (int32_t i = 0; i < n && rest != 0; ++i) {
      // Spreads rest over the remaining characters: rest 7 over 3 gives 2, then 5 / 2 = 2, then 3,
      // so the last character takes the remainder.
      const int32_t share = rest / (n - i);
      dx[static_cast<size_t>(i)] += share;
      rest -= share;
    }
  } else {
    // The caller zeroed the character extra on the device context, so it is carried here in the
    // advances instead.
    for (int32_t& advance : dx) advance += addEach;
  }
  run.ExtTextOut(canvas.Handle(), x, y, dx.data());
  return true;
}

}  // namespace

void TCustomRPFontInfo::DrawStyleText(const AnsiString& text, bool unicode, TCanvas& canvas, int32_t styleNo,
                                      int32_t spaceBefore, int32_t left, int32_t top, int32_t width, int32_t height,
                                      TRPStyle& rpStyle, TRPTextDrawStates drawState, bool printing,
                                      bool previewCorrection, TRPColorMode colorMode, TRPBiDiMode defBiDiMode,
                                      TCustomRPData* rpData) const {
  const TRunText run(text, unicode);
  const int32_t textX = left + spaceBefore;
  bool drawn = false;
  // Changing and Changed bracket the draw, which works on the device context directly as well as
  // through the canvas.
  canvas.Changing();
  // Printing with no direction, the background is filled here and the brush cleared, so the text
  // itself draws transparent.
  if (printing && (BiDiMode == rpbdUnspecified ? defBiDiMode : BiDiMode) == rpbdUnspecified) {
    if (canvas.Brush().Style() != bsClear) {
      canvas.Pen().SetStyle(psClear);
      canvas.FillRect(TRect{left, top, left + width, top + height});
      canvas.Pen().SetStyle(psSolid);
      canvas.Brush().SetStyle(bsClear);
    }
    HDC dc = canvas.Handle();
    const int32_t extra = GetTextCharacterExtra(dc);
    // Preview correction stretches the run to the box, and a character extra is folded into
    // explicit advances; the extra is zeroed meanwhile so it is not applied twice, then restored.
    if (previewCorrection || extra != 0) {
      SetTextCharacterExtra(dc, 0);
      drawn = DrawFitted(text, run, canvas, textX, top, width, spaceBefore, previewCorrection, extra);
      SetTextCharacterExtra(dc, extra);
    }
  }
  if (!drawn) {
    run.TextOut(canvas.Handle(), textX, top);
    const TRPSpecialCharacters visible = GetRPVisibleSpecialCharacters();
    // Signs are drawn only in a special-characters draw state with spaces or non-breaking spaces
    // set visible; the clear brush keeps them from painting over the text.
    if (drawState.Contains(rptsSpecialCharacters) && (visible.Contains(rpscSpace) || visible.Contains(rpscNBSP))) {
      canvas.Brush().SetStyle(bsClear);
      DrawVisibleSpaces(run, canvas, textX, top);
    }
  }
  if (spaceBefore != 0 && !printing) {
    // An empty selected run paints its space before in the unselected colours, asked through the
    // style sheet; a refusal raises ERPStepEnded and nothing after it is drawn.
    if (drawState.Contains(rptsSelected) && text.empty()) {
      TRPTextDrawStates unselected = drawState;
      unselected.Exclude(rptsSelected);
      GoOnOrEndTheStep(rpStyle.ApplyStyleColor(canvas, styleNo, unselected, printing, colorMode, rpData));
    }
    if (canvas.Brush().Style() != bsClear) canvas.FillRect(TRect{left, top, left + spaceBefore, top + height});
  }
  canvas.Brush().SetStyle(bsClear);
  OUTLINETEXTMETRICA outline;
  // Outline metrics exist only for outline fonts; without them the underline is not carried across
  // the space before and the overline is 1 pixel thick.
  const bool haveOutline = GetOutlineTextMetricsA(canvas.Handle(), sizeof outline, &outline) != 0;
  if (spaceBefore != 0 && canvas.Font().Style().Contains(fsUnderline) && haveOutline) {
    canvas.Pen().SetColor(canvas.Font().Color());
    canvas.Pen().SetWidth(outline.otmsUnderscoreSize);
    canvas.Pen().SetStyle(psInsideFrame);
    // The underline's centre below the top: ascent 11, thickness 1 and position -2 give top + 11 +
    // 0 + 2 = top + 13.
    const int32_t y =
        top + outline.otmTextMetrics.tmAscent + outline.otmsUnderscoreSize / 2 - outline.otmsUnderscorePosition;
    canvas.MoveTo(left, y);
    // LineTo leaves out its end point, so the + 1 carries the line through the last pixel of the
    // space before.
    canvas.LineTo(left + spaceBefore + 1, y);
    canvas.Pen().SetStyle(psSolid);
  }
  if (StyleEx.Contains(rpfsOverline)) {
    canvas.Pen().SetWidth(haveOutline ? outline.otmsUnderscoreSize : 1);
    canvas.Pen().SetColor(canvas.Font().Color());
    canvas.MoveTo(left, top);
    canvas.LineTo(left + width, top);
  }
  canvas.Changed();
}
