#pragma once
// Keeps the canvas filling the main window and places the navigator over its top-left corner on
// the first resize; paints the logo into the empty canvas.

#include <QImage>

#include "view/canvas.h"

namespace velmora {

// A control's place in twips.
struct TwipsRect {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
};

// The navigator's left edge once placed; it doubles as the mark that it has been placed.
constexpr float kNavigatorPlacedLeft = 10;
// Space the canvas leaves below it besides the status bar, counted from the window's height.
constexpr float kCanvasBottomAllowance = 650;

// Lays the canvas out for a window of the given outer size (twips). A window too small for a
// canvas of positive height leaves the canvas's height as it was.
void LayOutCanvas(float formWidth, float formHeight, float statusBarHeight, TwipsRect& canvas);

// Places and sizes the navigator unless it was placed before; true when it was placed now, which
// is when the logo goes into the canvas. A canvas under half the navigator's height leaves the
// navigator's size as it was (it is placed all the same, and never sized again).
bool PlaceNavigator(const TwipsRect& canvas, TwipsRect& overview);

// Paints the logo centred in the canvas at its natural size (its pixels are meant for 96 DPI),
// scaled down to the canvas's width when the canvas is narrower.
void DrawLogo(Canvas& canvas, const QImage& logo);

}  // namespace velmora
