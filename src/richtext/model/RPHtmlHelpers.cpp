/*
 * Builds the HTML and CSS fragments that items and styles write: colours, font sizes, attribute
 * values in plain or XHTML form, escaped text and hints, font tags, base64 picture URIs and
 * Symbol-font entities. The font-tag functions come in open/close pairs that must be called around
 * the same content with the same style, base and flags. Each close call mirrors its open call in
 * reverse nesting order, so the two strings always balance. A process-wide list of graphic
 * classes, kept and forgotten by the host, decides which pictures HTML export saves in their own
 * format.
 */
#include "richtext/model/RPHtmlHelpers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "platform/base/SymbolFontChars.h"
#include "platform/base/TextUtils.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/PenBrush.h"
#include "richtext/model/RPFontInfo.h"
#include "richtext/model/RPRtfHelpers.h"
#include "richtext/model/RPStringHelpers.h"
#include "richtext/model/RPStyleCss.h"
#include "richtext/model/RPUnicode.h"

AnsiString ColorToHtmlColor(TColor color, bool quoted) {
  if (color == clNone) return {};
  // clWindowText is written as black instead of being resolved. Any other colour goes through
  // ColorToRGB so that system colours become real RGB values before they are split into
  // components.
  const COLORREF rgb = color == clWindowText ? 0 : ColorToRGB(color);
  // Seven characters and the terminator: "#" plus three two-digit hex components.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  return quoted ? "\"" + AnsiString(text) + "\"" : AnsiString(text);
}

AnsiString ColorToHtmlColorOrTransparent(TColor color) {
  return color == clNone ? AnsiString("transparent") : ColorToHtmlColor(color);
}

int32_t PointSizeToHtmlFontSize(int32_t points) {
  // Worked values: 8 points or less gives 1, 11 gives 3, 16 gives 5, and anything above 24, such
  // as 36, gives 7.
  if (points <= 8) return 1;
  if (points <= 10) return 2;
  if (points <= 12) return 3;
  if (points <= 14) return 4;
  if (points <= 18) return 5;
  if (points <= 24) return 6;
  return 7;
}

AnsiString FormatHtmlInt(int32_t number, uint32_t options) {
  const AnsiString text = std::to_string(number);
  return (options & rphtmlQuotedAttributes) ? "\"" + text + "\"" : text;
}

AnsiString QuoteHtmlValue(const AnsiString& value, uint32_t options) {
  if (!(options & rphtmlQuotedAttributes)) return value;
  // A value that already starts and ends with a double quote is not wrapped a second time. A lone
  // quote character (size 1) does not count as quoted.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value;
  return "\"" + value + "\"";
}

AnsiString HtmlBooleanAttribute(const AnsiString& name, uint32_t options) {
  return (options & rphtmlQuotedAttributes) ? name + "=\"" + name + "\"" : name;
}

// The space before the slash keeps "<br />" readable by HTML parsers as well as XHTML ones.
AnsiString GetXhtmlEmptyTagEnd(uint32_t options) { return (options & rphtmlQuotedAttributes) ? " /" : ""; }

AnsiString MakeHtmlPath(const AnsiString& path, uint32_t options, uint32_t codePage) {
  AnsiString out = path;
  // For example "img\\a.png" becomes "img/a.png". The conversion to UTF-8 happens after the
  // slashes are fixed.
  for (char& c : out)
    if (c == '\\') c = '/';
  return (options & rphtmlUtf8) ? CodePageTextToUtf8(codePage, out) : out;
}

AnsiString MakeHintAttribute(TRPHintKind kind, const AnsiString& hint) {
  if (hint.empty()) return {};
  AnsiString safe = hint;
  // The hint is later wrapped in double quotes in both forms, so a double quote inside it would
  // end the value early.
  for (char& c : safe)
    if (c == '"') c = '\'';
  // The RTF form skips the HTML entity step and relies on RtfSanitizeName instead.
  if (kind == rphkRtf) return "\\o \"" + RtfSanitizeName(safe) + "\"";
  // "&" and "<" would start an entity or a tag inside the value.
  safe = ReplaceAllForward(safe, "&", "&amp;");
  safe = ReplaceAllForward(safe, "<", "&lt;");
  return "title=\"" + safe + "\"";
}

