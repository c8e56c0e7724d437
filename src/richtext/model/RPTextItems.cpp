/*
 * Implements three built-in rich-text item kinds: text runs, horizontal break lines and tabs. It
 * also registers their class infos with the item factory. Each kind answers boolean capability
 * queries, copies its own properties and saves itself to RPF as a header line. The header's
 * optional trailing fields are written by GetRPFHeaderExtra and parsed back by ReadRPFHeaderExtra,
 * and a text item adds one body line whose encoding RPFTextRecordMode chooses. Breaks and tabs
 * also draw on screen and printer canvases and export to HTML, RTF and plain text. Style
 * bookkeeping runs in two passes: MarkStylesInUse flags referenced text styles in a TRPStyleUsage,
 * then RenumberStyles shifts the stored numbers using that table's values.
 */
#include "richtext/model/RPTextItems.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Numbers.h"
#include "platform/graphics/PenBrush.h"
#include "platform/graphics/TextMetrics.h"
#include "richtext/model/RPData.h"
#include "richtext/model/RPFStreamHelpers.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPHtmlHelpers.h"
#include "richtext/model/RPStringHelpers.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPStyleSheetQueries.h"
#include "richtext/model/RPUnicode.h"

namespace {
// Whether stored UTF-16 holds a code unit that ends a raw UTF-16 line: U+2029 or U+0000.
bool HoldsUnicodeLineEnd(AnsiStringView raw) {
  // Steps two bytes at a time and reads each pair low byte first, so bytes 0x29, 0x20 give unit
  // 0x2029; a trailing odd byte is never examined because i + 1 must be in range.
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    // Casting each char through uint8_t first keeps a negative char from sign-extending into the
    // high bits of the unit.
    const auto unit = static_cast<uint16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
    if (unit == 0x2029 || unit == 0) return true;
  }
  return false;
}

// A header remainder counts as empty when nothing is left or it begins with NUL, CR or LF, which
// lets optional trailing header fields be absent.
bool RestIsEmpty(AnsiStringView rest) { return rest.empty() || rest[0] == '\0' || rest[0] == '\r' || rest[0] == '\n'; }

// Negative numbers, the rpDefaultTextStyle sentinel and numbers past the usage table are left
// unmarked.
void MarkTextStyle(TRPStyleUsage& usage, int32_t styleNo) {
  if (styleNo >= 0 && styleNo != rpDefaultTextStyle && styleNo < usage.TextStyles.Count())
    usage.TextStyles.SetItem(styleNo, 1);
}

// New number is old + 1 minus the table value, so style 5 with a table value of 3 becomes 3; the
// same range guard as MarkTextStyle lets other numbers pass unchanged.
void RenumberTextStyle(const TRPStyleUsage& usage, int32_t& styleNo) {
  if (styleNo >= 0 && styleNo != rpDefaultTextStyle && styleNo < usage.TextStyles.Count())
    styleNo = styleNo + 1 - usage.TextStyles[styleNo];
}
}  // namespace

// Each ClassInfo pairs the stored class name with a factory that creates that item type.
const TRPItemClassInfo TRPTextItemInfo::ClassInfo{"TRPTextItemInfo", &CreateRPItem<TRPTextItemInfo>};
const TRPItemClassInfo TRPBreakItemInfo::ClassInfo{"TRPBreakItemInfo", &CreateRPItem<TRPBreakItemInfo>};
const TRPItemClassInfo TRPTabItemInfo::ClassInfo{"TRPTabItemInfo", &CreateRPItem<TRPTabItemInfo>};

// Text items get a dedicated class slot, while breaks and tabs are registered under their built-in
// kind.
void RegisterTextItemClasses() {
  SetTextItemClass(&TRPTextItemInfo::ClassInfo);
  SetBuiltInItemClass(rpkindBreak, &TRPBreakItemInfo::ClassInfo);
  SetBuiltInItemClass(rpkindTab, &TRPTabItemInfo::ClassInfo);
}

// --- Text ---------------------------------------------------------------------------------

