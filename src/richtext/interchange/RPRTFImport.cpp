// One import: text runs, items and where they go, pictures, hyperlinks, headers and
// footers, and what a failed import takes back.
#include "richtext/interchange/RPRTFImport.h"

#include <algorithm>

#include "platform/base/CodePages.h"
#include "platform/base/Exception.h"
#include "platform/base/Numbers.h"
#include "platform/base/TextUtils.h"
#include "richtext/interchange/RPRTFFields.h"
#include "richtext/interchange/RPRTFPictureSize.h"
#include "richtext/layout/view/RPProgramGate.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPScaling.h"
#include "richtext/model/RPStringHelpers.h"
#include "richtext/model/RPTextItems.h"
#include "richtext/model/RPUnicode.h"

namespace {

// Thrown by an event handler when the document refuses the import's first item: the
// reader turns it into rtf_ec_Aborted, and the import remembers why.
class ERPRTFImportRefused : public Exception {
public:
  ERPRTFImportRefused() : Exception("The document refused the imported text") {}
};

bool IsWholeLineItem(const TCustomRPItemInfo& item) { return item.GetBoolValue(rpibqWholeLine); }

// Code page 0 stands for the system's ANSI code page.
uint32_t EffectiveCodePage(uint32_t codePage) { return codePage == 0 ? GetACP() : codePage; }

}  // namespace

TRPRTFImport::TRPRTFImport(TRPRTFReaderProperties& props, TCustomRPData& data, TRPStyle& style, TRPRTFReader& reader,
                           int32_t index, TCustomRPData* stepData)
    : FProps(props),
      FData(data),
      FStepData(stepData ? stepData : &data),
      FStyle(style),
      FReader(reader),
      FCurrent(&data),
      FPixelsPerTwip(GetScreenPixelsPerInch() / 1440.0),
      FIndex(std::clamp(index, 0, data.GetItemCount())),
      FTextStyleCountBefore(style.TextStyles().Count()),
      FParaStyleCountBefore(style.ParaStyles().Count()),
      FListStyleCountBefore(style.ListStyles().Count()) {
  FLevelMap.fill(-1);
  if (props.FHeader) FHeaderCountBefore = props.FHeader->GetItemCount();
  if (props.FFooter) FFooterCountBefore = props.FFooter->GetItemCount();
}

TRPRTFImport::~TRPRTFImport() = default;

// The value is clamped to ±RPRTFMaxPixels before the cast, so the int32 conversion cannot overflow
// even for sums of twips. For example, 1440 twips at 96 pixels per inch gives 1440 * 96 / 1440 =
// 96 pixels.
int32_t TRPRTFImport::TwipsToPixels(int64_t twips) const {
  const double pixels =
      std::clamp(static_cast<double>(twips) * FPixelsPerTwip, -double{RPRTFMaxPixels}, double{RPRTFMaxPixels});
  return static_cast<int32_t>(Round(pixels));
}

// --- Items ------------------------------------------------------------------------------

int32_t TRPRTFImport::PreviousParaNo() const {
  // In the target, the previous item is the one just before the insertion point, not the
  // document's last item. Inserting at the front of the target gives -1.
  if (FCurrent == &FData) return FIndex > 0 ? FData.GetItemPara(FIndex - 1) : -1;
  const int32_t count = FCurrent->GetItemCount();
  return count > 0 ? FCurrent->GetItemPara(count - 1) : -1;
}

bool TRPRTFImport::MustStartParagraph() const {
  // As in PreviousParaNo, the target looks at the item before FIndex. Every other document looks
  // at its last item.
  if (FCurrent == &FData) return FIndex == 0 || IsWholeLineItem(*FData.GetItem(FIndex - 1));
  const int32_t count = FCurrent->GetItemCount();
  return count == 0 || IsWholeLineItem(*FCurrent->GetItem(count - 1));
}

