#include "view/view_transform.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "model/numbers.h"

namespace velmora {

bool ScaleAbout(BoardModel& model, float factor, float cx, float cy) {
  const double p = static_cast<double>(model.scale) * factor;
  if (!(p < kMaxScale && p > kMinScale)) return false;
  // The mapping is monotonic, so the extreme coordinates tell whether any result overflows.
  double lowest = std::min<double>(model.boardRefX, model.boardRefY);
  double highest = std::max<double>(model.boardRefX, model.boardRefY);
  ForEachPoint(model, [&](double& x, double& y) {
    lowest = std::min({lowest, x, y});
    highest = std::max({highest, x, y});
  });
  const double c = std::max(std::abs(cx), std::abs(cy));
  const double reach = std::max(std::abs(lowest), std::abs(highest)) + c;
  if (!std::isfinite(reach * std::abs(factor) + c)) return false;

  model.scale = static_cast<std::int32_t>(RoundHalfEven(p));
  const double f = factor;
  const double x0 = cx;
  const double y0 = cy;
  const auto scale = [&](double& x, double& y) {
    x = x0 + (x - x0) * f;
    y = y0 + (y - y0) * f;
  };
  ForEachPoint(model, scale);
  scale(model.boardRefX, model.boardRefY);
  return true;
}

void ShiftAll(BoardModel& model, float dx, float dy) {
  const auto shift = [dx, dy](double& x, double& y) {
    x += dx;
    y += dy;
  };
  ForEachPoint(model, shift);
  shift(model.boardRefX, model.boardRefY);
}

namespace {

constexpr int kNoLowestBit = std::numeric_limits<int>::max();

// v is a whole multiple of 2 to this power (kNoLowestBit for zero); subnormals and non-finite
// values give nullopt: they take the slow way.
std::optional<int> LowestBit(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return mantissa == 0 ? std::optional(kNoLowestBit) : std::nullopt;
  if (biased == 0x7FF) return std::nullopt;
  return biased - 1075 + std::countr_zero(mantissa | (std::uint64_t{1} << 52));
}

// The binary exponent of a finite positive v: 2^e <= v < 2^(e+1).
int Exponent(double v) {
  return static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7FF) - 1023;
}

// Coordinates that take the shifts one by one, gathered so that the additions of many run side by
// side rather than each waiting on the one before.
class Stepwise {
 public:
  explicit Stepwise(std::vector<double> shifts) : shifts_(std::move(shifts)) {}
  ~Stepwise() { Flush(); }

  void Add(double* v) {
    batch_[count_++] = v;
    if (count_ == kBatch) Flush();
  }

  void Flush() {
    std::array<double, kBatch> values{};
    for (size_t i = 0; i < count_; ++i) values[i] = *batch_[i];
    for (const double d : shifts_) {
      for (double& v : values) v += d;
    }
    for (size_t i = 0; i < count_; ++i) *batch_[i] = values[i];
    count_ = 0;
  }

 private:
  static constexpr size_t kBatch = 16;
  std::vector<double> shifts_;
  std::array<double*, kBatch> batch_{};
  size_t count_ = 0;
};

}  // namespace

void DeferredPan::Add(BoardModel& model, float dx, float dy) {
  if (dxs_.size() >= kMaxPending) Settle(model);
  model.boardRefX += dx;
  model.boardRefY += dy;
  dxs_.push_back(dx);
  dys_.push_back(dy);
  offsetX_ += dx;
  offsetY_ += dy;
}

