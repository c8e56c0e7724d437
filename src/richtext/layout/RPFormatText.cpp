// Word wrap of text items: fitting characters, break opportunities, draw items.
#include <algorithm>
#include <vector>

#include "platform/base/GraphemeClusters.h"
#include "platform/base/Surrogates.h"
#include "richtext/layout/RPLineBreaker.h"
#include "richtext/model/RPLineBreak.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextSurroundings.h"
#include "richtext/model/RPUnicode.h"
#include "richtext/model/RPUnicodeCanvas.h"

namespace {

constexpr WideChar SpaceChar = 0x20;
constexpr WideChar SoftHyphen = 0x00AD;

// The ends of a line measured at most in a look for one that fits as drawn. An end fails
// by the hyphen of a soft hyphen or the final form of the line's last letter, a few
// letters' width, so one a few ends back fits; more fail only where characters of no
// width stand between the ends. Each measure takes the whole line again, so the look
// stops past this many (LastBreakThatFits: none fits; CutWholeClusters: its least cut),
// and a line costs a bounded number of measures of itself.
constexpr int32_t LineEndsMeasured = 64;

// The signs of Khmer, Myanmar and Tai Tham after which a consonant is written below the
// one before it (their invisible stackers): the two are one stack to a reader, though
// each is a grapheme cluster.
bool StacksNextConsonant(WideChar unit) { return unit == 0x17D2 || unit == 0x1039 || unit == 0x1A60; }

// The places a word wider than its line may be cut at: between grapheme clusters, but not
// inside a stack of consonants. The first after from, and the last at or before index.
int32_t NextCutPlace(const WideChar* text, int32_t length, int32_t from) {
  int32_t next = NextGraphemeBoundary(text, length, from);
  while (next < length && StacksNextConsonant(text[next - 1])) next = NextGraphemeBoundary(text, length, next);
  return next;
}

int32_t CutPlaceAtOrBefore(const WideChar* text, int32_t length, int32_t index) {
  int32_t at = GraphemeBoundaryAtOrBefore(text, length, index);
  while (at > 0 && StacksNextConsonant(text[at - 1])) at = GraphemeBoundaryAtOrBefore(text, length, at - 1);
  return at;
}

}  // namespace

TRPCharPlace TRPItemText::PlaceOf(int32_t i) const {
  if (LastItemNo == ItemNo) return TRPCharPlace{ItemNo, std::min(i, Length)};
  if (i >= Length) return TRPCharPlace{LastItemNo, Length - Starts[static_cast<size_t>(ItemCount() - 1)]};
  // The last item that starts at i or before: the one that holds i (an empty item before
  // it starts there too).
  const auto k = std::upper_bound(Starts.begin(), Starts.end(), i) - Starts.begin() - 1;
  return TRPCharPlace{ItemNo + static_cast<int32_t>(k), i - Starts[static_cast<size_t>(k)]};
}

