#include "platform/graphics/TextShaping.h"

#include <fribidi.h>

#include <algorithm>

#include "platform/base/Surrogates.h"
#include "platform/graphics/FontFace.h"
#include "platform/graphics/TextFacesBefore.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextShapingRuns.h"

int64_t PlainAdvances(HDC dc, WideStringView text, int32_t* advances) {
  if (dc->Surroundings && dc->Surroundings->Joins()) return -1;
  TSizedFont& face = dc->SelectedFont().Sized();
  const int32_t extra = dc->State.CharExtra;
  int64_t total = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = CharAt(text, i);
    int32_t advance = face.PlainAdvance(c);
    if (advance < 0) {
      CountUnitsMeasured(i + 1);
      return -1;
    }
    if (!IsZeroWidthChar(c)) advance += extra;
    advances[i] = advance;
    total += advance;
    if (c > 0xFFFF) advances[++i] = 0;
  }
  CountUnitsMeasured(text.size());
  // Opening neutrals that keep the face of the text before are drawn in that face.
  if (TSizedFont& before = FaceBeforeText(dc, text); &before != &face && before.Maps(CharAt(text, 0))) return -1;
  return total;
}

namespace {

// The surroundings of a joined text (the units joined before a call's text, the text,
// the units joined after it) from the call's: before it, what stands before the units
// joined before; after it, what stands after those joined after. It tells no place, so
// the walk of faces before it is worked out afresh.
class TJoinedSurroundings : public TTextSurroundings {
public:
  TJoinedSurroundings(const TTextSurroundings& around, size_t before, size_t after)
      : FAround(around), FBefore(before), FAfter(after) {}
  WideString Before(size_t units) const override {
    WideString before = FAround.Before(units + FBefore);
    before.resize(before.size() - std::min(FBefore, before.size()));
    return before;
  }
  WideString After(size_t units) const override {
    const WideString after = FAround.After(units + FAfter);
    return after.substr(std::min(FAfter, after.size()));
  }

private:
  const TTextSurroundings& FAround;
  size_t FBefore;
  size_t FAfter;
};

TShapedText ShapeAlone(HDC dc, WideStringView text) {
  TSizedFont& selected = dc->SelectedFont().Sized();
  const int32_t extra = dc->State.CharExtra;
  const size_t n = text.size();
  TShapedText out;
  out.Advances.assign(n, 0);
  out.Faces.assign(n, nullptr);
  out.Ascent = selected.Metrics().Ascent;
  out.Descent = selected.Metrics().Descent;
  out.Width = PlainAdvances(dc, text, out.Advances.data());
  if (out.Width >= 0) {
    for (size_t i = 0; i < n; ++i) {
      out.Faces[i] = &selected;
      if (CharAt(text, i) > 0xFFFF) ++i;  // a pair's second unit draws nothing
    }
    return out;
  }
  // The plain measuring may have filled a first part before it stopped.
  out.Advances.assign(n, 0);
  out.Width = 0;
  CountUnitsMeasured(n);

  std::vector<hb_script_t> scripts(n, HB_SCRIPT_COMMON);
  std::vector<TSizedFont*> fallbacks(n);
  TFallbackNeighbours neighbours(selected, dc->Surroundings, CharsetLanguage(dc->SelectedFont().LogFont().lfCharSet));
  TFaceWalk walk{&FaceBeforeText(dc, text)};
  const size_t firstStrong = AssignFaces(
      selected, text, 0, n, walk, TFaceAssignment{out.Faces.data(), scripts.data(), fallbacks.data()}, neighbours);
  // Neutral characters that open the text take the script after them.
  for (size_t i = 0; i < firstStrong && firstStrong < n; ++i) scripts[i] = scripts[firstStrong];

  TTaggedGlyphs glyphs;
  for (const TShapingRun& run : SplitRuns(selected, text, n, out.Faces.data(), scripts.data())) {
    out.Ascent = std::max(out.Ascent, run.Face->Metrics().Ascent);
    out.Descent = std::max(out.Descent, run.Face->Metrics().Descent);
    AdvanceRun(text, run, extra, out.Advances.data(), &glyphs, nullptr);
    if (run.Shaped)
      std::fill(out.Faces.begin() + static_cast<ptrdiff_t>(run.Begin),
                out.Faces.begin() + static_cast<ptrdiff_t>(run.End), nullptr);
  }
  for (int32_t advance : out.Advances) out.Width += advance;
  if (glyphs.empty()) return out;
  // Right-to-left runs give their glyphs in visual order; the rest are in logical order.
  const auto byUnit = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(glyphs.begin(), glyphs.end(), byUnit)) std::stable_sort(glyphs.begin(), glyphs.end(), byUnit);
  out.GlyphStart.assign(n + 1, 0);
  out.Glyphs.reserve(glyphs.size());
  for (const auto& [unit, glyph] : glyphs) {
    ++out.GlyphStart[unit + 1];
    out.Glyphs.push_back(glyph);
  }
  for (size_t i = 0; i < n; ++i) out.GlyphStart[i + 1] += out.GlyphStart[i];
  return out;
}

