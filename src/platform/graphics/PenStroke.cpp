#include "platform/graphics/PenStroke.h"

#include <algorithm>
#include <bit>

TPenStroke::TPenStroke(int32_t widthPx) noexcept : FWidth(std::clamp<int64_t>(widthPx, 1, kLineReachPx)) {}

void TPenStroke::Add(TPoint a, TPoint b) {
  if (a == b || !CutToLineReach(a, b) || a == b) return;
  const int64_t before = FWidth / 2;
  TSegment s{TLineSteps(a, b)};
  if (a.Y == b.Y) {
    s.Top = a.Y - before;
    s.Bottom = s.Top + FWidth;
    s.Left = std::min<int64_t>(a.X, int64_t{b.X} + 1);
    s.Right = std::max<int64_t>(int64_t{a.X} + 1, b.X);
  } else if (a.X == b.X) {
    s.Top = std::min<int64_t>(a.Y, int64_t{b.Y} + 1);
    s.Bottom = std::max<int64_t>(int64_t{a.Y} + 1, b.Y);
    s.Left = a.X - before;
    s.Right = s.Left + FWidth;
  } else {
    const int64_t lastY = a.Y + s.Line.StepY() * s.Line.LastRow();
    s.Slanted = true;
    s.Top = std::min<int64_t>(a.Y, lastY) - before;
    s.Bottom = std::max<int64_t>(a.Y, lastY) - before + FWidth;
  }
  FSegments.push_back(s);
}

TPenStroke::TRun TPenStroke::RunOf(const TSegment& s, int64_t y) const noexcept {
  if (!s.Slanted) return TRun{s.Left, s.Right};
  const TLineSteps& line = s.Line;
  const int64_t before = FWidth / 2;
  // The squares reaching row y are those of the points on rows y + before - w + 1 to
  // y + before; counted from A's row along the line, and kept to the rows it has.
  const int64_t nearY = y + before - FWidth + 1 - line.From().Y, farY = y + before - line.From().Y;
  int64_t first = line.StepY() > 0 ? nearY : -farY, last = line.StepY() > 0 ? farY : -nearY;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, line.LastRow());
  // Along x the points move one way only: the first row's first point and the last
  // row's last one are the run's ends.
  const int64_t x0 = line.From().X + line.StepX() * line.FirstXOnRow(first);
  const int64_t x1 = line.From().X + line.StepX() * line.LastXOnRow(last);
  return TRun{std::min(x0, x1) - before, std::max(x0, x1) - before + FWidth};
}

void TPenStroke::Paint(TRasterTarget& target, COLORREF color, int32_t rop2) const {
  if (FSegments.empty() || target.Empty()) return;
  const TRect& clip = target.Clip();
  std::vector<const TSegment*> waiting;
  waiting.reserve(FSegments.size());
  int64_t bottom = clip.Top;
  for (const TSegment& s : FSegments) {
    waiting.push_back(&s);
    bottom = std::max(bottom, s.Bottom);
  }
  std::sort(waiting.begin(), waiting.end(), [](const TSegment* a, const TSegment* b) { return a->Top < b->Top; });
  bottom = std::min<int64_t>(bottom, clip.Bottom);
  std::vector<const TSegment*> crossing;
  std::vector<TRun> runs;
  size_t next = 0;
  for (int64_t y = std::max<int64_t>(clip.Top, waiting.front()->Top); y < bottom; ++y) {
    while (next < waiting.size() && waiting[next]->Top <= y) crossing.push_back(waiting[next++]);
    std::erase_if(crossing, [y](const TSegment* s) { return s->Bottom <= y; });
    if (crossing.empty()) {
      if (next < waiting.size()) y = std::max(y, waiting[next]->Top - 1);
      continue;
    }
    const auto count = static_cast<int64_t>(crossing.size());
    const int64_t perSegment = work::PenStep + work::SortedEdge * static_cast<int64_t>(std::bit_width(crossing.size()));
    if (!target.Pay(work::RasterCall + count * perSegment)) return;
    runs.clear();
    for (const TSegment* s : crossing) {
      const TRun run = RunOf(*s, y);
      const TRun cut{std::max<int64_t>(run.Left, clip.Left), std::min<int64_t>(run.Right, clip.Right)};
      if (cut.Left < cut.Right) runs.push_back(cut);
    }
    std::sort(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) { return a.Left < b.Left; });
    // Runs that overlap or touch are written as one.
    for (size_t i = 0; i < runs.size();) {
      TRun merged = runs[i];
      for (++i; i < runs.size() && runs[i].Left <= merged.Right; ++i)
        merged.Right = std::max(merged.Right, runs[i].Right);
      const auto row = static_cast<int32_t>(y);
      target.Rop(TRect{static_cast<int32_t>(merged.Left), row, static_cast<int32_t>(merged.Right), row + 1}, color,
                 rop2);
    }
  }
}
