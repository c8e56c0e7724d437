#include "platform/graphics/TextFacesBefore.h"

#include <algorithm>
#include <vector>

#include "platform/base/Surrogates.h"
#include "platform/graphics/FontFace.h"
#include "platform/graphics/FontResolver.h"
#include "platform/graphics/TextScripts.h"

namespace {

constexpr size_t NoUnit = static_cast<size_t>(-1);

bool IsLetter(char32_t c) { return !IsNeutralScript(ScriptOf(c)); }

// The first unit of the last letter of units, NoUnit when none is.
size_t LastLetterAt(WideStringView units) {
  for (size_t at = units.size(); at-- > 0;) {
    if (at > 0 && IsLowSurrogate(units[at]) && IsHighSurrogate(units[at - 1])) --at;
    if (IsLetter(CharAt(units, at))) return at;
  }
  return NoUnit;
}

bool MapsEvery(TSizedFont& face, WideStringView units) {
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t c = CharAt(units, i);
    if (!face.Maps(c)) return false;
    if (c > 0xFFFF) ++i;
  }
  return true;
}

// Whether the few units before a text show that the walk before it stands in the
// selected face: from their last letter (from the paragraph's start, when it starts among
// them), the selected face maps every character.
bool SelectedFaceNearBefore(TSizedFont& selected, const TTextSurroundings& around) {
  constexpr size_t NearUnits = 16;
  const WideString near = around.Before(NearUnits);
  const size_t letter = LastLetterAt(near);
  if (letter == NoUnit && near.size() == NearUnits) return false;
  return MapsEvery(selected, WideStringView(near).substr(letter == NoUnit ? 0 : letter));
}

}  // namespace

WideString TStretchSurroundings::Before(size_t units) const {
  WideString before = FAround.Before(FStretch + units);
  before.resize(before.size() - std::min(FStretch, before.size()));
  return before;
}

WideString TStretchSurroundings::After(size_t units) const {
  WideString after(FText.substr(0, units));
  if (after.size() < units) after += FAround.After(units - after.size());
  return after;
}

// Read a little first, and more until the last letter or the paragraph's start, then
// walked from there. A pair that a shorter read cuts in two is left to the longer one.
TWalkBefore FreshWalkBefore(TSizedFont& selected, const char* language, const TTextSurroundings& around,
                            WideStringView text) {
  constexpr size_t FirstReadUnits = 16;
  WideString before;
  size_t letter = NoUnit;
  for (size_t units = FirstReadUnits;; units *= 4) {
    before = around.Before(units);
    const bool more = before.size() == units;
    const size_t cut = more && IsLowSurrogate(before.front()) ? 1 : 0;
    letter = LastLetterAt(WideStringView(before).substr(cut));
    if (letter != NoUnit) letter += cut;
    if (letter != NoUnit || !more) break;
  }
  const WideStringView stretch = WideStringView(before).substr(letter == NoUnit ? 0 : letter);
  const TStretchSurroundings stretchAround(around, stretch.size(), text);
  TWalkBefore walk;
  walk.Walk = TFaceWalk{&selected};
  walk.BeforeStart = walk.Last = NearestLenderBefore(selected, stretchAround);
  TFallbackNeighbours neighbours(selected, &stretchAround, language);
  CarryWalkBefore(walk, selected, stretch, neighbours);
  return walk;
}

TSizedFont& OpeningFace(TSizedFont& walkFace, TSizedFont& selected, WideStringView text) {
  return text.empty() || IsLetter(CharAt(text, 0)) ? selected : walkFace;
}

TWalkBefore WalkBeforeText(HDC dc, WideStringView text) {
  TSizedFont& selected = dc->SelectedFont().Sized();
  if (!dc->Surroundings) {
    TWalkBefore walk;
    walk.Walk = TFaceWalk{&selected};
    return walk;
  }
  const char* language = CharsetLanguage(dc->SelectedFont().LogFont().lfCharSet);
  if (dc->KeptWalks) return dc->KeptWalks->Kept().WalkBefore(selected, language, *dc->Surroundings, text);
  return FreshWalkBefore(selected, language, *dc->Surroundings, text);
}

TSizedFont& FaceBeforeText(HDC dc, WideStringView text) {
  TSizedFont& selected = dc->SelectedFont().Sized();
  if (!dc->Surroundings || text.empty() || IsLetter(CharAt(text, 0)) ||
      SelectedFaceNearBefore(selected, *dc->Surroundings))
    return selected;
  return *WalkBeforeText(dc, text).Walk.Face;
}

void CarryWalkBefore(TWalkBefore& walk, TSizedFont& selected, WideStringView text, TFallbackNeighbours& neighbours) {
  // A letter starts the walk anew: only the walk from the last one counts at the end.
  size_t from = 0;
  const size_t letter = LastLetterAt(text);
  if (letter != NoUnit) {
    TLender before = NearestLenderFromBack(selected, text.substr(0, letter));
    if (!before.Face) before = walk.Last.Farther(letter);
    walk = TWalkBefore{TFaceWalk{&selected}, 0, before, before};
    from = letter;
  }
  const WideStringView walked = text.substr(from);
  // A unit each, and one more (AssignFaces).
  std::vector<TSizedFont*> faces(walked.size() + 1);
  std::vector<hb_script_t> scripts(walked.size() + 1);
  std::vector<TSizedFont*> fallbacks(walked.size() + 1);
  neighbours.RestartAt(-static_cast<int64_t>(walk.Walked), walk.BeforeStart);
  AssignFaces(selected, walked, 0, walked.size(), walk.Walk,
              TFaceAssignment{faces.data(), scripts.data(), fallbacks.data()}, neighbours);
  const bool lends = letter != NoUnit && LendsFallbackFace(selected, CharAt(text, letter));
  walk.Last = lends ? TLender{&selected.FaceFor(CharAt(text, letter)), walked.size()}.Farther(0)
                    : walk.Last.Farther(walked.size());
  walk.Walked += walked.size();
  CountUnitsMeasured(walked.size());
}
