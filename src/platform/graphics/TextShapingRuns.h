// The steps of shaping that ShapeText (TextShaping.h) and the shaping of a text's tails
// (TextTails.h) share: each unit's face and script, the runs they make, and the advances
// of one run. Used inside the graphics library only: it names HarfBuzz types.
#pragma once

#include <hb.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/Types.h"
#include "platform/graphics/TextShaping.h"

class TSizedFont;
class TTextSurroundings;

// Adds to the count that TextUnitsMeasured reports.
void CountUnitsMeasured(size_t units) noexcept;

// The character that starts at unit i: a surrogate pair's code point, else the unit.
char32_t CharAt(WideStringView text, size_t i);
// The advance of a character that its face draws glyph by glyph.
int32_t CharAdvance(TSizedFont& face, char32_t c, int32_t extra);

// How far a character the selected face lacks may stand from the neighbour whose face it
// takes, in units: more than a line, and a bound on what each such character costs.
inline constexpr size_t NeighbourReachUnits = 1024;

// True for a character whose face comes from fallback and that may lend it: one of a
// script, not a neutral one, that the selected face lacks.
bool LendsFallbackFace(TSizedFont& selected, char32_t c);

// The nearest character that lends its fallback face before a point of a text, with the
// face fallback gives it and its distance from the point (1: the unit just before; a
// pair counts to its first unit); Face null: none within NeighbourReachUnits.
struct TLender {
  TSizedFont* Face = nullptr;
  size_t Distance = 0;
  // The same character seen from units further on.
  TLender Farther(size_t units) const {
    return Face && Distance + units <= NeighbourReachUnits ? TLender{Face, Distance + units} : TLender{};
  }
  bool operator==(const TLender&) const = default;
};

// The nearest character of units that lends its fallback face, as seen from their end.
TLender NearestLenderFromBack(TSizedFont& selected, WideStringView units);
// The nearest one before the text that around surrounds (read as far as it, and
// NeighbourReachUnits at most).
TLender NearestLenderBefore(TSizedFont& selected, const TTextSurroundings& around);

// The neighbours outside a walked text that may lend their faces to its characters: the
// nearest character before the walk's start and the nearest after the text whose script
// is not neutral and that the selected face lacks, as the text's surroundings
// (TextSurroundings.h) give them (read when first asked, as far as the nearest one and
// NeighbourReachUnits at most), each with its face; and the faces fallback gives in the
// language of the font's character set. A walk starts at the text's start unless
// RestartAt says otherwise.
class TFallbackNeighbours {
public:
  // around and language may be null: none.
  TFallbackNeighbours(TSizedFont& selected, const TTextSurroundings* around, const char* language)
      : FSelected(selected), FAround(around), FLanguage(language) {}
  // The walk starts at unit `unit` of the walked text (negative: that many units before
  // it), and the nearest lender before its start is `before`.
  void RestartAt(int64_t unit, const TLender& before) {
    FWalkStart = unit;
    FBefore = {true, before};
  }
  // The face of the nearest lender before the walk's start when it stands within
  // NeighbourReachUnits of the character at unit `unit` of the walked text, else null.
  TSizedFont* BeforeFor(size_t unit);
  // The face of the neighbour after the text when it stands at most reach units after the
  // text's end (1: the unit just after it), else null.
  TSizedFont* After(size_t reach);
  // The face fallback gives the character in the font's language, null when none; for a
  // language written with Han characters (Chinese, Japanese, Korean), the face of the
  // language's letters when it maps the character. In no such language, a CJK mark
  // (CJK punctuation, a fullwidth or vertical form) takes the face fallback gives Han
  // characters when that face maps it.
  TSizedFont* OfLanguage(char32_t c);

private:
  struct TNearest {
    bool Read = false;
    TLender Lender;
  };
  TSizedFont& FSelected;
  const TTextSurroundings* FAround;
  const char* FLanguage;
  int64_t FWalkStart = 0;
  TNearest FBefore;
  TNearest FAfter;
};

