#pragma once
// Paints the board model onto the canvas and the navigator. Drawing only reads the model: a
// highlight is a record's color field, nothing more.

#include <QImage>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

#include "model/board_model.h"
#include "view/canvas.h"

namespace velmora {

// Twips added to every stored coordinate as it is drawn: the pans not yet applied to the records
// (see DeferredPan).
struct DrawOffset {
  double x = 0;
  double y = 0;
};

// Clears the canvas and draws outline, pins, part boxes and nails of the side shown, then the
// navigator. pinsAmong, when given, lists ascending the indexes of the shown side's pins that may
// lie on the canvas (a superset: each is still tested): a grid's answer, so that a frame of a
// large board zoomed in looks at the pins it shows rather than at all of them.
void RedrawBoard(const BoardModel& model, Canvas& canvas, Canvas& overview,
                 const QImage& boardImage, bool showPartName, DrawOffset offset = {},
                 const std::vector<ListIndex>* pinsAmong = nullptr);

void DrawOutline(const BoardModel& model, Canvas& canvas, DrawOffset offset = {});
void DrawPins(const BoardModel& model, Canvas& canvas, DrawOffset offset = {},
              const std::vector<ListIndex>* among = nullptr);
void DrawParts(const BoardModel& model, Canvas& canvas, bool showPartName, DrawOffset offset = {});
void DrawNails(const BoardModel& model, Canvas& canvas, DrawOffset offset = {});

// A dense side drawn whole at one scale and kept, so that a pan copies it into the canvas rather
// than drawing every record again: what a pan frame costs then follows the screen, not the board.
// Only a pan may reuse it; any other redraw drops it. Unlike a redraw it also shows what lies
// within a pin's reach of the edge, e.g. the label of a pin just beyond the left edge.
class BoardLayer {
 public:
  // Draws the canvas (not the navigator) as a redraw after the pans would, copying from the layer,
  // which is drawn first when there is none for this view. False, with nothing drawn, when the
  // view is not one for a layer: a side of few records, a board too large at this scale for the
  // memory a layer may take, a pan by part of a pixel, a background picture on the canvas.
  bool DrawPanned(const BoardModel& model, DrawOffset offset, Canvas& canvas, bool showPartName);
  void Drop();

  // Sides with fewer records draw fast enough directly, and exactly as a redraw does.
  static constexpr ListIndex kMinRecords = 20000;

 private:
  // What a layer is drawn for: any change but a pan makes another.
  struct Key {
    std::int32_t scale;
    bool showingTop;
    bool showPartName;
    bool dimUnmarked;
    QSize canvasSize;
    double twipsPerPixel;
    bool operator==(const Key&) const = default;
  };
  bool Build(const BoardModel& model, DrawOffset offset, const Canvas& canvas, bool showPartName);

  std::unique_ptr<Canvas> layer_;
  Key key_{};
  std::optional<Key> refused_;
  // The reference point when the layer was drawn, and where its top-left pixel lay on the canvas.
  double refX_ = 0;
  double refY_ = 0;
  int left_ = 0;
  int top_ = 0;
};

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
void DrawNavigator(const BoardModel& model, const Canvas& canvas, Canvas& overview,
                   const QImage& boardImage);

// Draws the outline into the cleared navigator, at 1/k of the canvas's size with
// k = round(canvas width / navigator width), and returns that picture: the navigator's
// background from then on.
QImage DrawNavigatorOutline(const BoardModel& model, const Canvas& canvas, Canvas& overview);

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
