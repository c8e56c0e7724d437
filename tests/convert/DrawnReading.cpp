#include "convert/DrawnReading.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

#include "platform/base/CodePages.h"
#include "platform/base/Surrogates.h"
#include "platform/graphics/TextMetrics.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPTextSurroundings.h"
#include "richtext/model/RPUnicode.h"

namespace {

// The text a draw item shows, as page painting prepares it.
WideString ShownText(TCustomRPFormattedData& data, int32_t drawNo) {
  const TRPDrawLineInfo& d = *data.DrawItems[drawNo];
  const TCustomRPItemInfo& item = *data.GetItem(d.ItemNo);
  const TFontInfo& font = *data.GetStyleSheet()->TextStyles()[data.GetItemStyle(d.ItemNo)];
  AnsiString shown;
  data.DrawItems.GetSubString(drawNo, data, shown);
  shown = PrepareDisplayText(shown, item.ItemOptions, font.StyleEx.Contains(rpfsAllCaps),
                             data.IsLineWrappedAfter(drawNo), false, false);
  return item.IsUnicode() ? RawUnicodeToWide(shown)
                          : AnsiToWide(shown, data.GetStyleCodePage(data.GetItemStyle(d.ItemNo)));
}

bool HasInk(const TDrawnUnit& unit) { return unit.Char != u' ' && unit.Right > unit.Left; }

std::string Utf8Of(const TDrawnLine& line, const std::vector<size_t>& units) {
  WideString text;
  for (const size_t u : units) text += line[u].Char;
  return WideToAnsi(text, CP_UTF8);
}

}  // namespace

std::vector<TDrawnLine> DrawnLines(TCustomRPFormattedData& data, TCanvas& canvas, bool stylePixelsPerInch) {
  std::vector<TDrawnLine> lines;
  TDrawnLine line;
  for (int32_t i = 0; i < data.DrawItems.Count(); ++i) {
    const TRPDrawLineInfo& d = *data.DrawItems[i];
    if (d.StartsLine() && !line.empty()) lines.push_back(std::move(line));
    if (d.StartsLine()) line.clear();
    if (!data.IsTextItem(d.ItemNo) || d.Length == 0) continue;
    const WideString text = ShownText(data, i);
    data.GetStyleSheet()->ApplyStyle(canvas, data.GetItemStyle(d.ItemNo), data.GetDrawItemBiDiMode(i),
                                     stylePixelsPerInch);
    const TRPTextSurroundingsScope around(&canvas, data, d.ItemNo, d.Offs - 1, d.Length);
    std::vector<uint32_t> order(text.size());
    std::vector<int32_t> dx(text.size());
    GCP_RESULTSW results;
    results.lpOrder = order.data();
    results.lpDx = dx.data();
    EXPECT_NE(GetCharacterPlacementW(canvas.Handle(), text.data(), static_cast<int32_t>(text.size()), 0, &results,
                                     GCP_REORDER),
              0u);
    std::vector<int32_t> leftOf(text.size() + 1, d.TextLeft());  // by visual position
    for (size_t v = 0; v < text.size(); ++v) leftOf[v + 1] = leftOf[v] + dx[v];
    for (size_t k = 0; k < text.size(); ++k)
      line.push_back(TDrawnUnit{text[k], leftOf[order[k]], leftOf[order[k]] + dx[order[k]]});
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<size_t> UnicodeVisualOrder(WideStringView text) {
  std::vector<FriBidiChar> chars;
  std::vector<size_t> firstUnits;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint32_t pair = SurrogatePairAt(text, i);
    firstUnits.push_back(i);
    chars.push_back(pair ? pair : text[i]);
    if (pair) ++i;
  }
  const auto n = static_cast<FriBidiStrIndex>(chars.size());
  std::vector<FriBidiCharType> types(chars.size());
  std::vector<FriBidiBracketType> brackets(chars.size());
  std::vector<FriBidiLevel> levels(chars.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_LTR;
  std::vector<FriBidiStrIndex> map(chars.size());
  std::iota(map.begin(), map.end(), 0);
  EXPECT_NE(fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()), 0);
  EXPECT_NE(fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, base, levels.data(), nullptr, map.data()),
            0);
  std::vector<size_t> visual;
  for (const FriBidiStrIndex k : map) visual.push_back(firstUnits[static_cast<size_t>(k)]);
  return visual;
}

std::string UnicodeVisualWords(WideStringView text) {
  std::vector<std::vector<size_t>> words(1);
  for (const size_t u : UnicodeVisualOrder(text)) {
    if (text[u] != u' ')
      words.back().push_back(u);
    else if (!words.back().empty())
      words.emplace_back();
  }
  WideString out;
  for (std::vector<size_t>& word : words) {
    if (word.empty()) continue;
    std::sort(word.begin(), word.end());
    if (!out.empty()) out += u' ';
    for (const size_t u : word) out += text.substr(u, SurrogatePairAt(text, u) ? 2 : 1);
  }
  return WideToAnsi(out, CP_UTF8);
}

void ExpectUnicodeReading(const TDrawnLine& line, bool justified, int32_t loosePx) {
  WideString text;
  for (const TDrawnUnit& unit : line) text += unit.Char;
  const std::vector<size_t> order = UnicodeVisualOrder(text);
  std::vector<size_t> expected;
  std::vector<int32_t> spacesBefore;  // of each expected unit, after the one before it
  int32_t spaces = 0;
  for (const size_t u : order) {
    if (line[u].Char == u' ') spaces += line[u].Right - line[u].Left;
    if (!HasInk(line[u])) continue;
    expected.push_back(u);
    spacesBefore.push_back(spaces);
    spaces = 0;
  }
  std::vector<size_t> drawn;
  for (size_t u = 0; u < line.size(); ++u)
    if (HasInk(line[u])) drawn.push_back(u);
  std::stable_sort(drawn.begin(), drawn.end(), [&](size_t a, size_t b) { return line[a].Left < line[b].Left; });
  SCOPED_TRACE("the line \"" + WideToAnsi(text, CP_UTF8) + "\"");
  ASSERT_EQ(Utf8Of(line, drawn), Utf8Of(line, expected)) << "the characters from left to right";
  ASSERT_EQ(drawn, expected) << "the characters from left to right";
  for (size_t k = 1; k < expected.size(); ++k) {
    const int32_t blank = line[expected[k]].Left - line[expected[k - 1]].Right;
    const std::string between = "between \"" + Utf8Of(line, {expected[k - 1]}) + "\" and \"" +
                                Utf8Of(line, {expected[k]}) + "\" (" + std::to_string(k) + ")";
    if (justified && spacesBefore[k] > 0)
      EXPECT_GE(blank, spacesBefore[k] - loosePx) << between;
    else
      EXPECT_NEAR(blank, spacesBefore[k], loosePx) << between;
  }
}