void TRPLineBreaker::LoadItemText(int32_t itemNo, int32_t last) {
  TRPItemText& t = FText;
  if (t.ItemNo == itemNo) return;
  const TCustomRPItemInfo& item = *GetItem(itemNo);
  const TFontInfo& font = *FStyle->TextStyles()[FData.GetItemStyle(itemNo)];
  const bool special = (FData.GetOptions() & rpoShowSpecialCharacters) != 0;
  const bool softHyphensShown = special && GetRPVisibleSpecialCharacters().Contains(rpscSoftHyphen);
  t.ItemNo = itemNo;
  t.LastItemNo = FData.GetLastItemOfOneLook(itemNo, last);
  t.Unicode = item.IsUnicode();
  t.Starts.assign(1, 0);
  if (t.LastItemNo == itemNo) {
    t.Raw = FData.GetItemTextRaw(itemNo);
    t.Display =
        PrepareDisplayText(t.Raw, item.ItemOptions, font.StyleEx.Contains(rpfsAllCaps), false, false, softHyphensShown);
  } else {
    // The items' texts one after another, each displayed as its own item would be.
    t.RunRaw.clear();
    t.Display.clear();
    for (int32_t i = itemNo; i <= t.LastItemNo; ++i) {
      const AnsiStringView raw = FData.GetItemTextRaw(i);
      t.RunRaw += raw;
      t.Display += PrepareDisplayText(raw, GetItem(i)->ItemOptions, font.StyleEx.Contains(rpfsAllCaps), false, false,
                                      softHyphensShown);
      t.Starts.push_back(static_cast<int32_t>(t.RunRaw.size() / 2));
    }
    t.Raw = t.RunRaw;
  }
  t.Wide = t.Unicode ? RawUnicodeToWide(t.Raw) : WideString();
  t.Length = t.Unicode ? static_cast<int32_t>(t.Wide.size()) : static_cast<int32_t>(t.Raw.size());
  if (t.LastItemNo == itemNo) t.Starts.push_back(t.Length);
  t.Placed.assign(static_cast<size_t>(t.ItemCount()), false);
  t.WidthsLookedFor = false;
  t.Widths.clear();
  t.DisplayWide = t.Unicode ? RawUnicodeToWide(t.Display) : WideString();
}

void TRPLineBreaker::SwitchTextStyle(int32_t itemNo) {
  const int32_t styleNo = FData.GetItemStyle(itemNo);
  if (FStyleNo == styleNo) return;
  const TRPFontInfoCacheItem& m = FCache->Select(styleNo, FData.GetParaBiDiMode(FData.GetItemPara(itemNo)));
  FStyleNo = styleNo;
  FTextAscent = m.Metrics.tmAscent;
  FTextDescent = m.Metrics.tmDescent;
  FTextHeight = m.Metrics.tmHeight;
  FExternalLeading = m.Metrics.tmExternalLeading;
  FVerticalShift = m.VerticalShift;
  FHyphenWidth = m.HyphenWidth;
}

AnsiStringView TRPLineBreaker::DisplayText(int32_t pos, int32_t count) const {
  const TRPItemText& t = FText;
  return AnsiStringView(t.Display).substr(t.Bytes(pos), t.Bytes(count));
}

int32_t TRPLineBreaker::MeasureDisplayWidth(int32_t pos, int32_t count) const {
  return MeasureDisplaySize(pos, count).cx;
}

int32_t TRPLineBreaker::MeasureRestWidth(int32_t pos, int32_t count, int32_t rest) {
  TRPItemText& t = FText;
  if (rest <= TRPWholeRestUnits::Current()) return MeasureDisplayWidth(pos, count);
  // The style the item is measured in is selected: its widths hold for the whole item.
  if (!t.WidthsLookedFor) {
    t.WidthsLookedFor = true;
    MeasureSeparableWidths(t.Display, FCanvas, t.Unicode ? rpioUnicode : 0, t.Widths);
  }
  if (t.Widths.empty()) return MeasureDisplayWidth(pos, count);
  return static_cast<int32_t>(t.Widths[static_cast<size_t>(pos + count)] - t.Widths[static_cast<size_t>(pos)]);
}

TSize TRPLineBreaker::MeasureDisplaySize(int32_t pos, int32_t count) const {
  TMeasuredPiece& last = FLastMeasured;
  if (last.ItemNo == FText.ItemNo && last.StyleNo == FStyleNo && last.Pos == pos && last.Count == count)
    return last.Size;
  const TRPTextSurroundingsScope around = RunSurroundings(pos, count);
  last = TMeasuredPiece{FText.ItemNo, FStyleNo, pos, count,
                        GetItemTextSize(DisplayText(pos, count), FCanvas, FText.Unicode ? rpioUnicode : 0)};
  return last.Size;
}

void TRPLineBreaker::MeasureFaceExtent(int32_t pos, int32_t count, int32_t& ascent, int32_t& descent) const {
  const TRPTextSurroundingsScope around = RunSurroundings(pos, count);
  GetItemTextFaceExtent(DisplayText(pos, count), FCanvas, FText.Unicode ? rpioUnicode : 0, ascent, descent);
}

