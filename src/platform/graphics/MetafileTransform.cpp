// The player's mapping: world transform, page mapping (mapping modes, window and
// viewport) and the output mapping onto the target.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/MetafileFormat.h"
#include "platform/graphics/MetafilePlayer.h"

TXForm TXForm::Then(const TXForm& n) const noexcept {
  return TXForm{M11 * n.M11 + M12 * n.M21, M11 * n.M12 + M12 * n.M22,      M21 * n.M11 + M22 * n.M21,
                M21 * n.M12 + M22 * n.M22, Dx * n.M11 + Dy * n.M21 + n.Dx, Dx * n.M12 + Dy * n.M22 + n.Dy};
}

namespace {

// Millimetres per logical unit of the metric mapping modes.
double MillimetresPerUnit(int32_t mapMode) {
  switch (mapMode) {
    case MM_LOMETRIC:
      return 0.1;
    case MM_HIMETRIC:
      return 0.01;
    case MM_LOENGLISH:
      return 0.254;
    case MM_HIENGLISH:
      return 0.0254;
    case MM_TWIPS:
      return 25.4 / 1440;
    default:
      return 0;
  }
}

}  // namespace

TXForm TMetafilePlayer::PageTransform() const noexcept {
  double sx = 1, sy = 1;
  if (const double mm = MillimetresPerUnit(State.MapMode); mm > 0) {
    sx = mm * FUnitsPerMm;
    sy = -sx;
  } else if (State.MapMode == MM_ISOTROPIC || State.MapMode == MM_ANISOTROPIC) {
    sx = State.WindowExt.X != 0 ? State.ViewportExt.X / State.WindowExt.X : 1;
    sy = State.WindowExt.Y != 0 ? State.ViewportExt.Y / State.WindowExt.Y : 1;
  }
  return TXForm{
      sx, 0, 0, sy, State.ViewportOrg.X - State.WindowOrg.X * sx, State.ViewportOrg.Y - State.WindowOrg.Y * sy};
}

TPointD TMetafilePlayer::ToTarget(TPointD logical) const noexcept {
  return FOutput.Apply(PageTransform().Apply(State.World.Apply(logical)));
}

double TMetafilePlayer::ScaleX() const noexcept {
  const TXForm t = State.World.Then(PageTransform()).Then(FOutput);
  return std::hypot(t.M11, t.M12);
}
double TMetafilePlayer::ScaleY() const noexcept {
  const TXForm t = State.World.Then(PageTransform()).Then(FOutput);
  return std::hypot(t.M21, t.M22);
}

// The escapement turns counter-clockwise as the picture shows it, whichever way the
// mapping runs the axes, except that a window whose two extents differ in sign turns it
// the other way: chart programs set such a window for a y axis running up and write a
// vertical axis title at 2700, which then reads upwards, as readers draw these files.
// A viewport's signs, a metric mapping mode and the picture's placement turn nothing
// (they only stretch the angle with their sizes); a world transform that turns the axes
// turns the text with them.
int32_t TMetafilePlayer::TargetEscapement(int32_t escapement) const noexcept {
  const bool windowMirrors = (State.MapMode == MM_ISOTROPIC || State.MapMode == MM_ANISOTROPIC) &&
                             (State.WindowExt.X < 0) != (State.WindowExt.Y < 0);
  const double turn = ((windowMirrors ? -escapement : escapement) % 3600) * std::numbers::pi / 1800.0;
  const TXForm& w = State.World;
  const double x = std::cos(turn), y = (w.Determinant() > 0 ? -1 : 1) * std::sin(turn);
  const TXForm page = PageTransform().Then(FOutput);
  const double dx = (x * w.M11 + y * w.M21) * std::abs(page.M11), dy = (x * w.M12 + y * w.M22) * std::abs(page.M22);
  if (!(std::hypot(dx, dy) > 0)) return escapement;
  const auto tenths = static_cast<int32_t>(std::lround(std::atan2(-dy, dx) * 1800.0 / std::numbers::pi));
  return (tenths + 3600) % 3600;
}

void TMetafilePlayer::SetMapMode(int32_t mode) {
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return;
  State.MapMode = mode;
  if (mode == MM_ISOTROPIC) FixIsotropic();
}

// In the isotropic mode one logical unit is as long on both axes: the viewport extent
// shrinks on the axis that would stretch more, keeping its sign.
void TMetafilePlayer::FixIsotropic() {
  if (State.MapMode != MM_ISOTROPIC || State.WindowExt.X == 0 || State.WindowExt.Y == 0) return;
  const double sx = std::abs(State.ViewportExt.X / State.WindowExt.X);
  const double sy = std::abs(State.ViewportExt.Y / State.WindowExt.Y);
  const double s = std::min(sx, sy);
  State.ViewportExt.X = std::copysign(s * std::abs(State.WindowExt.X), State.ViewportExt.X);
  State.ViewportExt.Y = std::copysign(s * std::abs(State.WindowExt.Y), State.ViewportExt.Y);
}