bool TRPTextItemInfo::GetBoolValueEx(TRPItemBoolQueryEx query, const IRPStyleSheet* rpStyle) const {
  // The three jump-related queries share one answer: true only when a style sheet is given and the
  // resolved text style is a jump style; hover repaint further needs that style to be hover
  // sensitive.
  switch (query) {
    case rpibqxJump:
    case rpibqxFocusable:
    case rpibqxJumpCursor:
      return rpStyle && rpStyle->IsTextStyleJump(ResolveStyleNo(rpStyle));
    case rpibqxHoverRepaint: {
      if (!rpStyle) return false;
      const int32_t styleNo = ResolveStyleNo(rpStyle);
      return rpStyle->IsTextStyleJump(styleNo) && rpStyle->IsTextStyleHoverSensitive(styleNo);
    }
    default:
      return TCustomRPItemInfo::GetBoolValueEx(query, rpStyle);
  }
}

void TRPTextItemInfo::ExecuteJump(TCustomRPData* rpData) {
  if (rpData && GetBoolValueEx(rpibqxJump, rpData->GetRPStyle())) rpData->ExecuteItemJump(JumpID);
}

// Writes the hint in double quotes and doubles each embedded quote, so a"b becomes "a""b"; an
// empty hint leaves s empty and SaveRPF then omits the field.
void TRPTextItemInfo::GetRPFHeaderExtra(TCustomRPData*, AnsiString& s) const {
  s.clear();
  if (Hint.empty()) return;
  s = "\"";
  for (char c : Hint) {
    if (c == '"') s += '"';
    s += c;
  }
  s += '"';
}

// Parses on a copy so rest advances only on success; an empty remainder succeeds and leaves Hint
// unchanged, and a bad quoted string fails without consuming anything.
bool TRPTextItemInfo::ReadRPFHeaderExtra(AnsiStringView& rest, IRPFStreaming&) {
  AnsiStringView at = rest;
  RPFSkipBlanks(at);
  if (RestIsEmpty(at)) return true;
  AnsiString hint;
  if (!RPFReadQuotedString(at, hint)) return false;
  Hint = std::move(hint);
  rest = at;
  return true;
}

TRPFBodyMode RPFTextRecordMode(AnsiStringView text, bool unicode, uint32_t rpfOptions) {
  // Text that would end its own line (CR, LF or NUL bytes; U+2029 or U+0000 in raw
  // UTF-16) goes in hexadecimal digits, which the reader decodes whatever the text's form.
  const bool hex =
      (unicode && !(rpfOptions & rpfoSaveBinary)) ||
      (unicode ? HoldsUnicodeLineEnd(text) : text.find_first_of(AnsiStringView("\r\n\0", 3)) != AnsiString::npos);
  // Unicode text not saved in binary mode always gets rpfbmHexText; otherwise ANSI "ab\ncd" gets
  // rpfbmHexText because of its LF, while "abcd" gets rpfbmHex.
  return hex ? rpfbmHexText : rpfbmHex;
}

// In hex mode, ANSI text is hex-encoded here directly; Unicode text and every other mode go
// through RPFWriteTextLine with the hex flag, so the reader must see the same mode in the header.
void RPFWriteTextRecordLine(TStream& stream, AnsiStringView text, bool unicode, TRPFBodyMode mode) {
  const bool hex = mode == rpfbmHexText;
  if (hex && !unicode)
    RPFWriteLine(stream, RPFStrToHex(text));
  else
    RPFWriteTextLine(stream, text, unicode, hex);
}

// Header fields in order: style text, a fixed 1, paragraph text, stored options, body mode, tag
// and, only when the hint is set, the quoted hint; the body line follows.
void TRPTextItemInfo::SaveRPF(TStream& stream, IRPFStreaming& streaming, int32_t, int32_t paraNo,
                              const AnsiString& name, const TRPMultiDrawItemPart*, bool forceSameAsPrev) const {
  const bool unicode = IsUnicode();
  const TRPFBodyMode mode = RPFTextRecordMode(name, unicode, streaming.Options());
  // The continues-line flag follows forceSameAsPrev, and only bits inside rpioStoredMask are
  // written.
  const int32_t options = SetContinuesLineInOptions(ItemOptions, forceSameAsPrev) & rpioStoredMask;
  AnsiString extra;
  // The text header extra depends only on Hint, so no data object is needed.
  GetRPFHeaderExtra(nullptr, extra);
  RPFWriteLine(stream, streaming.TextStyleNoText(StyleNo) + " 1 " + streaming.ParaNoText(paraNo, forceSameAsPrev) +
                           " " + std::to_string(options) + " " + std::to_string(static_cast<int32_t>(mode)) + " " +
                           streaming.TagText(Tag) + (extra.empty() ? AnsiString() : " " + extra));
  RPFWriteTextRecordLine(stream, name, unicode, mode);
}

