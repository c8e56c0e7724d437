#include "platform/graphics/PenStroke.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <utility>

static_assert(int64_t{kLineReachPx} * 2 <= INT32_MAX, "a segment's rows, with the pen's width, fit 32 bits");

namespace {

// The runs of a row within the clip's columns, written as their union (runs that overlap
// or touch as one): sorted by their left ends when they are few, else counted at the
// columns where they open and close.
class TRowRuns {
public:
  explicit TRowRuns(const TRect& clip) : FClip(clip) {}

  // Takes up to `runs` runs for the next row; returns the units merging them costs.
  int64_t Begin(size_t runs) {
    const auto count = static_cast<int64_t>(runs);
    const int64_t sorting = count * work::SortedEdge * static_cast<int64_t>(std::bit_width(runs));
    const int64_t counting = (int64_t{FClip.Width()} + 1) * work::CountedColumn + count * work::CountedRun;
    FCounted = counting < sorting;
    if (FCounted && FOpenings.empty()) FOpenings.assign(static_cast<size_t>(FClip.Width()) + 1, 0);
    return std::min(sorting, counting);
  }
  void Add(int64_t left, int64_t right) {
    if (left >= right) return;
    if (!FCounted) return FRuns.push_back({left, right});
    const auto from = static_cast<size_t>(left - FClip.Left), to = static_cast<size_t>(right - FClip.Left);
    ++FOpenings[from];
    --FOpenings[to];
    FLowest = std::min(FLowest, from);
    FHighest = std::max(FHighest, to);
  }
  // Writes the runs of row y and forgets them.
  void Write(TRasterTarget& target, int32_t y, COLORREF color, int32_t rop2) {
    const auto write = [&](int64_t left, int64_t right) {
      target.Rop(TRect{static_cast<int32_t>(left), y, static_cast<int32_t>(right), y + 1}, color, rop2);
    };
    if (!FCounted) {
      std::sort(FRuns.begin(), FRuns.end());
      for (size_t i = 0; i < FRuns.size();) {
        auto [left, right] = FRuns[i];
        for (++i; i < FRuns.size() && FRuns[i].first <= right; ++i) right = std::max(right, FRuns[i].second);
        write(left, right);
      }
      FRuns.clear();
      return;
    }
    // The runs open at a column: those opened at it or before and not closed; the counts
    // go back to 0 as they are read.
    int64_t open = 0, start = 0;
    for (size_t x = FLowest; x <= FHighest; ++x) {
      const int64_t wasOpen = open;
      open += std::exchange(FOpenings[x], 0);
      const int64_t at = FClip.Left + static_cast<int64_t>(x);
      if (wasOpen == 0 && open > 0) start = at;
      if (wasOpen > 0 && open == 0) write(start, at);
    }
    FLowest = SIZE_MAX;
    FHighest = 0;
  }

private:
  const TRect& FClip;
  bool FCounted = false;
  std::vector<std::pair<int64_t, int64_t>> FRuns;
  std::vector<int32_t> FOpenings;           // a column of the clip and the one past it: runs opened less closed there
  size_t FLowest = SIZE_MAX, FHighest = 0;  // the columns counted
};

}  // namespace

TPenStroke::TPenStroke(int32_t widthPx) noexcept { Restart(widthPx); }

void TPenStroke::Restart(int32_t widthPx) noexcept {
  FWidth = std::clamp<int64_t>(widthPx, 1, kLineReachPx);
  FSegments.clear();
}

void TPenStroke::Add(TPoint a, TPoint b) {
  if (a == b || !CutToLineReach(a, b) || a == b) return;
  const int64_t before = FWidth / 2;
  int64_t top = 0, bottom = 0;
  if (a.Y == b.Y) {
    top = a.Y - before;
    bottom = top + FWidth;
  } else if (a.X == b.X) {
    top = std::min<int64_t>(a.Y, int64_t{b.Y} + 1);
    bottom = std::max<int64_t>(int64_t{a.Y} + 1, b.Y);
  } else {
    const TLineSteps line(a, b);
    const int64_t lastY = a.Y + line.StepY() * line.LastRow();
    top = std::min<int64_t>(a.Y, lastY) - before;
    bottom = std::max<int64_t>(a.Y, lastY) - before + FWidth;
  }
  FSegments.push_back(TSegment{a, b, static_cast<int32_t>(top), static_cast<int32_t>(bottom)});
}

