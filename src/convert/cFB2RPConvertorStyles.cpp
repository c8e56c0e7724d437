// The builder's style machinery: the two stacks, find-or-add of paragraph and text
// styles with their per-style caches, spacer paragraphs, page breaks and text runs.
#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "convert/cFB2RPConvertor.h"
#include "convert/cInternalLinks.h"
#include "convert/cVoDaziScheme.h"
#include "convert/uHyphenateGU.h"
#include "fb2/cFictionBook2.h"
#include "platform/base/CodePages.h"
#include "platform/base/Numbers.h"
#include "richtext/layout/print/RPPrintableRP.h"
#include "richtext/model/RPStyle.h"
#include "xml/dom/DomElement.h"

namespace {

// Tabs count with CR and LF here, so in AddTextRun a run of blanks that holds only a tab also
// collapses to one blank.
bool IsLineBreakChar(WideChar c) { return c == u'\r' || c == u'\n' || c == u'\t'; }

// A scratch paragraph style made plain: left aligned, no indents or spacing, 100 percent.
void MakePlainPara(TParaInfo& para) {
  // Only these four properties are set here; callers add indents, spacing and options to the
  // scratch info afterwards, and BaseStyleNo -1 ties it to no other style of the sheet.
  para.Alignment = rpaLeft;
  para.BaseStyleNo = -1;
  para.LineSpacingType = rplsPercent;
  para.LineSpacing = 100;
}

/* The character set of the text styles of a book in a language: Chinese ("zh"; Big5 for
   Taiwan, Hong Kong, Macao and the traditional script), Japanese and Korean books take
   their language's set, whose language fallback asks fontconfig for, so that marks and
   symbols that the style's face lacks come from the face of the book's language where
   no character around them lends one. Other books keep the default set. */
uint8_t BookCharset(WideStringView language) {
  // The tag's subtags, lower case ASCII: "zh-Hant-TW" gives "zh", "hant", "tw".
  std::vector<std::string> subtags(1);
  // A dash or underscore starts a new subtag, and characters that are not printable ASCII are
  // dropped: "ZH_hk" gives "zh" and "hk".
  for (const WideChar c : language) {
    if (c == u'-' || c == u'_')
      subtags.emplace_back();
    else if (c > u' ' && c < 0x80)
      subtags.back() += static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
  }
  // subtags always holds at least one entry, so an empty language gives "" here and falls through
  // to DEFAULT_CHARSET.
  if (subtags[0] == "ja") return SHIFTJIS_CHARSET;
  if (subtags[0] == "ko") return HANGEUL_CHARSET;
  if (subtags[0] != "zh") return DEFAULT_CHARSET;
  // Only subtags after the first are searched: "zh-TW" gives Big5 and plain "zh" gives GB2312.
  for (const char* traditional : {"hant", "tw", "hk", "mo"})
    if (std::find(subtags.begin() + 1, subtags.end(), traditional) != subtags.end()) return CHINESEBIG5_CHARSET;
  return GB2312_CHARSET;
}

}  // namespace

// The count is checked before it is raised, so at most MaxNesting guards can be live at once: with
// a limit of 3 the count goes 0, 1, 2, 3, and a fourth guard throws without counting itself.
TFB2RPConvertor::TNestingGuard::TNestingGuard(TFB2RPConvertor& owner) : FOwner(owner) {
  if (FOwner.FNesting >= FOwner.Limits.MaxNesting)
    throw EFB2RPConvertError(SErrNestedTooDeep + std::to_string(FOwner.Limits.MaxNesting));
  ++FOwner.FNesting;
}

