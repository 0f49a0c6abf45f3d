#pragma once
// The board view: canvas and navigator surfaces, the renderer and the window layout.

#include <QFont>
#include <QImage>
#include <functional>
#include <optional>
#include <vector>

#include "model/board_loader.h"
#include "view/board_renderer.h"
#include "view/canvas.h"
#include "view/palette.h"
#include "view/view_transform.h"
#include "view/window_layout.h"

namespace velmora {

// Background of both picture boxes (the window-text colour of the standard scheme), the canvas's
// text colour, and the navigator's box colour (the highlight-text colour of the standard scheme).
constexpr QRgb kCanvasBackColor = 0xFF000000u;
constexpr QRgb kCanvasForeColor = 0xFFFFFF00u;
constexpr QRgb kNavigatorForeColor = 0xFFFFFFFFu;

// The canvas's font, in which labels and part names are printed: a bold sans-serif of 12 points.
QFont CanvasFont();
// The program's sans-serif in the size given: the window's captions, the canvas, the paper.
QFont SansFont(double pointSize, bool bold);

// The two drawing surfaces and the pictures kept with them.
struct BoardView {
  Canvas canvas{kCanvasBackColor, kCanvasForeColor};
  Canvas overview{kCanvasBackColor, kNavigatorForeColor};
  QImage boardImage;  // the navigator with the outline drawn at load, top side
  QImage savedImage;  // the canvas as it was when a right-button drag started
  BoardLayer layer;   // the side shown, kept while a drag pans it
};

// Asked only when the frame is drawn directly: the pins that may show (see RedrawBoard), or none
// to look at them all.
using PinsAmong = std::function<std::optional<std::vector<ListIndex>>()>;

// The frame after a pan whose shifts are not yet applied to the records: from the layer where
// the view has one, otherwise drawn directly at the records' places plus offset.
void RedrawPanned(const BoardModel& model, BoardView& view, bool showPartName, DrawOffset offset,
                  const PinsAmong& pinsAmong = {});

// Puts a freshly loaded board on show: replaces the model's board, centres it on the canvas,
// draws it, and draws its outline into the navigator, which keeps that as its background.
void PresentBoard(BoardModel& model, BoardView& view, LoadedBoard&& board, bool showPartName);

}  // namespace velmora
