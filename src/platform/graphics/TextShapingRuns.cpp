#include "platform/graphics/TextShapingRuns.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/base/Surrogates.h"
#include "platform/graphics/FontFace.h"
#include "platform/graphics/TextScripts.h"
#include "platform/graphics/TextSurroundings.h"

namespace {

std::atomic<uint64_t> UnitsMeasured{0};

struct THbBufferDeleter {
  void operator()(hb_buffer_t* buffer) const noexcept { hb_buffer_destroy(buffer); }
};

// Shapes units [begin, end) of the text (the rest is their context) in one face and
// script; each cluster's advance goes to advances[cluster].
void ShapeRun(WideStringView text, const TShapingRun& run, int32_t extra, int32_t* advances, TTaggedGlyphs* glyphs,
              TClusterEdges* edges) {
  // One buffer per thread, kept between calls: shaping runs often, in short pieces.
  thread_local const std::unique_ptr<hb_buffer_t, THbBufferDeleter> kept(hb_buffer_create());
  hb_buffer_t* buffer = kept.get();
  TSizedFont& face = *run.Face;
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                      static_cast<unsigned>(run.Begin), static_cast<int>(run.End - run.Begin));
  if (!IsNeutralScript(run.Script)) {
    hb_buffer_set_script(buffer, run.Script);
    hb_buffer_set_direction(buffer, hb_script_get_horizontal_direction(run.Script));
  }
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(face.Face().ShapingFont(), buffer, nullptr, 0);
  const bool rightToLeft = HB_DIRECTION_IS_BACKWARD(hb_buffer_get_direction(buffer));
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  int64_t pen = 0;  // font units from the run's left edge
  for (unsigned g = 0; g < count;) {
    const uint32_t cluster = infos[g].cluster;
    const int64_t left = pen;
    const int32_t leftPx = face.ScaleX(left);
    bool unsafe = false;
    for (; g < count && infos[g].cluster == cluster; ++g) {
      if (glyphs)
        glyphs->emplace_back(cluster,
                             TShapedGlyph{&face, infos[g].codepoint, face.ScaleX(pen + positions[g].x_offset) - leftPx,
                                          face.ScaleY(positions[g].y_offset)});
      unsafe = unsafe || (hb_glyph_info_get_glyph_flags(&infos[g]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0;
      pen += positions[g].x_advance;
    }
    advances[cluster] += ClusterAdvance(face, left, pen, extra);
    if (edges) edges[cluster] = TClusterEdges{left, pen, true, unsafe, rightToLeft};
  }
}

}  // namespace

void CountUnitsMeasured(size_t units) noexcept { UnitsMeasured.fetch_add(units, std::memory_order_relaxed); }

uint64_t TextUnitsMeasured() noexcept { return UnitsMeasured.load(std::memory_order_relaxed); }

char32_t CharAt(WideStringView text, size_t i) {
  const uint32_t pair = SurrogatePairAt(text, i);
  return pair ? pair : text[i];
}

int32_t CharAdvance(TSizedFont& face, char32_t c, int32_t extra) {
  return IsZeroWidthChar(c) ? 0 : face.Advance(c) + extra;
}

bool LendsFallbackFace(TSizedFont& selected, char32_t c) { return !IsNeutralScript(ScriptOf(c)) && !selected.Maps(c); }

namespace {

// Keeps no face from the character before it (TFaceWalk).
constexpr char32_t SoftHyphenChar = 0x00AD;

// The face of the character that starts at unit i of the text when the selected face
// lacks it (TFaceWalk says which).
TSizedFont* FaceBesideFallbacks(TSizedFont& selected, WideStringView text, size_t i, TSizedFont* before,
                                TFallbackNeighbours& neighbours) {
  const char32_t c = CharAt(text, i);
  const auto lends = [&](TSizedFont* face) { return face && face != &selected && face->Maps(c); };
  if (before) {
    if (before->Maps(c)) return before;
  } else if (TSizedFont* face = neighbours.BeforeFor(i); lends(face)) {
    return face;
  }
  const size_t limit = i + NeighbourReachUnits + 1;  // one past the units within reach
  size_t j = i + (c > 0xFFFF ? 2 : 1);
  for (; j < std::min(text.size(), limit); ++j) {
    const char32_t next = CharAt(text, j);
    if (!LendsFallbackFace(selected, next)) {
      if (next > 0xFFFF) ++j;
      continue;
    }
    if (TSizedFont* face = &selected.FaceFor(next); lends(face)) return face;
    break;
  }
  if (j >= text.size() && limit > text.size())
    if (TSizedFont* face = neighbours.After(limit - text.size()); lends(face)) return face;
  if (TSizedFont* face = neighbours.OfLanguage(c); lends(face)) return face;
  return &selected.FaceFor(c);
}

// The nearest character of units that lends a fallback face, read from the back (the
// text before a text) or from the front (the text after it): its distance from that
// text (1: the unit next to it; a pair before it counts to its first unit) and face.
template <bool FromBack>
std::pair<size_t, TSizedFont*> NearestLender(TSizedFont& selected, WideStringView units) {
  for (size_t k = 0; k < units.size(); ++k) {
    size_t at = FromBack ? units.size() - 1 - k : k;
    size_t width = 1;
    if (FromBack && at > 0 && IsLowSurrogate(units[at]) && IsHighSurrogate(units[at - 1])) {
      --at;
      width = 2;
    }
    const char32_t c = CharAt(units, at);
    if (!FromBack && c > 0xFFFF) width = 2;
    if (LendsFallbackFace(selected, c)) return {FromBack ? k + width : k + 1, &selected.FaceFor(c)};
    k += width - 1;
  }
  return {0, nullptr};
}

// The nearest lender before (FromBack) or after the text that around surrounds, within
// NeighbourReachUnits: read a little first, and more until one is found. A pair that a
// shorter read cuts in two is left to the longer one.
template <bool FromBack>
TLender NearestLenderAround(TSizedFont& selected, const TTextSurroundings& around) {
  constexpr size_t FirstReadUnits = 16;
  for (size_t units = FirstReadUnits;; units = std::min(4 * units, NeighbourReachUnits)) {
    const WideString text = FromBack ? around.Before(units) : around.After(units);
    WideStringView read = text;
    const bool more = read.size() == units && units < NeighbourReachUnits;
    if (more && !read.empty()) {
      if (FromBack && IsLowSurrogate(read.front())) read.remove_prefix(1);
      if (!FromBack && IsHighSurrogate(read.back())) read.remove_suffix(1);
    }
    const auto [distance, face] = NearestLender<FromBack>(selected, read);
    if (face) return TLender{face, distance}.Farther(0);
    if (!more) return {};
  }
}

}  // namespace

TLender NearestLenderFromBack(TSizedFont& selected, WideStringView units) {
  const auto [distance, face] = NearestLender<true>(selected, units);
  return TLender{face, distance}.Farther(0);
}

TLender NearestLenderBefore(TSizedFont& selected, const TTextSurroundings& around) {
  return NearestLenderAround<true>(selected, around);
}

TSizedFont* TFallbackNeighbours::BeforeFor(size_t unit) {
  const int64_t walked = static_cast<int64_t>(unit) - FWalkStart;
  if (walked >= static_cast<int64_t>(NeighbourReachUnits)) return nullptr;
  if (!FBefore.Read && FAround) FBefore.Lender = NearestLenderBefore(FSelected, *FAround);
  FBefore.Read = true;
  return FBefore.Lender.Farther(static_cast<size_t>(walked)).Face;
}

TSizedFont* TFallbackNeighbours::After(size_t reach) {
  if (!FAfter.Read && FAround) FAfter.Lender = NearestLenderAround<false>(FSelected, *FAround);
  FAfter.Read = true;
  return FAfter.Lender.Face && FAfter.Lender.Distance <= reach ? FAfter.Lender.Face : nullptr;
}

namespace {

constexpr char32_t HanLetter = U'\u4E2D';  // "middle"

// A letter of the own writing of a language written with Han characters (a fontconfig
// language tag), 0 for other languages: the face fontconfig gives for it is the face of
// the language's text.
char32_t HanWritingLetter(std::string_view language) {
  if (language == "ja") return U'\u3042';  // hiragana A
  if (language == "ko") return U'\uAC00';  // hangul GA
  if (language.substr(0, 2) == "zh") return HanLetter;
  return 0;
}

// A mark of CJK text: CJK symbols and punctuation, vertical, compatibility, fullwidth and
// halfwidth forms.
bool IsCjkMark(char32_t c) {
  return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE10 && c <= 0xFE1F) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

TSizedFont* TFallbackNeighbours::OfLanguage(char32_t c) {
  // A mark or symbol of a language written with Han characters comes from the face of
  // the language's letters when that face has it, and a CJK mark in text of no such
  // language from the face of Han characters: fontconfig may rank another face first for
  // the mark itself (one without the language's letters, a Mongolian one, where its
  // marks stand small and high).
  const char32_t letter = FLanguage ? HanWritingLetter(FLanguage) : 0;
  if (letter) {
    if (TSizedFont* face = FSelected.FaceForLanguage(letter, FLanguage); face && face->Maps(c)) return face;
  } else if (IsCjkMark(c)) {
    if (TSizedFont* face = &FSelected.FaceFor(HanLetter); face->Maps(c)) return face;
  }
  return FLanguage ? FSelected.FaceForLanguage(c, FLanguage) : nullptr;
}

size_t AssignFaces(TSizedFont& selected, WideStringView text, size_t begin, size_t end, TFaceWalk& walk,
                   const TFaceAssignment& out, TFallbackNeighbours& neighbours) {
  size_t firstStrong = end;
  for (size_t i = begin; i < end; ++i) {
    const char32_t c = CharAt(text, i);
    hb_script_t script = ScriptOf(c);
    TSizedFont* face = nullptr;
    if (IsNeutralScript(script)) {
      script = walk.Script;
      if (walk.Face->Maps(c) && c != SoftHyphenChar) face = walk.Face;
    } else {
      firstStrong = std::min(firstStrong, i);
    }
    if (!face) face = selected.Maps(c) ? &selected : FaceBesideFallbacks(selected, text, i, walk.Fallback, neighbours);
    if (face != &selected && !selected.Maps(c)) walk.Fallback = face;
    out.Faces[i] = walk.Face = face;
    out.Scripts[i] = walk.Script = script;
    out.Fallbacks[i] = walk.Fallback;
    if (c > 0xFFFF) {
      out.Faces[++i] = nullptr;
      out.Scripts[i] = script;
      out.Fallbacks[i] = walk.Fallback;
    }
  }
  return firstStrong;
}

std::vector<TShapingRun> SplitRuns(TSizedFont& selected, WideStringView text, size_t count, TSizedFont* const* faces,
                                   const hb_script_t* scripts) {
  std::vector<TShapingRun> runs;
  for (size_t begin = 0; begin < count;) {
    TSizedFont* face = faces[begin];
    size_t end = begin + 1;
    while (end < count && (!faces[end] || (faces[end] == face && scripts[end] == scripts[begin]))) ++end;
    // A fallback face's run is shaped too, so that its clusters stand where the shaper
    // puts them along the whole run.
    bool shape = face != &selected;
    for (size_t i = begin; i < end && !shape; ++i) shape = faces[i] && NeedsShaping(CharAt(text, i));
    runs.push_back(TShapingRun{begin, end, face, scripts[begin], shape});
    begin = end;
  }
  return runs;
}

int32_t ClusterAdvance(const TSizedFont& face, int64_t left, int64_t right, int32_t extra) {
  int32_t width = face.ScaleX(right) - face.ScaleX(left);
  if (width > 0 && face.SyntheticBold()) ++width;
  return width + extra;
}

void AdvanceRun(WideStringView text, const TShapingRun& run, int32_t extra, int32_t* advances, TTaggedGlyphs* glyphs,
                TClusterEdges* edges) {
  if (run.Shaped) {
    ShapeRun(text, run, extra, advances, glyphs, edges);
    return;
  }
  for (size_t i = run.Begin; i < run.End; ++i)
    if (i == run.Begin || !IsLowSurrogate(text[i]) || !IsHighSurrogate(text[i - 1]))
      advances[i] = CharAdvance(*run.Face, CharAt(text, i), extra);
}
