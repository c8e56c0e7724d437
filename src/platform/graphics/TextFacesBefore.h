// The face a text opens in, and the walk of faces before it that gives it. Used inside
// the graphics library only: it names HarfBuzz types.
//
// Neutrals that open a piece of a line (the brackets and the space between two Arabic
// words), a line or a word of a justified line keep the face of the letters before them,
// as they do in the whole paragraph: a text opens in the face that the walk of faces
// (TFaceWalk, TextShapingRuns.h) stands in after the text before it, walked as a text
// that starts at the last letter before it walks it (a letter: a character whose script
// is not neutral; the walk starts at the paragraph's start when none stands before). The
// walk starts there in the selected face, and the nearest character before that letter
// that lends its fallback face is the lender before its start (TFallbackNeighbours).
// A text that opens with a letter, or that has no surroundings, opens in the selected
// face.
//
// The walk is worked out from the text before, read back as far as its letter, however
// far that is; or it is carried on from where an earlier call left it, while the device
// context keeps walks (TextWalksBefore.h). The faces are the same whichever way the walk
// was found.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/base/Types.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/TextShapingRuns.h"
#include "platform/graphics/TextSurroundings.h"
#include "platform/graphics/TextWalksBefore.h"

// The walk before a point of a paragraph, with what carrying it on needs.
struct TWalkBefore {
  TFaceWalk Walk;       // as it stands at the point
  size_t Walked = 0;    // units from the walk's start (its letter) to the point
  TLender BeforeStart;  // the nearest lender before the walk's start
  TLender Last;         // the nearest lender before the point
};

// The face text opens in with dc's font and surroundings.
TSizedFont& FaceBeforeText(HDC dc, WideStringView text);

// The walk before text with dc's font and surroundings (without surroundings: the
// selected face's, at a paragraph's start).
TWalkBefore WalkBeforeText(HDC dc, WideStringView text);

// The walk before text worked out from the text before it (around), with the selected
// face and the language of the font's character set (null: none).
TWalkBefore FreshWalkBefore(TSizedFont& selected, const char* language, const TTextSurroundings& around,
                            WideStringView text);

// The face a text opens in when the walk before it stands in walkFace.
TSizedFont& OpeningFace(TSizedFont& walkFace, TSizedFont& selected, WideStringView text);

// Carries walk on over text, which starts at its point (a letter in it starts the walk
// anew); neighbours answer for what follows text.
void CarryWalkBefore(TWalkBefore& walk, TSizedFont& selected, WideStringView text, TFallbackNeighbours& neighbours);

// What surrounds a stretch of the text before a call's text, the `stretch` units just
// before it: before the stretch, the call's surroundings from that far back; after it,
// the call's text and what follows it.
class TStretchSurroundings : public TTextSurroundings {
public:
  TStretchSurroundings(const TTextSurroundings& around, size_t stretch, WideStringView text)
      : FAround(around), FStretch(stretch), FText(text) {}
  WideString Before(size_t units) const override;
  WideString After(size_t units) const override;

private:
  const TTextSurroundings& FAround;
  size_t FStretch;
  WideStringView FText;
};

// The walks a TKeepWalksBefore keeps: one at each place of a call, in the order of the
// places, so that a call finds the nearest walk before its place however the calls of a
// pass go back and forth (line breaking measures what follows a word before it places
// the word). Walks further behind the latest place of their text than a walk may be
// carried from are let go.
struct TKeepWalksBefore::TKept {
  // Further than this, working the walk out afresh reads no more than carrying it on.
  static constexpr size_t MostUnitsBetween = 4 * NeighbourReachUnits;
  // The walks kept at most, over every text, selected face and language: past it those of
  // the texts other than the one a walk is kept for are let go.
  static constexpr size_t MostKept = 4 * MostUnitsBetween;

  // The walk before text, with around its surroundings: carried on from the walk kept at
  // the nearest earlier place of its paragraph (at most MostUnitsBetween units before),
  // or worked out afresh; kept at its own place.
  TWalkBefore WalkBefore(TSizedFont& selected, const char* language, const TTextSurroundings& around,
                         WideStringView text);
  size_t KeptCount() const noexcept { return FWalks.size(); }

private:
  // What a walk is kept for: the selected face, the language (as an index into
  // FLanguages, so that languages of equal names are one), and the place.
  // place, in the order of the places of one text (the pointers as numbers, which any
  // two compare as).
  struct TKey {
    uintptr_t Selected;
    size_t Language;
    uintptr_t Text;
    int64_t Item;
    int64_t Unit;
    auto operator<=>(const TKey&) const = default;
    TTextPlace Place() const { return TTextPlace{reinterpret_cast<const void*>(Text), Item, Unit}; }
    bool SameText(const TKey& other) const {
      return Selected == other.Selected && Language == other.Language && Text == other.Text;
    }
  };
  size_t LanguageIndex(const char* language);
  void Keep(const TKey& key, const TWalkBefore& walk);
  std::map<TKey, TWalkBefore> FWalks;
  std::vector<const char*> FLanguages;
};