// Faces are assigned walking forward: a neutral character (space, digit, punctuation,
// mark) stays in the face and script of the character before it when that face maps it;
// the walk starts in the face the text before leaves (TextFacesBefore.h), in no script.
// A soft hyphen, which drawn text holds only where a line ends in it, keeps no face from
// the character before it: it is the hyphen the line was measured with, in the selected
// face (the shaper of a fallback face's run would hide it). Any other character the
// selected face maps takes the selected face. One it lacks takes the face of a neighbour
// that the selected face lacks too, the first of these that maps it: the face the walk
// chose for the nearest such character before it in the walk, or, when the walk has met
// none, the face of the nearest one before the walk's start (TFallbackNeighbours); the
// face fallback gives the nearest character after it in the text whose script is not
// neutral, or, when the text has none, the one after the text (neighbours at most
// NeighbourReachUnits away); then the face fallback gives it in the font's language (a
// CJK mark, in a language not written with Han characters, the face of Han characters);
// only then a face of its own (TSizedFont::FaceFor of the selected face). So punctuation
// between Latin letters and Han characters comes from the Han characters' face, not from
// whatever face fallback ranks first for it, also when the Han characters stand in
// another word of a justified line, and a text measured in pieces takes the faces it
// takes whole. The walk carries the face and script of the character before, and the
// face of the nearest character before that the selected face lacks.
struct TFaceWalk {
  TSizedFont* Face = nullptr;  // at the start: the face the text before leaves (TextFacesBefore.h)
  hb_script_t Script = HB_SCRIPT_COMMON;
  TSizedFont* Fallback = nullptr;
  bool operator==(const TFaceWalk&) const = default;
};

// The faces and scripts the walk assigns, a unit each: a surrogate pair's second unit
// gets no face, and the pair's script and fallback.
struct TFaceAssignment {
  TSizedFont** Faces;
  hb_script_t* Scripts;
  TSizedFont** Fallbacks;  // the walk's fallback face after the unit
};

// Assigns the characters that start in units [begin, end) of text their face and script,
// walking on from `walk` (a pair's second unit too, even past end); the text after end,
// and the neighbours outside the text, are looked at for the faces of the characters the
// selected face lacks. Returns the
// first of those units whose character's own script is not neutral, or end.
size_t AssignFaces(TSizedFont& selected, WideStringView text, size_t begin, size_t end, TFaceWalk& walk,
                   const TFaceAssignment& out, TFallbackNeighbours& neighbours);

// The walk as it stands after unit u, read back from the faces, scripts and fallbacks
// assigned.
inline TFaceWalk WalkAfter(TSizedFont* const* faces, const hb_script_t* scripts, TSizedFont* const* fallbacks,
                           size_t u) {
  return TFaceWalk{faces[u] ? faces[u] : faces[u - 1], scripts[u], fallbacks[u]};
}

// A run: units of one face and script, shaped as a whole or advancing character by
// character.
struct TShapingRun {
  size_t Begin = 0;
  size_t End = 0;
  TSizedFont* Face = nullptr;
  hb_script_t Script = HB_SCRIPT_COMMON;
  bool Shaped = false;
};

// The runs of units [0, count): the longest spans of one face and script (a pair's
// second unit goes with its first); a run is shaped when its face is not the selected
// one (so that its clusters stand where the shaper puts them) or a character of it needs
// shaping. A run that text continues past count is cut there.
std::vector<TShapingRun> SplitRuns(TSizedFont& selected, WideStringView text, size_t count, TSizedFont* const* faces,
                                   const hb_script_t* scripts);

// A shaped cluster as its first unit records it: its edges in font units from the
// run's visual left (the order the shaper gives glyphs in), and the shaper's mark that
// text broken before it and shaped as two pieces may shape otherwise than whole.
struct TClusterEdges {
  int64_t Left = 0;
  int64_t Right = 0;
  bool Starts = false;  // a cluster starts at this unit
  bool UnsafeToBreak = false;
  bool RightToLeft = false;  // the run is laid out from its logical end
};

// Glyphs of shaped clusters, tagged with the unit their cluster starts at.
using TTaggedGlyphs = std::vector<std::pair<size_t, TShapedGlyph>>;

// The advance of a shaped cluster whose edges lie at left and right font units.
int32_t ClusterAdvance(const TSizedFont& face, int64_t left, int64_t right, int32_t extra);

// The advances of a run's units into advances[run.Begin .. run.End) (added: each starts
// at 0), text beyond the run being its context. A shaped run's glyphs go to `glyphs`
// and its clusters' edges to `edges` (each when given, indexed as text).
void AdvanceRun(WideStringView text, const TShapingRun& run, int32_t extra, int32_t* advances, TTaggedGlyphs* glyphs,
                TClusterEdges* edges);