int32_t TRPLineBreaker::MeasureFit(int32_t pos, int32_t remaining, int32_t avail) {
  const TRPItemText& t = FText;
  const TRPItemOptions options = t.Unicode ? rpioUnicode : 0;
  const auto at = [&](int32_t i) { return t.At(pos + i); };
  const TRPTextSurroundingsScope around = RunSurroundings(pos, remaining);
  int32_t fit = 0;
  if (HasFlag(rpdfFitByExtents)) {
    std::vector<int32_t> extents;
    if (t.Unicode) {
      MeasureWideFit(pos, remaining, avail, extents, fit);
      if (fit > 0 && at(fit - 1) == SoftHyphen && extents[static_cast<size_t>(fit - 1)] + FHyphenWidth > avail) --fit;
      if (fit > 0 && fit < remaining && at(fit) == SoftHyphen) --fit;
    } else {
      extents.assign(static_cast<size_t>(remaining) + 1, 0);
      TSize size{};
      MeasureTextFit(FCanvas, t.Raw.substr(t.Bytes(pos)), remaining, size, options, extents.data(), fit, avail);
    }
  } else {
    // The width of the first n characters, a visible hyphen added after a soft one.
    const auto widthOf = [&](int32_t n) {
      int32_t w = MeasureRestWidth(pos, n, remaining);
      if (t.Unicode && n > 0 && at(n - 1) == SoftHyphen) w += FHyphenWidth;
      return w;
    };
    const int32_t whole = MeasureRestWidth(pos, remaining, remaining);
    if (whole >= 0 && whole <= avail) return remaining;
    // Interpolation between a count known to fit and one known not to, to the most that
    // fit (characters of no width after a count that fills avail exactly fit too); the
    // products are 64-bit so that long texts cannot overflow them.
    int32_t low = 0, lowWidth = 0, high = remaining, highWidth = whole;
    while (high > low + 1) {
      if (highWidth == lowWidth) ++highWidth;
      int64_t guess = low + static_cast<int64_t>(avail - lowWidth) * (high - low) / (highWidth - lowWidth);
      guess = std::clamp<int64_t>(guess, low + 1, high - 1);
      const int32_t g = static_cast<int32_t>(guess);
      const int32_t w = widthOf(g);
      if (w <= avail && g > 0) {
        low = g;
        lowWidth = w;
      } else {
        high = g;
        highWidth = w;
      }
    }
    fit = low;
    if (t.Unicode && fit > 0 && fit < remaining && at(fit) == SoftHyphen) --fit;
  }
  // A whole character: never between the halves of a surrogate pair.
  if (t.Unicode && fit > 0 && fit < remaining && IsLowSurrogate(at(fit))) --fit;
  return fit;
}

void TRPLineBreaker::MeasureWideFit(int32_t pos, int32_t remaining, int32_t avail, std::vector<int32_t>& extents,
                                    int32_t& fit) {
  const WideChar* units = FText.DisplayWide.data();
  // A rest cut short of the text's end (by the document's maximum line length) has tails
  // of its own.
  if (remaining <= TRPWholeRestUnits::Current() || pos + remaining != FTextEnd) {
    extents.assign(static_cast<size_t>(remaining), 0);
    TSize size{};
    MeasureWideTextFit(FCanvas, units + pos, remaining, size, extents.data(), fit, avail);
    return;
  }
  HDC dc = FCanvas->Handle();
  if (!FTails || !FTails->MeasuresWith(dc)) {
    const TRPTextSurroundingsScope around = RunSurroundings(FTextStart, FTextEnd - FTextStart);
    FTails = std::make_unique<TTextTails>(
        dc, WideStringView(units + FTextStart, static_cast<size_t>(FTextEnd - FTextStart)));
  }
  MeasureTailFit(*FTails, units + FTextStart, static_cast<size_t>(pos - FTextStart), avail, extents, fit);
}