// Every pointer is set before any handler runs, and the view and both style collections are
// cleared, so style numbers cached by an earlier conversion no longer name anything.
void TFB2RPConvertor::Convert(TFictionBook2& book, TReportRichPane& view, TProgressCallback progress,
                              TInternalLinks& links, const TVoDaziScheme& scheme) {
  Book = &book;
  View = &view;
  Scheme = &scheme;
  Links = &links;
  Target = &view.RPData();
  Sheet = view.Style();
  assert(Sheet != nullptr && "the view needs a style sheet");
  view.Clear();
  Sheet->ParaStyles().Clear();
  Sheet->TextStyles().Clear();
  BaseFontNo = CentreParaNo = -1;
  Charset = BookCharset(book.GetLanguage());
  // The caches hold indexes into the style collections that were just cleared, so they must start
  // empty as well.
  StyleCache.fill(TStyleCacheEntry{});
  StyleStack.clear();
  FontStack.clear();
  NoteQueue.clear();
  NoteRoot = nullptr;
  NotesLinkedFromNotes.clear();
  links.Clear();
  ParagraphOpen = TrailingBreakBlank = PendingPageBreak = KeepLineBreaks = false;
  PendingLineBreaks = 0;
  CellFramesWidth = CellFramesHeight = 0;
  CellPictures.clear();
  SectionCount = 0;
  FNesting = 0;
  ProgressCallback = std::move(progress);
  // The destructor clears the callback however Convert ends, even when an error propagates, so a
  // later report never calls a callback from a finished conversion.
  struct TRemoveCallback {
    TFB2RPConvertor& Owner;
    ~TRemoveCallback() { Owner.ProgressCallback = nullptr; }
  } removeCallback{*this};
  for (int32_t i = 0; i < book.GetBodyCount(); ++i) HandleBody(*book.GetBody(i));
  // One last report after all bodies are built, with the final section count.
  ReportSection();
}

// An element that no handler takes is dropped together with all of its content.
void TFB2RPConvertor::UnknownElement(const TDomElement&) {}

// --- Stacks ------------------------------------------------------------------------------

int32_t TFB2RPConvertor::CurrentStyle() const {
  // Each stack entry keeps the scheme style index in its low byte and the alignment override in
  // bits 16 to 23. Index 5 with override 2 is 0x00020005. An empty stack reads as SectionText.
  return StyleStack.empty() ? vsSectionText : static_cast<int32_t>(StyleStack.back() & 0xFF);
}

int32_t TFB2RPConvertor::CurrentAlignOverride() const {
  // 0 means the scheme style's own alignment; n > 0 means alignment n - 1, as CurrentPara applies
  // it.
  return StyleStack.empty() ? 0 : static_cast<int32_t>((StyleStack.back() >> 16) & 0xFF);
}

const TVoDaziStyle& TFB2RPConvertor::CurrentSchemeStyle() const { return Scheme->Styles(CurrentStyle()); }

void TFB2RPConvertor::PushStyle(int32_t index, int32_t alignOverride) {
  StyleStack.push_back(static_cast<uint32_t>(index & 0xFF) | (static_cast<uint32_t>(alignOverride & 0xFF) << 16));
  // The pushed style's font becomes the only font on the stack, so run styles left open by an
  // outer style do not carry into the block.
  FontStack.clear();
  PushStyleFont();
  const TVoDaziStyle& style = Scheme->Styles(index);
  // The break is applied by ItemAdded to whatever item comes next, not here.
  if (style.PageBreak) PendingPageBreak = true;
  if (style.SpaceBefBlock > 0) AddText(u" ", BaseFont(), BeforeBlockPara(index));
}

void TFB2RPConvertor::PopStyle() {
  // Popping an empty stack does nothing. The spacer below is added while the style is still on
  // top.
  if (StyleStack.empty()) return;
  const int32_t index = CurrentStyle();
  if (Scheme->Styles(index).SpaceAftBlock > 0) AddText(u" ", BaseFont(), AfterBlockPara(index));
  StyleStack.pop_back();
}

// -1 means no font has been pushed.
int32_t TFB2RPConvertor::CurrentFont() const { return FontStack.empty() ? -1 : FontStack.back(); }

void TFB2RPConvertor::PopFont() {
  if (!FontStack.empty()) FontStack.pop_back();
}

