// The list marker in the native format, RTF and HTML.
#include <string>

#include "platform/base/Format.h"
#include "platform/base/Surrogates.h"
#include "platform/base/TextUtils.h"
#include "richtext/model/RPData.h"
#include "richtext/model/RPFStreamHelpers.h"
#include "richtext/model/RPHtmlHelpers.h"
#include "richtext/model/RPItemStreaming.h"
#include "richtext/model/RPMarker.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPRtfHelpers.h"
#include "richtext/model/RPStringHelpers.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPUnicode.h"

namespace {

bool IsImageListType(TRPListType type) { return type == rplstImageList || type == rplstImageListCounter; }

// Picture levels are handled next to these two kinds but apart from them, since only these two
// take an image index from ShownImageIndex.
const TFont& LevelFont(const TRPListLevel& level) {
  // A single default marker font, used by every level that has no font of its own, so callers
  // always get a font reference.
  static const TRPMarkerFont defaults;
  const TRPMarkerFont* font = level.FindFont();
  return font ? *font : defaults;
}

// The room between MarkerIndent and the text: LeftIndent + FirstIndent - MarkerIndent.
int32_t MarkerRoom(const TRPListLevel& level) { return level.LeftIndent + level.FirstIndent - level.MarkerIndent; }

// Each character of a UTF-16 text as "&#N;" (a surrogate pair as one character).
AnsiString CharacterReferences(WideStringView text) {
  AnsiString out;
  for (size_t i = 0; i < text.size(); ++i) {
    // When no surrogate pair starts at i (a result of 0), the single UTF-16 unit is used; for a
    // pair the low half is skipped. For example, "A" becomes "&#65;".
    uint32_t c = SurrogatePairAt(text, i);
    if (c)
      ++i;
    else
      c = text[i];
    out += "&#" + std::to_string(c) + ";";
  }
  return out;
}

}  // namespace

// --- Native format ---------------------------------------------------------------------

bool TRPMarkerItemInfo::ReadRPFHeaderExtra(AnsiStringView& rest, IRPFStreaming&) {
  // Reading works on a copy, so rest and the fields change only after all four integers were read.
  AnsiStringView cursor = rest;
  int32_t values[4] = {};
  for (int32_t& value : values) {
    RPFSkipBlanks(cursor);
    if (!RPFReadInteger(cursor, value)) return false;
  }
  // The four values come in the order ListNo, Level, StartFrom, Reset, and any nonzero Reset
  // counts as true.
  ListNo = values[0];
  Level = values[1];
  StartFrom = values[2];
  Reset = values[3] != 0;
  rest = cursor;
  return true;
}

void TRPMarkerItemInfo::SaveRPF(TStream& stream, IRPFStreaming& streaming, int32_t, int32_t paraNo, const AnsiString&,
                                const TRPMultiDrawItemPart*, bool forceSameAsPrev) const {
  WriteRPFItemHeader(stream, *this, GetRPFPropertyCount(), paraNo, forceSameAsPrev, rpfbmHex, streaming);
  SaveRPFProperties(stream);
}

// --- RTF --------------------------------------------------------------------------------

void TRPMarkerItemInfo::FillRTFTables(TRPColorList&, TRPIntegerList& listOverrideCounts, TCustomRPData* rpData) const {
  // Only restarting markers whose level numbers count toward an extra override of their list. An
  // image-list counter level is left out, matching SaveRTF, which returns before its override for
  // that type. A ListNo past the table is ignored.
  const TRPListLevel* level = GetLevelInfo(rpData ? rpData->GetRPStyle() : nullptr);
  if (!Reset || !level || !level->HasNumbering() || level->ListType == rplstImageListCounter) return;
  if (ListNo < listOverrideCounts.Count()) listOverrideCounts.SetItem(ListNo, listOverrideCounts[ListNo] + 1);
}