void TRPLineBreaker::FormatJustifiedText() {
  const TRPItemText& t = FText;
  if (t.Length == 0) {
    FormatText(1, 0, false);
    return;
  }
  // Pieces from one space to the next: every word after the first carries the space
  // before it. Spaces after which a line may not break (before "!" or a closing bracket)
  // stay inside the word they follow, with what is glued to them; those that open a
  // paragraph go with its first word (they are no gaps to widen, and vanish with it).
  const bool opensLine = FData.StartsNewLine(t.ItemNo) || FLineStart < 0;
  int32_t start = 0;
  while (start < t.Length) {
    int32_t end = start == 0 && opensLine ? LeadingSpaces(0, t.Length) : t.At(start) == SpaceChar ? start + 1 : start;
    for (;;) {
      while (end < t.Length && t.At(end) != SpaceChar) ++end;
      if (end == t.Length || MayBreakAfterSpaces(end)) break;
      end += LeadingSpaces(end, t.Length - end);
    }
    FormatText(start + 1, end - start, start > 0);
    start = end;
  }
}

void TRPLineBreaker::FormatText(int32_t offs, int32_t count, bool continuation) {
  // Outline. A line is due first when the run starts a line (or none is open yet): the
  // next line then begins a paragraph. Empty text makes empty draw items. Otherwise,
  // while characters remain:
  //   1. the due line is opened; a soft one never starts with spaces: those at the break
  //      vanish, and text of spaces alone opens no line; the spaces that open a
  //      paragraph vanish too where its first word does not fit after them;
  //   2. the characters that fit are measured (all of them in a no-wrap paragraph, none
  //      beyond the document's maximum line length);
  //   3. none fit: the next line, unless the line shows nothing yet or follows a list
  //      marker, which take one whole grapheme cluster; some fit: up to the last break
  //      opportunity whose line fits as it is drawn (LastBreakThatFits), without one the
  //      next line when the line holds an opportunity before them, or else the whole
  //      clusters that fit, cut where the pair rules mind it least (CutWholeClusters: an
  //      unbreakable word is cut); all fit: the rest, unless what the next items glue to
  //      the run's end does not fit after it (BreakForGlue): then up to the rest's last
  //      opportunity, or the next line;
  //   4. the piece becomes draw items (EndLineAt: the spaces at a break vanish), and
  //      what remains goes on the next line.
  const TRPItemText& t = FText;
  const int32_t itemNo = t.ItemNo;
  SwitchTextStyle(itemNo);
  FTextStart = offs - 1;
  FTextEnd = offs - 1 + count;
  FTails.reset();
  // The first piece of the run after a list marker goes on the marker's line; a later
  // word of justified text has that piece before it.
  const bool afterMarker = !continuation && itemNo > 0 && GetItem(itemNo - 1)->StyleNo == rpkindListMarker;
  const int32_t maxLength = FData.GetMaxLength();
  const bool noWrap = GetParaStyle(itemNo).Options.Contains(rppaoNoWrap);
  bool lineDue = false;
  if (!continuation && (FData.StartsNewLine(itemNo) || FLineStart < 0)) {
    FNewPara = true;
    lineDue = true;
  }
  if (count == 0) {
    if (lineDue) StartNewLine(itemNo, !FNewPara);
    AddTextDrawItems(offs - 1, 0, offs - 1, true, true);
    return;
  }
  int32_t pos = offs - 1;  // 0-based
  int32_t remaining = count;
  bool firstPiece = true;
  // The spaces at pos vanish (the items of spaces alone keep their place, empty, where
  // they stood); true when nothing remains.
  const auto vanish = [&](int32_t spaces) {
    AddTextDrawItems(pos, 0, pos + spaces, firstPiece, false);
    pos += spaces;
    remaining -= spaces;
    return remaining == 0;
  };
  while (remaining > 0) {
    if (lineDue) {
      const bool soft = !FNewPara;
      if (soft) {
        // At the end of the line they followed; a space that carries a mark stays with it.
        int32_t spaces = LeadingSpaces(pos, remaining);
        if (t.Unicode && spaces > 0 && spaces < remaining && !IsGraphemeBoundary(t.Wide.data(), t.Length, pos + spaces))
          --spaces;
        if (vanish(spaces)) break;
      }
      StartNewLine(t.PlaceOf(pos).Item, soft);
      lineDue = false;
      if (!soft && vanish(OpeningSpacesThatVanish(pos, remaining))) break;
    }
    // A line that must take something: nothing before it could go to a line of its own.
    const bool mustTake = !LineShowsSomething() || (firstPiece && afterMarker);
    const int32_t avail = std::max(FLineWidth - FX, 0);
    // The characters the line may hold at most, and those of them that fit.
    const int32_t most = maxLength > 0 ? std::clamp(maxLength - FCharsOnLine, 0, remaining) : remaining;
    int32_t n = 0;
    if (noWrap)
      n = remaining;
    else if (most > 0)
      n = MeasureFit(pos, most, avail);
    int32_t take = 0, consumed = 0;  // consumed - take: spaces that vanish at a break
    if (n == 0) {
      if (!mustTake) {
        lineDue = true;
        continue;
      }
      take = consumed = CutWholeClusters(pos, remaining, 0, avail, mustTake);
    } else if (n < remaining) {
      const int32_t k = LastBreakThatFits(pos, remaining, n, avail);
      if (k >= 0) {
        EndLineAt(pos, remaining, n, k, take, consumed);
      } else if (!mustTake && LineHoldsBreakBefore(pos)) {
        lineDue = true;
        continue;
      } else {
        take = consumed = CutWholeClusters(pos, most, n, avail, mustTake);
        if (take == 0) {
          lineDue = true;
          continue;
        }
      }
    } else if (noWrap) {
      take = consumed = remaining;
    } else {
      const int32_t k = BreakForGlue(pos, remaining, avail, !mustTake);
      if (k == GlueMovesRest) {
        lineDue = true;
        continue;
      }
      if (k == GlueKeepsRest)
        take = consumed = remaining;
      else
        EndLineAt(pos, remaining, remaining, k, take, consumed);
    }
    AddTextDrawItems(pos, take, pos + consumed, firstPiece, true);
    pos += consumed;
    remaining -= consumed;
    firstPiece = false;
    if (remaining > 0) lineDue = true;
  }
}