void TRPRTFImport::AddItem(AnsiString text, std::unique_ptr<TCustomRPItemInfo> item, TRPRTFPosition position,
                           int32_t paraNo) {
  // A new paragraph comes from rtf_ts_NewPara, from a document that forces one, or from a
  // whole-line item. Otherwise the item inherits the previous item's paragraph style and ignores
  // the paraNo it was given.
  const bool newParagraph = position == rtf_ts_NewPara || MustStartParagraph() || IsWholeLineItem(*item);
  if (!newParagraph) paraNo = PreviousParaNo();
  if (newParagraph) {
    item->SetContinuesLine(false);
    item->SetLineBreakBefore(false);
  } else if (position == rtf_ts_NewLine) {
    item->SetLineBreakBefore(true);
  } else {
    item->SetContinuesLine(true);
  }
  // Still -1 here means a new paragraph with no given style, so the RTF paragraph properties in
  // force choose one.
  if (paraNo < 0) paraNo = ChooseParaStyle();
  item->ParaNo = paraNo;
  // A numbered paragraph starts with its marker, on whose line the item goes on.
  std::unique_ptr<TRPMarkerItemInfo> marker;
  // Only an explicit new paragraph that is not a whole-line item may start with a marker.
  // CreateMarker gives nullptr when the paragraph has no numbering.
  if (position == rtf_ts_NewPara && !IsWholeLineItem(*item)) marker = CreateMarker();
  // The page break belongs to whichever item comes first, which is the marker when there is one.
  // The item then continues the marker's line.
  TCustomRPItemInfo& first = marker ? static_cast<TCustomRPItemInfo&>(*marker) : *item;
  if (marker) {
    marker->ParaNo = paraNo;
    item->SetContinuesLine(true);
  }
  // A waiting \page is taken only by the next item of the document that was current when it came,
  // and only if that document accepts page breaks. Otherwise it keeps waiting.
  if (FPageBreakData == FCurrent && FCurrent->AcceptsPageBreaks()) {
    first.SetPageBreakBefore(true);
    FPageBreakData = nullptr;
  }
  if (marker) {
    // The raw pointer is taken before the move. It stays valid because the document now owns the
    // marker, and UpdateMarker later gives it its list style through FPendingMarker.
    TRPMarkerItemInfo* placed = marker.get();
    PutItem(*FCurrent, AnsiString(), std::move(marker));
    FPendingMarker = placed;
    FPendingMarkerData = FCurrent;
  }
  PutItem(*FCurrent, std::move(text), std::move(item));
}

void TRPRTFImport::PutItem(TCustomRPData& rpData, AnsiString text, std::unique_ptr<TCustomRPItemInfo> item) {
  // Headers, footers, table cells and other documents are only appended to, with their flags as
  // set. Only the target inserts at FIndex.
  if (&rpData != &FData) {
    rpData.AddItemAsIs(std::move(text), std::move(item));
    return;
  }
  // Once the first item is in, later items are inserted at FIndex, which then advances so the run
  // keeps its order.
  if (!FFirstTime) {
    FData.InsertItem(FIndex, std::move(text), std::move(item));
    ++FIndex;
    return;
  }
  bool joined = false;
  const int32_t before = FData.GetItemCount();
  // The document may refuse the first item. In that case the import is marked aborted and the
  // exception unwinds the parse, which the reader turns into rtf_ec_Aborted.
  if (!FData.InsertFirstImportedItem(FIndex, std::move(text), std::move(item), joined)) {
    FAborted = true;
    throw ERPRTFImportRefused();
  }
  // If the item was joined to an existing one, or the count did not grow, the next item is still
  // treated as the first. FFirstInserted is where Rollback starts deleting.
  if (!joined && FData.GetItemCount() > before) {
    FFirstTime = false;
    FFirstInserted = FIndex - 1;
  }
}

// --- Text runs ---------------------------------------------------------------------------

void TRPRTFImport::NewText(const AnsiString& text, TRPRTFPosition position) { AddTextRun(text, false, position); }

void TRPRTFImport::NewUnicodeText(const WideString& text, TRPRTFPosition position) {
  // The UTF-16 text travels as raw bytes, two per character. This is why AddTextRun compares a
  // Unicode tab against the two bytes "\t\0".
  AddTextRun(WideToRawUnicode(text), true, position);
}

