// The bidirectional levels of one paragraph's characters, for the lines of the paragraph
// to be ordered from (RPFormatBiDi.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/base/Types.h"

class TCustomRPFormattedData;
class TRPDrawLineInfo;

/* The levels are resolved once over the paragraph's whole text, as the bidirectional
   algorithm asks: its items in order, a text item as its characters (8-bit ones decoded
   in their style's code page), a tab as a tab and any other item as an object character.
   So a neutral at a line's end (a comma before the wrap) takes its level from the words
   of the next line too, not from the line's end. A paragraph in no direction of its own
   that holds no right-to-left character is only looked through: its lines stand as they
   are laid out, and none of its text is kept. */
class TRPParagraphLevels {
public:
  // Reads the paragraph that starts at item firstItem, in the direction given (false:
  // left to right), unless it is the paragraph read last.
  void Read(const TCustomRPFormattedData& data, int32_t firstItem, bool rightToLeft);
  // Whether item itemNo belongs to the paragraph read last.
  bool Holds(int32_t itemNo) const { return FFirstItem >= 0 && itemNo >= FFirstItem && itemNo <= FLastItem; }
  // Whether its lines may show their characters in another order than they are stored:
  // it reads right to left, or holds right-to-left characters.
  bool Mixed() const { return FMixed; }
  // Its text and the level of each unit (a mixed paragraph only).
  const WideString& Text() const { return FText; }
  std::span<const uint8_t> Levels() const { return FLevels; }
  // The units [first, second) of its text that draw item d of one of its items shows.
  std::pair<size_t, size_t> UnitsOf(const TCustomRPFormattedData& data, const TRPDrawLineInfo& d) const;

private:
  int32_t FFirstItem = -1;
  int32_t FLastItem = -1;
  bool FMixed = false;
  WideString FText;
  std::vector<uint8_t> FLevels;
  std::vector<size_t> FItemStart;  // the first unit of each item
  // For each 8-bit item of a multi-byte code page: the units decoded before each of its
  // bytes (one entry past the last); empty for others, whose bytes and units pair up.
  std::vector<std::vector<size_t>> FUnitsBefore;
};
