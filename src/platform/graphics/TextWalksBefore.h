// Keeping the walks of faces before texts between the text calls of a pass.
//
// A text opens in the face that the walk of faces over the text before it leaves, from
// the last letter before it, however far back that stands (TextFacesBefore.h). A pass
// that measures or draws a document piece after piece keeps those walks while it lives:
// they are kept at the places the calls' surroundings give (TextSurroundings.h), and a
// call at a later place of the same paragraph walks only the text between. So the pass
// walks each paragraph about once, however far back its letters stand.
#pragma once

#include <memory>

#include "platform/graphics/DeviceContext.h"

// Keeps, while it lives, the walks before the texts of the text calls on a device
// context. The text around those calls must stay as it is meanwhile. A scope on a context
// that keeps walks already keeps its own, and gives the context the outer one back when
// it ends.
class TKeepWalksBefore {
public:
  // dc null: keeps nothing.
  explicit TKeepWalksBefore(HDC dc);
  ~TKeepWalksBefore();
  TKeepWalksBefore(const TKeepWalksBefore&) = delete;
  TKeepWalksBefore& operator=(const TKeepWalksBefore&) = delete;

  // The walks kept (TextFacesBefore.h).
  struct TKept;
  TKept& Kept() noexcept { return *FKept; }

private:
  HDC FDc;
  TKeepWalksBefore* FOuter;
  std::unique_ptr<TKept> FKept;
};
