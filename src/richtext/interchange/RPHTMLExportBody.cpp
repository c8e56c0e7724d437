// The body of an HTML export in either flavour: paragraphs, line breaks, text runs,
// hyperlinks, hints, checkpoint anchors and the items' own HTML.
#include <string>

#include "platform/base/CodePages.h"
#include "platform/base/TextUtils.h"
#include "richtext/interchange/RPHTMLWriter.h"
#include "richtext/model/RPFStreamHelpers.h"
#include "richtext/model/RPHtmlHelpers.h"
#include "richtext/model/RPStringHelpers.h"
#include "richtext/model/RPUnicode.h"
#include "unicode/UniSysUtils.h"

namespace {

// Writes the body of an HTML export from a rich-text data object, in one of two flavours: a
// classic one with align attributes and font tags, or a CSS one with class or style attributes and
// spans. WriteBody decides which items to write (all of them, or only the selection plus its list
// marker) and stores that order in a TRPHTMLBodyState, then hands it to WriteClassicBody or
// WriteCssBody. Both walk the order, open a paragraph, div or list item wherever an item does not
// continue a line, and then write the item's anchor, link, hint and text or its own HTML. The
// state carries the open block, the markup that closes it, the open list levels and, in the CSS
// flavour, the span still open across items. CloseBlock, MoveToListItem and CloseList therefore
// close elements in the reverse of their opening order. FCurrentData, FCurrentItemNo and
// FCurrentBackground are set while an item writes itself and restored afterwards, so the picture
// hooks know which item is asking.
constexpr char DefaultAnchorPrefix[] = "RichPaneCheckpoint";
constexpr char PageBreakCss[] = "page-break-before: always;";

// Copies the stream's whole buffer from its start, ignoring its position; a stream of zero bytes
// gives an empty string.
AnsiString StreamText(TMemoryStream& stream) {
  return AnsiString(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// Strips only spaces, CR and LF from both ends, so " a b\r\n" gives "a b"; text made only of those
// characters gives an empty string.
AnsiString Trimmed(const AnsiString& text) {
  const size_t first = text.find_first_not_of(" \r\n");
  return first == AnsiString::npos ? AnsiString() : text.substr(first, text.find_last_not_of(" \r\n") - first + 1);
}

// Whether a value may stand unquoted in an HTML attribute.
bool IsPlainAttributeValue(const AnsiString& value) {
  // An empty value is never plain, so it is always written quoted.
  if (value.empty()) return false;
  for (char c : value)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
          c == '.' || c == ':'))
      return false;
  return true;
}

// An empty name means "write no align attribute"; left alignment and any unlisted value give it.
const char* AlignmentName(TRPAlignment alignment) {
  switch (alignment) {
    case rpaRight:
      return "right";
    case rpaCenter:
      return "center";
    case rpaJustify:
      return "justify";
    case rpaLeft:
      break;
  }
  return "";
}

}  // namespace

// --- Shared pieces ----------------------------------------------------------------------------

bool TRPHTMLWriter::IsSymbolFont(int32_t styleNo) const {
  // Compares the font name without regard to case; styleNo must be a valid index into the text
  // styles.
  return AnsiSameText(FStyle.TextStyles()[styleNo]->FontName, "Symbol");
}

AnsiString TRPHTMLWriter::CheckpointAnchor(const TRPCPInfo& checkpoint, uint32_t options) {
  // The counter advances on every call, even when the checkpoint's own name is used. If a named
  // checkpoint comes first, the next numbered anchor is therefore prefix + "1".
  const int32_t number = FAnchorCount++;
  if ((options & rphtmlCheckpointNames) && !checkpoint.Name.empty())
    return "<a name=\"" + AttributeValue(checkpoint.Name) + "\"></a>";
  // The caller's prefix is used only by the CSS flavour; the classic flavour always numbers from
  // the default prefix.
  const AnsiString prefix = FCss && !FParams.CheckpointPrefix.empty() ? FParams.CheckpointPrefix : DefaultAnchorPrefix;
  const AnsiString name = prefix + std::to_string(number);
  // XHTML wants every value quoted; a prefix of the caller's may need it too.
  if ((options & rphtmlQuotedAttributes) || !IsPlainAttributeValue(name))
    return "<a name=\"" + AttributeValue(name) + "\"></a>";
  // A plain name in HTML form is written bare, e.g. <a name=RichPaneCheckpoint0></a>.
  return "<a name=" + name + "></a>";
}

