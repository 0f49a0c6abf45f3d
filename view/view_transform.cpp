#include "view/view_transform.h"

#include <cmath>
#include <limits>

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