bool TRPLineBreaker::LineShowsSomething() const {
  for (int32_t j = std::max(FLineStart, 0); j < FDrawCount; ++j) {
    const TRPDrawLineInfo& d = *FDrawItems[j];
    if (d.Length > 0 || !FData.IsTextItem(d.ItemNo)) return true;
  }
  return false;
}

int32_t TRPLineBreaker::OpeningSpacesThatVanish(int32_t pos, int32_t remaining) {
  const TRPItemText& t = FText;
  int32_t spaces = LeadingSpaces(pos, remaining);
  if (spaces == 0 || spaces == remaining) return 0;
  if (t.Unicode && !IsGraphemeBoundary(t.Wide.data(), t.Length, pos + spaces)) --spaces;  // it carries a mark
  // The first word: up to the first opportunity after the spaces (8-bit text: a space).
  int32_t word = 0;
  if (t.Unicode) {
    word = FindFirstLineBreak(t.Wide.data() + pos + spaces, remaining - spaces);
  } else {
    while (word < remaining - spaces && t.At(pos + spaces + word) != SpaceChar) ++word;
  }
  return MeasureLineEndWidth(pos, spaces + word) > std::max(FLineWidth - FX, 0) ? spaces : 0;
}

int32_t TRPLineBreaker::LeadingSpaces(int32_t pos, int32_t count) const {
  int32_t spaces = 0;
  while (spaces < count && FText.At(pos + spaces) == SpaceChar) ++spaces;
  return spaces;
}