void TRPRTFImport::AddTextRun(AnsiString text, bool textIsUnicode, TRPRTFPosition position) {
  const TRPRTFCharProperties& ch = FReader.RTFState().CharProps;
  if (FProps.SkipHiddenText && ch.Hidden) return;
  // With LineBreaksAsParagraphs, each \line becomes a paragraph end, and this happens before the
  // empty-run check below.
  if (FProps.LineBreaksAsParagraphs && position == rtf_ts_NewLine) position = rtf_ts_NewPara;
  // An empty run only makes an empty paragraph or line (a hidden run reported when \v
  // starts continues its line).
  if (text.empty() && position == rtf_ts_ContinuePara) return;

  AnsiString target, hint;
  const bool jump = CurrentHyperlink(target, hint);
  // Unicode text asks for a Unicode style unless the mode is rpruNoUnicode. 8-bit text asks for
  // one only under rpruOnlyUnicode.
  const bool wantUnicode = textIsUnicode ? FProps.UnicodeMode != rpruNoUnicode : FProps.UnicodeMode == rpruOnlyUnicode;
  int32_t styleNo = ChooseTextStyle(wantUnicode, jump);
  TRPTag tag;
  if (jump) {
    if (FData.TagsArePChars()) tag = TRPTag::FromText(target);
    AnsiString itemName;
    // The hyperlink handler may set its own style number and tag. If it leaves a negative style
    // number, the style is chosen again from the run's properties.
    FCurrent->ReadHyperlink(target, AnsiString(), rplfRTF, styleNo, tag, itemName);
    if (styleNo < 0) styleNo = ChooseTextStyle(wantUnicode, jump);
  }

  // A run that is exactly one tab becomes a tab item, but only when tabs are not expanded into
  // spaces (SpacesInTab <= 0).
  const bool tabRun = FStyle.SpacesInTab <= 0 && (textIsUnicode ? text == AnsiString("\t\0", 2) : text == "\t");
  if (tabRun) {
    auto tab = std::make_unique<TRPTabItemInfo>(FCurrent);
    tab->SetAssociatedTextStyleNo(styleNo);
    tab->Tag = std::move(tag);
    tab->Hint = hint;
    AddItem(AnsiString(), std::move(tab), position);
    return;
  }

  // The text in the form its style keeps.
  const bool styleUnicode = FStyle.TextStyles()[styleNo]->Unicode;
  // 8-bit text bound for a Unicode style is decoded with the code page of its own font.
  if (styleUnicode && !textIsUnicode) {
    text = AnsiToRawUnicode(RunCodePage(), text);
  } else if (!styleUnicode) {
    // 8-bit text is kept in the code page of its style's charset: the RTF's own code page
    // may be another (a symbol font's bytes are no characters of any code page).
    const uint32_t styleCodePage = EffectiveCodePage(FCurrent->GetStyleCodePage(styleNo));
    // Unicode text for an 8-bit style is encoded in the style's code page. 8-bit text is
    // re-encoded through Unicode only when the two code pages differ and the style is not a symbol
    // font.
    if (textIsUnicode)
      text = RawUnicodeToAnsi(styleCodePage, text);
    else if (FStyle.TextStyles()[styleNo]->Charset != SYMBOL_CHARSET &&
             EffectiveCodePage(RunCodePage()) != styleCodePage)
      text = RawUnicodeToAnsi(styleCodePage, AnsiToRawUnicode(RunCodePage(), text));
  }
  // A positive SpacesInTab expands every tab into that many spaces. The byte or UTF-16 form is
  // picked by the style's Unicode flag.
  if (FStyle.SpacesInTab > 0)
    text = styleUnicode ? ReplaceTabsWithSpacesW(text, FStyle.SpacesInTab)
                        : ReplaceTabsWithSpaces(text, FStyle.SpacesInTab);

  std::unique_ptr<TCustomRPItemInfo> item = CreateItemByStyleNo(styleNo, FCurrent);
  // The item is flagged Unicode from its style, so the text it holds matches the conversion above.
  if (styleUnicode) item->ItemOptions |= rpioUnicode;
  item->Tag = std::move(tag);
  item->Hint = hint;
  AddItem(std::move(text), std::move(item), position);
}

uint32_t TRPRTFImport::RunCodePage() const {
  const TRPRTFCharProperties& ch = FReader.RTFState().CharProps;
  // A font-name override bypasses the font table. So does an index outside the table, and both
  // fall back to the document's code page.
  if (ch.FontNameOverride.empty() && ch.FontIndex >= 0 && ch.FontIndex < FReader.FontTable().Count()) {
    const uint8_t charset = FReader.FontTable().Items(ch.FontIndex)->Charset;
    if (charset != DEFAULT_CHARSET && charset != SYMBOL_CHARSET) return CharsetToCodePage(charset);
  }
  return FReader.CodePage();
}

// --- Hyperlinks ------------------------------------------------------------------------

bool TRPRTFImport::CurrentHyperlink(AnsiString& target, AnsiString& hint) const {
  // Only a HYPERLINK field counts. Its first argument is the target, and its \o switch is the
  // hint.
  const AnsiString instruction = NormalizeRTFFieldInstruction(FReader.FieldInstruction());
  constexpr AnsiStringView keyword = "HYPERLINK";
  if (!RTFFieldIs(instruction, keyword)) return false;
  const AnsiStringView rest = AnsiStringView(instruction).substr(keyword.size());
  target = RTFFieldArgument(rest);
  // A link into the document itself: HYPERLINK \l "bookmark".
  if (target == "\\l") target = "#" + RTFFieldSwitchArgument(rest, 'l');
  target = DecodePercentEscapes(target);
  // Only a relative target gets the base path: one that is not a bookmark and has no ':'. For
  // example, "a/b.htm" with base "docs/" becomes "docs/a/b.htm".
  if (FProps.BasePathLinks && !FProps.BasePath.empty() && !target.empty() && target[0] != '#' &&
      target.find(':') == AnsiString::npos)
    target = FProps.BasePath + target;
  hint = RTFFieldSwitchArgument(rest, 'o');
  return true;
}

