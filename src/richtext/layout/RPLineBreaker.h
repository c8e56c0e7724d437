// The line breaking of one formatting pass: a document's items turned into draw items,
// line by line. The document keeps the pass's frame (widths, start, end, reruns;
// RPFormattedData.cpp) and makes one breaker per pass.
//
// Files: RPLineBreaker.cpp (the pass over the items, draw items and jump areas),
// RPFormatText.cpp (word wrap of text items), RPItemBoundaries.cpp (breaks where two
// text items meet, and whether a line holds a break), RPFormatLines.cpp (starting and
// finishing lines, non-text items),
// RPFormatBiDi.cpp (visual order of a finished line), RPParagraphLevels.cpp (the
// bidirectional levels of a paragraph, for its lines).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Types.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/TextTails.h"
#include "richtext/layout/RPDrawLines.h"
#include "richtext/layout/RPFontInfoCache.h"
#include "richtext/layout/RPFormattedData.h"
#include "richtext/layout/RPParagraphLevels.h"
#include "richtext/model/RPLineBreak.h"
#include "richtext/model/RPParaInfo.h"
#include "richtext/model/RPTextSurroundings.h"

class TCanvas;
class TRPStyle;

// A character of a paragraph's text: text item Item's character Index (0-based).
struct TRPCharPlace {
  int32_t Item;
  int32_t Index;
};

// A paragraph's text around a place where a line might break, as the line-breaking rules
// read it there (TRPLineBreaker::ReadBreakWindow): the spaces before the place and up to
// ContextUnits units before them, then the spaces after it and up to LookAheadUnits units
// beyond, across the text items of the place's line (not past an item of another kind, the
// start of a line or the paragraph's end), 8-bit text in its style's code page. A longer
// run of spaces than SpacesRead counts as none on that side: a break is allowed whatever
// stands around it.
struct TRPBreakWindow {
  static constexpr int32_t SpacesRead = 64;
  static constexpr int32_t ContextUnits = 32;
  static constexpr int32_t FewUnits = 4;  // what most places are decided by
  static constexpr int32_t LookAheadUnits = 8;
  WideChar Units[2 * SpacesRead + ContextUnits + LookAheadUnits];
  int32_t Length = 0;
  int32_t Place = 0;        // Units[Place] is the first unit after the place
  int32_t Break = -1;       // the first unit after the place that is no space; -1: none on the line
  bool TextBefore = false;  // a unit that is no space stands before the place
};

// The text being placed: a run of text items that lines break, measure and draw as one
// text (TCustomRPFormattedData::GetLastItemOfOneLook; most runs are one item), stored, as
// UTF-16 units (Unicode items) and as displayed (PrepareDisplayText, item by item; the
// same length). Characters are counted from the run's start. Breaks are looked for in the
// stored text, whose soft hyphens are break opportunities; widths are measured on the
// displayed text, where a soft hyphen is a zero-width space (its hyphen counts only where
// a line breaks after it).
struct TRPItemText {
  int32_t ItemNo = -1;      // the run's first item
  int32_t LastItemNo = -1;  // and its last
  // Starts[k]: the first character of item ItemNo + k; the last entry is Length.
  std::vector<int32_t> Starts;
  // Placed[k]: item ItemNo + k has a draw item.
  std::vector<bool> Placed;
  bool Unicode = false;
  int32_t Length = 0;  // characters
  AnsiStringView Raw;
  AnsiString RunRaw;  // Raw's text when the run has several items
  WideString Wide;    // Unicode items only
  AnsiString Display;
  WideString DisplayWide;  // Unicode items only: Display as UTF-16 units
  // The widths of Display's leading parts (MeasureSeparableWidths), looked for when a long
  // rest of the item is first measured; empty when its runs do not measure by themselves.
  bool WidthsLookedFor = false;
  std::vector<int64_t> Widths;
  // Character i (0-based) as a code unit (8-bit text zero-extended).
  WideChar At(int32_t i) const {
    return Unicode ? Wide[static_cast<size_t>(i)]
                   : static_cast<WideChar>(static_cast<uint8_t>(Raw[static_cast<size_t>(i)]));
  }
  size_t Bytes(int32_t chars) const { return static_cast<size_t>(chars) * (Unicode ? 2u : 1u); }
  int32_t ItemCount() const { return LastItemNo - ItemNo + 1; }
  // Where character i (0 <= i <= Length) stands: in the item that holds it (the last
  // item's end for Length).
  TRPCharPlace PlaceOf(int32_t i) const;
};

