// Applying property words: by destination, to the group's formatting, the row being
// defined, the picture, the object, numbering, lists and the style sheet.
#include <algorithm>
#include <cstdlib>

#include "platform/base/Numbers.h"
#include "richtext/interchange/RPRTFReader.h"

namespace {

// Font sizes come in half points; halves round to even (\fs25 is 12, \fs27 is 14).
int32_t HalfPointsToPoints(int32_t halfPoints) { return static_cast<int32_t>(Round(halfPoints / 2.0)); }

// \highlight with the sixteen fixed colours.
TColor FixedHighlightColor(int32_t index) {
  // Index 0 and any index outside 1 to 16 give clNone, so the table's first slot is never read
  // through a valid index other than the default.
  static constexpr TColor colors[] = {
      clNone,   0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
      0x800000, 0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0,
  };
  return index >= 1 && index <= 16 ? colors[index] : clNone;
}

// \trwWidth and \clwWidth: a width, negated while its unit is a percentage.
void SetBestWidth(int32_t& width, bool percent, int32_t value) { width = percent ? -value : value; }
// \trftsWidth and \clftsWidth: 2 makes the width a percentage (negated), 3 keeps twips,
// anything else means no width.
void SetBestWidthUnit(int32_t& width, bool& percent, int32_t unit) {
  // The unit word works on the width already stored, so the width word is expected first:
  // \trwWidth5000 then \trftsWidth2 leaves BestWidth at -5000 with percent set, and a later width
  // word is negated by SetBestWidth because percent is now set.
  if (unit == 2) {
    percent = true;
    width = -width;
  } else if (unit != 3) {
    // Any unit other than 2 or 3 zeroes the width and leaves the percent flag as it was.
    width = 0;
  }
}

void SetStyle(TFontStyles& styles, TFontStyle style, bool on) {
  // Adds or removes just the one style, leaving the rest of the set unchanged.
  styles = on ? styles + TFontStyles{style} : styles - TFontStyles{style};
}

// Word properties that only apply to text being read, not to a style-sheet entry.
bool IsTextEvent(TRPRTFProperty property) {
  // These three words act on the text flow (a page break, a row end, a cell end), so the
  // style-sheet, field and shape branches drop them before calling ApplyNormalProperty.
  return property == ripPage || property == ripRowEnd || property == ripCellEnd;
}

// \levelnfc to the marker types.
uint8_t ListTypeOfNumberType(int32_t nfc) {
  // Any number type not listed, including 0, falls back to decimal (1).
  switch (nfc) {
    case 1:
      return 5;  // upper roman
    case 2:
      return 4;  // lower roman
    case 3:
      return 3;  // upper letters
    case 4:
      return 2;  // lower letters
    case 23:
      return 6;  // bullet
    default:
      return 1;  // decimal
  }
}

}  // namespace

// DefFontIndex is a cache that ripDefFont resets to -1; the default font number serves both as the
// number looked up and as the fallback.
int32_t TRPRTFReader::ResolveDefFontIndex() {
  TRPRTFReaderState& state = *FState;
  if (state.DefFontIndex >= 0) return state.DefFontIndex;
  const int32_t index = FFontTable.GetFontIndex(state.DefFontNumber, state.DefFontNumber);
  // Remembered only once there are fonts to find it among.
  if (FFontTable.Count() > 0) state.DefFontIndex = index;
  return index;
}

// Stores a numeric shape property on the innermost open shape; trailing spaces and tabs are
// trimmed, but the length limit is checked on the untrimmed value, so trailing blanks count toward
// kShapeNumberChars.
void TRPRTFReader::ApplyShapeNumber() {
  TRPRTFShapeWords* words = FShapePictures.InnermostWords();
  AnsiStringView text = FShapePropValue;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!words || text.empty() || FShapePropValue.size() > kShapeNumberChars) return;
  int32_t errorPos = 0;
  const int32_t value = Val(text, errorPos);
  // A value is stored only when Val leaves errorPos at 0; anything else leaves the shape's number
  // unchanged.
  if (errorPos == 0) words->SetNumber(FShapePropName, value);
}