// --- Find-or-add ---------------------------------------------------------------------------

namespace {

// The index of a style of infos equal to info in every property; a new one, a copy of
// info, when none is.
template <typename TInfos, typename TInfo, typename TProps>
int32_t FindOrAdd(TInfos& infos, const TInfo& info, TProps all) {
  // An empty collection would compare with its fallback style, which is no style.
  if (infos.Count() > 0) {
    // The first style from index 0 that matches in every property wins, so an equal style is never
    // added twice.
    const int32_t found = infos.FindMatchingStyle(0, info, all);
    if (found >= 0) return found;
  }
  infos.Add()->Assign(info);
  return infos.Count() - 1;
}

}  // namespace

int32_t TFB2RPConvertor::FindOrAddFont(const TFontInfo& font) {
  return FindOrAdd(Sheet->TextStyles(), font, RPAllFontInfoProperties);
}

int32_t TFB2RPConvertor::FindOrAddPara(const TParaInfo& para) {
  return FindOrAdd(Sheet->ParaStyles(), para, RPAllParaInfoProperties);
}

// --- Paragraph styles ----------------------------------------------------------------------

int32_t TFB2RPConvertor::CurrentPara() {
  const int32_t index = CurrentStyle();
  const int32_t alignOverride = CurrentAlignOverride();
  TStyleCacheEntry& cache = StyleCache[static_cast<size_t>(index)];
  // The cache is read and filled only when there is no override; an overridden alignment is
  // resolved through FindOrAddPara each time.
  if (cache.ParaNo >= 0 && alignOverride == 0) return cache.ParaNo;
  const TVoDaziStyle& style = Scheme->Styles(index);
  TParaInfo para(nullptr);
  MakePlainPara(para);
  // An override of 1 gives alignment value 0, so every alignment, including the first, can be
  // forced.
  para.Alignment =
      static_cast<TRPAlignment>(alignOverride > 0 ? alignOverride - 1 : static_cast<int32_t>(style.Alignment));
  // Indents add up over the whole stack, the current style included. A section indent of 10 around
  // a cite indent of 20 gives 30.
  for (uint32_t entry : StyleStack) {
    const TVoDaziStyle& active = Scheme->Styles(static_cast<int32_t>(entry & 0xFF));
    para.LeftIndent += active.LeftIndent;
    para.RightIndent += active.RightIndent;
  }
  para.FirstIndent = style.FirstIndent;
  para.LineSpacing = style.LineSpacing;
  para.SpaceBefore = style.SpaceBefore;
  para.SpaceAfter = style.SpaceAfter;
  if (style.KeepLines) para.Options.Include(rppaoKeepLinesTogether);
  if (style.KeepNext) para.Options.Include(rppaoKeepWithNext);
  const int32_t paraNo = FindOrAddPara(para);
  // Kept on purpose: the first paragraph of a style fixes its indents for the whole book,
  // whatever the nesting of later paragraphs of that style.
  if (alignOverride == 0) cache.ParaNo = paraNo;
  return paraNo;
}

int32_t TFB2RPConvertor::BeforeBlockPara(int32_t index) {
  TStyleCacheEntry& cache = StyleCache[static_cast<size_t>(index)];
  if (cache.BeforeBlockParaNo < 0) {
    const int32_t space = Scheme->Styles(index).SpaceBefBlock;
    TParaInfo para(nullptr);
    MakePlainPara(para);
    para.Options.Include(rppaoKeepWithNext);
    // The spacer keeps with the paragraph that follows it. A SpaceBefBlock of 5 gives a
    // SpaceBefore of 3, while 1 or 2 gives 0.
    para.SpaceBefore = space >= 3 ? space - 2 : 0;
    cache.BeforeBlockParaNo = FindOrAddPara(para);
  }
  return cache.BeforeBlockParaNo;
}

