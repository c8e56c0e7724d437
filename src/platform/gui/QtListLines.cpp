/*
 * Keeps the shown lines as a Qt list model, each stored with its measured size, and keeps
 * per-width and per-height counts so the widest and tallest extents are read from map ends without
 * rescanning. Every edit forgets a line's size before dropping or replacing it and measures after
 * adding it, so the counts match FLines. FWork tallies data reads and lines shifted in storage.
 */
#include "platform/gui/QtListLines.h"

#include <QBrush>
#include <utility>

namespace {

void CountIn(std::map<int, int32_t>& counts, int value) { ++counts[value]; }

// The value must already have been counted in; its key is erased at zero so the map's last key is
// always a live size.
void CountOut(std::map<int, int32_t>& counts, int value) {
  const auto found = counts.find(value);
  if (--found->second == 0) counts.erase(found);
}

}  // namespace

TListBoxLines::TListBoxLines(TListWork& work, TMeasure measure, QObject* parent)
    : QAbstractListModel(parent), FWork(work), FMeasure(std::move(measure)) {}

int TListBoxLines::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FLines.size());
}

QVariant TListBoxLines::data(const QModelIndex& index, int role) const {
  ++FWork.DataReads;
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TShownLine& line = FLines[static_cast<size_t>(index.row())].Shown;
  if (role == Qt::DisplayRole) return line.Text;
  if (role == Qt::ForegroundRole && line.Color.isValid()) return QBrush(line.Color);
  return {};
}

void TListBoxLines::Assign(std::vector<TShownLine> lines) {
  beginResetModel();
  FLines.clear();
  FLinesByWidth.clear();
  FLinesByHeight.clear();
  FLines.reserve(lines.size());
  for (TShownLine& line : lines) FLines.push_back({std::move(line), QSize()});
  FWork.LinesMoved += static_cast<int64_t>(FLines.size());
  for (int32_t row = 0; row < rowCount(); ++row) Measure(row);
  endResetModel();
}

void TListBoxLines::Insert(int32_t row, TShownLine line) {
  beginInsertRows(QModelIndex(), row, row);
  FLines.insert(FLines.begin() + row, {std::move(line), QSize()});
  // Counts the new line and every line after it: inserting at row 2 into what is now 5 lines adds
  // 3.
  FWork.LinesMoved += rowCount() - row;
  Measure(row);
  endInsertRows();
}

void TListBoxLines::Remove(int32_t row) {
  beginRemoveRows(QModelIndex(), row, row);
  // The size leaves the counts before the line is erased, while it can still be read.
  Forget(FLines[static_cast<size_t>(row)]);
  FLines.erase(FLines.begin() + row);
  FWork.LinesMoved += rowCount() - row;
  endRemoveRows();
}

void TListBoxLines::Replace(int32_t row, TShownLine line) {
  TStoredLine& stored = FLines[static_cast<size_t>(row)];
  Forget(stored);
  stored.Shown = std::move(line);
  Measure(row);
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed);
}

// The kept lines close up in place, each moved once.
void TListBoxLines::RemoveRuns(const std::vector<TLineRun>& runs) {
  if (runs.empty()) return;
  beginResetModel();
  size_t kept = static_cast<size_t>(runs.front().First);
  size_t next = kept;
  for (size_t run = 0; run < runs.size(); ++run) {
    const auto first = static_cast<size_t>(runs[run].First);
    const size_t end = first + static_cast<size_t>(runs[run].Count);
    for (; next < first; ++next, ++kept) FLines[kept] = std::move(FLines[next]);
    for (; next < end; ++next) Forget(FLines[next]);
  }
  for (; next < FLines.size(); ++next, ++kept) FLines[kept] = std::move(FLines[next]);
  // Adds every kept line from the first run onward, 3 - 1 = 2 in that example.
  FWork.LinesMoved += static_cast<int64_t>(kept) - runs.front().First;
  FLines.resize(kept);
  endResetModel();
}

void TListBoxLines::MeasureAll() {
  // The counts are rebuilt from zero because the old sizes are not subtracted one by one.
  FLinesByWidth.clear();
  FLinesByHeight.clear();
  for (int32_t row = 0; row < rowCount(); ++row) Measure(row);
}

QSize TListBoxLines::LineExtent() const {
  if (FLines.empty()) return {0, 0};
  // The width and height may come from different lines.
  return {FLinesByWidth.rbegin()->first, FLinesByHeight.rbegin()->first};
}

void TListBoxLines::Measure(int32_t row) {
  TStoredLine& line = FLines[static_cast<size_t>(row)];
  line.Size = FMeasure(index(row));
  CountIn(FLinesByWidth, line.Size.width());
  CountIn(FLinesByHeight, line.Size.height());
}

void TListBoxLines::Forget(const TStoredLine& line) {
  CountOut(FLinesByWidth, line.Size.width());
  CountOut(FLinesByHeight, line.Size.height());
}