// Routes one control word with its value: skipped destinations return at once, reader-wide words
// are handled whatever the destination, and the rest go by the group's current destination to the
// table, list, picture or formatting they build.
TRPRTFErrorCode TRPRTFReader::ApplyProperty(const TRPRTFsymbol& symbol, int32_t value) {
  const auto property = static_cast<TRPRTFProperty>(symbol.Index);
  TRPRTFReaderState& state = *FState;
  const TRPRTFDestination dest = state.Destination;
  if (dest == rdsSkip) return rtf_ec_OK;
  // Reader-wide words apply in every destination that is read.
  switch (property) {
    case ripUnicodeChar:
      return ParseUnicode(value);
    case ripUnicodeSkipCount:
      FState->UnicodeSkipCount = std::max(value, 0);
      return rtf_ec_OK;
    case ripAnsiCodePage:
      // Negative code pages are clamped to 0 before the unsigned cast.
      FCodePage = static_cast<uint32_t>(std::max(value, 0));
      return rtf_ec_OK;
    // A shape's rectangle counts in its instance only.
    case ripShapeLeft:
    case ripShapeTop:
    case ripShapeRight:
    case ripShapeBottom:
      // The edge index is the word's distance from ripShapeLeft, so the four enumerators must stay
      // consecutive in the order TEdge expects; outside a shape instance or with no open shape the
      // words are ignored.
      if (TRPRTFShapeWords* words = FShapePictures.InnermostWords(); words && dest == rdsShapeInst)
        words->SetRectEdge(static_cast<TRPRTFShapeWords::TEdge>(property - ripShapeLeft), value);
      return rtf_ec_OK;
    default:
      break;
  }
  switch (dest) {
    case rdsNorm:
      return ApplyNormalProperty(property, value, true);
    case rdsFontTable:
      if (property == ripFont) {
        // Once Limits.MaxFonts fonts are held, the rest of this font's group is skipped, so its
        // family, charset and name never reach a font entry.
        if (FFontTable.Count() < Limits.MaxFonts)
          FFontTable.AddFont(value);
        else
          state.Destination = rdsSkip;  // the name of a font past the limit is not read
      } else if (property == ripFontFamily) {
        // Family and charset go to the most recently added font; before any \f they are ignored.
        if (TRPRTFFont* font = FFontTable.Last()) font->Family = static_cast<uint8_t>(value);
      } else if (property == ripCharset) {
        // Charset numbers of 256 or more are replaced by 77 so the value fits the uint8_t field.
        if (TRPRTFFont* font = FFontTable.Last()) font->Charset = static_cast<uint8_t>(value >= 256 ? 77 : value);
      }
      return rtf_ec_OK;
    case rdsColorTable:
      // The shifts 0, 8 and 16 place red, green and blue in successive bytes of the colour entry
      // being built.
      if (property == ripRed)
        FColorTable.MixIntoLast(value, 0);
      else if (property == ripGreen)
        FColorTable.MixIntoLast(value, 8);
      else if (property == ripBlue)
        FColorTable.MixIntoLast(value, 16);
      return rtf_ec_OK;
    case rdsStyleSheetParaStyle:
    case rdsStyleSheetCharStyle:
    case rdsStyleSheetSectStyle:
      // This range test relies on ripParaStyle through ripStyleHidden being consecutive in the
      // enumeration.
      if (property >= ripParaStyle && property <= ripStyleHidden) {
        ApplyStyleSheetProperty(property, value);
        return rtf_ec_OK;
      }
      // The entry's formatting is the group's, taken when the entry closes.
      if (symbol.Group == rtf_grp_Other || IsTextEvent(property)) return rtf_ec_OK;
      // Passing inText false keeps ripDefFont from changing the default and keeps \v from flushing
      // text while a style entry is read.
      return ApplyNormalProperty(property, value, false);
    case rdsPict:
      // Picture words are kept only while StartPicture has made a picture object, which it does
      // only when OnNewPicture is set.
      if (FPicture) return ApplyPictureProperty(property, value);
      return rtf_ec_OK;
    case rdsObject:
      if (FObject) {
        // Without an object being collected, its kind and size words are dropped.
        if (property == ripObjKind)
          FObject->ObjType = static_cast<uint8_t>(value);
        else if (property == ripObjWidth)
          FObject->Width = value;
        else if (property == ripObjHeight)
          FObject->Height = value;
      }
      return rtf_ec_OK;
    case rdsPN:
      if (FPNMarker) ApplyMarkerProperty(*FPNMarker, property, value);
      return rtf_ec_OK;
    case rdsPNSecLvl:
      // Level returns no marker for a level it does not hold, and the word is then ignored.
      if (TRPRTFMarkerProperties* marker = state.SectProps.MarkerDefaults().Level(FPNSecLevel))
        ApplyMarkerProperty(*marker, property, value);
      return rtf_ec_OK;
    case rdsList:
      // List words apply to the list added last; before any list they are ignored.
      if (TRPRTFList97* list = FListTable.Last()) {
        if (property == ripListId)
          list->Id = value;
        else if (property == ripListSimple)
          list->Simple = value != 0;
      }
      return rtf_ec_OK;
    case rdsListLevel:
      ApplyListLevelProperty(property, value);
      return rtf_ec_OK;
    case rdsLO:
      if (TRPRTFListOverride97* lo = FListOverrideTable.Last()) {
        if (property == ripListId)
          lo->ListIndex = FListTable.FindListId(value);
        else if (property == ripLOCount)
          lo->OverrideCount = value;
        else if (property == ripLONumber)
          lo->Number = value;
      }
      return rtf_ec_OK;
    case rdsLOLevel:
      if (TRPRTFListOverride97* lo = FListOverrideTable.Last())
        if (TRPRTFListOverrideLevel97* level = lo->Last()) {
          // Override-level words need both an override and a level within it; either missing drops
          // the word.
          if (property == ripLevelStartAt)
            level->Start = value;
          else if (property == ripLOStart)
            level->UseStart = value != 0;
        }
      return rtf_ec_OK;
    case rdsField:
    case rdsFldInst:
    case rdsShpPict:
      // Formatting inside a field or a shape group belongs to its group; nothing here
      // reports text.
      if (IsTextEvent(property)) return rtf_ec_OK;
      return ApplyNormalProperty(property, value, false);
    // Any other destination, such as text that is being gathered elsewhere, ignores property
    // words.
    default:
      return rtf_ec_OK;
  }
}