AnsiString TRPHTMLWriter::HyperlinkTag(TCustomRPData& data, int32_t i, const AnsiString& cssClass, bool hintAsTitle) {
  const TCustomRPItemInfo& item = *data.GetItem(i);
  // Items that the style sheet does not treat as jumps get no tag; the empty result tells callers
  // not to write a closing </a>.
  if (!item.GetBoolValueEx(rpibqxJump, data.GetRPStyle())) return {};
  AnsiString target, extra;
  data.WriteHyperlink(item.JumpID, data, i, rpsfHTML, target, extra);
  // The data object decides both the target and any extra attributes; with neither, there is
  // nothing to link to.
  if (target.empty() && extra.empty()) return {};
  // cssClass goes in as given, so it must already be a whole attribute such as class="rpts2".
  AnsiString tag = "<a" + (cssClass.empty() ? "" : " " + cssClass);
  if (!target.empty()) tag += " href=\"" + AttributeValue(target) + "\"";
  // Extra attributes from the data object take the place of the hint title; the hint is only the
  // fallback.
  if (!extra.empty())
    tag += " " + Out(extra);
  else if (hintAsTitle && !item.Hint.empty())
    tag += " " + Out(MakeHintAttribute(rphkHtml, item.Hint));
  return tag + ">";
}

AnsiString TRPHTMLWriter::TextToWrite(TCustomRPData& data, int32_t i, const TRPHTMLBodyState& state) {
  AnsiString raw = data.GetItemTextRaw(i);
  // Only the two end items of a selection are cut; items between them are written whole.
  if (state.Selection && (i == state.StartNo || i == state.EndNo)) {
    const int32_t from = i == state.StartNo ? state.StartOffs : data.GetItemStartOffset(i);
    const int32_t to = i == state.EndNo ? state.EndOffs : data.GetItemEndOffset(i);
    // For a selection inside one item with StartOffs 3 and EndOffs 5, two characters are copied
    // from offset 3. An end offset before the start gives length 0.
    raw = CopyItemText(raw, from, std::max(to - from, 0), data.GetItem(i)->ItemOptions);
  }
  return raw;
}

bool TRPHTMLWriter::WritesNothing(TCustomRPData& data, int32_t i, const TRPHTMLBodyState& state) {
  // An item with text always writes something.
  if (!TextToWrite(data, i, state).empty()) return false;
  // An empty item counts as writing something only if it is a paragraph on its own: it starts a
  // paragraph and is either the last item or followed by one that starts another paragraph.
  // WriteText then gives that paragraph a <br>.
  return !data.StartsParagraph(i) || (i + 1 < data.GetItemCount() && !data.StartsParagraph(i + 1));
}