int32_t TFB2RPConvertor::AfterBlockPara(int32_t index) {
  TStyleCacheEntry& cache = StyleCache[static_cast<size_t>(index)];
  if (cache.AfterBlockParaNo < 0) {
    const TVoDaziStyle& style = Scheme->Styles(index);
    TParaInfo para(nullptr);
    MakePlainPara(para);
    // The closing spacer stays with the next paragraph only when its style asks for KeepNext.
    if (style.KeepNext) para.Options.Include(rppaoKeepWithNext);
    para.SpaceAfter = style.SpaceAftBlock >= 3 ? style.SpaceAftBlock - 2 : 0;
    cache.AfterBlockParaNo = FindOrAddPara(para);
  }
  return cache.AfterBlockParaNo;
}

int32_t TFB2RPConvertor::CentrePara() {
  // The number is built once per conversion; Convert resets it to -1.
  if (CentreParaNo < 0) {
    TParaInfo para(nullptr);
    MakePlainPara(para);
    para.Alignment = rpaCenter;
    CentreParaNo = FindOrAddPara(para);
  }
  return CentreParaNo;
}

// --- Text styles ---------------------------------------------------------------------------

namespace {

// The look of spacer runs; scheme styles start from it too. Size -1 maps to a font
// 1 pixel high (a positive height is the cell height), so a spacer line stays thin.
void MakeBaseFont(TFontInfo& font, uint8_t charset) {
  font.BackColor = clWhite;
  font.Color = clBlack;
  font.BaseStyleNo = -1;
  font.CharScale = 100;
  font.CharSpacing = 0;
  font.FontName = "Arial";
  // Size -1 gives the thin spacer font. Scheme styles replace it in PushStyleFont.
  font.Size = -1;
  font.Charset = charset;
  font.Style = TFontStyles{};
  font.Standard = true;
  font.Jump = false;
  font.Unicode = true;
  font.VShift = 0;
}

}  // namespace

int32_t TFB2RPConvertor::BaseFont() {
  // Built on first use and cached until Convert resets BaseFontNo.
  if (BaseFontNo < 0) {
    TFontInfo font(nullptr);
    MakeBaseFont(font, Charset);
    BaseFontNo = FindOrAddFont(font);
  }
  return BaseFontNo;
}

void TFB2RPConvertor::PushStyleFont() {
  const int32_t index = CurrentStyle();
  TStyleCacheEntry& cache = StyleCache[static_cast<size_t>(index)];
  // Cached per scheme style, so a style's text font is the same wherever the style is nested.
  if (cache.TextNo < 0) {
    const TVoDaziStyle& style = Scheme->Styles(index);
    TFontInfo font(nullptr);
    MakeBaseFont(font, Charset);
    font.FontName = WideToAnsi(style.BaseFontName);
    font.Size = style.BaseFontSize;
    if (style.BaseFontBold) font.Style = font.Style + TFontStyles{fsBold};
    if (style.BaseFontItalic) font.Style = font.Style + TFontStyles{fsItalic};
    cache.TextNo = FindOrAddFont(font);
  }
  FontStack.push_back(cache.TextNo);
}

