// The frame of an HTML export: the head of either flavour with its page background, the
// end, the pictures the export saves, and the entry points.
#include <algorithm>
#include <climits>
#include <string>

#include "platform/base/CodePages.h"
#include "richtext/interchange/RPHTMLWriter.h"
#include "richtext/layout/RPBackground.h"
#include "richtext/model/RPFStreamHelpers.h"
#include "richtext/model/RPHtmlEntities.h"
#include "richtext/model/RPHtmlHelpers.h"
#include "richtext/model/RPStringHelpers.h"
#include "richtext/model/RPUnicode.h"
#include "unicode/UniSysUtils.h"

// Sets up and finishes an HTML export: the writer's construction, the head of either flavour with
// its page background, the pictures saved for the page and its items, the closing markup, and the
// two entry points. SaveHtml builds a TRPHTMLWriter over a memory stream and calls WriteHead,
// WriteBody and WriteEnd as the Only* options allow, then copies the collected bytes to the
// caller's stream; for XHTML the bytes first pass through HtmlNamedToNumericReferences. Pictures
// go through FPictures, whose page-saving callback reaches SaveForPage and asks the current data,
// or else the root, for a file. This global flag makes classic paragraphs open and close as div
// instead of p.
bool RPHTMLClassicParagraphsAsDiv = false;

namespace {

// Plain decimal for CSS values; attributes use FormatHtmlInt, which follows the quoting options.
AnsiString Num(int32_t value) { return std::to_string(value); }

// The charset name of a Windows code page, for pages whose text style 0 names no charset.
AnsiString CodePageCharsetName(uint32_t codePage) {
  // Unlisted code pages give an empty name, and then no charset is declared at all; 1251, for
  // example, gives "Windows-1251".
  switch (codePage) {
    case 874:
      return "Windows-874";
    case 932:
      return "shift_jis";
    case 936:
      return "gb2312";
    case 949:
      return "EUC-KR";
    case 950:
      return "big5";
    default:
      if (codePage >= 1250 && codePage <= 1258) return "Windows-" + std::to_string(codePage);
      return {};
  }
}

// How a page background style repeats, scrolls and stands (CSS).
struct TCssBackground {
  const char* Repeat;
  const char* Attachment;
  const char* Position;  // nullptr: none
};

// Stretched is written like centered; no bitmap, and any unlisted style, fall back to repeat and
// scroll.
TCssBackground CssBackgroundOf(TBackgroundStyle style) {
  switch (style) {
    case bsStretched:
    case bsCentered:
      return {"no-repeat", "fixed", "center center"};
    case bsTiled:
      return {"repeat", "fixed", nullptr};
    case bsTiledAndScrolled:
      return {"repeat", "scroll", nullptr};
    case bsTopLeft:
      return {"no-repeat", "fixed", "top left"};
    case bsTopRight:
      return {"no-repeat", "fixed", "top right"};
    case bsBottomLeft:
      return {"no-repeat", "fixed", "bottom left"};
    case bsBottomRight:
      return {"no-repeat", "fixed", "bottom right"};
    case bsNoBitmap:
      break;
  }
  return {"repeat", "scroll", nullptr};
}

}  // namespace

TRPHTMLWriter::TRPHTMLWriter(TCustomRPData& root, TStream& stream, const TRPStyle& style,
                             const TRPHTMLExportParams& params, bool css)
    : FRoot(root),
      FStream(stream),
      FStyle(style),
      FParams(params),
      FCss(css),
      FCodePage(style.DefCodePage != 0 ? style.DefCodePage : GetACP()),
      FBullets(params.Bullets),
      FPictures(params.Pictures) {
  // Lists passed in the params are used but not owned; otherwise the writer owns lists that live
  // as long as it does.
  if (!FBullets) {
    FOwnBullets = std::make_unique<TRPHTMLBulletInfoList>();
    FBullets = FOwnBullets.get();
  }
  if (!FPictures) {
    FOwnPictures = std::make_unique<TRPHTMLPictures>();
    FPictures = FOwnPictures.get();
  }
}

void TRPHTMLWriter::Write(AnsiStringView text) const { RPFWrite(FStream, text); }
void TRPHTMLWriter::WriteLine(AnsiStringView text) const { RPFWriteLine(FStream, text); }

AnsiString TRPHTMLWriter::Out(const AnsiString& text) const {
  // Input is taken to be in the writer's code page; without UTF-8 output it passes through
  // unchanged.
  return (FParams.Options & rphtmlUtf8) ? CodePageTextToUtf8(FCodePage, text) : text;
}