void TRPHTMLWriter::WriteText(TCustomRPData& data, int32_t i, uint32_t options, const TRPHTMLBodyState& state) {
  AnsiString hostText;
  // The data object gets the first chance to write the item; when it answers true, its text goes
  // out unchanged.
  if (data.SaveItemToFile(FParams.Path, data, i, rpsfHTML, false, hostText)) {
    Write(hostText);
    return;
  }
  const AnsiString raw = TextToWrite(data, i, state);
  if (raw.empty()) {
    // An empty paragraph gets a <br> so that it is not an empty element.
    if (!WritesNothing(data, i, state)) Write("<br" + GetXhtmlEmptyTagEnd(options) + ">");
    return;
  }
  const int32_t styleNo = data.GetItemStyle(i);
  const bool htmlCode = FStyle.TextStyles()[styleNo]->Options.Contains(rpteoHTMLCode);
  const bool utf8 = (options & rphtmlUtf8) != 0;
  const bool unicode = data.GetItem(i)->IsUnicode();
  // Symbol-font text is translated only in the CSS flavour and only when the style is not raw HTML
  // code.
  if (FCss && !htmlCode && IsSymbolFont(styleNo)) {
    Write(unicode ? SymbolTextToHtmlW(raw) : SymbolTextToHtml(raw));
  } else if (unicode) {
    Write(utf8 ? RawUnicodeToHtmlUtf8(raw, htmlCode) : RawUnicodeToHtmlEntities(raw, htmlCode));
  } else {
    const AnsiString text = EscapeHtmlText(raw, htmlCode);
    // 8-bit text is escaped first and then recoded from the style's own code page when UTF-8
    // output is asked for.
    Write(utf8 ? CodePageTextToUtf8(data.GetStyleCodePage(styleNo), text) : text);
  }
}

TRPHTMLSaveContext TRPHTMLWriter::MakeItemContext(TCustomRPData& data, uint32_t options, TColor background) {
  TRPHTMLSaveContext context(*this, *FBullets);
  context.RPData = &data;
  context.RPStyle = data.GetRPStyle();
  // Items get the folder of the output file, converted to the writer's code page.
  context.Path = WideToAnsi(WideExtractFilePath(FParams.Path), FCodePage);
  context.Options = options;
  context.UseCss = FCss;
  context.Background = background;
  context.Writer = this;
  return context;
}

const TRPMarkerItemInfo* TRPHTMLWriter::ListItemMarker(TCustomRPData& data, int32_t i, uint32_t options) const {
  const auto* marker = dynamic_cast<const TRPMarkerItemInfo*>(data.GetItem(i));
  // Returns null for non-markers, for markers asked to be written inline, and for markers without
  // level info; callers then write such an item as an ordinary one.
  if (!marker || (options & rphtmlListMarkersInline) || !marker->GetLevelInfo(&FStyle)) return nullptr;
  return marker;
}

void TRPHTMLWriter::CloseList(TRPHTMLBodyState& state) {
  std::vector<bool>& open = state.ItemOpen;
  const TRPListLevelCollection* levels = state.ListNo >= 0 && state.ListNo < FStyle.ListStyles().Count()
                                             ? &FStyle.ListStyles()[state.ListNo]->Levels()
                                             : nullptr;
  // Levels close innermost first. A level with an open <li> gets </li> before its own close tag.
  while (!open.empty()) {
    if (open.back()) Write("</li>\r\n");
    // Levels beyond the style's count close with the last level's tag. With no valid list style,
    // only </li> and line breaks are written.
    if (levels && levels->Count() > 0)
      (*levels)[std::min(static_cast<int32_t>(open.size()) - 1, levels->Count() - 1)]->HTMLCloseTag(FStream);
    Write("\r\n");
    open.pop_back();
  }
  // With no list marked open, the next marker starts a list from scratch.
  state.ListNo = -1;
}

void TRPHTMLWriter::MoveToListItem(TRPHTMLBodyState& state, const TRPMarkerItemInfo& marker, bool useCss,
                                   uint32_t options) {
  // ItemOpen holds one flag per open level, true while that level has an open <li>. A marker of
  // another list closes the whole current one.
  if (state.ListNo != marker.ListNo) CloseList(state);
  state.ListNo = marker.ListNo;
  const TRPListLevelCollection& levels = FStyle.ListStyles()[marker.ListNo]->Levels();
  // The level is clamped to the style's levels; level 5 in a 3-level list gives target 3 (levels
  // 0..2 open).
  const auto target = static_cast<size_t>(std::min(marker.Level, levels.Count() - 1)) + 1;
  std::vector<bool>& open = state.ItemOpen;
  while (open.size() > target) {
    if (open.back()) Write("</li>\r\n");
    levels[static_cast<int32_t>(open.size()) - 1]->HTMLCloseTag(FStream);
    Write("\r\n");
    open.pop_back();
  }
  // A sibling at the same level closes the previous item first.
  if (open.size() == target && open.back()) {
    Write("</li>\r\n");
    open.back() = false;
  }
  while (open.size() < target) {
    // A nested list must stand inside an <li>; a parent level without one gets an unmarked <li>.
    if (!open.empty() && !open.back()) {
      Write("<li style=\"list-style-type: none\">");
      open.back() = true;
    }
    levels[static_cast<int32_t>(open.size())]->HTMLOpenTag(FStream, useCss, options);
    Write("\r\n");
    open.push_back(false);
  }
  // Only the flag is set here; the caller writes the <li> tag itself.
  open.back() = true;
}