// Applies formatting words to the group's character, paragraph, section and document state; inText
// is true only for the normal text destination, which alone may fire page, row and cell events,
// and anything not recognised here is passed on to ApplyTableProperty.
TRPRTFErrorCode TRPRTFReader::ApplyNormalProperty(TRPRTFProperty property, int32_t value, bool inText) {
  TRPRTFReaderState& state = *FState;
  TRPRTFCharProperties& ch = state.CharProps;
  TRPRTFParaProperties& para = state.ParaProps;
  switch (property) {
    // Character formatting.
    case ripBold:
      SetStyle(ch.Style, fsBold, value != 0);
      break;
    case ripItalic:
      SetStyle(ch.Style, fsItalic, value != 0);
      break;
    case ripUnderline:
      SetStyle(ch.Style, fsUnderline, value != 0);
      break;
    case ripStrikeOut:
      SetStyle(ch.Style, fsStrikeOut, value != 0);
      break;
    case ripCharScaleX:
      ch.CharScaleX = value;
      break;
    case ripCharSpacing:
      ch.CharSpacing = value;
      break;
    case ripSubSuperScript:
      ch.SubSuperScript = static_cast<uint8_t>(value);
      break;
    case ripAllCaps:
      ch.AllCaps = value != 0;
      break;
    case ripFontSize:
      // \fs24 gives 12 points; the value is half points rounded as HalfPointsToPoints shows.
      ch.Size = HalfPointsToPoints(value);
      break;
    case ripColor:
      // ColorOf receives the current colour as well, the value kept when the index gives no
      // colour.
      ch.Color = ColorOf(value, ch.Color);
      break;
    case ripBackColor:
      ch.BackColor = ColorOf(value, ch.BackColor);
      break;
    case ripHighlight:
      // Under any other ConvertHighlight mode \highlight changes nothing.
      if (ConvertHighlight == rtf_hl_FixedColors)
        ch.BackColor = FixedHighlightColor(value);
      else if (ConvertHighlight == rtf_hl_ColorTable)
        ch.BackColor = ColorOf(value, ch.BackColor);
      break;
    case ripLanguage:
      ch.Language = value;
      break;
    case ripDefLanguage:
      state.DefLanguage = value;
      break;
    case ripHidden:
      return ApplyHidden(value != 0, inText);
    case ripFont:
      // A font number not in the table resolves through the default font number.
      ch.FontIndex = FFontTable.GetFontIndex(value, state.DefFontNumber);
      break;
    case ripDefFont:
      // Only in text does \deff change the default, and clearing the cached index makes
      // ResolveDefFontIndex look it up again.
      if (inText) {
        state.DefFontNumber = value;
        state.DefFontIndex = -1;
      }
      break;
    case ripCharDefaults:
      // \plain resets characters to the default language and the default font, resolved now if not
      // yet cached.
      ch.Reset(state.DefLanguage, ResolveDefFontIndex());
      break;

    // Paragraph formatting.
    case ripLineSpacing:
      para.LineSpacing = value;
      break;
    case ripLineSpacingMulti:
      para.LineSpacingMulti = value != 0;
      break;
    case ripLeftIndent:
      para.LeftIndent = value;
      break;
    case ripRightIndent:
      para.RightIndent = value;
      break;
    case ripFirstIndent:
      para.FirstIndent = value;
      break;
    case ripSpaceBefore:
      para.SpaceBefore = value;
      break;
    case ripSpaceAfter:
      para.SpaceAfter = value;
      break;
    case ripAlignment:
      para.Alignment = static_cast<uint8_t>(value);
      break;
    case ripKeepLinesTogether:
      para.KeepLinesTogether = value != 0;
      break;
    case ripKeepWithNext:
      para.KeepWithNext = value != 0;
      break;
    case ripInTable:
      para.InTable = true;
      break;
    case ripNestingLevel:
      para.NestingLevel = value;
      // A positive nesting level also marks the paragraph as in a table; level 0 leaves InTable as
      // it was.
      if (value > 0) para.InTable = true;
      break;
    case ripNoOverlap:
      para.NoOverlap = value != 0;
      break;
    case ripLONumber:
      // The paragraph keeps the index of the override whose number matches, found among overrides
      // read so far.
      para.ListOverrideIndex = FListOverrideTable.FindOverrideNumber(value);
      break;
    case ripListLevel:
      para.ListLevel = value;
      break;
    case ripParaDefaults:
      para.Reset();
      break;
    case ripParaBackColor:
      para.Color = ColorOf(value, para.Color);
      break;
    case ripParaForeColor:
      para.ForeColor = ColorOf(value, para.ForeColor);
      break;
    case ripShading:
      para.Shading = value;
      break;
    case ripTabPosition:
    case ripTabKind:
    case ripTabLeader:
    case ripListTab: {
      // The list's size includes the unfinished spare, and the limit is at least 1; once it is
      // reached every tab word is dropped.
      if (para.Tabs().size() >= static_cast<size_t>(std::max(Limits.MaxTabsPerParagraph, 1))) break;
      TRPRTFTabList& tabs = para.MutableTabs();
      // Kind, leader and list-tab words fill the last entry, and a position word completes it and
      // appends a fresh spare; \tqr\tx720 makes one right tab at 720 followed by an empty spare,
      // so kind and leader words must come before their position.
      if (tabs.empty()) tabs.emplace_back();  // the spare that the words fill
      TRPRTFTab& spare = tabs.back();
      if (property == ripTabPosition) {
        spare.Position = value;
        tabs.emplace_back();
      } else if (property == ripTabKind) {
        spare.Kind = static_cast<uint8_t>(value);
      } else if (property == ripTabLeader) {
        spare.Leader = static_cast<uint8_t>(value);
      } else {
        spare.IsListTab = true;
      }
      break;
    }

    // Borders.
    case ripBorderStyle:
    case ripBorderWidth:
    case ripBorderColor:
    case ripBorderSpacing:
      // Style, width and colour go to whichever border the last side word chose; spacing goes to
      // the paragraph.
      ApplyBorderProperty(property, value);
      break;
    case ripParaBorderSide:
      state.BorderTarget = rtf_bt_Para;
      // Masking with 3 keeps the side index in 0 to 3 whatever number comes.
      para.CurBorderSide = static_cast<uint8_t>(value & 3);
      break;

    // Section and document.
    case ripColumns:
      // Section words go to the group's section state, document words below to the document state,
      // with no range checks.
      state.SectProps.ColumnCount = value;
      break;
    case ripPageNumberX:
      state.SectProps.PageNumberX = value;
      break;
    case ripPageNumberY:
      state.SectProps.PageNumberY = value;
      break;
    case ripHeaderY:
      state.SectProps.HeaderY = value;
      break;
    case ripFooterY:
      state.SectProps.FooterY = value;
      break;
    case ripSectionBreak:
      state.SectProps.SectionBreak = static_cast<uint8_t>(value);
      break;
    case ripPageNumberFormat:
      state.SectProps.PageNumberFormat = static_cast<uint8_t>(value);
      break;
    case ripSectDefaults:
      state.SectProps.Reset();
      break;
    case ripPaperWidth:
      state.DocProps.PaperWidth = value;
      break;
    case ripPaperHeight:
      state.DocProps.PaperHeight = value;
      break;
    case ripLeftMargin:
      state.DocProps.LeftMargin = value;
      break;
    case ripRightMargin:
      state.DocProps.RightMargin = value;
      break;
    case ripTopMargin:
      state.DocProps.TopMargin = value;
      break;
    case ripBottomMargin:
      state.DocProps.BottomMargin = value;
      break;
    case ripPageNumberStart:
      state.DocProps.PageNumberStart = value;
      break;
    case ripFacingPages:
      state.DocProps.FacingPages = value != 0;
      break;
    case ripLandscape:
      state.DocProps.Landscape = value != 0;
      break;

    // Text events.
    case ripPage:
      // Pending text is flushed first so the break is reported after it; outside text, or with no
      // handler, \page does nothing.
      if (inText && OnRequiredPageBreak) {
        const Code code = FlushOutput(0);
        if (code != rtf_ec_OK) return code;
        return CallEvent({OnRequiredPageBreak, this});
      }
      break;
    case ripRowEnd:
      // Row and cell ends are events only in text; elsewhere they are accepted and ignored.
      return inText ? RowEnd() : rtf_ec_OK;
    case ripCellEnd:
      return inText ? CellEnd() : rtf_ec_OK;

    // Old-style numbering of a section level.
    case ripPNSecLvl:
      // Levels 1 to 11 open the section-level numbering destination; any other value skips the
      // rest of the group.
      if (value >= 1 && value <= 11) {
        FPNSecLevel = value;
        state.SectProps.MarkerDefaults().Used = true;
        state.Destination = rdsPNSecLvl;
      } else {
        state.Destination = rdsSkip;
      }
      break;

    // Words of other destinations.
    case ripRed:
    case ripGreen:
    case ripBlue:
    case ripFontFamily:
    case ripCharset:
    case ripParaStyle:
    case ripCharStyle:
    case ripSectStyle:
    case ripBasedOn:
    case ripNextStyle:
    case ripAdditive:
    case ripStyleHidden:
    case ripPicWidth:
    case ripPicHeight:
    case ripPicScaleX:
    case ripPicScaleY:
    case ripPicGoalWidth:
    case ripPicGoalHeight:
    case ripPicCropLeft:
    case ripPicCropTop:
    case ripPicCropRight:
    case ripPicCropBottom:
    case ripPicWidthBytes:
    case ripPicBitsPerPixel:
    case ripPicPlanes:
    case ripPicKind:
    case ripPicMetafile:
    case ripPicBmp:
    case ripObjKind:
    case ripObjWidth:
    case ripObjHeight:
    case ripPNLevel:
    case ripPNHanging:
    case ripPNType:
    case ripPNBold:
    case ripPNItalic:
    case ripPNUnderline:
    case ripPNStrike:
    case ripPNColor:
    case ripPNFont:
    case ripPNFontSize:
    case ripPNIndent:
    case ripPNSpace:
    case ripPNAlign:
    case ripPNStart:
    case ripListId:
    case ripListSimple:
    case ripLevelStartAt:
    case ripLevelNumberType:
    case ripLevelJustify:
    case ripLevelOld:
    case ripLevelIndent:
    case ripLevelSpace:
    case ripLevelFollow:
    case ripLevelLegal:
    case ripLevelNoRestart:
    case ripLOCount:
    case ripLOStart:
    case ripUnicodeChar:
    case ripUnicodeSkipCount:
    case ripAnsiCodePage:
      // Every word listed here belongs to another destination or is handled by ApplyProperty
      // before the destinations, so listing it keeps it from reaching ApplyTableProperty, whose
      // default reports rtf_ec_BadTable.
      break;

    default:
      // Table words are the only ones left; an unknown word ends as rtf_ec_BadTable.
      return ApplyTableProperty(property, value);
  }
  return rtf_ec_OK;
}