// --- Pictures ----------------------------------------------------------------------------

void TRPRTFImport::ImportPicture(const AnsiString& location, std::unique_ptr<TGraphic>& graphic, bool& invalid) {
  // The graphic may come back empty. The location is never reported as invalid here.
  graphic = FCurrent->ImportPicture(location);
  invalid = false;
}

void TRPRTFImport::NewPicture(TRPRTFPicture* rtfPicture, std::unique_ptr<TGraphic>& graphic, TRPRTFPosition position,
                              const AnsiString& fileName, bool& inserted) {
  inserted = false;
  // A missing graphic is replaced by a copy of the style's invalid picture, and standIn makes its
  // shown size follow that copy.
  const bool standIn = !graphic;
  if (!graphic) {
    // A shape picture without a graphic leaves the place to its \nonshppict alternative.
    if (rtfPicture && rtfPicture->ShpPict) return;
    if (const TGraphic* invalid = FStyle.GetInvalidPicture()) graphic = CopyRPGraphic(*invalid);
    if (!graphic) return;
  }
  AnsiString target, hint;
  const bool jump = CurrentHyperlink(target, hint);

  std::unique_ptr<TCustomRPItemInfo> item;
  // The program's handler may make the item itself, or take the graphic and leave both empty. A
  // handler that changed the document ends the step.
  if (FProps.OnCustomImageItem) {
    GoOnOrEndTheStep(TRPProgramGate::AskFor(
        FStepData, {FProps.OnCustomImageItem, *FCurrent, graphic, position, rtfPicture, jump, item}));
    if (!item && !graphic) {
      inserted = true;  // the owner took the picture
      return;
    }
  }
  AnsiString name;
  // A linked picture may become another kind of item through the hyperlink handler, and the name
  // it returns becomes the item's text.
  if (!item && jump) {
    int32_t styleNo = rpkindPicture;
    TRPTag tag;
    if (FData.TagsArePChars()) tag = TRPTag::FromText(target);
    FCurrent->ReadHyperlink(target, AnsiString(), rplfRTF, styleNo, tag, name);
    item = CreateItemByStyleNo(styleNo, FCurrent);
    if (auto* picture = dynamic_cast<TRPGraphicItemInfo*>(item.get())) {
      picture->Image = std::move(graphic);
      item->Tag = std::move(tag);
    } else {
      item.reset();  // a kind that holds no picture: the picture stays a picture
    }
  }
  // Any picture without an item by now becomes a plain graphic item aligned to the baseline.
  if (!item) item = std::make_unique<TRPGraphicItemInfo>(FCurrent, std::move(graphic), rpvaBaseline);
  item->Hint = hint;

  if (auto* picture = dynamic_cast<TRPGraphicItemInfo*>(item.get()); picture && picture->Image) {
    // Every picture is shown at the size the document gives it and shows the part its
    // crops leave (RPRTFPictureSize.h). A bitmap shown whole at its own size stays
    // unstretched; a metafile keeps the size it is given.
    if (rtfPicture) {
      const TGraphic& image = *picture->Image;
      // FPixelsPerTwip * 1440 is the screen's pixels per inch.
      const TRPRTFShownPicture shown = RTFShownPicture(*rtfPicture, image, standIn, FPixelsPerTwip * 1440);
      const bool metafile = rtfPicture->PicType == rtf_pict_WMF || rtfPicture->PicType == rtf_pict_EMF;
      // The shown size and crop are stored only for a metafile, or when the picture is cropped or
      // scaled from its own size.
      if (metafile || !shown.Crop.Empty() || shown.ShownPx.cx != image.Width() || shown.ShownPx.cy != image.Height()) {
        picture->ImageWidth = shown.ShownPx.cx;
        picture->ImageHeight = shown.ShownPx.cy;
        picture->Crop = shown.Crop;
      }
    }
    if (FProps.StoreImagesFileNames) picture->ImageFileName = fileName;
  }
  AddItem(std::move(name), std::move(item), position);
  inserted = true;
}