// Escapes first and converts afterwards, so the escaping works on the 8-bit text.
AnsiString TRPHTMLWriter::AttributeValue(const AnsiString& text) const { return Out(HtmlAttributeText(text)); }

AnsiString TRPHTMLWriter::CharsetName() const {
  // An empty result leaves out both the charset meta tag and the XML encoding.
  if (FParams.Options & rphtmlUtf8) return "UTF-8";
  const AnsiString name = CharsetToHtmlCharset(FStyle.TextStyles()[0]->Charset);
  // Text style 0 of the default charset is text in the document's code page: named so
  // that readers (and XML parsers of the XHTML form) decode its 8-bit text right.
  return name.empty() ? CodePageCharsetName(FCodePage) : name;
}

// --- Pictures -----------------------------------------------------------------------------

bool TRPHTMLWriter::HtmlImageHook(const TCustomRPItemInfo& item, AnsiString& location) {
  // Outside an item's writing this falls back to the root data.
  TCustomRPData& data = FCurrentData ? *FCurrentData : FRoot;
  // The item being written is known by its number; any other is looked for (a search of
  // the whole document for each of its pictures).
  const bool current =
      FCurrentItemNo >= 0 && FCurrentItemNo < data.GetItemCount() && data.GetItem(FCurrentItemNo) == &item;
  return data.HTMLSaveImage(data, current ? FCurrentItemNo : data.IndexOfItem(&item), FParams.Path, FCurrentBackground,
                            location);
}

bool TRPHTMLWriter::BackgroundImageHook(TCustomRPData& document, TColor backColor, AnsiString& location) {
  // Item number -1 asks for the page or document background rather than an item's picture.
  return document.HTMLSaveImage(document, -1, FParams.Path, backColor, location);
}

AnsiString TRPHTMLWriter::SavePictureForExport(const TGraphic& graphic, TColor background) {
  // Saves at the picture's natural size.
  return SavePicture(graphic, background, TSize{graphic.Width(), graphic.Height()});
}

AnsiString TRPHTMLWriter::SaveShownPicture(const TGraphic& graphic, TColor background, TSize shownPx,
                                           const TRPPictureCrop& crop) {
  const auto sharp = [](int32_t px) {
    // The shown size is multiplied by RPHTMLPictureSharpness in 64 bits and capped at INT32_MAX; a
    // factor of 2 would turn 200 px into 400.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{px} * RPHTMLPictureSharpness, INT32_MAX));
  };
  return SavePicture(graphic, background, TSize{sharp(shownPx.cx), sharp(shownPx.cy)}, crop);
}

AnsiString TRPHTMLWriter::SavePicture(const TGraphic& graphic, TColor background, TSize wantedPx,
                                      const TRPPictureCrop& crop) {
  // The page-saving callbacks give the file for a picture and the style's placeholder for an
  // invalid one.
  const TRPHTMLPictures::TPageSaving saving{
      [this, background](const TGraphic& picture) { return SaveForPage(picture, background); },
      [this] { return FStyle.GetInvalidPicture(); }};
  return FPictures->Save(graphic, background, wantedPx, saving, crop);
}

AnsiString TRPHTMLWriter::SaveForPage(const TGraphic& picture, TColor background) {
  TCustomRPData& data = FCurrentData ? *FCurrentData : FRoot;
  const WideString fileName =
      data.SavePictureForExport(rpsfHTML, FParams.Path, FParams.ImagesPrefix, picture, FImgSaveNo,
                                (FParams.Options & rphtmlOverrideImages) != 0, background);
  // The data object's file name is converted to the writer's code page.
  return WideToAnsi(fileName, FCodePage);
}

AnsiString TRPHTMLWriter::RelativeToDocument(const AnsiString& fileName) const {
  const AnsiString folder = WideToAnsi(WideExtractFilePath(FParams.Path), FCodePage);
  // Only a name starting with the output file's folder (compared with case) loses that prefix; any
  // other name is returned as it is.
  if (!folder.empty() && fileName.starts_with(folder)) return fileName.substr(folder.size());
  return fileName;
}

AnsiString TRPHTMLWriter::SavePageBackground() {
  const TRPBackground* background = FParams.Background;
  // With no background, no image or an empty image, the page gets no background picture.
  if (!background || background->Style == bsNoBitmap || !background->GetImage() || background->GetImage()->Empty())
    return {};
  AnsiString location;
  // When HTMLSaveImage answers true, the writer saves the picture itself and replaces the
  // location; otherwise the location set by the hook is kept.
  if (FRoot.HTMLSaveImage(FRoot, -1, FParams.Path, FParams.Color, location))
    location = SavePictureForExport(*background->GetImage(), FParams.Color);
  return location.empty() ? location : MakeHtmlPath(location, FParams.Options, FCodePage);
}