AnsiString HtmlAttributeText(AnsiStringView text) {
  AnsiString out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

AnsiString EscapeHtmlText(const AnsiString& text, bool raw) {
  if (raw) return text;
  // The "&" pass comes first so that the "&" of entities added afterwards is not escaped again.
  AnsiString out = ReplaceAllForward(text, "&", "&amp;");
  out = ReplaceAllRepeated(out, ">", "&gt;");
  out = ReplaceAllRepeated(out, "<", "&lt;");
  // Two spaces become a non-breaking space and a space, so the browser keeps a run of spaces
  // instead of collapsing it.
  return ReplaceAllRepeated(out, "  ", "&nbsp; ");
}

AnsiString CharsetToHtmlCharset(uint8_t charset) {
  switch (charset) {
    case 128:
      return "shift_jis";
    case 129:
      return "EUC-KR";
    case 130:
      return "CP1361";
    case 134:
      return "gb2312";
    case 136:
      return "big5";
    case 161:
      return "Windows-1253";
    case 162:
      return "Windows-1254";
    case 163:
      return "Windows-1258";
    case 177:
      return "Windows-1255";
    case 178:
      return "Windows-1256";
    case 186:
      return "Windows-1257";
    case 204:
      return "Windows-1251";
    case 222:
      return "Windows-874";
    case 238:
      return "Windows-1250";
    case 255:
      return "ascii";
    default:
      // Charset values not listed here give an empty name, and callers then write no charset.
      return {};
  }
}

// --- Font tags of a text style ----------------------------------------------------------------

namespace {

// One text style flag with its HTML tag pair. The array order below (b, i, u, s) is the nesting
// order used when opening tags.
struct TStyleTag {
  TFontStyle Style;
  const char* Open;
  const char* Close;
};
constexpr TStyleTag StyleTags[] = {
    {fsBold, "<b>", "</b>"}, {fsItalic, "<i>", "</i>"}, {fsUnderline, "<u>", "</u>"}, {fsStrikeOut, "<s>", "</s>"}};

// Closing tags in reverse order (strike-out first) of the styles in `styles`.
AnsiString CloseStyles(TFontStyles styles) {
  // Closing in reverse array order keeps the tags properly nested. For example, bold with
  // strike-out opens "<b><s>" and closes "</s></b>".
  AnsiString out;
  for (auto it = std::rbegin(StyleTags); it != std::rend(StyleTags); ++it)
    if (styles.Contains(it->Style)) out += it->Close;
  return out;
}

AnsiString OpenStyles(TFontStyles styles) {
  AnsiString out;
  for (const TStyleTag& tag : StyleTags)
    if (styles.Contains(tag.Style)) out += tag.Open;
  return out;
}

bool FontTagNeeded(const TCustomRPFontInfo& style, const TCustomRPFontInfo* base) {
  // With no base a font tag is always written. With a base, sizes are compared after mapping to
  // HTML sizes, so 11 and 12 points (both 3) need no tag.
  return !base || PointSizeToHtmlFontSize(style.Size) != PointSizeToHtmlFontSize(base->Size) ||
         style.Color != base->Color || !AnsiSameText(style.FontName, base->FontName);
}

}  // namespace

AnsiString GetHtmlOpenFontTags(const TCustomRPFontInfo& style, const TCustomRPFontInfo* base, uint32_t options) {
  AnsiString out;
  if (FontTagNeeded(style, base)) {
    out = "<font";
    const int32_t size = PointSizeToHtmlFontSize(style.Size);
    // Only the attributes that differ from the base are written, so the tag holds at least one,
    // because FontTagNeeded found a difference.
    if (!base || size != PointSizeToHtmlFontSize(base->Size)) out += " size=" + FormatHtmlInt(size, options);
    if (!base || style.Color != base->Color) out += " color=" + ColorToHtmlColor(style.Color, true);
    if (!base || !AnsiSameText(style.FontName, base->FontName))
      out += " face=\"" + HtmlAttributeText(style.FontName) + "\"";
    out += ">";
  }
  if (base) {
    // Styles the base has but this style lacks are closed, and styles only this style has are
    // opened. For example, with a bold base and an italic style the result is "</b><i>", and the
    // close call gives "</i><b>".
    out += CloseStyles(base->Style - style.Style);
    out += OpenStyles(style.Style - base->Style);
  } else {
    out += OpenStyles(style.Style);
  }
  // Sub and superscript go innermost, after the font and style tags, so the close call removes
  // them first.
  if (style.VShift < 0)
    out += "<sub>";
  else if (style.VShift > 0)
    out += "<sup>";
  return out;
}

AnsiString GetHtmlCloseFontTags(const TCustomRPFontInfo& style, const TCustomRPFontInfo* base) {
  AnsiString out;
  // Exact mirror of GetHtmlOpenFontTags in reverse order: sub/sup, then the style difference is
  // undone and the base styles restored, then </font> under the same test as the open call.
  if (style.VShift < 0)
    out += "</sub>";
  else if (style.VShift > 0)
    out += "</sup>";
  if (base) {
    out += CloseStyles(style.Style - base->Style);
    out += OpenStyles(base->Style - style.Style);
  } else {
    out += CloseStyles(style.Style);
  }
  if (FontTagNeeded(style, base)) out += "</font>";
  return out;
}

namespace {

// What the font tag of a marker font writes against base (nullptr: everything).
struct TMarkerFontTag {
  // Each flag records whether that attribute differs from the base. The constructor fills all
  // three flags, and the open and close calls construct it from the same arguments so they agree
  // on whether a </font> is needed.
  bool Size = false, Color = false, Face = false;
  TMarkerFontTag(const TFont& font, const TCustomRPFontInfo* base, bool compareFace)
      : Size(!base || PointSizeToHtmlFontSize(font.Size()) != PointSizeToHtmlFontSize(base->Size)),
        Color(!base || font.Color() != base->Color),
        Face(compareFace && (!base || !AnsiSameText(font.Name(), base->FontName))) {}
  bool Needed() const { return Size || Color || Face; }
};

}  // namespace

AnsiString GetMarkerFontOpenTags(const TFont& font, const TCustomRPFontInfo* base, bool compareFace, uint32_t options) {
  AnsiString out;
  // The base's sub or superscript is closed first so the marker is not shifted.
  // GetMarkerFontCloseTags reopens it at the end.
  if (base && base->VShift < 0) out += "</sub>";
  if (base && base->VShift > 0) out += "</sup>";
  const TMarkerFontTag tag(font, base, compareFace);
  if (tag.Needed()) {
    out += "<font";
    if (tag.Size) out += " size=" + FormatHtmlInt(PointSizeToHtmlFontSize(font.Size()), options);
    if (tag.Color) out += " color=" + ColorToHtmlColor(font.Color(), true);
    if (tag.Face) out += " face=\"" + HtmlAttributeText(font.Name()) + "\"";
    out += ">";
  }
  if (base) {
    out += CloseStyles(base->Style - font.Style());
    out += OpenStyles(font.Style() - base->Style);
  } else {
    out += OpenStyles(font.Style());
  }
  return out;
}

AnsiString GetMarkerFontCloseTags(const TFont& font, const TCustomRPFontInfo* base, bool compareFace) {
  AnsiString out;
  if (base) {
    out += CloseStyles(font.Style() - base->Style);
    out += OpenStyles(base->Style - font.Style());
  } else {
    out += CloseStyles(font.Style());
  }
  // The test is recomputed from the same arguments, so the </font> appears exactly when the open
  // call wrote "<font".
  if (TMarkerFontTag(font, base, compareFace).Needed()) out += "</font>";
  if (base && base->VShift < 0) out += "<sub>";
  if (base && base->VShift > 0) out += "<sup>";
  return out;
}

AnsiString GetMarkerFontCss(const TFont& font, bool withFamily) {
  AnsiString css;
  if (font.Style().Contains(fsBold)) css = AppendWithSpace(css, "font-weight: bold;");
  if (font.Style().Contains(fsItalic)) css = AppendWithSpace(css, "font-style: italic;");
  // A font given only by pixel height has Size() below 1, so its Height() is written in px.
  // Otherwise the size is written in pt.
  css = AppendWithSpace(css, font.Size() < 1 ? "font-size: " + std::to_string(font.Height()) + "px;"
                                             : "font-size: " + std::to_string(font.Size()) + "pt;");
  if (withFamily) {
    // For Symbol and Wingdings a list of Unicode fonts is written instead of the font's own name,
    // since their characters are written as entities.
    const bool symbolic = SameText(font.Name(), "Symbol") || SameText(font.Name(), "Wingdings");
    css = AppendWithSpace(css, "font-family: " +
                                   (symbolic ? AnsiString("'Arial Unicode MS', 'Lucida Sans Unicode', 'Arial'")
                                             : HtmlAttributeText(CssQuotedString(font.Name()))) +
                                   ";");
  }
  AnsiString decoration;
  if (font.Style().Contains(fsUnderline)) decoration = "underline";
  // With both underline and strike-out the value is "underline line-through".
  if (font.Style().Contains(fsStrikeOut)) decoration = AppendWithSpace(decoration, "line-through");
  if (!decoration.empty()) css = AppendWithSpace(css, "text-decoration: " + decoration + ";");
  return AppendWithSpace(css, "color: " + ColorToHtmlColor(font.Color()) + ";");
}

AnsiString Base64Text(std::span<const uint8_t> bytes) {
  static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  AnsiString text;
  // Four digits for every started group of three bytes. For example, 5 bytes reserve 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t at = 0; at < bytes.size(); at += 3) {
    // Three bytes make 24 bits, four digits of six; a short last group is padded.
    const size_t count = std::min<size_t>(3, bytes.size() - at);
    uint32_t group = uint32_t{bytes[at]} << 16;
    if (count > 1) group |= uint32_t{bytes[at + 1]} << 8;
    if (count > 2) group |= bytes[at + 2];
    for (size_t digit = 0; digit < 4; ++digit)
      text += digit <= count ? Digits[(group >> (18 - 6 * digit)) & 0x3F] : '=';
  }
  return text;
}

