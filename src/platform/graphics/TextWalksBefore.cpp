#include "platform/graphics/TextWalksBefore.h"

#include <cstring>

#include "platform/base/Surrogates.h"
#include "platform/graphics/TextFacesBefore.h"

namespace {

bool SameLanguage(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

}  // namespace

TKeepWalksBefore::TKeepWalksBefore(HDC dc)
    : FDc(dc), FOuter(dc ? dc->KeptWalks : nullptr), FKept(std::make_unique<TKept>()) {
  if (FDc) FDc->KeptWalks = this;
}

TKeepWalksBefore::~TKeepWalksBefore() {
  if (FDc) FDc->KeptWalks = FOuter;
}

TWalkBefore TKeepWalksBefore::TKept::WalkBefore(TSizedFont& selected, const char* language,
                                                const TTextSurroundings& around, WideStringView text) {
  const TTextPlace place = around.Place();
  if (!place.Text) return FreshWalkBefore(selected, language, around, text);
  // The nearest kept walk at or before the place.
  const TWalkAt* from = nullptr;
  size_t between = TTextSurroundings::NoUnits;
  for (const TWalkAt& kept : FWalks) {
    if (kept.Selected != &selected || !SameLanguage(kept.Language, language) || !kept.Place.Text) continue;
    const size_t units = kept.Place == place ? 0 : around.UnitsSince(kept.Place, MostUnitsBetween);
    if (units < between) {
      between = units;
      from = &kept;
    }
  }
  TWalkBefore walk;
  if (from && between == 0) {
    walk = from->Walk;
  } else if (from) {
    const WideString units = around.Before(between);
    if (units.size() == between && !IsLowSurrogate(units.front())) {
      walk = from->Walk;
      const TStretchSurroundings unitsAround(around, between, text);
      TFallbackNeighbours neighbours(selected, &unitsAround, language);
      CarryWalkBefore(walk, selected, units, neighbours);
    } else {
      from = nullptr;
    }
  }
  if (!from) walk = FreshWalkBefore(selected, language, around, text);
  // A walk is kept between the characters of its text only.
  if (text.empty() || !IsLowSurrogate(text.front())) Keep(TWalkAt{&selected, language, place, walk, ++FUses});
  return walk;
}

void TKeepWalksBefore::TKept::Keep(const TWalkAt& walk) {
  // Over the walk kept at the same place, else over the least recently used.
  TWalkAt* slot = &FWalks[0];
  for (TWalkAt& kept : FWalks) {
    if (kept.Selected == walk.Selected && SameLanguage(kept.Language, walk.Language) && kept.Place == walk.Place) {
      slot = &kept;
      break;
    }
    if (kept.Used < slot->Used) slot = &kept;
  }
  *slot = walk;
}
