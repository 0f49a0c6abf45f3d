#pragma once
// A grid over the pin and nail centres of both sides, so that a click on a board of a million
// pins looks at the few records near the pointer instead of all of them, and a drag frame of a
// zoomed view at the pins on the canvas. The grid is built once
// per board from the coordinates as they lie then. Every zoom, pan and turn moves all coordinates
// by one affine map per axis, so the grid stays valid: a query maps the pointer back through that
// map, read off two reference records, and the caller tests the candidates exactly as a scan
// would, on the coordinates as they are now.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/board_model.h"

namespace velmora {

class PointGrid {
 public:
  template <typename Record>
  void Build(const std::vector<Record>& records);

  // Indexes, ascending, of every record whose centre may lie within reach of (x, y) on both
  // axes, in current coordinates: a superset of those that do. nullopt when the grid cannot
  // tell (too few distinct coordinates, a degenerate map); the caller then scans.
  template <typename Record>
  std::optional<std::vector<ListIndex>> Candidates(const std::vector<Record>& records, double x,
                                                   double y, double reach) const {
    return Candidates(records, x, y, reach, reach);
  }
  // The same for a reach of its own on each axis: a rectangle centred at (x, y).
  template <typename Record>
  std::optional<std::vector<ListIndex>> Candidates(const std::vector<Record>& records, double x,
                                                   double y, double reachX, double reachY) const;

 private:
  // One axis: where the reference records lay at the build, and the grid's cells along it.
  struct Axis {
    ListIndex low = -1;   // record with the least coordinate at the build
    ListIndex high = -1;  // and the greatest
    double lowAt = 0;
    double highAt = 0;
    double cell = 1;
  };
  template <typename Record, typename Get>
  static std::optional<std::pair<double, double>> Back(const std::vector<Record>& records,
                                                       const Axis& axis, Get get, double value,
                                                       double reach);
  int CellOf(const Axis& axis, double at) const;

  std::size_t count_ = 0;
  int side_ = 0;  // cells along each axis
  Axis x_;
  Axis y_;
  std::vector<std::uint32_t> start_;  // per cell, where its indexes begin in indexes_
  std::vector<ListIndex> indexes_;
};

// The grids of the pins and nails of both sides, built when first asked for.
class PickIndex {
 public:
  // Forgets the grids: a new board was loaded.
  void Reset() { *this = PickIndex(); }
  const PointGrid& Pins(const BoardModel& model, bool top);
  const PointGrid& Nails(const BoardModel& model, bool top);

  // Indexes, ascending, of the shown side's pins that may lie on a canvas of width x height twips
  // when drawn at their coordinates plus (offsetX, offsetY): what a frame needs to look at. nullopt
  // when the grid cannot narrow them down (the canvas shows most of the board, say).
  std::optional<std::vector<ListIndex>> PinsOnCanvas(const BoardModel& model, double width,
                                                     double height, double offsetX, double offsetY);

 private:
  std::array<std::optional<PointGrid>, 4> grids_;
};

template <typename Record>
void PointGrid::Build(const std::vector<Record>& records) {
  *this = PointGrid();
  count_ = records.size();
  if (count_ < 2) return;
  for (std::size_t i = 0; i < count_; ++i) {
    const Record& r = records[i];
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) return;
    const auto index = static_cast<ListIndex>(i);
    if (x_.low < 0 || r.x < x_.lowAt) x_.low = index, x_.lowAt = r.x;
    if (x_.high < 0 || r.x > x_.highAt) x_.high = index, x_.highAt = r.x;
    if (y_.low < 0 || r.y < y_.lowAt) y_.low = index, y_.lowAt = r.y;
    if (y_.high < 0 || r.y > y_.highAt) y_.high = index, y_.highAt = r.y;
  }
  if (!(x_.highAt > x_.lowAt) || !(y_.highAt > y_.lowAt)) return;
  // About two records a cell.
  side_ = std::clamp(static_cast<int>(std::sqrt(count_ / 2.0)), 1, 4096);
  x_.cell = (x_.highAt - x_.lowAt) / side_;
  y_.cell = (y_.highAt - y_.lowAt) / side_;
  start_.assign(static_cast<std::size_t>(side_) * side_ + 1, 0);
  std::vector<std::uint32_t> cellOf(count_);
  for (std::size_t i = 0; i < count_; ++i) {
    cellOf[i] =
        static_cast<std::uint32_t>(CellOf(y_, records[i].y) * side_ + CellOf(x_, records[i].x));
    ++start_[cellOf[i] + 1];
  }
  for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
  // Filled in index order, so each cell lists its records ascending.
  indexes_.resize(count_);
  std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
  for (std::size_t i = 0; i < count_; ++i) indexes_[next[cellOf[i]]++] = static_cast<ListIndex>(i);
}

template <typename Record, typename Get>
std::optional<std::pair<double, double>> PointGrid::Back(const std::vector<Record>& records,
                                                         const Axis& axis, Get get, double value,
                                                         double reach) {
  const double low = get(records[static_cast<std::size_t>(axis.low)]);
  const double high = get(records[static_cast<std::size_t>(axis.high)]);
  const double factor = (high - low) / (axis.highAt - axis.lowAt);
  if (!std::isfinite(factor) || factor == 0) return std::nullopt;
  const double at = axis.lowAt + (value - low) / factor;
  // Rounding in the coordinates' long history of zooms and pans: a generous slack, since the
  // candidates are tested exactly anyway.
  // Hit tests compare in single precision: their bounds may stray by a part in ten million of the
  // coordinates near the pointer.
  const double slack = 1e-6 * (axis.highAt - axis.lowAt) + 1e-9 * std::abs(at);
  const double half = (reach + 1e-6 * (std::abs(value) + reach)) / std::abs(factor) + slack;
  if (!std::isfinite(at) || !std::isfinite(half)) return std::nullopt;
  return std::make_pair(at - half, at + half);
}

inline int PointGrid::CellOf(const Axis& axis, double at) const {
  const double cell = std::floor((at - axis.lowAt) / axis.cell);
  return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(side_ - 1)));
}

template <typename Record>
std::optional<std::vector<ListIndex>> PointGrid::Candidates(const std::vector<Record>& records,
                                                            double x, double y, double reachX,
                                                            double reachY) const {
  if (side_ == 0 || records.size() != count_) return std::nullopt;
  const auto xs = Back(
      records, x_, [](const Record& r) { return r.x; }, x, reachX);
  const auto ys = Back(
      records, y_, [](const Record& r) { return r.y; }, y, reachY);
  if (!xs || !ys) return std::nullopt;
  std::vector<ListIndex> found;
  if (xs->second < x_.lowAt || xs->first > x_.highAt || ys->second < y_.lowAt ||
      ys->first > y_.highAt) {
    return found;
  }
  const int x0 = CellOf(x_, xs->first);
  const int x1 = CellOf(x_, xs->second);
  const int y0 = CellOf(y_, ys->first);
  const int y1 = CellOf(y_, ys->second);
  // A reach over most of the board is no faster than a scan.
  if (static_cast<double>(x1 - x0 + 1) * (y1 - y0 + 1) > 0.25 * side_ * side_) return std::nullopt;
  for (int cy = y0; cy <= y1; ++cy) {
    const std::size_t row = static_cast<std::size_t>(cy) * side_;
    found.insert(found.end(), indexes_.begin() + start_[row + x0],
                 indexes_.begin() + start_[row + x1 + 1]);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace velmora