// Applies row and cell words to the row being defined, the cell words always to its current cell;
// any word it does not know returns rtf_ec_BadTable.
TRPRTFErrorCode TRPRTFReader::ApplyTableProperty(TRPRTFProperty property, int32_t value) {
  TRPRTFReaderState& state = *FState;
  switch (property) {
    case ripRowDefaults:
      state.RowProps().Reset();
      return rtf_ec_OK;
    case ripRowAlign:
      // Alignment is kept on the reader rather than in the group's row state, with a flag to say
      // it was given.
      FTableAlign = static_cast<uint8_t>(value);
      FTableAlignDefined = true;
      return rtf_ec_OK;
    case ripRowGapH:
      state.RowProps().GapH = value;
      return rtf_ec_OK;
    case ripRowLeft:
      state.RowProps().Left = value;
      return rtf_ec_OK;
    case ripRowHeight:
      // Heights are stored as magnitudes, \trrh-300 giving 300; INT32_MIN becomes INT32_MAX
      // because its absolute value does not fit.
      state.RowProps().Height = value == INT32_MIN ? INT32_MAX : std::abs(value);
      return rtf_ec_OK;
    case ripRowHeader:
      state.RowProps().Heading = value != 0;
      return rtf_ec_OK;
    case ripRowPaddingLeft:
    case ripRowPaddingRight:
    case ripRowPaddingTop:
    case ripRowPaddingBottom:
    case ripRowPaddingUnitLeft:
    case ripRowPaddingUnitRight:
    case ripRowPaddingUnitTop:
    case ripRowPaddingUnitBottom:
    case ripRowSpacingLeft:
    case ripRowSpacingRight:
    case ripRowSpacingTop:
    case ripRowSpacingBottom:
    case ripRowSpacingUnitLeft:
    case ripRowSpacingUnitRight:
    case ripRowSpacingUnitTop:
    case ripRowSpacingUnitBottom: {
      // Each group of four words runs left, right, top, bottom.
      static constexpr uint8_t sides[4] = {rtf_side_Left, rtf_side_Right, rtf_side_Top, rtf_side_Bottom};
      // The sixteen words must stay consecutive: offset mod 4 picks the side and offset divided by
      // 4 the kind, so ripRowSpacingUnitTop at offset 14 gives side index 2 (top) and kind 3
      // (spacing unit).
      const int32_t offset = property - ripRowPaddingLeft;
      const uint8_t side = sides[offset % 4];
      TRPRTFRowProperties& row = state.RowProps();
      switch (offset / 4) {
        case 0:
          row.Padding[side] = value;
          break;
        case 1:
          // A unit word only records whether its value is 3, the twips unit; any other unit stores
          // false.
          row.PaddingInTwips[side] = value == 3;
          break;
        case 2:
          row.Spacing[side] = value;
          break;
        default:
          row.SpacingInTwips[side] = value == 3;
          break;
      }
      return rtf_ec_OK;
    }
    case ripRowBestWidth: {
      TRPRTFRowProperties& row = state.RowProps();
      SetBestWidth(row.BestWidth, row.PercentWidth, value);
      return rtf_ec_OK;
    }
    case ripRowBestWidthUnit: {
      TRPRTFRowProperties& row = state.RowProps();
      SetBestWidthUnit(row.BestWidth, row.PercentWidth, value);
      return rtf_ec_OK;
    }
    // A pixel width marks every size of the row as pixels, not just this one.
    case ripRowBestWidthPx:
      state.RowProps().BestWidth = value;
      state.RowProps().SizesInPixels = true;
      return rtf_ec_OK;
    case ripCellBestWidthPx:
    case ripCellBestHeightPx: {
      TRPRTFRowProperties& row = state.RowProps();
      row.SizesInPixels = true;
      if (property == ripCellBestWidthPx)
        row.CurrentCell().BestWidth = value;
      else
        row.CurrentCell().BestHeight = value;
      return rtf_ec_OK;
    }
    case ripCellVMerge:
    case ripCellHMerge: {
      TRPRTFCellProperties& cell = state.RowProps().CurrentCell();
      uint8_t& merge = property == ripCellVMerge ? cell.VMerge : cell.HMerge;
      // Once a merge word has stored 1 it stays; a first word of 1 followed by a word of 2 leaves
      // 1.
      if (merge != 1) merge = static_cast<uint8_t>(value);
      return rtf_ec_OK;
    }
    case ripCellBestWidth: {
      TRPRTFCellProperties& cell = state.RowProps().CurrentCell();
      SetBestWidth(cell.BestWidth, cell.PercentWidth, value);
      return rtf_ec_OK;
    }
    case ripCellBestWidthUnit: {
      TRPRTFCellProperties& cell = state.RowProps().CurrentCell();
      SetBestWidthUnit(cell.BestWidth, cell.PercentWidth, value);
      return rtf_ec_OK;
    }
    case ripCellColor: {
      TRPRTFCellProperties& cell = state.RowProps().CurrentCell();
      cell.Color = ColorOf(value, cell.Color);
      // A cell colour that resolves to clWindowText is stored as clNone.
      if (cell.Color == clWindowText) cell.Color = clNone;
      return rtf_ec_OK;
    }
    case ripCellForeColor: {
      TRPRTFCellProperties& cell = state.RowProps().CurrentCell();
      cell.ForeColor = ColorOf(value, cell.ForeColor);
      return rtf_ec_OK;
    }
    case ripCellShading:
      state.RowProps().CurrentCell().Shading = value;
      return rtf_ec_OK;
    case ripCellVAlign:
      state.RowProps().CurrentCell().VAlign = static_cast<uint8_t>(value);
      return rtf_ec_OK;
    case ripCellX:
      // Cell boundaries are capped at Limits.MaxCellsPerRow, at least 1, by AddCellBoundary.
      state.RowProps().AddCellBoundary(value, std::max(Limits.MaxCellsPerRow, 1));
      return rtf_ec_OK;
    case ripRowBorderSide:
      state.BorderTarget = rtf_bt_Row;
      // Row and cell side words also redirect the following border words to the row or the cell.
      state.RowProps().CurBorderSide = static_cast<uint8_t>(value & 3);
      return rtf_ec_OK;
    case ripCellBorderSide:
      state.BorderTarget = rtf_bt_Cell;
      state.RowProps().CurrentCell().CurBorderSide = static_cast<uint8_t>(value & 3);
      return rtf_ec_OK;
    default:
      return rtf_ec_BadTable;
  }
}