// Hex lines are decoded through a memory stream into raw bytes; other modes take the line as it
// stands. Undecodable hex or odd-length Unicode fails and leaves name untouched.
bool TRPTextItemInfo::ReadRPFLine(const AnsiString& s, IRPFStreaming&, TRPFBodyMode readType, int32_t lineNo,
                                  int32_t lineCount, AnsiString& name, TRPFLineMode& readMode,
                                  TRPFReadState& readState) {
  readMode = rpflmText;
  AnsiString text;
  if (readType == rpfbmHexText) {
    TMemoryStream bytes;
    if (!RPFHexToStream(s, bytes)) return false;
    text.assign(static_cast<const char*>(bytes.Memory()), static_cast<size_t>(bytes.Size()));
  } else {
    text = s;
  }
  // Stored UTF-16 is two bytes per character: an odd length is no such text.
  if (IsUnicode() && text.size() % 2 != 0) return false;
  name = std::move(text);
  // With lineCount 1, lineNo 0 gives 0 + 1 >= 1, so the item is done after its single body line.
  if (lineNo + 1 >= lineCount) readState = rpfrsItemDone;
  return true;
}

void TRPTextItemInfo::MarkStylesInUse(TRPStyleUsage& usage) const {
  // The base class marks its styles first, then the item's own text style is added.
  TCustomRPItemInfo::MarkStylesInUse(usage);
  MarkTextStyle(usage, StyleNo);
}

void TRPTextItemInfo::RenumberStyles(const TRPStyleUsage& usage) {
  // Base numbers are renumbered first, then StyleNo, using the same table as the marking pass.
  TCustomRPItemInfo::RenumberStyles(usage);
  RenumberTextStyle(usage, StyleNo);
}

// --- Break ----------------------------------------------------------------------------------

bool TRPBreakItemInfo::GetBoolValueEx(TRPItemBoolQueryEx query, const IRPStyleSheet* rpStyle) const {
  // A break never prints as a bitmap; every other query goes to the full-line base.
  return query == rpibqxPrintAsBitmap ? false : TRPFullLineItemInfo::GetBoolValueEx(query, rpStyle);
}

void TRPBreakItemInfo::CopyPropertiesFrom(const TCustomRPItemInfo& source) {
  // Break fields are copied only from another break, while the base copy runs for any source.
  if (const auto* b = dynamic_cast<const TRPBreakItemInfo*>(&source)) {
    LineWidth = b->LineWidth;
    Style = b->Style;
    Color = b->Color;
  }
  TRPFullLineItemInfo::CopyPropertiesFrom(source);
}

TColor TRPBreakItemInfo::LineColor(const TRPStyle& rpStyle) const {
  // clNone means the break follows the color of text style 0.
  return Color == clNone ? rpStyle.TextStyles()[0]->Color : Color;
}

// Draws n nested rings, at least one, with top and left edges in topLeft and bottom and right
// edges in bottomRight, shrinking one pixel per ring; when the height is below n, only the
// top-left stroke is drawn and the rect shrinks vertically.
void DrawFrame3D(TCanvas& canvas, TRect rect, TColor topLeft, int32_t n, TColor bottomRight) {
  n = std::max(n, 1);
  for (int32_t i = 0; i < n; ++i) {
    canvas.Pen().SetColor(topLeft);
    const TPoint upper[] = {{rect.Left, rect.Bottom}, {rect.Left, rect.Top}, {rect.Right, rect.Top}};
    canvas.Polyline(upper);
    if (rect.Bottom - rect.Top >= n) {
      canvas.Pen().SetColor(bottomRight);
      // The bottom stroke ends at Left - 1 so the pixel at Left is covered, since the line drawing
      // leaves out its end point.
      const TPoint lower[] = {{rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left - 1, rect.Bottom}};
      canvas.Polyline(lower);
      rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    } else {
      rect.Top += 1;
      rect.Bottom -= 1;
    }
  }
}

