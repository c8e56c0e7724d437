// The player's clip: rectangles, regions combined by their modes, and paths, kept as
// disjoint pieces in device pixels.
#include <algorithm>
#include <bit>

#include "platform/graphics/ClipPieces.h"
#include "platform/graphics/MetafilePlayer.h"
#include "platform/graphics/MetafileTarget.h"

// The device context's clip is the meet of the play's base clip and the state's clip, or whichever
// of the two exists; with neither it is left empty and nothing is clipped. An intersection that is
// empty is kept as an empty rectangle, which clips everything away.
void TMetafilePlayer::ApplyClip() {
  std::optional<TRect> clip = FBaseClip;
  if (State.Clip) {
    if (clip) {
      TRect both;
      IntersectRect(&both, *clip, *State.Clip);
      clip = both;
    } else {
      clip = State.Clip;
    }
  }
  FDc.State.Clip = clip;
}

namespace {
// PixelBox works in the target's coordinates; adding the device position of (0, 0) moves the box
// into the device pixels the clip pieces are kept in.
TRect DeviceBox(const TDeviceContext& dc, TPointD a, TPointD b) {
  const TPoint origin = dc.ToDevice(0, 0);
  TRect box = PixelBox(a.X, a.Y, b.X, b.Y);
  OffsetRect(&box, origin.X, origin.Y);
  return box;
}
}  // namespace

// A clip everywhere the coordinates reach (the play's own clip narrows it).
constexpr TRect kEverywhere{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28};

// With no clip at all this returns one huge rectangle, so the region operations can treat "no
// clip" as an ordinary operand: subtracting a box from it leaves everything but the box.
std::vector<TRect> TMetafilePlayer::ClipNow() const {
  if (!State.ClipPieces.Empty()) return State.ClipPieces.All();
  return {State.Clip ? *State.Clip : kEverywhere};
}

// Without pieces the box comes back whole, even where State.Clip does not cover it; with pieces,
// only their non-empty meets with the box are returned, and a box outside every piece gives an
// empty list.
std::vector<TRect> TMetafilePlayer::PiecesWithin(const TRect& box) const {
  if (State.ClipPieces.Empty()) return {box};
  std::vector<TRect> pieces;
  for (const TRect& piece : State.ClipPieces.All()) {
    TRect r;
    if (IntersectRect(&r, piece, box)) pieces.push_back(r);
  }
  return pieces;
}

// combined: the pieces came from the clip by a region operation; a result past the
// limit then keeps their bounds.
void TMetafilePlayer::SetClipPieces(std::vector<TRect> pieces, bool combined) {
  // Empty rectangles are dropped first so they neither count against the limit nor make a lone
  // empty piece look like a clip of two.
  std::erase_if(pieces, [](const TRect& r) { return IsRectEmpty(r); });
  if (!combined && !DisjointPieces(pieces, ClipLimit(), pieces)) {
    ++Skipped;
    pieces = {PiecesBounds(pieces)};
  }
  // The piece set is cleared before it is rebuilt, so a result of one piece never leaves the old
  // pieces behind.
  State.ClipPieces = {};
  if (pieces.size() > 1) {
    State.Clip = PiecesBounds(pieces);
    State.ClipPieces = TClipPieceSet(std::move(pieces));
  } else {
    // No pieces left gives an empty rectangle rather than no clip, so an intersection that meets
    // nothing hides all later drawing.
    State.Clip = pieces.empty() ? TRect{} : pieces[0];
  }
  // State.Clip has just changed, so the device context's clip is brought back in step.
  ApplyClip();
}