void TRPHTMLWriter::WriteItemHtml(TCustomRPData& data, int32_t i, uint32_t options, TColor background) {
  AnsiString hostText;
  if (data.SaveItemToFile(FParams.Path, data, i, rpsfHTML, false, hostText)) {
    Write(hostText);
    return;
  }
  TRPHTMLSaveContext context = MakeItemContext(data, options, background);
  // The current fields are saved and restored around the item's own writing, so that a nested body
  // (a sub-document) returns to the outer item's values. HtmlImageHook reads them to find the item
  // by number.
  TCustomRPData* const savedData = FCurrentData;
  const TColor savedBackground = FCurrentBackground;
  const int32_t savedItemNo = FCurrentItemNo;
  FCurrentData = &data;
  FCurrentBackground = background;
  FCurrentItemNo = i;
  data.GetItem(i)->SaveToHTML(FStream, context, data.GetItemTextRaw(i), i);
  FCurrentData = savedData;
  FCurrentBackground = savedBackground;
  FCurrentItemNo = savedItemNo;
}

void TRPHTMLWriter::CloseBlock(TCustomRPData& data, TRPHTMLBodyState& state, bool lineEnd) {
  const AnsiString end = lineEnd ? "\r\n" : "";
  // Closing font tags go first because they were opened inside the block.
  Write(state.BlockEnd);
  state.BlockEnd.clear();
  switch (state.Open) {
    case rphbNone:
      return;
    case rphbParagraph:
      // This must match the opening in WriteClassicBody: classic paragraphs open as <div> when
      // RPHTMLClassicParagraphsAsDiv is set.
      Write((!FCss && RPHTMLClassicParagraphsAsDiv ? "</div>" : "</p>") + end);
      break;
    case rphbDiv:
      Write("</div>" + end);
      break;
    case rphbDivWithAlign:
      Write("</div></div>" + end);
      break;
    case rphbListItem:
      // The item itself closes with the list's next step (MoveToListItem, CloseList).
      Write(end);
      break;
  }
  // The paragraph's trailing extra HTML goes after the closing tag, for the item that opened the
  // block.
  Write(data.SaveParaToHTML(data, state.OpenItemNo, false, FCss));
  state.Open = rphbNone;
}

// The stream argument is not used; output always goes to FStream.
void TRPHTMLWriter::SaveSubDocumentBody(TStream&, TCustomRPData& document, uint32_t options, TColor backColor) {
  WriteBody(document, options, backColor);
}