// How line breaking measures the rest of a text item: a rest of up to Current()
// characters is measured whole on each line. A longer one is measured from one pass over
// the text, which finds the same fits in time that grows with the text, not with its
// square: where one extent call finds the fit (rpdfFitByExtents), a UTF-16 rest from one
// shaping of the text (TTextTails); where the interpolation search does, any rest from
// the widths of the text's leading parts, when its characters measure by themselves
// (MeasureSeparableWidths; other text is measured whole). Tests set it, for one scope, to
// measure every rest whole or none, and compare.
class TRPWholeRestUnits {
public:
  static int32_t Current() { return FCurrent; }
  explicit TRPWholeRestUnits(int32_t units) : FPrevious(FCurrent) { FCurrent = units; }
  ~TRPWholeRestUnits() { FCurrent = FPrevious; }
  TRPWholeRestUnits(const TRPWholeRestUnits&) = delete;
  TRPWholeRestUnits& operator=(const TRPWholeRestUnits&) = delete;

private:
  static inline int32_t FCurrent = 256;
  int32_t FPrevious;
};

/* Line breaking walks the items once, in document order, with no recursion; all that
   it knows lives in the breaker.

   Vertical: FY is the baseline of the current line. A line's first draw item moves FY
   down by FLineExtra (what the previous line's spacing asked for), then by FBelow (the
   previous line's deepest descent plus any paragraph gap waiting), then by its own
   ascent. Later draw items that reach higher raise the whole line (RaiseLine), and
   deeper ones grow FBelow. FAscent is the line's height above FY.

   Horizontal: a line starts at FLineLeft (margin plus indent) and may hold FLineWidth
   pixels; FX is the used part. The draw items of the current line are those from
   FLineStart to FDrawCount - 1. A line ends (StartNewLine, or the end of the pass) by
   trimming its trailing spaces at a soft break, resolving a pending right or centre
   tab, and aligning: shifted, or justified by dealing out the free pixels over the
   spaces. The spaces at a soft break never start the next line: those that do not fit
   vanish, and with rpdfTrimSpaces those that fit vanish too.

   FNewPara tells that the next line begins a paragraph (the gap SpaceAfter +
   SpaceBefore goes into FBelow). */
class TRPLineBreaker {
public:
  // A pass over data's items on canvas with the pass's font cache. The draw items it
  // makes are inserted from firstDrawNo on (into the slots a reformatting freed first);
  // y is the baseline the first line starts from. The item flags are the Format call's.
  TRPLineBreaker(TCustomRPFormattedData& data, TCanvas& canvas, TRPFontInfoCache& cache, bool itemFlag1, bool itemFlag2,
                 int32_t firstDrawNo, int32_t y);
  TRPLineBreaker(const TRPLineBreaker&) = delete;
  TRPLineBreaker& operator=(const TRPLineBreaker&) = delete;

