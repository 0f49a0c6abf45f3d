#pragma once
// Paints the board model onto the canvas and the navigator. Drawing only reads the model: a
// highlight is a record's color field, nothing more.

#include <QImage>

#include "model/board_model.h"
#include "view/canvas.h"

namespace velmora {

// Clears the canvas and draws outline, pins, part boxes and nails of the side shown, then the
// navigator.
void RedrawBoard(const BoardModel& model, Canvas& picture1, Canvas& picNavigate,
                 const QImage& boardImage, bool showPartName);

void DrawOutline(const BoardModel& model, Canvas& picture1);
void DrawPins(const BoardModel& model, Canvas& picture1);
void DrawParts(const BoardModel& model, Canvas& picture1, bool showPartName);
void DrawNails(const BoardModel& model, Canvas& picture1);
// The outline image kept at load (mirrored while the bottom is shown) and the box that marks
// what the canvas shows.
void DrawNavigator(const BoardModel& model, const Canvas& picture1, Canvas& picNavigate,
                   const QImage& boardImage);

// Draws the outline into the cleared navigator, at 1/k of the canvas's size with
// k = round(canvas width / navigator width), and returns that picture: the navigator's
// background from then on.
QImage DrawNavigatorOutline(const BoardModel& model, const Canvas& picture1, Canvas& picNavigate);

// Where the navigator's view box lies, in navigator twips: (X1, Y1) to (X2, Y2).
struct NavigatorBox {
  double x1;
  double y1;
  double x2;
  double y2;
};
NavigatorBox ComputeNavigatorBox(const BoardModel& model, float canvasWidth, float canvasHeight,
                                 float navigatorWidth, float navigatorHeight);

}  // namespace velmora