void TRPHTMLWriter::WriteBody(TCustomRPData& data, uint32_t options, TColor backColor, bool selectionOnly) {
  TRPHTMLBodyState state;
  state.Background = state.BodyBackground = backColor;
  if (!selectionOnly) {
    // Without a selection, every item is written in document order.
    for (int32_t i = 0; i < data.GetItemCount(); ++i) state.Order.push_back(i);
  } else if (data.UseSelectionOnly(true, state.StartNo, state.StartOffs, state.EndNo, state.EndOffs)) {
    state.Selection = true;
    // A selection that starts inside a list paragraph begins with the paragraph's marker;
    // text items whose selected part is empty at the ends are left out.
    const int32_t paraStart = data.GetParaStartItem(state.StartNo);
    // The marker is added before the selected items so the list item still opens.
    if (paraStart < state.StartNo && data.GetItem(paraStart)->StyleNo == rpkindListMarker)
      state.Order.push_back(paraStart);
    for (int32_t i = state.StartNo; i <= state.EndNo; ++i) {
      // Example: a selection starting exactly at the end offset of its first text item selects
      // nothing of that item, so the item is skipped.
      const bool emptyEdge = data.IsTextItem(i) && !data.GetItemTextRaw(i).empty() &&
                             ((i == state.StartNo && state.StartOffs >= data.GetItemEndOffset(i)) ||
                              (i == state.EndNo && state.EndOffs <= data.GetItemStartOffset(i)));
      if (!emptyEdge) state.Order.push_back(i);
    }
    // Only a selection reaching the end of the last item writes the document's trailing
    // checkpoint.
    state.ReachesEnd = state.EndNo == data.GetItemCount() - 1 && state.EndOffs >= data.GetItemEndOffset(state.EndNo);
  } else {
    // A failed selection leaves Order empty, so the body writes nothing.
    state.ReachesEnd = false;
  }
  TCustomRPData* const savedData = FCurrentData;
  FCurrentData = &data;
  if (FCss)
    WriteCssBody(data, options, state);
  else
    WriteClassicBody(data, options, state);
  FCurrentData = savedData;
}

// --- Classic flavour ---------------------------------------------------------------------------

