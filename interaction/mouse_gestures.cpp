/*
 * Computes the zoom for a dragged box and for wheel notches.
 */
#include "interaction/mouse_gestures.h"

#include <algorithm>
#include <cmath>

namespace velmora {

std::optional<BoxZoom> RubberBandZoom(float downX, float downY, float x, float y, float canvasWidth,
                                      float canvasHeight) {
  const float left = std::min(downX, x);
  const float right = std::max(downX, x);
  const float top = std::min(downY, y);
  const float bottom = std::max(downY, y);
  if (right == left || bottom == top) return std::nullopt;
  const float fx = canvasWidth / (right - left);
  const float fy = canvasHeight / (bottom - top);
  // The smaller factor is taken so the whole box fits: a 2000 by 1000 box on an 8000 by 6000
  // canvas gives 4, not 6.
  return BoxZoom{left, top, fy < fx ? fy : fx};
}

int AccumulateWheelSteps(int& remainder, int angleDelta) {
  constexpr int kNotch = 120;
  // Turning back drops what was gathered the other way.
  if ((remainder > 0 && angleDelta < 0) || (remainder < 0 && angleDelta > 0)) remainder = 0;
  remainder += angleDelta;
  // Division truncates toward zero, so remainder keeps its sign: a delta of 90 followed by 60
  // gives one step with 30 left over.
  const int steps = remainder / kNotch;
  remainder -= steps * kNotch;
  return steps;
}

float WheelZoomFactor(int steps) {
  return static_cast<float>(std::pow(static_cast<double>(kWheelStepFactor), steps));
}

}  // namespace velmora
