#pragma once
// Paints the board model onto the canvas and the navigator. Drawing only reads the model: a
// highlight is a record's color field, nothing more.

#include <QImage>

class QPainter;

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
// The colours a board is drawn in: the screen's, or the paper's (white ground, see PaperColor).
enum class BoardPalette { Screen, Paper };

// Draws what the canvas's redraw draws (background, outline, pins, part boxes with their names,
// nails; the same records, culling, order, colours and labels) through painter onto any paint
// device, each record a vector shape: for SVG, PDF and the printer. The painter's coordinates are
// the canvas's pixels; what lies outside the canvas is clipped as on the screen.
void PaintBoard(QPainter& painter, const BoardModel& model, const Canvas& canvas, bool showPartName,
                BoardPalette palette = BoardPalette::Screen);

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