// One line of the break's style between x1 and x2 with its top at top and width w;
// framePen is the rectangle's pen width and frameLines the 3D frame's ring count.
void TRPBreakItemInfo::DrawLine(TCanvas& canvas, int32_t x1, int32_t x2, int32_t top, int32_t w, TColor color,
                                int32_t framePen, TColor shadow, TColor face, int32_t frameLines) const {
  TPen& pen = canvas.Pen();
  TBrush& brush = canvas.Brush();
  pen.SetColor(color);
  pen.SetStyle(psInsideFrame);
  // A plain line is a pen of width w centered at top + w/2; the rectangle uses framePen for its
  // outline; 3D uses shadow for top-left and face for bottom-right on an inclusive rect, hence the
  // -1.
  switch (Style) {
    case rpbrLine:
      pen.SetWidth(w);
      canvas.MoveTo(x1, top + w / 2);
      canvas.LineTo(x2, top + w / 2);
      break;
    case rpbrRectangle:
      pen.SetWidth(framePen);
      canvas.Rectangle(x1, top, x2, top + w);
      break;
    case rpbr3D:
      pen.SetWidth(1);
      DrawFrame3D(canvas, TRect{x1, top, x2 - 1, top + w - 1}, shadow, frameLines, face);
      break;
    case rpbrDotted:
      brush.SetColor(color);
      brush.SetStyle(bsSolid);
      pen.SetStyle(psClear);
      // Dots of size w start every 2w while a dot plus w fits before x2; for x1 0, x2 20, w 3,
      // dots land at 0, 6 and 12. Ellipses are used for w above 2, with +1 because the ellipse
      // bounds exclude right and bottom, and squares otherwise.
      for (int32_t x = x1; x + w < x2; x += 2 * w) {
        if (w > 2)
          canvas.Ellipse(x, top, x + w + 1, top + w + 1);
        else
          canvas.FillRect(TRect{x, top, x + w, top + w});
      }
      break;
    case rpbrDashed:
      brush.SetColor(color);
      brush.SetStyle(bsSolid);
      pen.SetStyle(psClear);
      // Dashes are 2w long with a gap of w, and the last one is clipped at x2; for w 2 and x1 0 to
      // x2 10 this gives [0,4) and [6,10).
      for (int32_t x = x1; x < x2; x += 3 * w) canvas.FillRect(TRect{x, top, std::min(x + 2 * w, x2), top + w});
      break;
  }
  // Leaves a solid 1-pixel pen and a clear brush, so later drawing on the same canvas does not
  // inherit a wide pen or solid fill.
  pen.SetStyle(psSolid);
  pen.SetWidth(1);
  brush.SetStyle(bsClear);
}

void TRPBreakItemInfo::PaintFullWidth(int32_t left, int32_t right, int32_t top, TCanvas& canvas, uint32_t drawState,
                                      const TRPStyle& rpStyle) const {
  // Insets 5 pixels on each side and from the top and centers the line on y; with LineWidth 3,
  // lineTop is top + 4.
  const int32_t x1 = left + 5, x2 = right - 5, y = top + 5, w = LineWidth;
  const int32_t lineTop = y - w / 2;
  DrawLine(canvas, x1, x2, lineTop, w, LineColor(rpStyle), 1, clBtnShadow, clBtnFace, 1);
  // The selection frame sits one pixel outside the line on top and bottom; focused items use
  // SelColor, others InactiveSelColor, and clNone draws no frame.
  if (drawState & rpidsSelected) {
    const TColor frame = (drawState & rpidsFocused) ? rpStyle.SelColor : rpStyle.InactiveSelColor;
    if (frame != clNone) {
      canvas.Pen().SetColor(frame);
      canvas.Rectangle(x1, lineTop - 1, x2, lineTop + w + 1);
    }
  }
}