// Exactly one entry is pushed in every case, the unchanged font when the run is turned off, so
// each PopFont pairs with one push.
void TFB2RPConvertor::PushRunStyle(TRunStyle run) {
  const TVoDaziStyle& style = CurrentSchemeStyle();
  const int32_t current = CurrentFont();
  bool apply = true;
  switch (run) {
    case TRunStyle::Emphasis:
      apply = style.ApplyEmphasis;
      break;
    case TRunStyle::Strong:
      apply = style.ApplyStrong;
      break;
    case TRunStyle::Strikethrough:
      apply = style.ApplyStrike;
      break;
    case TRunStyle::Sub:
      // Sub and Sup change the font only when their size differs from 100 percent or their offset
      // from 0.
      apply = style.SubSize != 100 || style.SubOffset != 0;
      break;
    case TRunStyle::Sup:
      apply = style.SupSize != 100 || style.SupOffset != 0;
      break;
    case TRunStyle::Code:
    case TRunStyle::Underline:
      break;
  }
  if (!apply) {
    FontStack.push_back(current);
    return;
  }
  TFontInfo font(nullptr);
  font.Assign(*Sheet->TextStyles()[current]);
  switch (run) {
    case TRunStyle::Emphasis:
      font.Style = font.Style + TFontStyles{fsItalic};
      break;
    case TRunStyle::Strong:
      font.Style = font.Style + TFontStyles{fsBold};
      break;
    case TRunStyle::Strikethrough:
      font.Style = font.Style + TFontStyles{fsStrikeOut};
      break;
    case TRunStyle::Underline:
      font.Style = font.Style + TFontStyles{fsUnderline};
      break;
    case TRunStyle::Sub:
      // Sizes scale by percent and round: size 12 with SubSize 75 gives 9. Sub text shifts down by
      // its offset, given as a negative VShift.
      font.Size = static_cast<int32_t>(Round(font.Size * style.SubSize / 100.0));
      font.VShift = -style.SubOffset;
      break;
    case TRunStyle::Sup:
      font.Size = static_cast<int32_t>(Round(font.Size * style.SupSize / 100.0));
      font.VShift = style.SupOffset;
      break;
    case TRunStyle::Code:
      font.FontName = WideToAnsi(style.CodeFontName);
      // The code size replaces only an unshifted base size. Code inside a Sup run keeps the Sup
      // size.
      if (font.Size == style.BaseFontSize && font.VShift == 0) font.Size = style.CodeFontSize;
      font.Charset = Charset;
      if (style.CodeFontBold) font.Style = font.Style + TFontStyles{fsBold};
      if (style.CodeFontItalic) font.Style = font.Style + TFontStyles{fsItalic};
      break;
  }
  FontStack.push_back(FindOrAddFont(font));
}

// --- Adding items --------------------------------------------------------------------------

void TFB2RPConvertor::AddText(WideStringView text, int32_t textStyle, int32_t paraNo) {
  Target->AddTextW(text, textStyle, TRPTag(), paraNo);
  // Each added item passes through ItemAdded, which clears the trailing-blank flag and places any
  // pending page break.
  ItemAdded();
}

void TFB2RPConvertor::AddTextRun(const TDomNode& textNode) {
  const WideString value = textNode.GetNodeValue();
  // Code keeps its line breaks and takes the separate path below.
  if (KeepLineBreaks) return AddCodeRun(value);
  // A run of blanks holding a line break or a tab becomes one blank.
  WideString text;
  text.reserve(value.size());
  bool breakBlankAtEnd = false;
  for (size_t i = 0; i < value.size();) {
    if (value[i] != u' ' && !IsLineBreakChar(value[i])) {
      text += value[i++];
      continue;
    }
    size_t end = i;
    bool hasBreak = false;
    while (end < value.size() && (value[end] == u' ' || IsLineBreakChar(value[end])))
      hasBreak |= IsLineBreakChar(value[end++]);
    // A blank run is scanned to its end. It becomes one blank only if it holds a break; otherwise
    // its spaces are kept as they are.
    if (hasBreak) {
      // Merges with a blank the previous run ended with.
      const bool afterBlank = i == 0 && ParagraphOpen && Target->GetItemCount() > 0 &&
                              Target->IsTextItem(Target->GetItemCount() - 1) &&
                              Target->GetItemTextW(Target->GetItemCount() - 1).ends_with(u' ');
      if (!afterBlank) text += u' ';
      // The flag is set only for a blank made from a break at the node's end: "word\n" gives "word
      // " with the flag set, so CloseParagraph can trim it.
      breakBlankAtEnd = end == value.size() && !afterBlank;
    } else {
      text.append(value, i, end - i);
      breakBlankAtEnd = false;
    }
    i = end;
  }
  // A paragraph never starts with blanks or control characters: anything below 33 is trimmed until
  // one is open.
  if (!ParagraphOpen) {
    size_t start = 0;
    while (start < text.size() && text[start] < 33) ++start;
    text.erase(0, start);
  }
  if (text.empty()) return;
  // ContinueParagraph gives the paragraph style for the first item and -1 for items that continue
  // the paragraph.
  const int32_t paraNo = ContinueParagraph();
  if (CurrentSchemeStyle().Hyphenation) text = Hyphenate(text);
  AddText(text, CurrentFont(), paraNo);
  // Set after AddText, because ItemAdded clears it.
  TrailingBreakBlank = breakBlankAtEnd;
}