// Border spacing always goes to the paragraph's current side; style, width and colour go to the
// side chosen by BorderTarget, which the last paragraph, row or cell side word set.
void TRPRTFReader::ApplyBorderProperty(TRPRTFProperty property, int32_t value) {
  TRPRTFReaderState& state = *FState;
  if (property == ripBorderSpacing) {
    TRPRTFParaProperties& para = state.ParaProps;
    para.Border().Side(para.CurBorderSide).Spacing = value;
    return;
  }
  TRPRTFBorderSide* side = nullptr;
  switch (state.BorderTarget) {
    case rtf_bt_Para:
      side = &state.ParaProps.Border().Side(state.ParaProps.CurBorderSide);
      break;
    case rtf_bt_Row: {
      TRPRTFRowProperties& row = state.RowProps();
      side = &row.Border.Side(row.CurBorderSide);
      break;
    }
    case rtf_bt_Cell: {
      TRPRTFCellProperties& cell = state.RowProps().CurrentCell();
      side = &cell.Border.Side(cell.CurBorderSide);
      break;
    }
  }
  if (property == ripBorderStyle) {
    // Only the first style word on a side sets its type; later ones leave a nonzero type in place.
    if (side->BorderType == 0) side->BorderType = static_cast<uint8_t>(value);
  } else if (property == ripBorderWidth) {
    side->Width = value;
  } else {
    side->Color = ColorOf(value, side->Color);
  }
}