void TRPBreakItemInfo::Print(TCanvas& canvas, int32_t left, int32_t right, int32_t top, const TRPResolution& resolution,
                             TRPColorMode colorMode, const TRPStyle& rpStyle) const {
  // Same geometry as on screen but in device units; unitLines is device pixels per screen pixel
  // rounded, so 600 over 96 ppi gives 6. It serves as both the rectangle pen width and the 3D ring
  // count.
  const int32_t x1 = left + ScreenToDeviceX(5, resolution), x2 = right - ScreenToDeviceX(5, resolution);
  const int32_t y = top + ScreenToDeviceY(5, resolution), w = ScreenToDeviceY(LineWidth, resolution);
  const auto unitLines =
      static_cast<int32_t>(Round(static_cast<double>(resolution.DevicePpiY) / resolution.ScreenPpiY));
  DrawLine(canvas, x1, x2, y - w / 2, w, ApplyColorModeToTextColor(LineColor(rpStyle), colorMode), unitLines,
           ApplyColorModeToTextColor(clBtnShadow, colorMode), ApplyColorModeToTextColor(clBtnFace, colorMode),
           unitLines);
}

AnsiString TRPBreakItemInfo::AsPlainText(int32_t lineWidth, TCustomRPData*, bool& textIsUnicode) const {
  textIsUnicode = false;
  // A rule of lineWidth characters, at least one, using '-' below width 2 and '=' otherwise;
  // LineWidth 3 with lineWidth 4 gives "====".
  return AnsiString(static_cast<size_t>(std::max(lineWidth, 1)), LineWidth < 2 ? '-' : '=');
}

void TRPBreakItemInfo::SaveToHTML(TStream& stream, TRPHTMLSaveContext& context, const AnsiString&, int32_t) const {
  RPFWrite(stream, HtmlText(context.Options, context.UseCss, context.Images.CodePage()));
}

AnsiString TRPBreakItemInfo::HtmlText(uint32_t options, bool useCss, uint32_t codePage) const {
  AnsiString hint = MakeHintAttribute(rphkHtml, Hint);
  if (options & rphtmlUtf8) hint = CodePageTextToUtf8(codePage, hint);
  if (!hint.empty()) hint += " ";
  const AnsiString noshade = HtmlBooleanAttribute("noshade", options);
  const AnsiString size = FormatHtmlInt(LineWidth, options);
  const AnsiString end = GetXhtmlEmptyTagEnd(options);
  // With CSS output requested, color and dotted or dashed style go into a style attribute; when
  // none of them applies, the attribute form below is written instead.
  if (useCss || (options & 0x80)) {
    AnsiString css;
    if (Color != clNone) css = "color : " + ColorToHtmlColor(Color);
    if (Style == rpbrDotted) css = AppendWithSeparator(css, "border-style: dotted", "; ");
    if (Style == rpbrDashed) css = AppendWithSeparator(css, "border-style: dashed", "; ");
    if (!css.empty()) return "<hr " + noshade + " size=" + size + " " + hint + "style=\"" + css + "\"" + end + ">";
  }
  // Without a color, the attribute form carries only noshade, the hint and size.
  if (Color == clNone) return "<hr " + noshade + " " + hint + "size=" + size + end + ">";
  return "<hr " + noshade + " size=" + size + " " + hint +
         "color=" + ColorToHtmlColor(Color, options & rphtmlQuotedAttributes) + end + ">";
}