void TRPHTMLWriter::WriteClassicBody(TCustomRPData& data, uint32_t options, TRPHTMLBodyState& state) {
  // Run font tags are written relative to style 0, which the block itself opens when body font
  // tags are on.
  const TFontInfo& style0 = *FStyle.TextStyles()[0];
  const AnsiString emptyEnd = GetXhtmlEmptyTagEnd(options);
  const bool bodyFont = !(options & rphtmlNoBodyFontTags);
  for (size_t k = 0; k < state.Order.size(); ++k) {
    const int32_t i = state.Order[k];
    const TCustomRPItemInfo& item = *data.GetItem(i);
    // The first item written opens its paragraph even when it continues a line.
    if (k == 0 || !item.GetContinuesLine()) {
      // A line break inside a paragraph becomes <br> and leaves the block open.
      if (k > 0 && item.GetLineBreakBefore()) {
        Write("<br" + emptyEnd + ">");
      } else {
        CloseBlock(data, state, true);
        // In the classic flavour a page break is written as an inline style only when the
        // rphtmlUseCss option is set.
        const AnsiString pageBreak = (options & rphtmlUseCss) && data.GetPageBreakBefore(i)
                                         ? AnsiString(" style=\"") + PageBreakCss + "\""
                                         : AnsiString();
        if (const TRPMarkerItemInfo* marker = ListItemMarker(data, i, options)) {
          MoveToListItem(state, *marker, (options & rphtmlUseCss) != 0, options);
          Write(data.SaveParaToHTML(data, i, true, false));
          const bool counts = marker->GetLevelInfo(&FStyle)->HasNumbering();
          // Numbered levels carry the marker's own counter as an explicit value, not the browser's
          // count.
          Write((counts ? "<li value=" + FormatHtmlInt(marker->Counter, options) : AnsiString("<li")) + pageBreak +
                ">");
          state.Open = rphbListItem;
          state.OpenItemNo = i;
          if (bodyFont) {
            Write(Out(GetHtmlOpenFontTags(style0, nullptr, options)));
            state.BlockEnd = GetHtmlCloseFontTags(style0, nullptr);
          }
        } else if (item.StyleNo != rpkindBreak) {
          CloseList(state);
          const TParaInfo& para = *FStyle.ParaStyles()[item.ParaNo];
          Write(data.SaveParaToHTML(data, i, true, false));
          // A block item (a table) cannot stand in a paragraph.
          const bool block = item.GetBoolValue(rpibqWholeLine);
          AnsiString tag = block || RPHTMLClassicParagraphsAsDiv ? "<div" : "<p";
          if (const char* align = AlignmentName(para.Alignment); *align)
            tag += AnsiString(" align=") + QuoteHtmlValue(align, options);
          if (para.BiDiMode == rpbdLeftToRight) tag += " dir=" + QuoteHtmlValue("LTR", options);
          if (para.BiDiMode == rpbdRightToLeft) tag += " dir=" + QuoteHtmlValue("RTL", options);
          Write(tag + pageBreak + ">");
          state.Open = block ? rphbDiv : rphbParagraph;
          state.OpenItemNo = i;
          if (bodyFont && !block) {
            Write(Out(GetHtmlOpenFontTags(style0, nullptr, options)));
            state.BlockEnd = GetHtmlCloseFontTags(style0, nullptr);
          }
        }
      }
    }
    // The anchor goes before the link, so it never sits inside the <a> tag.
    if (item.Checkpoint) Write("\r\n" + CheckpointAnchor(*item.Checkpoint, options));
    const AnsiString link = HyperlinkTag(data, i, "", true);
    // A hint becomes a span only when there is no link; otherwise HyperlinkTag puts it into the
    // link as a title.
    const bool hint = link.empty() && !item.Hint.empty();
    if (!link.empty()) Write(link);
    if (hint) Write("<span " + Out(MakeHintAttribute(rphkHtml, item.Hint)) + ">");
    const bool isText = data.IsTextItem(i);
    // Non-text items may name an associated text style, resolved against their paragraph. A
    // negative number means the item writes itself with no font tags.
    int32_t styleNo = isText ? data.GetItemStyle(i) : item.GetAssociatedTextStyleNo();
    if (!isText && styleNo >= 0) styleNo = data.ResolveStyleNo(styleNo, item.ParaNo);
    if (styleNo < 0) {
      WriteItemHtml(data, i, options, state.Background);
      if (item.StyleNo == rpkindBreak) Write("\r\n");
    } else if (data.IsStyleHTMLWritable(styleNo)) {
      // An empty run gets no font tags: they would be an empty element.
      const bool tags = !(isText && WritesNothing(data, i, state));
      const TFontInfo& style = *FStyle.TextStyles()[styleNo];
      if (tags) Write(Out(GetHtmlOpenFontTags(style, &style0, options)));
      if (isText)
        WriteText(data, i, options, state);
      else
        WriteItemHtml(data, i, options, state.Background);
      if (tags) Write(GetHtmlCloseFontTags(style, &style0));
    }
    if (hint) Write("</span>");
    if (!link.empty()) Write("</a>");
  }
  // Blocks close before lists, because a list item's block lies inside the list.
  CloseBlock(data, state, true);
  CloseList(state);
  if (const TRPCPInfo* trailing = data.GetPendingCheckpoint(); trailing && state.ReachesEnd)
    Write("\r\n" + CheckpointAnchor(*trailing, options));
}

// --- CSS flavour ---------------------------------------------------------------------------------

AnsiString TRPHTMLWriter::TextStyleAttribute(int32_t styleNo, uint32_t options) const {
  // Class form: style 3 gives class=rpts3, quoted as the options ask. The inline form puts the
  // style's own CSS into a style attribute instead.
  if (!(options & rphtmlInlineCss)) return "class=" + QuoteHtmlValue("rpts" + std::to_string(styleNo), options);
  TMemoryStream css;
  FStyle.TextStyles()[styleNo]->WriteCSS(css, nullptr, false, false);
  return "style=\"" + AttributeValue(Trimmed(StreamText(css))) + "\"";
}

// Unlike TextStyleAttribute, the result starts with a space and may be empty.
AnsiString TRPHTMLWriter::ParaStyleAttribute(int32_t paraNo, const AnsiString& extraCss, uint32_t options) const {
  if (options & rphtmlInlineCss) {
    TMemoryStream css;
    FStyle.ParaStyles()[paraNo]->WriteCSS(css, nullptr, false, false, false);
    const AnsiString declarations = AppendWithSpace(Trimmed(StreamText(css)), extraCss);
    // In the inline form, extraCss is escaped together with the paragraph's declarations; in the
    // class form below it is written as given.
    return declarations.empty() ? AnsiString() : " style=\"" + AttributeValue(declarations) + "\"";
  }
  AnsiString out;
  // Paragraph style 0 gets a class only when default CSS classes are asked for.
  if (paraNo != 0 || (options & rphtmlDefaultCssClasses))
    out = " class=" + QuoteHtmlValue("rpps" + std::to_string(paraNo), options);
  if (!extraCss.empty()) out += " style=\"" + extraCss + "\"";
  return out;
}