// text shaped as part of before + text + after.
TShapedText ShapeJoined(HDC dc, WideStringView before, WideStringView text, WideStringView after) {
  WideString whole;
  whole.reserve(before.size() + text.size() + after.size());
  whole.append(before).append(text).append(after);
  TShapedText all;
  {
    const TJoinedSurroundings around(*dc->Surroundings, before.size(), after.size());
    const TTextSurroundingsScope scope(dc, around);
    all = ShapeAlone(dc, whole);
  }
  const auto from = static_cast<ptrdiff_t>(before.size()), to = from + static_cast<ptrdiff_t>(text.size());
  TShapedText out;
  out.Advances.assign(all.Advances.begin() + from, all.Advances.begin() + to);
  out.Faces.assign(all.Faces.begin() + from, all.Faces.begin() + to);
  out.Ascent = all.Ascent;
  out.Descent = all.Descent;
  for (int32_t advance : out.Advances) out.Width += advance;
  if (all.GlyphStart.empty()) return out;
  out.GlyphStart.assign(text.size() + 1, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t unit = static_cast<size_t>(from) + i;
    out.Glyphs.insert(out.Glyphs.end(), all.Glyphs.begin() + all.GlyphStart[unit],
                      all.Glyphs.begin() + all.GlyphStart[unit + 1]);
    out.GlyphStart[i + 1] = static_cast<uint32_t>(out.Glyphs.size());
  }
  return out;
}

}  // namespace

TShapedText ShapeText(HDC dc, WideStringView text) {
  if (!dc->Surroundings || !dc->Surroundings->Joins()) return ShapeAlone(dc, text);
  // The joined units as the faces look them up, as the text is.
  const WideString before = dc->Surroundings->JoinedBefore(), after = dc->Surroundings->JoinedAfter();
  WideString beforeStorage, afterStorage;
  return ShapeJoined(dc, FaceText(dc, before, beforeStorage), text, FaceText(dc, after, afterStorage));
}

namespace {

// True for a character with a mirror in Unicode (brackets, less-than and greater-than...).
bool IsPaired(char32_t c) {
  FriBidiChar mirror = c;
  return fribidi_get_mirror_char(c, &mirror);
}

// The character a unit at an embedding level shows: a paired character shows its mirror
// at an odd level (right to left), itself at an even one.
char32_t ShownAtLevel(char32_t c, uint8_t level) {
  FriBidiChar mirror = c;
  return level % 2 == 1 && fribidi_get_mirror_char(c, &mirror) ? mirror : c;
}

}  // namespace

std::vector<TPlacedGlyph> PlaceGlyphs(const TShapedText& shaped, WideStringView text,
                                      const std::vector<int32_t>& visualToLogical, std::span<const uint8_t> levels,
                                      const int32_t* advances) {
  std::vector<TPlacedGlyph> out;
  out.reserve(text.size());
  int64_t penX = 0;
  for (int32_t logical : visualToLogical) {
    const size_t i = static_cast<size_t>(logical);
    const int32_t pen = static_cast<int32_t>(penX);
    penX += advances[i];
    const auto unit = static_cast<uint32_t>(i);
    const uint8_t level = levels.empty() ? 0 : levels[i];
    if (!shaped.GlyphStart.empty()) {
      const uint32_t first = shaped.GlyphStart[i], end = shaped.GlyphStart[i + 1];
      // A cluster of one glyph for one paired character shows the glyph of its level's
      // character, whichever direction the shaper ran its script in.
      uint32_t paired = 0;
      if (end == first + 1 && IsPaired(text[i]))
        paired = shaped.Glyphs[first].Font->GlyphIndex(ShownAtLevel(text[i], level));
      for (uint32_t g = first; g < end; ++g) {
        const TShapedGlyph& glyph = shaped.Glyphs[g];
        out.push_back(TPlacedGlyph{glyph.Font, 0, paired ? paired : glyph.Glyph, pen + glyph.X, glyph.Y, unit});
      }
    }
    if (!shaped.Faces[i]) continue;
    char32_t c = text[i];
    if (uint32_t pair = SurrogatePairAt(text, i))
      c = pair;
    else if (IsSurrogate(text[i]))
      c = IsHighSurrogate(text[i]) ? 0xFFFD : 0;  // a second unit draws nothing
    if (const char32_t shown = ShownAtLevel(c, level); shown != c && shaped.Faces[i]->Maps(shown)) c = shown;
    if (c != 0 && !IsZeroWidthChar(c)) out.push_back(TPlacedGlyph{shaped.Faces[i], c, 0, pen, 0, unit});
  }
  return out;
}
