#include "platform/graphics/TextWalksBefore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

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
  const TKey key{reinterpret_cast<uintptr_t>(&selected), LanguageIndex(language),
                 reinterpret_cast<uintptr_t>(place.Text), place.Item, place.Unit};
  // The walk kept at the nearest place at or before this one: the nearest in units too,
  // and the only one worth carrying on from (UnitsSince fails for an earlier one where it
  // fails for it).
  TWalkBefore walk;
  bool carried = false;
  if (auto after = FWalks.upper_bound(key); after != FWalks.begin() && std::prev(after)->first.SameText(key)) {
    const auto& [from, kept] = *std::prev(after);
    const size_t between = from == key ? 0 : around.UnitsSince(from.Place(), MostUnitsBetween);
    if (between == 0) {
      walk = kept;
      carried = true;
    } else if (between != TTextSurroundings::NoUnits) {
      const WideString units = around.Before(between);
      if (units.size() == between && !IsLowSurrogate(units.front())) {
        walk = kept;
        const TStretchSurroundings unitsAround(around, between, text);
        TFallbackNeighbours neighbours(selected, &unitsAround, language);
        CarryWalkBefore(walk, selected, units, neighbours);
        carried = true;
      }
    }
  }
  if (!carried) walk = FreshWalkBefore(selected, language, around, text);
  // A walk is kept between the characters of its text only.
  if (text.empty() || !IsLowSurrogate(text.front())) Keep(key, walk);
  return walk;
}

size_t TKeepWalksBefore::TKept::LanguageIndex(const char* language) {
  const auto same = std::find_if(FLanguages.begin(), FLanguages.end(),
                                 [&](const char* known) { return SameLanguage(known, language); });
  if (same != FLanguages.end()) return static_cast<size_t>(same - FLanguages.begin());
  FLanguages.push_back(language);
  return FLanguages.size() - 1;
}

void TKeepWalksBefore::TKept::Keep(const TKey& key, const TWalkBefore& walk) {
  FWalks.insert_or_assign(key, walk);
  // Walks more items behind this place than a walk is carried on over units are no use
  // (each item counts one unit at least).
  const TKey oldest{key.Selected, key.Language, key.Text, key.Item - static_cast<int64_t>(MostUnitsBetween), 0};
  auto first = FWalks.lower_bound(TKey{key.Selected, key.Language, key.Text, INT64_MIN, INT64_MIN});
  FWalks.erase(first, FWalks.lower_bound(oldest));
  if (FWalks.size() <= MostKept) return;
  // Too many over all texts: only this one's stay, the earliest going first (a text that
  // tells no items, its walks all at item 0).
  std::erase_if(FWalks, [&](const auto& kept) { return !kept.first.SameText(key); });
  while (FWalks.size() > MostKept && FWalks.begin()->first != key) FWalks.erase(FWalks.begin());
}