void TRPBreakItemInfo::SaveRTF(TStream& stream, TRPRTFSaveContext& context, const AnsiString&, int32_t) const {
  // Level 1 marks the paragraph as inside a table at depth 1, deeper levels set only itap, and
  // zero or less adds nothing; the prefix is repeated after \par so the next paragraph keeps the
  // nesting.
  const int32_t nestingLevel = context.NestingLevel;
  AnsiString prefix;
  if (nestingLevel == 1)
    prefix = "\\intbl\\itap1";
  else if (nestingLevel > 1)
    prefix = "\\itap" + std::to_string(nestingLevel);
  // Index 0 covers clNone and a failed lookup, since a negative IndexOf is clamped. The break is
  // the bottom border of a tiny \fs6 paragraph, with width in twips: LineWidth 2 at 15 twips per
  // pixel gives \brdrw30.
  const int32_t colorIndex = Color == clNone ? 0 : std::max(context.Colors.IndexOf(Color), 0);
  RPFWrite(stream, "\\pard" + prefix + "\\plain\\fs6\\brdrb\\brdrs\\brdrw" +
                       std::to_string(Round(LineWidth * context.TwipsPerPixel)) + "\\brdrcf" +
                       std::to_string(colorIndex) + "\\par\\pard" + prefix);
}

void TRPBreakItemInfo::FillRTFTables(TRPColorList& colors, TRPIntegerList&, TCustomRPData*) const {
  // Adds the break's color to the list that SaveRTF later searches for its index.
  colors.AddUniqueColor(Color);
}

void TRPBreakItemInfo::GetRPFHeaderExtra(TCustomRPData*, AnsiString& s) const {
  // The order color, style, width must match ReadRPFHeaderExtra.
  s = std::to_string(Color) + " " + std::to_string(Style) + " " + std::to_string(LineWidth);
}

bool TRPBreakItemInfo::ReadRPFHeaderExtra(AnsiStringView& rest, IRPFStreaming&) {
  AnsiStringView blankless = rest;
  RPFSkipBlanks(blankless);
  // A header without extra fields resets the break to no color, line style and width 1.
  if (RestIsEmpty(blankless)) {
    Color = clNone;
    Style = rpbrLine;
    LineWidth = 1;
    return true;
  }
  int32_t color = 0, style = 0, width = 0;
  AnsiStringView at = rest;
  const auto number = [&at](int32_t& n) {
    RPFSkipBlanks(at);
    return RPFReadInteger(at, n);
  };
  // All three integers are required; any failure returns false and leaves rest and the fields as
  // they were.
  if (!number(color) || !number(style) || !number(width)) return false;
  rest = at;
  Color = static_cast<TColor>(color);
  // Style and width keep only their low 8 bits, so a width of 300 becomes 44.
  Style = static_cast<TRPBreakStyle>(static_cast<uint8_t>(style));
  LineWidth = static_cast<uint8_t>(width);
  return true;
}

void TRPBreakItemInfo::SaveRPF(TStream& stream, IRPFStreaming& streaming, int32_t, int32_t paraNo, const AnsiString&,
                               const TRPMultiDrawItemPart*, bool) const {
  // The header always passes false for the same-as-previous flag and uses the hex body mode,
  // followed by the properties it counts.
  WriteRPFItemHeader(stream, *this, GetRPFPropertyCount(), paraNo, false, rpfbmHex, streaming);
  SaveRPFProperties(stream);
}

// --- Tab ------------------------------------------------------------------------------------

bool TRPTabItemInfo::GetBoolValue(TRPItemBoolQuery query) const {
  // True for a font-cache reset, the tab query and every query ordered at or after
  // rpibqSwitchesTextStyle, so this depends on the enum's order.
  return query == rpibqResetsFontCache || query == rpibqTab || query >= rpibqSwitchesTextStyle ||
         TRPRectItemInfo::GetBoolValue(query);
}

bool TRPTabItemInfo::GetBoolValueEx(TRPItemBoolQueryEx query, const IRPStyleSheet* rpStyle) const {
  if (query == rpibqxPrintAsBitmap) return false;
  // Tabs size to width, so their height and descent come from UpdateSizeForWidth.
  if (query == rpibqxSizeForWidth) return true;
  return TRPRectItemInfo::GetBoolValueEx(query, rpStyle);
}

void TRPTabItemInfo::CopyPropertiesFrom(const TCustomRPItemInfo& source) {
  if (const auto* t = dynamic_cast<const TRPTabItemInfo*>(&source)) {
    TextStyleNo = t->TextStyleNo;
    Leader = t->Leader;
  }
  TRPRectItemInfo::CopyPropertiesFrom(source);
}

