#include "checks/board_edge.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

// As for nail pairs: a nail exactly at the minimum passes whatever the rounding.
constexpr double kAtLimit = 1 - 1e-9;
// Enough bands that a band holds few segments, few enough to keep them small.
constexpr int kMostBands = 1024;

double SegmentDistance(double x, double y, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((x - x1) * dx + (y - y1) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
}

}  // namespace

int BoardEdge::BandOf(double y) const {
  // Clamped as a double: a nail far off the board makes no integer overflow.
  return int(std::clamp(std::floor((y - bottom_) / bandHeight_), 0.0, double(bands_ - 1)));
}

BoardEdge::BoardEdge(const std::vector<OutlineRow>& layout, double minimum) : minimum_(minimum) {
  const std::size_t m = layout.size();
  if (m == 0) return;
  segments_.reserve(m);
  for (std::size_t i = 0; i < m; ++i) {
    const OutlineRow& a = layout[i];
    const OutlineRow& b = layout[(i + 1) % m];
    segments_.push_back({a.x, a.y, b.x, b.y});
  }
  hasInside_ = m >= 3;
  double low = layout[0].y;
  double high = low;
  for (const OutlineRow& row : layout) {
    low = std::min(low, row.y);
    high = std::max(high, row.y);
  }
  bottom_ = low - minimum_;
  const double height = high - low + 2 * minimum_;
  // A segment is kept in every band its height, widened by the minimum, reaches: both a nail
  // within the minimum of it and a crossing of the nail's height find it in the nail's band.
  const auto bandOf = [this](double y) { return BandOf(y); };
  bands_ = int(std::clamp<std::size_t>(m, 1, kMostBands));
  for (;;) {
    bandHeight_ = height > 0 ? height / bands_ : 1;
    std::size_t kept = 0;
    for (const Segment& s : segments_) {
      kept += std::size_t(bandOf(std::max(s.y1, s.y2) + minimum_) -
                          bandOf(std::min(s.y1, s.y2) - minimum_) + 1);
    }
    // An outline that zigzags over the whole height would fill every band: fewer bands then.
    if (kept <= 64 * m + 65536 || bands_ == 1) break;
    bands_ = std::max(1, bands_ / 2);
  }
  std::vector<std::uint32_t> counts(std::size_t(bands_) + 1, 0);
  const auto forBands = [&](const Segment& s, auto&& visit) {
    const int from = bandOf(std::min(s.y1, s.y2) - minimum_);
    const int to = bandOf(std::max(s.y1, s.y2) + minimum_);
    for (int band = from; band <= to; ++band) visit(band);
  };
  for (const Segment& s : segments_) forBands(s, [&](int band) { ++counts[std::size_t(band)]; });
  bandStart_.assign(std::size_t(bands_) + 1, 0);
  for (int band = 0; band < bands_; ++band) {
    bandStart_[std::size_t(band) + 1] = bandStart_[std::size_t(band)] + counts[std::size_t(band)];
  }
  bandSegments_.resize(bandStart_.back());
  std::vector<std::uint32_t> next(bandStart_.begin(), bandStart_.end() - 1);
  for (std::uint32_t i = 0; i < segments_.size(); ++i) {
    forBands(segments_[i], [&](int band) { bandSegments_[next[std::size_t(band)]++] = i; });
  }
}

EdgeDistance BoardEdge::Near(double x, double y) const {
  EdgeDistance result;
  if (segments_.empty()) return result;
  const int band = BandOf(y);
  double nearest = std::numeric_limits<double>::infinity();
  bool inside = false;
  for (std::uint32_t k = bandStart_[std::size_t(band)]; k < bandStart_[std::size_t(band) + 1];
       ++k) {
    const Segment& s = segments_[bandSegments_[k]];
    nearest = std::min(nearest, SegmentDistance(x, y, s.x1, s.y1, s.x2, s.y2));
    // Even-odd: the segments a ray to the right crosses.
    if ((s.y1 > y) != (s.y2 > y) && x < s.x1 + (y - s.y1) * (s.x2 - s.x1) / (s.y2 - s.y1)) {
      inside = !inside;
    }
  }
  result.outside = hasInside_ && !inside;
  result.distance = result.outside ? std::numeric_limits<double>::quiet_NaN() : nearest;
  result.tooNear = result.outside || nearest < minimum_ * kAtLimit;
  return result;
}

}  // namespace velmora