void TRPLineBreaker::EndLineAt(int32_t pos, int32_t remaining, int32_t fits, int32_t k, int32_t& take,
                               int32_t& consumed) const {
  const TRPItemText& t = FText;
  take = std::min(k + 1, fits);
  if (HasFlag(rpdfTrimSpaces))
    while (take > 0 && t.At(pos + take - 1) == SpaceChar) --take;
  consumed = k + 1 + LeadingSpaces(pos + k + 1, remaining - k - 1);
}

int32_t TRPLineBreaker::MeasureLineEndWidth(int32_t pos, int32_t take) const {
  if (take <= 0) return 0;
  int32_t width = MeasureDisplaySize(pos, take).cx;
  if (FText.Unicode && FText.At(pos + take - 1) == SoftHyphen && !HyphensShown()) width += FHyphenWidth;
  return width;
}

int32_t TRPLineBreaker::LastBreakThatFits(int32_t pos, int32_t remaining, int32_t index, int32_t avail) {
  const TRPItemText& t = FText;
  const WideChar* text = t.Unicode ? t.Wide.data() + pos : nullptr;
  // What the rules read of the text before the rest, read once where a search needs it.
  bool contextRead = false;
  TRPLineBreakContext context;
  // The last opportunity before character `before`: where the line may end after the
  // spaces that follow a character of 8-bit text, or as the rules say.
  const auto breakBefore = [&](int32_t before) {
    if (text) {
      // Only a search that reads the rest from its start reads the text before it.
      if (!contextRead && LineBreakSyncPlace(text, remaining, before) == 0) {
        context = BreakContextBefore(t.PlaceOf(pos));
        contextRead = true;
      }
      return FindWholeClusterBreakBefore(text, remaining, before, context);
    }
    int32_t k = before - 1;
    while (k >= 0 && t.At(pos + k) != SpaceChar) --k;
    return k;
  };
  const int32_t spacesEnd = index + LeadingSpaces(pos + index, remaining - index);
  int32_t k = -1;
  if (spacesEnd > index && !text) {
    k = spacesEnd - 1;
  } else if (spacesEnd < remaining) {
    k = breakBefore(spacesEnd);
  } else if (MayBreakAfterChar(pos + remaining)) {
    k = remaining - 1;
  } else {
    // The spaces that end the rest hold on to what follows it: the break comes before its
    // last character that is no space.
    int32_t last = index - 1;
    while (last >= 0 && t.At(pos + last) == SpaceChar) --last;
    if (last > 0) k = breakBefore(last);
  }
  for (int32_t measured = 0; k >= 0 && measured < LineEndsMeasured; ++measured) {
    int32_t take = 0, consumed = 0;
    EndLineAt(pos, remaining, index, k, take, consumed);
    if (take == 0) return -1;
    if (MeasureLineEndWidth(pos, take) <= avail) return k;
    k = breakBefore(take - 1);
  }
  return -1;
}