AnsiString PictureDataUri(AnsiStringView extension, std::span<const uint8_t> bytes) {
  static constexpr std::pair<const char*, const char*> MediaTypes[] = {{"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},
                                                                       {"png", "image/png"},  {"bmp", "image/bmp"},
                                                                       {"gif", "image/gif"},  {"ico", "image/x-icon"}};
  // The fallback is "image/" plus the extension as given. For example, "webp" gives "image/webp".
  AnsiString mediaType = "image/" + AnsiString(extension);
  for (const auto& [ext, type] : MediaTypes)
    if (SameText(extension, ext)) mediaType = type;
  return "data:" + mediaType + ";base64," + Base64Text(bytes);
}

namespace {
std::vector<TGraphicClass>& KeptGraphicClasses() {
  // A function-local static, so the list exists on first use regardless of static initialisation
  // order. It is shared by the whole process.
  static std::vector<TGraphicClass> kept;
  return kept;
}
}  // namespace

void KeepGraphicClassForHTML(TGraphicClass graphicClass) {
  auto& kept = KeptGraphicClasses();
  // A class already kept is not added again, so one forget call removes it completely.
  if (std::find(kept.begin(), kept.end(), graphicClass) == kept.end()) kept.push_back(graphicClass);
}

void ForgetGraphicClassKeptForHTML(TGraphicClass graphicClass) { std::erase(KeptGraphicClasses(), graphicClass); }

bool IsGraphicClassKeptForHTML(const TGraphic& graphic) {
  const auto& kept = KeptGraphicClasses();
  // The exact class of the graphic must be in the list. A subclass of a kept class does not match.
  return std::find(kept.begin(), kept.end(), graphic.ClassType()) != kept.end();
}

bool IsSavedAsItIsForHTML(const TGraphic& graphic) {
  // JPEG images, including subclasses through the dynamic_cast, are always saved as they are,
  // whether or not their class is kept.
  return dynamic_cast<const TJPEGImage*>(&graphic) != nullptr || IsGraphicClassKeptForHTML(graphic);
}

// --- Symbol font --------------------------------------------------------------------------------

namespace {

void AppendSymbol(AnsiString& out, uint32_t code) {
  // Codes beyond one byte have no entry in the table and are dropped.
  if (code > 0xFF) return;
  const AnsiStringView name = SymbolCharHtmlName(static_cast<uint8_t>(code));  // empty for 127 .. 160
  // A name longer than one character is an entity name and becomes "&name;". A one-character name
  // is the character itself, and an empty name adds nothing.
  if (name.size() > 1)
    out.append("&").append(name).append(";");
  else
    out += name;
}

}  // namespace

AnsiString SymbolTextToHtml(AnsiStringView text) {
  AnsiString out;
  for (char c : text) AppendSymbol(out, static_cast<uint8_t>(c));
  return out;
}

AnsiString SymbolTextToHtmlW(AnsiStringView raw) {
  AnsiString out;
  // The raw bytes are read as UTF-16, and codes in the U+F000 range are folded down. For example,
  // U+F061 is looked up as 0x61.
  for (WideChar unit : RawUnicodeToWide(raw)) AppendSymbol(out, unit >= 0xF000 ? unit - 0xF000u : unit);
  return out;
}