TPenStroke::TRun TPenStroke::RunOf(const TSegment& s, int64_t y) const noexcept {
  const int64_t before = FWidth / 2;
  // A straight segment covers the same columns on each of its rows.
  if (s.A.Y == s.B.Y)
    return TRun{std::min<int64_t>(s.A.X, int64_t{s.B.X} + 1), std::max<int64_t>(int64_t{s.A.X} + 1, s.B.X)};
  if (s.A.X == s.B.X) return TRun{s.A.X - before, s.A.X - before + FWidth};
  const TLineSteps line(s.A, s.B);
  // The squares reaching row y are those of the points on rows y + before - w + 1 to
  // y + before; counted from A's row along the line, and kept to the rows it has.
  const int64_t nearY = y + before - FWidth + 1 - s.A.Y, farY = y + before - s.A.Y;
  int64_t first = line.StepY() > 0 ? nearY : -farY, last = line.StepY() > 0 ? farY : -nearY;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, line.LastRow());
  // Along x the points move one way only: the first row's first point and the last
  // row's last one are the run's ends.
  const int64_t x0 = s.A.X + line.StepX() * line.FirstXOnRow(first);
  const int64_t x1 = s.A.X + line.StepX() * line.LastXOnRow(last);
  return TRun{std::min(x0, x1) - before, std::max(x0, x1) - before + FWidth};
}

void TPenStroke::Paint(TRasterTarget& target, COLORREF color, int32_t rop2) {
  if (FSegments.empty() || target.Empty()) return;
  const auto segments = static_cast<int64_t>(FSegments.size());
  if (!target.Pay(segments * work::SortedEdge * static_cast<int64_t>(std::bit_width(FSegments.size())))) return;
  std::sort(FSegments.begin(), FSegments.end(), [](const TSegment& a, const TSegment& b) { return a.Top < b.Top; });
  const TRect& clip = target.Clip();
  int64_t bottom = clip.Top;
  for (const TSegment& s : FSegments) bottom = std::max<int64_t>(bottom, s.Bottom);
  bottom = std::min<int64_t>(bottom, clip.Bottom);
  // Room for every segment at once, taken once: grown a step at a time, the list of
  // millions of segments would be copied again at every step.
  std::vector<const TSegment*> crossing;
  crossing.reserve(FSegments.size());
  TRowRuns row(clip);
  size_t next = 0;
  for (int64_t y = std::max<int64_t>(clip.Top, FSegments.front().Top); y < bottom; ++y) {
    while (next < FSegments.size() && FSegments[next].Top <= y) crossing.push_back(&FSegments[next++]);
    // Paid for every segment taken along to this row, those that end above it too: they
    // are let go as the row's runs are worked out.
    if (!crossing.empty() && !target.Pay(work::RasterCall + static_cast<int64_t>(crossing.size()) * work::SegmentOnRow +
                                         row.Begin(crossing.size())))
      return;
    size_t kept = 0;
    for (const TSegment* s : crossing) {
      if (s->Bottom <= y) continue;
      crossing[kept++] = s;
      const TRun run = RunOf(*s, y);
      row.Add(std::max<int64_t>(run.Left, clip.Left), std::min<int64_t>(run.Right, clip.Right));
    }
    crossing.resize(kept);
    row.Write(target, static_cast<int32_t>(y), color, rop2);
    if (crossing.empty() && next < FSegments.size()) y = std::max<int64_t>(y, FSegments[next].Top - 1);
  }
}