// --- Head and end -------------------------------------------------------------------------

void TRPHTMLWriter::WriteClassicHead() {
  const uint32_t options = FParams.Options;
  const bool xhtml = (options & rphtmlQuotedAttributes) != 0;
  const AnsiString charset = CharsetName();
  const AnsiString emptyEnd = GetXhtmlEmptyTagEnd(options);
  // The XML declaration is written only for XHTML, with the encoding only when a charset is known.
  if (xhtml) WriteLine("<?xml version=\"1.0\"" + (charset.empty() ? "" : " encoding=\"" + charset + "\"") + "?>");
  WriteLine("<html><head><title>" + Out(EscapeHtmlText(FParams.Title, false)) + "</title>");
  if (!charset.empty())
    WriteLine("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\"" + emptyEnd + ">");
  Write(FRoot.SaveHTMLExtra(rp_thms_Head, false));
  WriteLine("</head>");
  AnsiString body = "<body";
  if (FParams.Color != clNone) body += " bgcolor=" + ColorToHtmlColor(FParams.Color, true);
  if (const AnsiString picture = SavePageBackground(); !picture.empty()) {
    body += " background=\"" + AttributeValue(picture) + "\"";
    // Every background style except tiled-and-scrolled is marked as fixed.
    if (FParams.Background->Style != bsTiledAndScrolled) body += " bgproperties=" + QuoteHtmlValue("fixed", options);
  }
  if (const AnsiString extra = FRoot.SaveHTMLExtra(rp_thms_BodyAttribute, false); !extra.empty()) body += " " + extra;
  // Margins are always written, even when zero.
  body += " leftmargin=" + FormatHtmlInt(FParams.LeftMargin, options) +
          " topmargin=" + FormatHtmlInt(FParams.TopMargin, options) +
          " rightmargin=" + FormatHtmlInt(FParams.RightMargin, options) +
          " bottommargin=" + FormatHtmlInt(FParams.BottomMargin, options) + ">";
  WriteLine(body);
  Write(FRoot.SaveHTMLExtra(rp_thms_Body, false));
}

void TRPHTMLWriter::WriteBodyCss() {
  WriteLine("body {");
  // CSS margin order is top, right, bottom, left.
  WriteLine("  margin: " + Num(FParams.TopMargin) + "px " + Num(FParams.RightMargin) + "px " +
            Num(FParams.BottomMargin) + "px " + Num(FParams.LeftMargin) + "px;");
  if (FParams.Color != clNone) WriteLine("  background-color: " + ColorToHtmlColor(FParams.Color) + ";");
  if (const AnsiString picture = SavePageBackground(); !picture.empty()) {
    const TCssBackground css = CssBackgroundOf(FParams.Background->Style);
    AnsiString url;
    // Double quotes become %22 so the quoted url() string stays closed; XHTML also needs & escaped
    // inside the parsed style element.
    for (char c : picture) url += c == '"' ? AnsiString("%22") : AnsiString(1, c);
    if (FParams.Options & rphtmlQuotedAttributes) url = ReplaceAllForward(url, "&", "&amp;");
    WriteLine("  background-image: url(\"" + url + "\");");
    WriteLine(AnsiString("  background-repeat: ") + css.Repeat + ";");
    WriteLine(AnsiString("  background-attachment: ") + css.Attachment + ";");
    if (css.Position) WriteLine(AnsiString("  background-position: ") + css.Position + ";");
  }
  WriteLine("}");
}