int32_t TRPTabItemInfo::ResolveTextStyleNo(const IRPStyleSheet* rpStyle) const {
  // Resolves the tab's own TextStyleNo against its ParaNo.
  return ::ResolveTextStyleNo(TextStyleNo, ParaNo, rpStyle);
}

void TRPTabItemInfo::UpdateSizeForWidth(TCanvas& canvas, TRPStyle& rpStyle, int32_t& height, int32_t& descent,
                                        TCustomRPData* rpData) const {
  // Height and descent are the metrics of the font after the resolved text style is applied.
  GoOnOrEndTheStep(rpStyle.ApplyStyle(canvas, ResolveTextStyleNo(&rpStyle), rpbdUnspecified, false, rpData));
  TEXTMETRICA metrics;
  GetTextMetricsA(canvas.Handle(), &metrics);
  height = metrics.tmHeight;
  descent = metrics.tmDescent;
}

void DrawTabArrow(TCanvas& canvas, const TRect& rect, bool rightToLeft) {
  // Arrow length is the box width clamped to 5..10 and cx is shifted right by a/2 to center it;
  // for a box from 0 to 20, a is 10, cx is 15 and the shaft runs from 15 to 4. Three short strokes
  // form the head at the right end, or at the left for right-to-left.
  const int32_t a = std::clamp(rect.Right - rect.Left, 5, 10);
  canvas.Pen().SetColor(canvas.Font().Color());
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(psSolid);
  const int32_t cx = (rect.Left + rect.Right + a) / 2, cy = (rect.Top + rect.Bottom) / 2;
  auto stroke = [&canvas](int32_t x, int32_t y1, int32_t y2) {
    canvas.MoveTo(x, y1);
    canvas.LineTo(x, y2);
  };
  canvas.MoveTo(cx, cy);
  canvas.LineTo(cx - a - 1, cy);
  if (rightToLeft) {
    stroke(cx - a + 1, cy - 1, cy + 2);
    stroke(cx - a + 2, cy - 2, cy + 3);
    stroke(cx - a + 3, cy - 2, cy + 3);
  } else {
    stroke(cx - 1, cy - 1, cy + 2);
    stroke(cx - 2, cy - 2, cy + 3);
    stroke(cx - 3, cy - 2, cy + 3);
  }
}

void TRPTabItemInfo::DrawTab(TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height, TRPStyle& rpStyle,
                             TRPTextDrawStates drawState, bool printing, TRPColorMode colorMode, bool rightToLeft,
                             TCustomRPData* rpData) const {
  const int32_t styleNo = ResolveTextStyleNo(&rpStyle);
  // Color is applied before the font style; the background is filled only when the resulting brush
  // is not clear.
  GoOnOrEndTheStep(rpStyle.ApplyStyleColor(canvas, styleNo, drawState, printing, colorMode, rpData));
  GoOnOrEndTheStep(rpStyle.ApplyStyle(canvas, styleNo, rpbdUnspecified, false, rpData));
  if (canvas.Brush().Style() != bsClear) canvas.FillRect(TRect{x, y, x + width, y + height});
  OUTLINETEXTMETRICA outline;
  // The underline spans the tab plus one pixel on each side. Its y is baseline (y + ascent) minus
  // the underscore position plus half its thickness, which fits the inside-frame pen.
  if (canvas.Font().Style().Contains(fsUnderline) &&
      GetOutlineTextMetricsA(canvas.Handle(), sizeof outline, &outline) != 0) {
    canvas.Pen().SetColor(canvas.Font().Color());
    canvas.Pen().SetWidth(outline.otmsUnderscoreSize);
    canvas.Pen().SetStyle(psInsideFrame);
    const int32_t lineY =
        y + outline.otmTextMetrics.tmAscent + outline.otmsUnderscoreSize / 2 - outline.otmsUnderscorePosition;
    canvas.MoveTo(x - 1, lineY);
    canvas.LineTo(x + width + 1, lineY);
    canvas.Pen().SetStyle(psSolid);
  }
  // The tab arrow marks special characters on screen only.
  if (drawState.Contains(rptsSpecialCharacters) && !printing)
    DrawTabArrow(canvas, TRect{x, y, x + width, y + height}, rightToLeft);
  if (Leader.empty()) return;
  // A zero-width leader draws nothing. The leader repeats in steps of its width, skipping the
  // first cell and keeping one width free at the right; x 0, width 50, w 10 draws at 10, 20 and
  // 30.
  const int32_t w = canvas.TextWidth(Leader);
  if (w == 0) return;
  // A clear brush keeps the leader text from painting over the background fill.
  canvas.Brush().SetStyle(bsClear);
  const int32_t limit = x + width - w;
  for (int32_t at = x + w; at + w <= limit; at += w) canvas.TextOut(at, y, Leader);
}