TRPRTFErrorCode TRPRTFReader::ApplyHidden(bool hidden, bool inText) {
  TRPRTFCharProperties& ch = FState->CharProps;
  if (ch.Hidden == hidden) return rtf_ec_OK;
  // Text collected so far was flushed under the old state (a character word).
  ch.Hidden = hidden;
  // Turning hidden off, or any change outside text, only records the flag.
  if (!hidden || !inText) return rtf_ec_OK;
  // The start of hidden text is reported, as an empty run that is already hidden.
  FForceFlush = true;
  return FlushOutput(0);
}

// Requires FPicture, which ApplyProperty checks before calling; words not listed are ignored.
TRPRTFErrorCode TRPRTFReader::ApplyPictureProperty(TRPRTFProperty property, int32_t value) {
  TRPRTFPicture& picture = *FPicture;
  switch (property) {
    case ripPicWidth:
      picture.PicW = value;
      break;
    case ripPicHeight:
      picture.PicH = value;
      break;
    case ripPicScaleX:
      picture.PicScaleX = value;
      break;
    case ripPicScaleY:
      picture.PicScaleY = value;
      break;
    case ripPicGoalWidth:
      picture.PicWGoal = value;
      break;
    case ripPicGoalHeight:
      picture.PicHGoal = value;
      break;
    case ripPicCropLeft:
      picture.PicCropL = value;
      break;
    case ripPicCropTop:
      picture.PicCropT = value;
      break;
    case ripPicCropRight:
      picture.PicCropR = value;
      break;
    case ripPicCropBottom:
      picture.PicCropB = value;
      break;
    case ripPicWidthBytes:
      picture.WBMWidthBytes = value;
      break;
    case ripPicBitsPerPixel:
      picture.WBMBitsPixel = value;
      break;
    case ripPicPlanes:
      picture.WBMPlanes = value;
      break;
    case ripPicKind:
      picture.PicType = static_cast<TRPRTFPictureKind>(value);
      // StartPicture resets FDibHeaderOffset to -1, so only the first DIB kind word of a picture
      // reserves the header; pending hex is flushed first so the zeroed slot sits right after the
      // bytes read so far.
      if (value == rtf_pict_DIB && FDibHeaderOffset < 0) {
        // Room for the bitmap file header, filled when the picture ends.
        const Code code = FlushPictureHex();
        if (code != rtf_ec_OK) return code;
        FDibHeaderOffset = picture.Data.Size();
        const uint8_t zeros[RTFBitmapFileHeaderBytes] = {};
        picture.Data.SetPosition(FDibHeaderOffset);
        picture.Data.WriteBuffer(zeros, RTFBitmapFileHeaderBytes);
      }
      break;
    case ripPicMetafile:
      // A metafile word forces the WMF kind whatever kind word came before, and keeps its value as
      // the map mode.
      picture.PicType = rtf_pict_WMF;
      picture.MetafileMapMode = value;
      break;
    case ripPicBmp:
      picture.MetafileWithBitmap = value != 0;
      break;
    default:
      break;
  }
  return rtf_ec_OK;
}