void TRPMarkerItemInfo::SaveRTF(TStream& stream, TRPRTFSaveContext& context, const AnsiString&, int32_t) const {
  const IRPStyleSheet* rpStyle = context.RPData ? context.RPData->GetRPStyle() : nullptr;
  const TRPListLevel* level = GetLevelInfo(rpStyle);
  if (!level) return;
  // A picture level writes only the picture, with no listtext group and no \ls or \ilvl.
  if (level->ListType == rplstPicture) {
    if (level->HasPicture())
      RPFWrite(stream, RtfGraphicPicture(*level->GetPicture(), context.Options, context.Conversions));
    return;
  }
  if (IsImageListType(level->ListType)) {
    // A negative shown index writes nothing for the marker.
    if (const int32_t index = ShownImageIndex(*level); index >= 0)
      RPFWrite(stream, RtfImageListPicture(*level->ImageList, index, context.Options));
    return;
  }
  // The listtext group holds the marker's font, its text and a tab, and closes before the list
  // control words.
  RPFWrite(stream, "{\\listtext\\pard\\plain");
  WriteRTFFontFormatting(stream, LevelFont(*level), context.Colors, rpStyle, context.FontTable);
  RPFWrite(stream, " ");
  // The Unicode bullet comes from the wide format string and uses the document's code page, or 0
  // without data. Every other type writes the counter text already built in DisplayString.
  if (level->ListType == rplstUnicodeBullet)
    WriteRtfUnicodeText(stream, WideToRawUnicode(level->FormatStringW),
                        context.RPData ? context.RPData->GetDefaultCodePage() : 0, false,
                        (context.Options & rprtfDuplicateUnicode) != 0);
  else
    RPFWrite(stream, RtfEscapeText(DisplayString, false, true));
  RPFWrite(stream, "\\tab}");
  // The list's override: its base one, or for a restarting counted marker the next one.
  TRPIntegerList* bases = context.ListOverrideBases;
  TRPIntegerList* counters = context.ListOverrideCounters;
  // Without a base table, or with ListNo outside it, no \ls and \ilvl are written.
  if (!bases || ListNo >= bases->Count()) return;
  int32_t override = (*bases)[ListNo];
  // Each restarting numbered marker advances its list's counter and uses the new value. For
  // example, a counter at 5 becomes 6, and with Level 1 the output is "\ls6\ilvl1 ".
  if (Reset && level->HasNumbering() && counters && ListNo < counters->Count()) {
    counters->SetItem(ListNo, (*counters)[ListNo] + 1);
    override = (*counters)[ListNo];
  }
  RPFWrite(stream, Format("\\ls%d\\ilvl%d ", {override, Level}));
}

// --- HTML -------------------------------------------------------------------------------

AnsiString TRPMarkerItemInfo::SaveHtmlImage(TRPHTMLSaveContext& context, const TRPListLevel& level) const {
  AnsiString location;
  // When the hook returns false, the location it set is returned as it stands and no image is
  // saved here.
  if (!context.Images.HtmlImageHook(*this, location)) return location;
  if (level.ListType == rplstPicture) {
    if (level.HasPicture())
      location = SaveBulletImage(nullptr, 0, level.GetPicture(), context.SavedBullets, context.Options,
                                 context.Background, context.Images);
  } else if (const int32_t index = ShownImageIndex(level); index >= 0) {
    location = SaveBulletImage(level.ImageList, index, nullptr, context.SavedBullets, context.Options,
                               context.Background, context.Images);
  }
  return location;
}

