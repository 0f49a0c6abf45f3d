#pragma once
// The arithmetic of the canvas gestures: the rubber-band zoom and the wheel.

#include <cstdint>
#include <optional>

namespace velmora {

// What the canvas remembers between mouse events, in twips; buttons 1 left, 2 right, 4 middle.
struct MouseState {
  float lastMouseX = 0;
  float lastMouseY = 0;
  float downX = 0;
  float downY = 0;
  std::int16_t downButton = 0;
  bool rubberBandDrawn = false;
};

// Zooming a dragged box to the canvas: shift by (-left, -top), then scale by factor about the
// canvas origin, so the box fills the canvas in its limiting direction from the upper left.
struct BoxZoom {
  float left;
  float top;
  float factor;
};

// nullopt when the box has no width or no height.
std::optional<BoxZoom> RubberBandZoom(float downX, float downY, float x, float y, float canvasWidth,
                                      float canvasHeight);

// One wheel notch zooms by this factor (in) or its inverse (out).
constexpr float kWheelStepFactor = 1.25f;
// Wheel deltas in eighths of a degree; a notch is 120. Touchpads send smaller deltas, which add
// up to whole notches in remainder. Returns the number of whole notches, negative for zoom out.
int AccumulateWheelSteps(int& remainder, int angleDelta);
// The zoom factor for a number of notches.
float WheelZoomFactor(int steps);

}  // namespace velmora