void DeferredPan::Settle(BoardModel& model) {
  if (dxs_.empty()) return;
  std::vector<double> dxs = std::move(dxs_);
  std::vector<double> dys = std::move(dys_);
  const double offsetX = offsetX_;
  const double offsetY = offsetY_;
  dxs_.clear();
  dys_.clear();
  offsetX_ = 0;
  offsetY_ = 0;
  // What tells whether one addition of the offset gives what the shifts one by one would: the
  // largest running sum, the lowest bit of any shift, and whether every shift is an ordinary
  // number.
  double reach = 0;
  int shiftsBit = kNoLowestBit;
  bool ordinary = true;
  double sumX = 0;
  double sumY = 0;
  for (size_t i = 0; i < dxs.size(); ++i) {
    for (const double d : {dxs[i], dys[i]}) {
      const std::optional<int> bit = LowestBit(d);
      // A shift of -0 keeps a coordinate of -0 negative, which one addition of the sum would not.
      ordinary = ordinary && bit.has_value() && !(d == 0 && std::signbit(d));
      if (bit) shiftsBit = std::min(shiftsBit, *bit);
    }
    sumX += dxs[i];
    sumY += dys[i];
    reach = std::max({reach, std::abs(sumX), std::abs(sumY)});
  }
  // The running sums were exact when every one is a multiple of the shifts' lowest bit that
  // the mantissa holds.
  const bool sumsExact =
      ordinary && (reach == 0 || (std::isfinite(reach) && Exponent(reach) - 53 < shiftsBit));
  // One shift after another, as ShiftAll did them.
  Stepwise stepwiseX(std::move(dxs));
  Stepwise stepwiseY(std::move(dys));
  // Where coordinate and shifts are multiples of 2^b and no running sum reaches 2^(53+b), each
  // addition was exact, and so is the one addition of the whole offset: the same value to the
  // bit. Elsewhere (a sum crossing into a coarser binade, say) the shifts are taken one by one.
  const auto oneAddition = [&](double v) {
    if (!sumsExact) return false;
    if (v == 0) return true;
    const std::optional<int> bit = LowestBit(v);
    return bit && std::isfinite(std::abs(v) + reach) &&
           Exponent(std::abs(v) + reach) - 53 < std::min(*bit, shiftsBit);
  };
  ForEachPoint(model, [&](double& x, double& y) {
    if (oneAddition(x)) {
      x += offsetX;
    } else {
      stepwiseX.Add(&x);
    }
    if (oneAddition(y)) {
      y += offsetY;
    } else {
      stepwiseY.Add(&y);
    }
  });
}

void MirrorBoard(BoardModel& model, float canvasWidth) {
  const double w = canvasWidth;
  ForEachPoint(model, [w](double& x, double&) { x = w - x; });
  model.boardRefX = w - model.boardRefX;
  model.showingTop = !model.showingTop;
}

float PerfectZoomFactor(const BoardModel& model, float canvasWidth, float canvasHeight) {
  const double rx = canvasWidth / model.boardExtentX;
  const double ry = canvasHeight / model.boardExtentY;
  if (ry > rx) return ToSingle(0.9 * canvasWidth / (model.scale * model.boardExtentX));
  return ToSingle(0.9 * canvasHeight / (model.scale * model.boardExtentY));
}

void CentreOn(BoardModel& model, float canvasWidth, float canvasHeight, double x, double y) {
  ShiftAll(model, ToSingle(canvasWidth / 2 - x), ToSingle(canvasHeight / 2 - y));
}

void ZoomPerfect(BoardModel& model, float canvasWidth, float canvasHeight) {
  ScaleAbout(model, PerfectZoomFactor(model, canvasWidth, canvasHeight), 0, 0);
  CentreOn(model, canvasWidth, canvasHeight, model.boardRefX, model.boardRefY);
}

void BringIntoView(BoardModel& model, float canvasWidth, float canvasHeight,
                   const FindTarget& target) {
  if (target.top != model.showingTop) MirrorBoard(model, canvasWidth);
  double scale = model.findScale;
  if (target.kind == FindTarget::Kind::Part) {
    // A part too large for the canvas at the find scale is shown whole, as large as it fits.
    const PartBox& box = model.Side(target.top).parts[static_cast<size_t>(target.index)];
    const double w = std::abs(box.x2 - box.x1);
    const double h = std::abs(box.y2 - box.y1);
    double fits = std::numeric_limits<double>::infinity();
    if (w > 0) fits = std::min(fits, canvasWidth / w);
    if (h > 0) fits = std::min(fits, canvasHeight / h);
    if (std::isfinite(fits)) scale = std::min(scale, std::floor(model.scale * fits));
  }
  ScaleAbout(model, ToSingle(scale / model.scale), 0, 0);
  if (target.kind == FindTarget::Kind::Part) {
    // The box's centre, so that the whole part is on show.
    const PartBox& box = model.Side(target.top).parts[static_cast<size_t>(target.index)];
    CentreOn(model, canvasWidth, canvasHeight, (box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    return;
  }
  const auto [x, y] = TargetPoint(model, target);
  CentreOn(model, canvasWidth, canvasHeight, x, y);
}

}  // namespace velmora