// Serves both the paragraph's own marker and the section's per-level defaults; FixedProperties
// records which font properties a word gave explicitly.
void TRPRTFReader::ApplyMarkerProperty(TRPRTFMarkerProperties& marker, TRPRTFProperty property, int32_t value) {
  switch (property) {
    case ripPNLevel:
      // A level starts from the section's default of that level, when the section has some.
      if (&marker == FPNMarker.get()) {
        const TRPRTFMarkerDefaults& defaults = FState->SectProps.MarkerDefaults();
        if (defaults.Used)
          if (const TRPRTFMarkerProperties* def = defaults.Level(value)) marker = *def;
      }
      marker.Level = value;
      break;
    case ripPNHanging:
      marker.Hanging = value != 0;
      break;
    case ripPNType:
      marker.ListType = static_cast<uint8_t>(value);
      break;
    case ripPNBold:
      SetStyle(marker.FontStyle, fsBold, value != 0);
      marker.FixedProperties |= rtf_mf_Bold;
      break;
    case ripPNItalic:
      SetStyle(marker.FontStyle, fsItalic, value != 0);
      marker.FixedProperties |= rtf_mf_Italic;
      break;
    case ripPNUnderline:
      SetStyle(marker.FontStyle, fsUnderline, value != 0);
      marker.FixedProperties |= rtf_mf_Underline;
      break;
    case ripPNStrike:
      SetStyle(marker.FontStyle, fsStrikeOut, value != 0);
      marker.FixedProperties |= rtf_mf_StrikeOut;
      break;
    case ripPNColor:
      marker.Color = ColorOf(value, marker.Color);
      marker.FixedProperties |= rtf_mf_Color;
      break;
    case ripPNFont:
      marker.FontIndex = FFontTable.GetFontIndex(value, FState->DefFontNumber);
      marker.FixedProperties |= rtf_mf_Font;
      break;
    case ripPNFontSize:
      // Marker sizes come in half points like \fs.
      marker.FontSize = HalfPointsToPoints(value);
      marker.FixedProperties |= rtf_mf_Size;
      break;
    case ripPNIndent:
      marker.Indent = value;
      break;
    case ripPNSpace:
      marker.Space = value;
      break;
    case ripPNAlign:
      marker.Alignment = static_cast<uint8_t>(value);
      break;
    case ripPNStart:
      marker.Start = value;
      break;
    default:
      break;
  }
}

