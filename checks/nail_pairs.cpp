#include "checks/nail_pairs.h"

#include <algorithm>
#include <cmath>

#include "checks/name_table.h"

namespace velmora {

namespace {

// Differences of rounding (a rule converted from mm to mil) never turn a pair exactly at its
// minimum into a finding.
constexpr double kAtLimit = 1 - 1e-9;

struct Point {
  double x;
  double y;
  int type;
  std::uint32_t index;
};

}  // namespace

NailPairSearch::NailPairSearch(const std::vector<NailRow>& nails, double minSpacing,
                               const std::vector<TypeSpacingRule>& typeRules, double doubledBelow)
    : nails_(nails), doubledBelow_(doubledBelow) {
  // Rule types are numbered from 1; every other type is 0, the default's.
  NameTable ruleType;
  bool added = false;
  for (const TypeSpacingRule& rule : typeRules) {
    ruleType.Add(rule.typeA, added);
    ruleType.Add(rule.typeB, added);
  }
  ruleTypes_ = ruleType.size() + 1;
  limits_.assign(ruleTypes_ * ruleTypes_, minSpacing);
  for (const TypeSpacingRule& rule : typeRules) {
    const auto a = std::size_t(ruleType.Find(rule.typeA) + 1);
    const auto b = std::size_t(ruleType.Find(rule.typeB) + 1);
    limits_[a * ruleTypes_ + b] = limits_[b * ruleTypes_ + a] = rule.minimum;
  }
  reach_ = std::max(doubledBelow_, *std::max_element(limits_.begin(), limits_.end()));
  typeOf_.reserve(nails.size());
  for (const NailRow& nail : nails) {
    typeOf_.push_back(ruleTypes_ > 1 ? ruleType.Find(nail.type) + 1 : 0);
  }
}

bool NailPairSearch::Run(std::vector<NailPair>& pairs) const {
  const std::size_t n = nails_.size();
  if (n < 2) return true;
  double minX = nails_[0].x, maxX = minX, minY = nails_[0].y, maxY = minY;
  for (const NailRow& nail : nails_) {
    minX = std::min(minX, nail.x);
    maxX = std::max(maxX, nail.x);
    minY = std::min(minY, nail.y);
    maxY = std::max(maxY, nail.y);
  }
  // Cells never narrower than a 2^30th of the board, so their numbers fit 32 bits; a wider cell
  // costs comparisons, never a pair.
  const double extent = std::max(maxX - minX, maxY - minY);
  double cell = std::max(reach_, extent / double(1 << 30));
  if (!(cell > 0)) cell = 1;
  const auto cellKey = [&](double x, double y) {
    const auto cx = std::uint64_t(std::floor((x - minX) / cell)) + 1;
    const auto cy = std::uint64_t(std::floor((y - minY) / cell)) + 1;
    return cx << 32 | cy;
  };
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = {cellKey(nails_[i].x, nails_[i].y), i};
  std::sort(order.begin(), order.end());
  std::vector<std::uint64_t> keys(n);
  std::vector<Point> points(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t index = order[i].second;
    keys[i] = order[i].first;
    points[i] = {nails_[index].x, nails_[index].y, typeOf_[index], index};
  }
  order = {};

  // A board has a few close pairs per nail at most; far more means rules in the wrong unit, and
  // the search stops before its work grows with the square of the nails.
  const std::size_t maxPairs = 16 * n + 10000;
  const std::size_t maxComparisons = 256 * n + 1000000;
  std::size_t comparisons = 0;
  bool stopped = false;
  const auto compare = [&](const Point& a, const Point& b) {
    if (++comparisons > maxComparisons || pairs.size() >= maxPairs) {
      stopped = true;
      return;
    }
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    if (std::abs(dx) > reach_ || std::abs(dy) > reach_) return;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const bool doubled = doubledBelow_ > 0 ? distance < doubledBelow_ * kAtLimit : distance == 0;
    const double limit = doubled ? doubledBelow_ : Limit(a.type, b.type);
    if (!doubled && !(distance < limit * kAtLimit)) return;
    const auto [first, second] = std::minmax(a.index, b.index);
    pairs.push_back({first, second, distance, limit, doubled});
  };
  const auto runEnd = [&](std::size_t start) {
    std::size_t end = start;
    while (end < n && keys[end] == keys[start]) ++end;
    return end;
  };
  // Two cells' nails against each other; the same cell's each pair once.
  const auto compareCells = [&](std::size_t s1, std::size_t e1, std::size_t s2, std::size_t e2) {
    const bool same = s1 == s2;
    for (std::size_t i = s1; i < e1 && !stopped; ++i) {
      for (std::size_t j = same ? i + 1 : s2; j < e2 && !stopped; ++j) {
        compare(points[i], points[j]);
      }
    }
  };
  for (std::size_t start = 0; start < n && !stopped;) {
    const std::size_t end = runEnd(start);
    const std::uint64_t key = keys[start];
    compareCells(start, end, start, end);
    // Each pair of cells once: the cell above, and the three of the next column.
    if (end < n && keys[end] == key + 1) compareCells(start, end, end, runEnd(end));
    const std::uint64_t right = key + (std::uint64_t(1) << 32);
    auto at = std::lower_bound(keys.begin() + std::ptrdiff_t(end), keys.end(), right - 1);
    while (at != keys.end() && *at <= right + 1) {
      const std::size_t s = std::size_t(at - keys.begin());
      const std::size_t e = runEnd(s);
      compareCells(start, end, s, e);
      at = keys.begin() + std::ptrdiff_t(e);
    }
    start = end;
  }
  std::sort(pairs.begin(), pairs.end(), [](const NailPair& a, const NailPair& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  return !stopped;
}

}  // namespace velmora
