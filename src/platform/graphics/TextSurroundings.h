// The text around what a measuring or drawing call gets.
//
// A character that the selected face lacks is drawn with the face of a character beside
// it that the face lacks too (TextShapingRuns.h): a CJK comma after Latin digits takes
// the face of the Han characters around it rather than whatever face fallback ranks
// first for it. A document that measures and draws its paragraphs a piece at a time (a
// line, or a word of a justified line) gives the calls for a piece the paragraph's text
// around it, so that each piece takes the faces the whole paragraph would: measured and
// drawn alike, whatever piece a line or a word makes of it.
//
// A text that a document measures and draws in pieces although its letters join across
// them (a word of one look cut into items) has joined surroundings: the pieces are then
// shaped as one text, each call taking its own part of it.
//
// Surroundings may also tell where the call's text stands (Place) and how far an earlier
// place of the same paragraph lies before it (UnitsSince): the walk of faces before a
// text is then carried on from an earlier call's between calls that keep it
// (TextWalksBefore.h), instead of being walked again from the letters before.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/Types.h"
#include "platform/graphics/DeviceContext.h"

// A place in a text that surroundings are given from: the text (a document) and, in its
// order, an item of it and a unit of the item. Text null: no place.
struct TTextPlace {
  const void* Text = nullptr;
  int64_t Item = 0;
  int64_t Unit = 0;
  bool operator==(const TTextPlace&) const = default;
};

class TTextSurroundings {
public:
  // UnitsSince's answer for a place it cannot count from.
  static constexpr size_t NoUnits = static_cast<size_t>(-1);

  virtual ~TTextSurroundings() = default;
  // Up to `units` UTF-16 units of the text just before the call's text, in text order
  // (the last one stands next to it); fewer where the paragraph starts sooner.
  virtual WideString Before(size_t units) const = 0;
  // Up to `units` units just after the call's text (the first one stands next to it).
  virtual WideString After(size_t units) const = 0;
  // Where the call's text starts; no place unless the surroundings tell one.
  virtual TTextPlace Place() const { return {}; }
  // The units from `earlier` to where the call's text starts, which Before(that count)
  // gives whole, when `earlier` is a place of the same paragraph at or before it and at
  // most `most` units (and items) away; NoUnits otherwise.
  virtual size_t UnitsSince(const TTextPlace& /*earlier*/, size_t /*most*/) const { return NoUnits; }
  // Whether units just before or just after the call's text are shaped with it as one
  // text (the rest of a line's text that items of one look cut, ShapeText in
  // TextShaping.h): the call then measures and draws its own units as they stand in that
  // text, and none of them as plain advances. No unless a derived class says so (a field,
  // as every measuring call asks).
  bool Joins() const { return FJoins; }
  // Those units (they stand in Before and After too).
  virtual WideString JoinedBefore() const { return {}; }
  virtual WideString JoinedAfter() const { return {}; }

protected:
  bool FJoins = false;
};

// Gives the text calls on a device context these surroundings while it lives, and the
// ones it had before after it. The surroundings must outlive it.
class TTextSurroundingsScope {
public:
  TTextSurroundingsScope(HDC dc, const TTextSurroundings& around)
      : FDc(dc), FPrevious(dc ? dc->Surroundings : nullptr) {
    if (FDc) FDc->Surroundings = &around;
  }
  ~TTextSurroundingsScope() {
    if (FDc) FDc->Surroundings = FPrevious;
  }
  TTextSurroundingsScope(const TTextSurroundingsScope&) = delete;
  TTextSurroundingsScope& operator=(const TTextSurroundingsScope&) = delete;

private:
  HDC FDc;
  const TTextSurroundings* FPrevious;
};
