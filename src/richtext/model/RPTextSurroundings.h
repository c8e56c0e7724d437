// The text of a paragraph around a piece of one of its text items, for the calls that
// measure or draw that piece (TextSurroundings.h): a piece of a line, or a word of a
// justified line, then takes the faces the whole paragraph takes, however the lines and
// words cut it.
#pragma once

#include <cstdint>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextSurroundings.h"

class TCustomRPData;

// A stretch of a paragraph's text: from character FirstIndex (0-based) of item FirstItem
// to before character EndIndex of item EndItem. FirstItem -1: none.
struct TRPTextStretch {
  int32_t FirstItem = -1;
  int32_t FirstIndex = 0;
  int32_t EndItem = -1;
  int32_t EndIndex = 0;
  bool Empty() const { return FirstItem < 0; }
};

// The units of the item before and after the piece, and of the paragraph's other items
// before and after the item: a text item's characters (an 8-bit item's decoded in its
// style's code page), any other item an object character. A piece of a text item has a
// place: the document, the item and the piece's first character; the units since an
// earlier place are counted over the items between, 8-bit text only where each of its
// bytes is a unit (a single-byte code page), so that a paragraph of many 8-bit items is
// walked about once too (TextWalksBefore.h). A piece may be joined to the text around it
// (a stretch that holds it, of text items of one look that a line measures and draws as
// one text): the units of the stretch before and after the piece are then shaped with it.
class TRPTextSurroundings : public TTextSurroundings {
public:
  // Characters first .. first + count - 1 (0-based) of the paragraph's text from item
  // itemNo of data (which must outlive this) on: past the item's end the count goes on
  // over the text items after it. joined: the stretch the piece is joined to, or none.
  TRPTextSurroundings(const TCustomRPData& data, int32_t itemNo, int32_t first, int32_t count,
                      const TRPTextStretch& joined = {});
  // The piece given by the stretch it covers, which ends in the item that holds its last
  // character (where a run of items of one look knows it): no item is walked to find it.
  TRPTextSurroundings(const TCustomRPData& data, const TRPTextStretch& piece, const TRPTextStretch& joined = {});
  WideString Before(size_t units) const override;
  WideString After(size_t units) const override;
  TTextPlace Place() const override;
  size_t UnitsSince(const TTextPlace& earlier, size_t most) const override;
  WideString JoinedBefore() const override;
  WideString JoinedAfter() const override;

  // The items that surroundings have stepped over to read the text around their pieces
  // (or to find where one ends) since the process started: the work that tests of growth
  // bound.
  static uint64_t ItemsStepped() noexcept;

private:
  const TCustomRPData& FData;
  int32_t FItemNo;
  int32_t FFirst;
  int32_t FEndItem;  // the item and the character the piece ends before
  int32_t FEnd;
  TRPTextStretch FJoined;
};

// The text calls on a canvas (none: nothing happens) get the surroundings of a piece of
// a text item while it lives.
class TRPTextSurroundingsScope {
public:
  TRPTextSurroundingsScope(TCanvas* canvas, const TCustomRPData& data, int32_t itemNo, int32_t first, int32_t count,
                           const TRPTextStretch& joined = {})
      : FAround(data, itemNo, first, count, joined), FScope(canvas ? canvas->Handle() : nullptr, FAround) {}
  TRPTextSurroundingsScope(TCanvas* canvas, const TCustomRPData& data, const TRPTextStretch& piece)
      : FAround(data, piece), FScope(canvas ? canvas->Handle() : nullptr, FAround) {}
  TRPTextSurroundingsScope(const TRPTextSurroundingsScope&) = delete;
  TRPTextSurroundingsScope& operator=(const TRPTextSurroundingsScope&) = delete;

private:
  TRPTextSurroundings FAround;
  TTextSurroundingsScope FScope;
};