  // Lays out items first .. last and finishes the last line (the last of its paragraph).
  void Run(int32_t first, int32_t last);
  // The bottom of what was laid out: the last baseline, the depth below it and the extra
  // space the last line's spacing asked for.
  int32_t Bottom() const { return FY + FBelow + FLineExtra; }
  // One past the last draw item made.
  int32_t DrawCount() const { return FDrawCount; }

private:
  // The pass over the items (RPLineBreaker.cpp).
  void FormatItems(int32_t first, int32_t last);
  void InsertDrawItem(std::unique_ptr<TRPDrawLineInfo> d);
  // Inserts d at index, within the current line; the jumps of the draw items after it
  // follow them.
  void InsertDrawItemAt(int32_t index, std::unique_ptr<TRPDrawLineInfo> d);
  void AddJump(int32_t itemNo, const TRPDrawLineInfo& d, int32_t drawNo, int16_t cursor);
  // Text items (RPFormatText.cpp).
  // The run of text items of one look from text item itemNo on (up to item last) into FText.
  void LoadItemText(int32_t itemNo, int32_t last);
  void FormatJustifiedText();
  // Characters offs (1-based) .. offs + count - 1 of the run of FText; continuation: a
  // later piece of a justified run.
  void FormatText(int32_t offs, int32_t count, bool continuation);
  int32_t MeasureFit(int32_t pos, int32_t remaining, int32_t avail);
  // The fit of the UTF-16 characters pos .. pos + remaining - 1 within avail, and their
  // extents up to the first that does not fit, as they are displayed.
  void MeasureWideFit(int32_t pos, int32_t remaining, int32_t avail, std::vector<int32_t>& extents, int32_t& fit);
  // The displayed characters pos .. pos + count - 1 (0-based), measured.
  AnsiStringView DisplayText(int32_t pos, int32_t count) const;
  int32_t MeasureDisplayWidth(int32_t pos, int32_t count) const;
  // MeasureDisplayWidth for a line that measures a rest of `rest` characters from pos:
  // a long rest takes it from the widths of the text's leading parts when it can
  // (TRPWholeRestUnits).
  int32_t MeasureRestWidth(int32_t pos, int32_t count, int32_t rest);
  // The size of the displayed characters pos .. pos + count - 1; the last piece asked for
  // is kept, so that the piece a break was chosen by is not measured again for its draw
  // item.
  TSize MeasureDisplaySize(int32_t pos, int32_t count) const;
  void MeasureFaceExtent(int32_t pos, int32_t count, int32_t& ascent, int32_t& descent) const;
  void SwitchTextStyle(int32_t itemNo);
  // The draw items of the characters pos .. pos + take - 1 of the run, which the current
  // line holds (piece; else take is 0 and only what vanishes is placed): one per item they
  // stand in (an empty item among them too), each after the first joined to the one before
  // it (the piece was measured as one text, and its width is shared out by the units'
  // edges), and an empty one for each item that has none yet whose characters all vanish
  // before vanishEnd (spaces at a break). A piece makes one at least. firstPiece: the
  // first piece of a FormatText call.
  void AddTextDrawItems(int32_t pos, int32_t take, int32_t vanishEnd, bool firstPiece, bool piece);
  // One draw item of the characters pos .. pos + take - 1 of the run, all in item itemNo,
  // width pixels wide, reaching ascent above and descent below the baseline.
  void AddTextDrawItem(int32_t itemNo, int32_t pos, int32_t take, int32_t width, int32_t ascent, int32_t descent,
                       bool joined, bool firstPiece);
  // The surroundings of the run's characters pos .. pos + count - 1, for measuring them:
  // the run knows where they end, however many of its items they cover.
  TRPTextSurroundingsScope RunSurroundings(int32_t pos, int32_t count) const {
    const TRPCharPlace at = FText.PlaceOf(pos);
    const TRPCharPlace last = count > 0 ? FText.PlaceOf(pos + count - 1) : TRPCharPlace{at.Item, at.Index - 1};
    return TRPTextSurroundingsScope(FCanvas, FData, TRPTextStretch{at.Item, at.Index, last.Item, last.Index + 1});
  }
  // The spaces that the current text item's characters pos .. pos + count - 1 open with.
  int32_t LeadingSpaces(int32_t pos, int32_t count) const;
  // The spaces that open the rest at pos (remaining characters) on a line that starts a
  // paragraph and holds nothing yet, that vanish: all of them (the last one, where it
  // carries a mark, aside) where the first word after them (up to its first opportunity)
  // does not fit after them as drawn; else none.
  int32_t OpeningSpacesThatVanish(int32_t pos, int32_t remaining);
  // Where the line ends when the last character that stays is pos + k (0-based; the
  // characters up to pos + fits - 1 fit): take, the characters the line shows (its
  // trailing spaces left out with rpdfTrimSpaces, and any beyond the fit), and consumed,
  // those it uses up (the spaces after the break too, which vanish there).
  void EndLineAt(int32_t pos, int32_t remaining, int32_t fits, int32_t k, int32_t& take, int32_t& consumed) const;
  // The width a line ending with the characters pos .. pos + take - 1 gives them, as they
  // are drawn there: their last letter in the form it takes at the line's end, and the
  // hyphen of a soft hyphen that ends them.
  int32_t MeasureLineEndWidth(int32_t pos, int32_t take) const;
  // The last break opportunity (as index k from pos, see EndLineAt) before character
  // pos + index, the first that does not fit, whose line fits avail as it is drawn
  // (MeasureLineEndWidth); -1 when none does. Spaces at the first character that does not
  // fit take the break after them, unless they end the rest where the line may not break
  // (MayBreakAfterChar), and no grapheme cluster is split. Only the last few opportunities
  // are measured (LineEndsMeasured); none of them fitting counts as none.
  int32_t LastBreakThatFits(int32_t pos, int32_t remaining, int32_t index, int32_t avail);
  // The characters a line that holds no break opportunity cuts from the rest at pos
  // (remaining of them, as many as the line may hold) when count of them fit: its whole
  // grapheme clusters (a stack of Khmer consonants as one) from the fit on, as many as
  // fit avail as they are drawn and leave no soft hyphen to open the next line; when the
  // line must take something, at least one cluster that is no space (one wider than the
  // line overflows whole, as an unbreakable word does), else perhaps none; where the first
  // few cuts measured (LineEndsMeasured) do not fit, that least. Of the cuts up to that
  // many, the one the rules mind least is taken, the latest of its rank (CutRank: before a
  // bracket that opens a Latin word after Thai letters rather than inside the word, inside
  // a word rather than before "!" after a space, before a note mark, inside "[4]", before
  // the full stop that follows the word in another item, or before a khan); the cut before
  // the whole rest is one of them where the line may move the rest whole, and so is the
  // cut after it, before the next item.
  int32_t CutWholeClusters(int32_t pos, int32_t remaining, int32_t count, int32_t avail, bool mustTake) const;
  // The rank of cutting the rest at pos (remaining characters) after its first `at`
  // characters (a grapheme boundary), as LineCutRank gives it for the text around the cut
  // (ReadBreakWindow: the line's text before the rest and the text after it included); 0
  // where no text stands on a side; 6 where the next line would open with a space carrying
  // a mark.
  int32_t CutRank(int32_t pos, int32_t remaining, int32_t at) const;
  // Breaks where two text items meet (RPItemBoundaries.cpp). The rest of the current text
  // item, its characters pos .. pos + remaining - 1 (0-based), fits in avail: where it must
  // break so that what the next items glue to its end goes with it. GlueKeepsRest: the
  // rest stays whole on the line (nothing is glued to it, the glued text fits after it, or
  // the line holds no opportunity to break at before it); GlueMovesRest: the line ends
  // before the rest (lineOpen: the line holds more than a list marker, so it may);
  // otherwise the index from pos of the last character that stays (LastBreakThatFits). A
  // soft hyphen that ends the item glues its hyphen to it where the line breaks after it:
  // where the next word does not fit after it, or the non-text item after it does not.
  static constexpr int32_t GlueKeepsRest = -1;
  static constexpr int32_t GlueMovesRest = -2;
  int32_t BreakForGlue(int32_t pos, int32_t remaining, int32_t avail, bool lineOpen);
  // The width of the text of the items after text item itemNo up to their first break
  // opportunity, item after item while one holds none (an opportunity at itemNo's end not
  // counted; the spaces an item starts with are taken as glued to what follows them), the
  // hyphen of a soft hyphen that ends it included. Once the width passes limit the rest
  // is not measured (a width above limit comes back).
  int32_t MeasureNextWord(int32_t itemNo, int32_t limit);
  // The item after the current text item on its line, empty text items passed over; -1
  // where the line ends with the item.
  int32_t NextItemOnLine() const;
  // Whether a line may break right after character end - 1 of the current text item:
  // inside the item as MayBreakBeforeChar says, before the next text item as
  // MayBreakBetween says, and always before an item of another kind and where the line
  // ends anyway.
  bool MayBreakAfterChar(int32_t end) const;
  // Whether the current line holds a break opportunity before character pos of the
  // current text item: right before it, between two of its draw items, or inside one.
  bool LineHoldsBreakBefore(int32_t pos) const;
  // Whether no grapheme cluster holds both character index of text item `item` and
  // character nextIndex of text item `next`.
  bool IsClusterBoundaryBetween(int32_t item, int32_t index, int32_t next, int32_t nextIndex) const;
  // The text around the place between character lastBefore and character firstAfter (either
  // may stand past its item's end, for the item before or after it; empty text items may
  // lie between them), into w; contextUnits before the spaces before the place, where fewer
  // than ContextUnits are asked for.
  void ReadBreakWindow(TRPCharPlace lastBefore, TRPCharPlace firstAfter, TRPBreakWindow& w,
                       int32_t contextUnits = TRPBreakWindow::ContextUnits) const;
  // What the line-breaking rules read of the text before character firstAfter, as far as
  // a window holds it: the context a search from it on starts with.
  TRPLineBreakContext BreakContextBefore(TRPCharPlace firstAfter) const;
  // Whether a word may be cut right after text item itemNo, where the line holds no
  // opportunity: not before a soft hyphen (it would open the next line) nor inside a
  // cluster.
  bool MayCutAfterItem(int32_t itemNo) const;
  // Whether a line may break after the spaces of the current text item that start at
  // its character index.
  bool MayBreakAfterSpaces(int32_t index) const;
  // Whether a line may end right before character pos (0-based) of the current text
  // item: always at the start of a line, else as MayBreakBeforeChar says.
  bool MayBreakBefore(int32_t pos) const;
  // Whether a line may break right before character index (0-based) of text item itemNo:
  // inside the item, between it and the character before; at the item's start, after the
  // last character of the text items before it in its paragraph (after a non-text item,
  // and at the paragraph's start, always).
  bool MayBreakBeforeChar(int32_t itemNo, int32_t index) const;
  // Whether a line may break between character `index` of text item `item` and
  // character `nextIndex` of text item `next` (0-based): 8-bit text on both sides breaks
  // beside a space only, as it does inside an item. Other text breaks after the spaces
  // around the place, where the line-breaking rules allow a break there, read from the
  // text around it (ReadBreakWindow), and the first character of the next line starts a
  // grapheme cluster; always where no text stands on one side of the spaces before the
  // line ends (a non-text item, the line's start or end).
  bool MayBreakBetween(int32_t item, int32_t index, int32_t next, int32_t nextIndex) const;
  // Character index (0-based) of a text item as UTF-16: 8-bit text in its style's code page.
  WideChar ItemCharW(int32_t itemNo, int32_t index) const;
  // Lines and non-text items (RPFormatLines.cpp).
  void FormatNonTextItem(int32_t itemNo);
  void FormatFullLineItem(int32_t itemNo);
  void FormatRectItem(int32_t itemNo);
  // The size non-text item itemNo takes on the current line where it stands at x (from
  // FLineLeft): a tab reaches to its next stop, others measure themselves. The canvas's
  // text style may be lost (ForgetCanvasStyle).
  void MeasureRectItem(int32_t itemNo, int32_t x, int32_t& width, int32_t& height, int32_t& descent, int32_t& offset);
  // The tab stop a tab item of item itemNo's paragraph reaches from position current.
  void GetNextTabStop(int32_t itemNo, int32_t current, int32_t& position, AnsiString& leader, TRPTabAlign& align) const;
  // Whether non-text item itemNo, width wide, goes on the current line at x with chars
  // characters before it.
  bool RectItemFits(int32_t itemNo, int32_t x, int32_t chars, int32_t width) const;
  // Whether the line breaks softly before non-text item itemNo, placed after what the
  // line holds and the rest of the current text item (restWidth pixels, restChars
  // characters): it continues the line but does not fit. An item that takes a whole line
  // or may be split over pages ends the paragraph's line instead. The current text
  // style stays selected.
  bool LineBreaksBeforeItem(int32_t itemNo, int32_t restWidth, int32_t restChars);
  void StartNewLine(int32_t itemNo, bool soft);
  // A line of item itemNo's paragraph (its first line, or any other): its left indent
  // (unscaled) and the width it may hold.
  void GetLineExtent(int32_t itemNo, bool firstLine, int32_t& left, int32_t& width) const;
  void RaiseLine(int32_t ascent);
  // An item that sized itself may have changed the canvas's font: the next text style is
  // applied again.
  void ForgetCanvasStyle();
  void ResolveTab();
  // How far the pending right or centre tab moves what follows it when the line's last
  // draw item ends at lastRight.
  int32_t PendingTabShift(int32_t lastRight) const;
  void FinishLine(bool paraEnd);
  void JustifyLine(int32_t lineStart, int32_t free);
  void PlaceLineAlignedItems(int32_t lineStart, int32_t& extraBelow);
  void TrimLineEnd();
  // Deletes the last draw item made, with the jump areas it holds.
  void DeleteLastDrawItem();
  // Lays the draw items of the line from lineStart out in the visual order of the line's
  // text, from the levels of its paragraph in the paragraph's direction
  // (RPFormatBiDi.cpp).
  void ReorderBiDiLine(int32_t lineStart);
  // Makes the leading and the trailing spaces of each text draw item of the line from
  // lineStart with other characters draw items of their own; false when there were none.
  bool SplitOffBlanks(int32_t lineStart);
  // Cuts text draw item drawNo of the current line after its first `at` characters, which
  // keep headWidth of its width (the justification extra, which stands before them,
  // included): the rest becomes the next draw item, right after them and joined to them
  // (the two are parts of one text measured whole); a link's jump area is repeated for it.
  void SplitDrawItem(int32_t drawNo, int32_t at, int32_t headWidth);
  // The width of the characters pos .. pos + count - 1 (0-based) of a text item as they
  // are displayed in its text style (the canvas keeps the breaker's current style), as
  // part of the stretch it is joined to when one is given.
  int32_t MeasurePiece(int32_t itemNo, int32_t pos, int32_t count, const TRPTextStretch& joined = {});
  // The left edge of each character of draw item drawNo of the current line, and its
  // right end (Length + 1 edges, the first 0), where they stand in its text measured
  // whole as the line measured it: with the stretch it is joined to, before the
  // justification extra. They rise from 0 and stay within the item's width, so that a
  // draw item cut at them leaves no part of negative width.
  std::vector<int32_t> ItemEdges(int32_t drawNo);
  // Calls measure with the displayed text of characters pos .. pos + count - 1 of text
  // item itemNo and its options, the item's text style selected on the canvas; the
  // breaker's current style is selected again after it.
  void WithPieceText(int32_t itemNo, int32_t pos, int32_t count,
                     const std::function<void(const AnsiString&, TRPItemOptions)>& measure);
  // Lays the line's draw items out from its first one's Left in the order visual gives
  // (logical indexes from the line's start), each keeping its gap to its predecessor.
  void PlaceInVisualOrder(int32_t lineStart, const std::vector<int32_t>& visual);