void TMetafilePlayer::SelectClipRegion(const std::vector<TRect>& targetRects, uint32_t mode) {
  const TPoint origin = FDc.ToDevice(0, 0);
  std::vector<TRect> rects;
  for (TRect r : targetRects) {
    OffsetRect(&r, origin.X, origin.Y);
    rects.push_back(r);
  }
  const size_t limit = ClipLimit();
  // Making rectangles disjoint sorts them into bands, and meets each that is not banded
  // with the pieces made before it; combining meets the region's pieces with the clip's,
  // both ways for an exclusive or (what each has that the other has not).
  const auto count = static_cast<int64_t>(std::min(rects.size(), limit));
  const int64_t clipPieces = static_cast<int64_t>(std::max<size_t>(State.ClipPieces.Size(), 1));
  const int64_t sorting = count * static_cast<int64_t>(std::bit_width(static_cast<size_t>(count)));
  const int64_t combining = mode == RGN_COPY ? 0 : (mode == RGN_XOR ? 2 : 1) * clipPieces;
  const int64_t meeting = count * ((BandedPieces(rects) ? 1 : count) + combining);
  // The work is paid for before any piece is built; a refusal leaves the clip as it was.
  if (!Afford((sorting + meeting) * work::ClipPiece)) return;
  std::vector<TRect> region;
  // A region too complex for the limit is replaced by its bounds and counted, and then combined
  // like any other region.
  if (!DisjointPieces(rects, limit, region)) {
    ++Skipped;
    region = {PiecesBounds(rects)};
  }
  std::vector<TRect> result;
  bool done = true;
  switch (mode) {
    case RGN_AND:
      done = IntersectPieces(ClipNow(), region, limit, result);
      break;
    case RGN_OR:
      done = UnitePieces(ClipNow(), region, limit, result);
      break;
    case RGN_XOR:
      done = XorPieces(ClipNow(), region, limit, result);
      break;
    case RGN_DIFF:
      done = SubtractPieces(ClipNow(), region, limit, result);
      break;
    case RGN_COPY:
      result = std::move(region);
      break;
    // An unknown mode is counted, and the clip stays unchanged.
    default:
      ++Skipped;
      return;
  }
  // A combination that would exceed the limit also leaves the clip as it was.
  if (!done) {
    ++Skipped;
    return;
  }
  // combined is true because the pieces came from a region operation, which has already made them
  // disjoint within the limit.
  SetClipPieces(std::move(result), true);
}

// Device rectangles are mapped back to target coordinates, two points each paid for up front,
// because SelectClipRegion adds the device origin itself.
void TMetafilePlayer::SelectDeviceRegion(std::span<const TRect> deviceRects, uint32_t mode) {
  if (!PayForPoints(2 * deviceRects.size())) return;
  std::vector<TRect> rects;
  rects.reserve(deviceRects.size());
  for (const TRect& r : deviceRects) {
    const TPointD a = DeviceToTarget(TPointD{double(r.Left), double(r.Top)});
    const TPointD b = DeviceToTarget(TPointD{double(r.Right), double(r.Bottom)});
    rects.push_back(PixelBox(a.X, a.Y, b.X, b.Y));
  }
  SelectClipRegion(rects, mode);
}

void TMetafilePlayer::IntersectClip(TPointD a, TPointD b) {
  std::vector<TRect> result;
  // The change is paid for before the clip is read.
  if (!PayForClipChange()) return;
  // A failed intersection leaves the clip unchanged and, unlike ExcludeClip, counts nothing here.
  if (IntersectPieces(ClipNow(), {DeviceBox(FDc, ToTarget(a), ToTarget(b))}, ClipLimit(), result))
    SetClipPieces(std::move(result), true);
}

// The clip loses the rectangle, holes and all.
void TMetafilePlayer::ExcludeClip(TPointD a, TPointD b) {
  std::vector<TRect> result;
  if (!PayForClipChange()) return;
  if (SubtractPieces(ClipNow(), {DeviceBox(FDc, ToTarget(a), ToTarget(b))}, ClipLimit(), result))
    SetClipPieces(std::move(result), true);
  else
    ++Skipped;
}

// A null rectangle removes the state's clip and pieces, leaving only the base clip; otherwise the
// rectangle replaces the clip or meets it.
void TMetafilePlayer::SelectClipDevice(const TRect* targetRect, bool intersect) {
  if (!targetRect) {
    State.Clip.reset();
    State.ClipPieces = {};
    ApplyClip();
    return;
  }
  SelectClipRegion({*targetRect}, intersect ? RGN_AND : RGN_COPY);
}

// The path is always closed and consumed. The clip then meets only the bounding box of the path's
// points, not its outline.
void TMetafilePlayer::ClipToPath() {
  FPathOpen = false;
  double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
  for (const TFigure& f : FPath.Take())
    for (const TPointD& p : f.Points) {
      l = std::min(l, p.X), t = std::min(t, p.Y), r = std::max(r, p.X), b = std::max(b, p.Y);
    }
  // A path with no points leaves the sentinels inverted (l = 1e300 > r = -1e300), so the clip is
  // unchanged and nothing is paid.
  if (l > r || !PayForClipChange()) return;
  std::vector<TRect> result;
  if (IntersectPieces(ClipNow(), {DeviceBox(FDc, {l, t}, {r, b})}, ClipLimit(), result))
    SetClipPieces(std::move(result), true);
}