void TRPHTMLWriter::WriteCssHead() {
  const uint32_t options = FParams.Options;
  const bool xhtml = (options & rphtmlQuotedAttributes) != 0;
  const AnsiString charset = CharsetName();
  const AnsiString emptyEnd = GetXhtmlEmptyTagEnd(options);
  if (xhtml) {
    WriteLine("<?xml version=\"1.0\"" + (charset.empty() ? "" : " encoding=\"" + charset + "\"") + "?>");
    WriteLine("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">");
    WriteLine("<html xmlns=\"http://www.w3.org/1999/xhtml\">");
  } else {
    WriteLine("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    WriteLine("<html>");
  }
  WriteLine("<head><title>" + Out(EscapeHtmlText(FParams.Title, false)) + "</title>");
  if (!charset.empty())
    WriteLine("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\"" + emptyEnd + ">");
  WriteLine("<meta http-equiv=\"Content-Style-Type\" content=\"text/css\"" + emptyEnd + ">");
  WriteLine("<style type=\"text/css\">");
  if (!xhtml) WriteLine("<!--");
  WriteBodyCss();
  // The style sheet is embedded only when styles are neither inline nor in an external file.
  if (!(options & rphtmlInlineCss) && FParams.CssFileName.empty()) {
    TMemoryStream css;
    FStyle.WriteCSS(css, ((options & rphtmlDefaultCssClasses) ? rpcssNoDefaultElements : 0) |
                             ((options & rphtmlUtf8) ? rpcssUtf8 : 0));
    AnsiString text(static_cast<const char*>(css.Memory()), static_cast<size_t>(css.Size()));
    // In XHTML the style element holds parsed character data: "&" and "<" (in names
    // written into comments and strings) as entities.
    if (xhtml) text = ReplaceAllRepeated(ReplaceAllForward(text, "&", "&amp;"), "<", "&lt;");
    Write(text);
  }
  // Extra CSS goes after the generated rules, inside the same comment and style element.
  if (!FParams.ExtraCss.empty()) WriteLine(FParams.ExtraCss);
  if (!xhtml) WriteLine("-->");
  WriteLine("</style>");
  // The CSS file path is built without the UTF-8 flag and converted once by AttributeValue.
  if (!FParams.CssFileName.empty() && !(options & rphtmlInlineCss))
    WriteLine("<link type=\"text/css\" href=\"" +
              AttributeValue(MakeHtmlPath(FParams.CssFileName, options & ~rphtmlUtf8, FCodePage)) +
              "\" rel=\"stylesheet\"" + emptyEnd + ">");
  Write(FRoot.SaveHTMLExtra(rp_thms_Head, true));
  WriteLine("</head>");
  AnsiString body = "<body";
  if (const AnsiString extra = FRoot.SaveHTMLExtra(rp_thms_BodyAttribute, true); !extra.empty()) body += " " + extra;
  WriteLine(body + ">");
  Write(FRoot.SaveHTMLExtra(rp_thms_Body, true));
}

void TRPHTMLWriter::WriteHead() {
  if (FCss)
    WriteCssHead();
  else
    WriteClassicHead();
}

void TRPHTMLWriter::WriteEnd() {
  // In the CSS flavour the end starts on a new line.
  if (FCss) Write("\r\n");
  Write(FRoot.SaveHTMLExtra(rp_thms_End, FCss));
  Write("</body></html>");
}

// --- Entry points ---------------------------------------------------------------------------

namespace {

bool SaveHtml(TCustomRPData& data, TStream& stream, const TRPHTMLExportParams& params, bool css) {
  // Data whose style sheet is not a TRPStyle cannot be exported, and the call returns false.
  const auto* style = dynamic_cast<const TRPStyle*>(data.GetRPStyle());
  if (!style) return false;
  try {
    const uint32_t options = params.Options;
    // The Only* options exclude one another's parts: rphtmlOnlyHead, for example, writes just the
    // head.
    const bool head = !(options & (rphtmlOnlyBody | rphtmlOnlyEnd));
    const bool body = !(options & (rphtmlOnlyHead | rphtmlOnlyEnd));
    const bool end = !(options & (rphtmlOnlyHead | rphtmlOnlyBody));
    // The writer's output is collected and goes out whole once the writing is done: a
    // writing that an exception or the program's answer ends writes nothing. XHTML names
    // its characters by number (HtmlNamedToNumericReferences) on the way out.
    const bool xhtml = (options & rphtmlQuotedAttributes) != 0;
    TMemoryStream collected;
    TRPHTMLWriter writer(data, collected, *style, params, css);
    if (head) writer.WriteHead();
    if (body) writer.WriteBody(data, options, params.Color, params.SelectionOnly);
    if (end) writer.WriteEnd();
    if (!xhtml) {
      // Nothing is copied for an empty export.
      if (collected.Size() > 0) stream.CopyFrom(collected, 0);
      return true;
    }
    const AnsiString out = HtmlNamedToNumericReferences(
        AnsiStringView(static_cast<const char*>(collected.Memory()), static_cast<size_t>(collected.Size())));
    if (!out.empty()) stream.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
    return true;
  } catch (const std::exception&) {
    // A std::exception from any part leaves the caller's stream untouched and returns false.
    return false;
  }
}

}  // namespace

bool SaveHTMLToStream(TCustomRPData& data, TStream& stream, const TRPHTMLExportParams& params) {
  // Classic flavour: align attributes and font tags.
  return SaveHtml(data, stream, params, false);
}

bool SaveHTMLCSSToStream(TCustomRPData& data, TStream& stream, const TRPHTMLExportParams& params) {
  // CSS flavour: style sheet, classes or inline styles, and spans.
  return SaveHtml(data, stream, params, true);
}