  bool LineHasItems() const { return FLineStart >= 0 && FDrawCount > FLineStart; }
  // Whether the line shows anything: a character or an item of another kind (the empty
  // draw items of items whose spaces vanished show nothing).
  bool LineShowsSomething() const;
  // Whether soft hyphens are shown as special characters: then a line that ends at one
  // draws no hyphen of its own.
  bool HyphensShown() const {
    return (FData.GetOptions() & rpoShowSpecialCharacters) != 0 &&
           GetRPVisibleSpecialCharacters().Contains(rpscSoftHyphen);
  }
  // The document's own answers, by the names it gives them.
  TCustomRPItemInfo* GetItem(int32_t itemNo) const { return FData.GetItem(itemNo); }
  const TParaInfo& GetParaStyle(int32_t itemNo) const { return FData.GetParaStyle(itemNo); }
  int32_t ScaleX(int32_t v) const { return FData.ScaleX(v); }
  int32_t ScaleY(int32_t v) const { return FData.ScaleY(v); }
  bool HasFlag(TRPDocumentFlags flag) const { return FData.HasFlag(flag); }

  // Per pass: the document and its draw items, the style sheet, the canvas that measures,
  // the font cache, the Format call's item flags, and the count of draw items so far
  // (the index the next one gets).
  TCustomRPFormattedData& FData;
  TRPDrawLines& FDrawItems;
  TRPStyle* FStyle;
  TCanvas* FCanvas;
  TRPFontInfoCache* FCache;
  bool FItemFlag1;
  bool FItemFlag2;
  int32_t FDrawCount;