// --- Page breaks, headers and footers, progress ----------------------------------------

void TRPRTFImport::RequiredPageBreak() { FPageBreakData = FCurrent; }

void TRPRTFImport::HeaderFooter(TRPRTFHeaderFooterType kind, bool starting, bool& supported) {
  TCustomRPData* document = kind == rtf_hf_Header ? FProps.FHeader : kind == rtf_hf_Footer ? FProps.FFooter : nullptr;
  if (!starting) {
    // The end of a header or footer that was never entered changes nothing. The end of the open
    // one returns to the innermost table's text target, if any, or else to the main document.
    if (kind == FCurrentHF) {
      FCurrentHF = rtf_hf_MainText;
      TCustomRPData* tableText = TableTextTarget();
      FCurrent = tableText ? tableText : &FData;
    }
    return;
  }
  // A header or footer is taken only when its document exists and no other one is open, so they
  // never nest.
  supported = document != nullptr && FCurrentHF == rtf_hf_MainText;
  if (!supported) return;
  FCurrentHF = kind;
  FCurrent = document;
  // Millimetres from twips: twips * 127 / 7200.
  const TRPRTFSectionProperties& section = FReader.RTFState().SectProps;
  const int32_t twips = kind == rtf_hf_Header ? section.HeaderY : section.FooterY;
  // For example, a HeaderY of 720 twips gives 720 * 127 / 7200 = 12.7, stored as 13 mm.
  const int32_t mm = static_cast<int32_t>(Round(twips * 127.0 / 7200.0));
  (kind == rtf_hf_Header ? FProps.FHeaderY : FProps.FFooterY) = mm;
}

void TRPRTFImport::Progress(TRPRTFProgressStage stage, uint8_t percentDone) {
  const TRPProgressStage documentStage = stage == rpprtfprStarting  ? rpprStarting
                                         : stage == rpprtfprRunning ? rpprRunning
                                                                    : rpprEnding;
  FStepData->ReportProgress(rploReadRTF, documentStage, percentDone);
}

// --- The end ---------------------------------------------------------------------------

void TRPRTFImport::Abandon() {
  // Unlike Finish, Abandon takes nothing out of the documents or the style sheet.
  FPendingMarker = nullptr;
  // Tables are taken innermost first, so that each one's cell markers leave the marker list before
  // the cells are freed.
  for (auto it = FTables.rbegin(); it != FTables.rend(); ++it) ForgetTableMarkers(**it);
  FTables.clear();
  FCurrent = &FData;
  // After this, a later Finish reports no first item and deletes nothing from the target.
  FFirstInserted = -1;
}

int32_t TRPRTFImport::Finish(bool failed) {
  // Open numbering ends: a marker still waiting takes its list style.
  if (!failed) UpdateMarker();
  FPendingMarker = nullptr;
  // Tables the reader left open (only after a failed parse) hold nothing of the document;
  // the markers of their cells leave the marker list before the cells go.
  for (auto it = FTables.rbegin(); it != FTables.rend(); ++it) ForgetTableMarkers(**it);
  FTables.clear();
  FCurrent = &FData;
  if (failed) {
    Rollback();
    return -1;
  }
  return FFirstInserted;
}

void TRPRTFImport::Rollback() {
  // The target loses the items from FFirstInserted up to FIndex. For example, with FFirstInserted
  // 5 and FIndex 9, items 5 to 8 go.
  if (FFirstInserted >= 0 && FIndex > FFirstInserted) FData.DeleteItems(FFirstInserted, FIndex - FFirstInserted);
  FFirstInserted = -1;
  // Header and footer documents are cut back to their counts from before the import. A missing
  // document is skipped.
  auto trim = [](TCustomRPData* document, int32_t countBefore) {
    if (document && document->GetItemCount() > countBefore)
      document->DeleteItems(countBefore, document->GetItemCount() - countBefore);
  };
  trim(FProps.FHeader, FHeaderCountBefore);
  trim(FProps.FFooter, FFooterCountBefore);
  // The styles are removed only after the items that use them, and from the end, since every index
  // at or above a saved count was added by this import.
  while (FStyle.TextStyles().Count() > FTextStyleCountBefore)
    FStyle.TextStyles().Delete(FStyle.TextStyles().Count() - 1);
  while (FStyle.ParaStyles().Count() > FParaStyleCountBefore)
    FStyle.ParaStyles().Delete(FStyle.ParaStyles().Count() - 1);
  while (FStyle.ListStyles().Count() > FListStyleCountBefore)
    FStyle.ListStyles().Delete(FStyle.ListStyles().Count() - 1);
}