void TFB2RPConvertor::AddCodeRun(WideStringView value) {
  const auto addLine = [&](WideStringView line) {
    WideString text(line);
    std::replace(text.begin(), text.end(), u'\t', u' ');
    // Lines of blanks before the paragraph opens are skipped.
    if (!ParagraphOpen && std::all_of(text.begin(), text.end(), [](WideChar c) { return c == u' '; })) return;
    const int32_t paraNo = ContinueParagraph();
    // A break is added only to continuation lines that have pending breaks; the first line starts
    // the paragraph by itself.
    const bool newLine = paraNo == -1 && PendingLineBreaks > 0;
    // Every line of the block after its first starts a new line of the paragraph; an
    // empty line holds one blank.
    for (; PendingLineBreaks > 1; --PendingLineBreaks) {
      // With n pending breaks, n - 1 blank items each start a line of their own and the text
      // starts the next one: 3 breaks give two blank lines.
      AddText(u" ", CurrentFont(), -1);
      Target->GetItem(Target->GetItemCount() - 1)->SetLineBreakBefore(true);
    }
    PendingLineBreaks = 0;
    AddText(text, CurrentFont(), paraNo);
    if (newLine) Target->GetItem(Target->GetItemCount() - 1)->SetLineBreakBefore(true);
  };
  size_t start = 0;
  // i runs one past the end so that the last line, which has no break after it, is still flushed.
  for (size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] != u'\r' && value[i] != u'\n') continue;
    if (i > start) addLine(value.substr(start, i - start));
    if (i < value.size()) {
      if (value[i] == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') ++i;  // CR LF is one break
      // Breaks are counted only once the paragraph is open, so empty lines at the start of the
      // block are dropped.
      if (ParagraphOpen) ++PendingLineBreaks;
    }
    start = i + 1;
  }
}

void TFB2RPConvertor::CloseParagraph() {
  // Only a blank that AddTextRun made from a break at the end of the last run is trimmed.
  if (!TrailingBreakBlank) return;
  TrailingBreakBlank = false;
  const int32_t last = Target->GetItemCount() - 1;
  WideString text = Target->GetItemTextW(last);
  text.pop_back();
  // An item that held only that blank is deleted rather than left empty.
  if (text.empty())
    Target->DeleteItems(last, 1);
  else
    Target->SetItemTextW(last, text);
}

void TFB2RPConvertor::AddNoteNumber(WideStringView text) {
  TParaInfo para(nullptr);
  // A copy of the current paragraph style with no wrapping, so that a note number is not split
  // across lines.
  para.Assign(*Sheet->ParaStyles()[CurrentPara()]);
  para.Options.Include(rppaoNoWrap);
  AddText(text, CurrentFont(), FindOrAddPara(para));
}

void TFB2RPConvertor::RegisterAnchor(const TDomElement& element) {
  const WideString id = element.GetAttributeValue(u"id");
  // The position is counted in the view's main document, not in Target, so it is the index that
  // the next main-document item will take.
  if (!id.empty()) Links->SetTarget(id, View->RPData().GetItemCount());
}

void TFB2RPConvertor::ReportSection() {
  // Reports the running count; ReportSection itself never raises it.
  if (ProgressCallback) ProgressCallback(SectionCount);
}