int32_t TRPLineBreaker::CutWholeClusters(int32_t pos, int32_t remaining, int32_t count, int32_t avail,
                                         bool mustTake) const {
  const TRPItemText& t = FText;
  const int32_t spaces = LeadingSpaces(pos, remaining);
  if (!t.Unicode) return mustTake ? std::max(count, std::min(spaces + 1, remaining)) : count;
  const WideChar* text = t.Wide.data() + pos;
  // The least it takes: on a line that must take something, the first cluster that is
  // no space (a stack of consonants whole), with the spaces before it.
  const int32_t least = !mustTake ? 0 : spaces < remaining ? NextCutPlace(text, remaining, spaces) : remaining;
  // From the fit, cluster by cluster, to the last cut whose line fits as it is drawn (a
  // soft hyphen never opens the next line): a fit found on a longer text may fall short
  // of what a piece measured alone holds, or go past it.
  int32_t measured = 0;
  const auto clean = [&](int32_t at) {
    const bool mayCut = pos + at < t.Length ? t.At(pos + at) != SoftHyphen : MayCutAfterItem(t.LastItemNo);
    return mayCut && ++measured <= LineEndsMeasured && MeasureLineEndWidth(pos, at) <= avail;
  };
  int32_t cut = CutPlaceAtOrBefore(text, remaining, count);
  bool cutFits = false;
  while (cut < remaining) {
    const int32_t next = NextCutPlace(text, remaining, cut);
    if (!clean(next)) break;
    cut = next;
    cutFits = true;
  }
  while (!cutFits && cut > least && !clean(cut)) {
    if (measured >= LineEndsMeasured) return least;
    cut = CutPlaceAtOrBefore(text, remaining, cut - 1);
  }
  cut = std::max(cut, least);
  // Of the cuts up to it, the one the rules mind least (CutRank), the latest of those,
  // where its line fits as it is drawn.
  struct TCandidate {
    int32_t At;
    int32_t Rank;
  };
  std::vector<TCandidate> candidates;
  for (int32_t at = cut;; at = CutPlaceAtOrBefore(text, remaining, at - 1)) {
    candidates.push_back(TCandidate{at, CutRank(pos, remaining, at)});
    if (at <= least) break;
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TCandidate& a, const TCandidate& b) { return a.Rank < b.Rank; });
  for (const TCandidate& c : candidates) {
    if (c.At == cut || measured >= LineEndsMeasured) break;
    if (c.At == 0 || clean(c.At)) return c.At;
  }
  return cut;
}

int32_t TRPLineBreaker::CutRank(int32_t pos, int32_t remaining, int32_t at) const {
  const TRPItemText& t = FText;
  const WideChar* text = t.Wide.data() + pos;
  // The next line starts after the spaces at the cut, which vanish there; a space that
  // carries a mark stays, and would open it.
  const int32_t next = at + LeadingSpaces(pos + at, remaining - at);
  if (next < remaining && next > at && !IsGraphemeBoundary(text, remaining, next)) return 6;
  // The text around the cut, the line's text before the rest and the text after it
  // included; none on a side: a line may end there.
  int32_t before = at - 1;
  while (before >= 0 && text[before] == SpaceChar) --before;
  if (before < 0 && !LineHasItems()) return 0;
  const TRPCharPlace first = t.PlaceOf(pos + at);
  TRPBreakWindow w;
  ReadBreakWindow(TRPCharPlace{first.Item, first.Index - 1}, first, w);
  if (!w.TextBefore || w.Break < 0) return 0;
  return LineCutRank(w.Units, w.Length, w.Break);
}