void TRPMarkerItemInfo::SaveToHTML(TStream& stream, TRPHTMLSaveContext& context, const AnsiString&, int32_t) const {
  const uint32_t options = context.Options;
  // Without the inline option, nothing of the marker is written.
  if (!(options & rphtmlListMarkersInline)) return;
  const TRPListLevel* level = GetLevelInfo(context.RPStyle);
  if (!level) return;
  const bool css = context.UseCss || (options & rphtmlUseCss);
  // The marker's width is written only when the marker indent is not left of the left indent.
  const bool room = level->MarkerIndent >= level->LeftIndent;
  if (level->ListType == rplstPicture || IsImageListType(level->ListType)) {
    const AnsiString location = SaveHtmlImage(context, *level);
    // An image that produced no location writes nothing, not even the line end.
    if (location.empty()) return;
    AnsiString sizes = (options & rphtmlImageBorder0) ? " border=0 " : " ";
    const int32_t width = GetImageWidth(context.RPStyle), height = GetImageHeight(context.RPStyle);
    // Sizes are written only when at least one of them is positive. For example, width 16 and
    // height 0 give "width=16 height=0 ".
    if ((options & rphtmlImageSize) && !NoHTMLImageSize && (width > 0 || height > 0))
      sizes += Format("width=%d height=%d ", {width, height});
    // Only the two image-list kinds get the fixed-width span; a single picture does not.
    const bool span = css && IsImageListType(level->ListType) && room;
    // For example, LeftIndent 20, FirstIndent 10 and MarkerIndent 24 give a width of 6px.
    if (span) RPFWrite(stream, Format("<span style=\"width:%dpx\">", {MarkerRoom(*level)}));
    RPFWrite(stream, Format("<img%ssrc=\"%s\"%s>", {sizes, location, GetXhtmlEmptyTagEnd(options)}));
    if (span) RPFWrite(stream, "</span>");
    RPFWriteLine(stream, "");
    return;
  }
  const TFont& font = LevelFont(*level);
  // Wingdings and Symbol text is written as character references rather than as bytes. The open
  // and close tags get the same flag for these fonts, so the tags pair up.
  const bool wingdings = SameText(font.Name(), "Wingdings");
  const bool symbol = SameText(font.Name(), "Symbol");
  const auto* sheet = dynamic_cast<const TRPStyle*>(context.RPStyle);
  // The base font is text style 0, used only when the style sheet is a TRPStyle, and null
  // otherwise.
  const TFontInfo* base = sheet ? sheet->TextStyles()[0] : nullptr;
  if (css) {
    AnsiString style = GetMarkerFontCss(font, true);
    // The CSS text is converted from the images' code page only for UTF-8 output.
    if (options & rphtmlUtf8) style = CodePageTextToUtf8(context.Images.CodePage(), style);
    if (room) style += Format(" width: %dpx;", {MarkerRoom(*level)});
    RPFWrite(stream, "<span style=\"" + style + "\">");
  } else {
    RPFWrite(stream, GetMarkerFontOpenTags(font, base, !wingdings && !symbol, options));
  }
  if (level->ListType == rplstUnicodeBullet) {
    RPFWrite(stream, CharacterReferences(level->FormatStringW));
  } else if (wingdings) {
    // Each byte of DisplayString is mapped to its Unicode code point and written as "&#N;".
    for (char c : DisplayString)
      RPFWrite(stream, "&#" + std::to_string(GetWingdingsCodePoint(static_cast<uint8_t>(c))) + ";");
  } else if (symbol) {
    RPFWrite(stream, SymbolTextToHtml(DisplayString));
  } else {
    // Escaped: a number pattern read from a file must not turn into markup.
    RPFWrite(stream, EscapeHtmlText(DisplayString, false));
  }
  // The closing matches the branch that opened the marker: a span for CSS, font tags otherwise.
  RPFWrite(stream, css ? AnsiString("</span>") : GetMarkerFontCloseTags(font, base, !wingdings && !symbol));
  RPFWriteLine(stream, "");
}

AnsiString TRPMarkerItemInfo::GetHtmlLiStyle(TRPHTMLSaveContext& context) const {
  AnsiString style;
  // Building the style may save the bullet image through SaveHtmlImage, and list-style-image is
  // set only when a location came back.
  if (const TRPListLevel* level = GetLevelInfo(context.RPStyle);
      level && (level->ListType == rplstPicture || IsImageListType(level->ListType)))
    if (const AnsiString location = SaveHtmlImage(context, *level); !location.empty())
      style = "list-style-image: url('" + location + "')";
  // The margin is reset only when the paragraph's own style has a nonzero left indent.
  if (const auto* sheet = dynamic_cast<const TRPStyle*>(context.RPStyle);
      sheet && sheet->ParaStyles()[ParaNo]->LeftIndent != 0)
    style = AppendWithSeparator(style, "margin-left: 0", "; ");
  // No style gives an empty string. An image alone gives, for example, ` style="{
  // list-style-image: url('x') }"`.
  return style.empty() ? AnsiString() : " style=\"{ " + style + " }\"";
}