void TRPHTMLWriter::WriteCssBody(TCustomRPData& data, uint32_t options, TRPHTMLBodyState& state) {
  const AnsiString emptyEnd = GetXhtmlEmptyTagEnd(options);
  const bool xhtml = (options & rphtmlQuotedAttributes) != 0;
  const IRPStyleSheet* sheet = data.GetRPStyle();
  const auto closeSpan = [&] {
    // SpanStyle -1 means no span is open.
    if (state.SpanStyle < 0) return;
    Write("</span>");
    state.SpanStyle = -1;
  };
  for (size_t k = 0; k < state.Order.size(); ++k) {
    const int32_t i = state.Order[k];
    const TCustomRPItemInfo& item = *data.GetItem(i);
    if (k == 0 || !item.GetContinuesLine()) {
      closeSpan();
      if (k > 0 && item.GetLineBreakBefore()) {
        Write("\r\n<br" + emptyEnd + ">");
      } else {
        // When no block was open, a line break separates the new block from what came before;
        // otherwise CloseBlock has already ended the line.
        const bool followsBlock = state.Open != rphbNone;
        CloseBlock(data, state, true);
        const TParaInfo& para = *FStyle.ParaStyles()[item.ParaNo];
        // Items inside the paragraph see its background colour, or the body's when the paragraph
        // has none.
        state.Background = para.Background.Color != clNone ? para.Background.Color : state.BodyBackground;
        const bool pageBreak = data.GetPageBreakBefore(i);
        // A marker that ListItemMarker rejects still lends its level's indents to the paragraph.
        const auto* inlineMarker = dynamic_cast<const TRPMarkerItemInfo*>(&item);
        const TRPListLevel* inlineLevel = inlineMarker ? inlineMarker->GetLevelInfo(&FStyle) : nullptr;
        if (const TRPMarkerItemInfo* marker = ListItemMarker(data, i, options)) {
          if (!followsBlock) Write("\r\n");
          MoveToListItem(state, *marker, true, options);
          Write(data.SaveParaToHTML(data, i, true, true));
          TRPHTMLSaveContext context = MakeItemContext(data, options, state.Background);
          AnsiString liStyle = marker->GetHtmlLiStyle(context);
          AnsiString attributes;
          if (options & rphtmlInlineCss) {
            // One style attribute: the paragraph's declarations and the item's.
            AnsiString itemCss = liStyle;
            // Drops the 10 leading characters ' style="{ ' and the 3 trailing ' }"' to keep only
            // the declarations.
            if (!itemCss.empty()) itemCss = itemCss.substr(10, itemCss.size() - 13) + ";";  // inside ' style="{ ... }"'
            attributes =
                ParaStyleAttribute(item.ParaNo, AppendWithSpace(itemCss, pageBreak ? PageBreakCss : ""), options);
            liStyle.clear();
          } else {
            attributes = ParaStyleAttribute(item.ParaNo, pageBreak && liStyle.empty() ? PageBreakCss : "", options);
            // The page break goes first inside the item's own braces, keeping a single style
            // attribute.
            if (pageBreak && !liStyle.empty()) liStyle.insert(liStyle.find("{ ") + 2, AnsiString(PageBreakCss) + " ");
          }
          const bool counts = marker->GetLevelInfo(&FStyle)->HasNumbering();
          Write((counts ? "<li value=" + FormatHtmlInt(marker->Counter, options) : AnsiString("<li")) + attributes +
                liStyle + ">");
          state.Open = rphbListItem;
          state.OpenItemNo = i;
        } else if (item.StyleNo != rpkindBreak) {
          if (!followsBlock) Write("\r\n");
          CloseList(state);
          Write(data.SaveParaToHTML(data, i, true, true));
          // An inline marker's paragraph takes the level's indents.
          const AnsiString attributes = ParaStyleAttribute(
              item.ParaNo,
              AppendWithSpace(inlineLevel ? inlineLevel->GetIndentCSS() : "", pageBreak ? PageBreakCss : ""), options);
          if (item.GetBoolValue(rpibqWholeLine)) {
            // A block item (a table) stands in a "div" of the paragraph's style.
            Write("<div" + attributes + ">");
            state.Open = rphbDiv;
            // XHTML gets no align div; CloseBlock closes both divs for rphbDivWithAlign.
            if (!xhtml && (para.Alignment == rpaRight || para.Alignment == rpaCenter)) {
              Write(AnsiString("<div align=") + QuoteHtmlValue(AlignmentName(para.Alignment), options) + ">");
              state.Open = rphbDivWithAlign;
            }
          } else {
            Write("<p" + attributes + ">");
            state.Open = rphbParagraph;
          }
          state.OpenItemNo = i;
        }
      }
    }
    if (item.Checkpoint) {
      // The span closes so the anchor is not nested in it.
      closeSpan();
      Write(CheckpointAnchor(*item.Checkpoint, options));
    }
    const bool isText = data.IsTextItem(i);
    const int32_t styleNo = isText ? data.GetItemStyle(i) : -1;
    // A text item in an unwritable style is skipped entirely, including its anchor-free link and
    // hint.
    if (isText && !data.IsStyleHTMLWritable(styleNo)) continue;
    // A text link carries the text style on the <a> itself, which is why needsSpan requires no
    // link.
    const AnsiString link = HyperlinkTag(data, i, isText ? TextStyleAttribute(styleNo, options) : "", false);
    const bool hint = !item.Hint.empty();
    if (!link.empty() || hint) closeSpan();
    if (!link.empty()) Write(link);
    if (hint) Write("<span " + Out(MakeHintAttribute(rphkHtml, item.Hint)) + ">");
    if (isText) {
      const TFontInfo& style = *FStyle.TextStyles()[styleNo];
      // Style 0 stands on the body's rule, which inline styles do not write.
      const bool needsSpan = link.empty() && (styleNo != 0 || style.Jump || style.BackColor != clNone ||
                                              (options & (rphtmlDefaultCssClasses | rphtmlInlineCss)));
      if (!needsSpan) closeSpan();
      if (needsSpan && state.SpanStyle != styleNo) {
        closeSpan();
        Write("<span " + TextStyleAttribute(styleNo, options) + ">");
        state.SpanStyle = styleNo;
      }
      WriteText(data, i, options, state);
      // The span goes on over the next item of the same plain style in the same line.
      const bool goesOn = state.SpanStyle >= 0 && link.empty() && !hint && !style.Jump && k + 1 < state.Order.size() &&
                          state.Order[k + 1] == i + 1 && data.GetItem(i + 1)->GetContinuesLine() &&
                          data.IsTextItem(i + 1) && data.GetItemStyle(i + 1) == styleNo &&
                          data.GetItem(i + 1)->Hint.empty() && !data.GetItem(i + 1)->Checkpoint &&
                          !data.GetItem(i + 1)->GetBoolValueEx(rpibqxJump, sheet);
      if (!goesOn) closeSpan();
    } else {
      closeSpan();
      WriteItemHtml(data, i, options, state.Background);
    }
    if (hint) Write("</span>");
    if (!link.empty()) Write("</a>");
  }
  // A span still open after the last item closes before its block.
  closeSpan();
  CloseBlock(data, state, true);
  CloseList(state);
  if (const TRPCPInfo* trailing = data.GetPendingCheckpoint(); trailing && state.ReachesEnd)
    Write(CheckpointAnchor(*trailing, options));
}