// Words arrive only while a level is open; with none current they are dropped, and words not
// listed are ignored.
void TRPRTFReader::ApplyListLevelProperty(TRPRTFProperty property, int32_t value) {
  TRPRTFListLevel97* level = CurrentListLevel();
  if (!level) return;
  switch (property) {
    case ripLevelNumberType:
      level->ListType = ListTypeOfNumberType(value);
      break;
    case ripLevelJustify:
      // Values 1 and 2 trade places and anything else becomes 0: \leveljc1 stores 2, \leveljc2
      // stores 1.
      level->Alignment = static_cast<uint8_t>(value == 1 ? 2 : value == 2 ? 1 : 0);
      break;
    case ripLevelStartAt:
      level->Start = value;
      break;
    case ripLevelIndent:
      level->Indent = value;
      break;
    case ripLevelSpace:
      level->Space = value;
      break;
    case ripLevelFollow:
      level->Follow = static_cast<uint8_t>(value);
      break;
    case ripLevelOld:
      level->OldStyle = value != 0;
      break;
    case ripLevelLegal:
      level->Legal = value != 0;
      break;
    case ripLevelNoRestart:
      level->NoRestart = value != 0;
      break;
    case ripBold:
      SetStyle(level->FontStyle, fsBold, value != 0);
      break;
    case ripItalic:
      SetStyle(level->FontStyle, fsItalic, value != 0);
      break;
    case ripUnderline:
      SetStyle(level->FontStyle, fsUnderline, value != 0);
      break;
    case ripStrikeOut:
      SetStyle(level->FontStyle, fsStrikeOut, value != 0);
      break;
    case ripFontSize:
      level->FontSize = HalfPointsToPoints(value);
      // The flag tells a size given here apart from no size.
      level->FontSizeDefined = true;
      break;
    case ripColor:
      level->Color = ColorOf(value, level->Color);
      break;
    case ripFont:
      level->FontIndex = FFontTable.GetFontIndex(value, FState->DefFontNumber);
      break;
    case ripLeftIndent:
      level->LeftIndent = value;
      break;
    case ripFirstIndent:
      level->FirstIndent = value;
      break;
    case ripTabPosition:
      level->TabPosition = value;
      break;
    default:
      break;
  }
}

// Applies entry-defining words to the style-sheet entry added last; before any entry they are
// dropped.
void TRPRTFReader::ApplyStyleSheetProperty(TRPRTFProperty property, int32_t value) {
  TRPRTFStyleSheetEntry* entry = FStyleSheet.Last();
  if (!entry) return;
  switch (property) {
    case ripParaStyle:
    case ripCharStyle:
    case ripSectStyle: {
      static constexpr struct {
        uint8_t Kind;
        TRPRTFDestination Dest;
      } kinds[] = {{1, rdsStyleSheetParaStyle}, {0, rdsStyleSheetCharStyle}, {2, rdsStyleSheetSectStyle}};
      // The table is indexed by the word's offset from ripParaStyle, so para, char and sect style
      // words must stay consecutive in that order; the destination switches to the entry's kind.
      const auto& kind = kinds[property - ripParaStyle];
      entry->StyleSheetType = kind.Kind;
      entry->Number = value;
      FState->Destination = kind.Dest;
      break;
    }
    case ripBasedOn:
      // The base is looked up among entries read so far by number.
      entry->BasedOn = FStyleSheet.FindEntry(value);
      break;
    case ripNextStyle: {
      TRPRTFStyleSheetEntry* next = FStyleSheet.FindEntry(value);
      // When the next style's number matches no entry, the entry is its own next style.
      entry->Next = next ? next : entry;
      break;
    }
    case ripAdditive:
      entry->Additive = true;
      break;
    case ripStyleHidden:
      entry->Hidden = true;
      break;
    default:
      break;
  }
}
