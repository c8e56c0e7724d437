// The text around what a measuring or drawing call gets.
//
// A character that the selected face lacks is drawn with the face of a character beside
// it that the face lacks too (TextShapingRuns.h): a CJK comma after Latin digits takes
// the face of the Han characters around it rather than whatever face fallback ranks
// first for it. A document that measures and draws its paragraphs a piece at a time (a
// line, or a word of a justified line) gives the calls for a piece the paragraph's text
// around it, so that each piece takes the faces the whole paragraph would: measured and
// drawn alike, whatever piece a line or a word makes of it.
#pragma once

#include <cstddef>

#include "platform/base/Types.h"
#include "platform/graphics/DeviceContext.h"

class TTextSurroundings {
public:
  virtual ~TTextSurroundings() = default;
  // Up to `units` UTF-16 units of the text just before the call's text, in text order
  // (the last one stands next to it); fewer where the paragraph starts sooner.
  virtual WideString Before(size_t units) const = 0;
  // Up to `units` units just after the call's text (the first one stands next to it).
  virtual WideString After(size_t units) const = 0;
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