void TRPLineBreaker::AddTextDrawItems(int32_t pos, int32_t take, int32_t vanishEnd, bool firstPiece, bool piece) {
  TRPItemText& t = FText;
  const int32_t end = pos + take;
  const TSize size = take > 0 ? MeasureDisplaySize(pos, take) : TSize{};
  const int32_t width = size.cx;
  // A face that fallback draws some of the text with may reach above or below the
  // style's font: the draw items, and so their line, grow to hold it.
  int32_t ascent = FTextAscent, descent = FTextDescent;
  if (size.cy > FTextHeight) MeasureFaceExtent(pos, take, ascent, descent);
  // A run of one item: its piece is one draw item; its text all vanished keeps its place.
  if (t.ItemCount() == 1) {
    if (piece || (!t.Placed[0] && pos == 0 && vanishEnd == t.Length)) {
      AddTextDrawItem(t.ItemNo, pos, take, width, ascent, descent, false, firstPiece);
      t.Placed[0] = true;
    }
    return;
  }
  // The first item to look at: the one that holds pos, or an empty one before it there.
  const int32_t holder = t.PlaceOf(pos).Item - t.ItemNo;
  int32_t k = holder;
  while (k > 0 && t.Starts[static_cast<size_t>(k) - 1] == pos) --k;
  // The right edge of each of the piece's units where it holds characters of two items
  // or more: a cluster's width goes with its first unit.
  std::vector<int32_t> edges;
  if (take > 0 && t.Starts[static_cast<size_t>(holder) + 1] < end) {
    edges.assign(static_cast<size_t>(take), 0);
    const TRPTextSurroundingsScope around = RunSurroundings(pos, take);
    TSize whole{};
    int32_t fit = 0;
    MeasureWideTextFit(FCanvas, t.DisplayWide.data() + pos, take, whole, edges.data(), fit, width);
  }
  const auto edgeBefore = [&](int32_t i) {
    return i == pos ? 0 : i == end ? width : edges[static_cast<size_t>(i - pos - 1)];
  };
  bool made = false;
  for (; k < t.ItemCount() && t.Starts[static_cast<size_t>(k)] <= vanishEnd; ++k) {
    const int32_t s = t.Starts[static_cast<size_t>(k)], e = t.Starts[static_cast<size_t>(k) + 1];
    const int32_t from = std::max(s, pos), to = std::min(e, end);
    const bool placed = t.Placed[static_cast<size_t>(k)];
    // An empty item goes with what stands at its place: the piece, the spaces that vanish
    // after it, or the run's end.
    const bool empty = s == e && !placed && s >= pos && (s < vanishEnd || vanishEnd == t.Length);
    // An item whose characters all vanish keeps its place, empty.
    const bool vanished = s < e && !placed && s >= end && e <= vanishEnd;
    if (from >= to && !empty && !vanished) continue;
    const bool shown = from < to;
    AddTextDrawItem(t.ItemNo + k, shown ? from : std::max(s, pos), shown ? to - from : 0,
                    shown ? edgeBefore(to) - edgeBefore(from) : 0, shown ? ascent : FTextAscent,
                    shown ? descent : FTextDescent, made && s < end, firstPiece && !made);
    t.Placed[static_cast<size_t>(k)] = true;
    made = true;
  }
  // A piece all of whose characters vanished (spaces trimmed at a break) still shows,
  // empty, where it stands.
  if (piece && !made) {
    const TRPCharPlace at = t.PlaceOf(pos);
    AddTextDrawItem(at.Item, pos, 0, 0, FTextAscent, FTextDescent, false, firstPiece);
    t.Placed[static_cast<size_t>(at.Item - t.ItemNo)] = true;
  }
}

void TRPLineBreaker::AddTextDrawItem(int32_t itemNo, int32_t pos, int32_t take, int32_t width, int32_t ascent,
                                     int32_t descent, bool joined, bool firstPiece) {
  auto d = std::make_unique<TRPDrawLineInfo>();
  d->ItemNo = itemNo;
  d->Offs = pos - FText.Starts[static_cast<size_t>(itemNo - FText.ItemNo)] + 1;
  d->Length = take;
  d->JoinedToPrevious = joined;
  d->Width = width;
  d->FallbackAscent = ascent - FTextAscent;
  d->Height = FTextHeight + d->FallbackAscent + descent - FTextDescent;
  const int32_t leading = HasFlag(rpdfUseExternalLeading) ? FExternalLeading : 0;
  const int32_t above = ascent + leading + FVerticalShift;
  if (!LineHasItems()) {
    d->FromNewLine = 255;
    FX = 0;
    FY += FLineExtra;
    FLineExtra = 0;
    d->Top = FY + FBelow;
    FAscent = above;
    FY += FAscent + FBelow;
    FBelow = descent - FVerticalShift;
  } else {
    RaiseLine(above);
    d->Top = FY - above;
    FBelow = std::max(FBelow, descent - FVerticalShift);
  }
  d->Left = FLineLeft + FX;
  FX += d->Width;
  FCharsOnLine += take;
  const int32_t drawNo = FDrawCount;
  const TRPDrawLineInfo& placed = *d;
  InsertDrawItem(std::move(d));
  if (firstPiece && FPendingTab >= 0) ResolveTab();
  if (HasFlag(rpdfUseJumps) && FStyle->TextStyles()[FData.GetItemStyle(itemNo)]->Jump)
    AddJump(itemNo, placed, drawNo, static_cast<int16_t>(FStyle->TextStyles()[FData.GetItemStyle(itemNo)]->JumpCursor));
}