AnsiString TRPTabItemInfo::AsPlainText(int32_t, TCustomRPData*, bool& textIsUnicode) const {
  textIsUnicode = false;
  return "\t";
}

void TRPTabItemInfo::SaveRTF(TStream& stream, TRPRTFSaveContext&, const AnsiString&, int32_t) const {
  RPFWrite(stream, "\\tab ");
}

void TRPTabItemInfo::SaveToHTML(TStream& stream, TRPHTMLSaveContext& context, const AnsiString&, int32_t) const {
  // The tab width in spaces comes from the style sheet, defaulting to 8. Without a leader, each "
  // &nbsp;" counts as two characters, so 8 spaces need 4 pieces; otherwise the escaped leader's
  // length sets the count, rounded up.
  const int32_t spaces = context.RPStyle ? context.RPStyle->GetSpacesInTab() : 0;
  const int32_t n = spaces > 0 ? spaces : 8;
  const AnsiString piece = Leader.empty() ? AnsiString(" &nbsp;") : EscapeHtmlText(Leader, false);
  const auto length = static_cast<int32_t>(Leader.empty() ? 2 : piece.size());
  AnsiString out;
  for (int32_t i = 0; i < (n + length - 1) / length; ++i) out += piece;
  RPFWrite(stream, out);
}

// Only TextStyleNo is stored as the tab's extra field.
void TRPTabItemInfo::GetRPFHeaderExtra(TCustomRPData*, AnsiString& s) const { s = std::to_string(TextStyleNo); }

bool TRPTabItemInfo::ReadRPFHeaderExtra(AnsiStringView& rest, IRPFStreaming&) {
  AnsiStringView at = rest;
  RPFSkipBlanks(at);
  // An empty remainder keeps the current TextStyleNo, and a bad integer fails without advancing
  // rest.
  if (RestIsEmpty(at)) return true;
  if (!RPFReadInteger(at, TextStyleNo)) return false;
  rest = at;
  return true;
}

void TRPTabItemInfo::SaveRPF(TStream& stream, IRPFStreaming& streaming, int32_t, int32_t paraNo, const AnsiString&,
                             const TRPMultiDrawItemPart*, bool forceSameAsPrev) const {
  // A tab writes only its header, with zero properties and no body line.
  WriteRPFItemHeader(stream, *this, 0, paraNo, forceSameAsPrev, rpfbmHex, streaming);
}

void TRPTabItemInfo::ApplyStyleConversion(TCustomRPData* rpData, int32_t itemNo, int32_t userData, int32_t) {
  if (!rpData) return;
  // Without data nothing happens; the conversion receives the resolved style with the tab's ParaNo
  // and item index.
  int32_t styleNo = ResolveTextStyleNo(rpData->GetRPStyle());
  rpData->ConvertAssociatedStyle(styleNo, true, userData, ParaNo, itemNo);
}

void TRPTabItemInfo::MarkStylesInUse(TRPStyleUsage& usage) const {
  // The base class marks first, then the tab's own text style.
  TRPRectItemInfo::MarkStylesInUse(usage);
  MarkTextStyle(usage, TextStyleNo);
}

void TRPTabItemInfo::RenumberStyles(const TRPStyleUsage& usage) {
  // The base renumbers first, then TextStyleNo, using the same table as the marking pass.
  TRPRectItemInfo::RenumberStyles(usage);
  RenumberTextStyle(usage, TextStyleNo);
}