  // Per line: its left edge and usable width, the used width, its first draw item (-1
  // before the pass's first line), its characters (non-text items count 1), its height
  // above the baseline, whether it holds items aligned to the line, the pending right or
  // centre tab (-1: none) with its alignment and position, and the last tab of any
  // alignment (justification stops there).
  int32_t FLineLeft = 0;
  int32_t FLineWidth = 0;
  int32_t FX = 0;
  int32_t FLineStart = -1;
  int32_t FCharsOnLine = 0;
  int32_t FAscent = 0;
  bool FHasAbsItems = false;
  int32_t FPendingTab = -1;
  TRPTabAlign FPendingTabAlign = rptaLeft;
  int32_t FPendingTabPosition = 0;
  int32_t FLastTabOnLine = -1;

  // Carried from line to line: the baseline, the depth below it still to come, the
  // paragraph's first item, the extra space the previous line's spacing asked for, and
  // whether the next line begins a paragraph.
  int32_t FY;
  int32_t FBelow = 0;
  int32_t FParaStart = 0;
  int32_t FLineExtra = 0;
  bool FNewPara = true;

  // The current text style and item: the style's number (-1: none selected) and
  // metrics, the width of a visible hyphen, and the item's text.
  int32_t FStyleNo = -1;
  int32_t FTextAscent = 0;
  int32_t FTextDescent = 0;
  int32_t FTextHeight = 0;
  int32_t FExternalLeading = 0;
  int32_t FVerticalShift = 0;
  int32_t FHyphenWidth = 0;
  TRPItemText FText;
  // The characters FormatText places (FTextEnd: one past the last, 0-based), and their
  // tails, shaped once when a line first measures a long rest of them.
  int32_t FTextStart = 0;
  int32_t FTextEnd = 0;
  std::unique_ptr<TTextTails> FTails;
  // The piece MeasureDisplaySize measured last: its item, style, first character and
  // count, and its size.
  struct TMeasuredPiece {
    int32_t ItemNo = -1;
    int32_t StyleNo = -1;
    int32_t Pos = 0;
    int32_t Count = 0;
    TSize Size{};
  };
  mutable TMeasuredPiece FLastMeasured;
  // The widths MeasureNextWord measured of the text items after the one it looked ahead
  // from, item after item (-1: not measured): the word each opens with (its text up to
  // its first opportunity after its leading spaces) and the spaces that end it. The next
  // item's look-ahead covers most of them again, so each item of a run of many is
  // measured once.
  struct TNextWordWidths {
    int32_t Item = -1;
    int32_t Word = -1;
    int32_t Spaces = -1;
  };
  std::deque<TNextWordWidths> FNextWords;

  // The bidirectional levels of the paragraph of the last line ordered, read once for
  // all its lines.
  TRPParagraphLevels FParaLevels;
};
