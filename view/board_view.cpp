/*
 * Ties the model to the two canvases: PresentBoard puts a new board on show and keeps the
 * navigator's outline picture, and RedrawPanned draws a pan frame from the layer when it can, else
 * from the records plus the offset.
 */
#include "view/board_view.h"

#include "model/numbers.h"

namespace velmora {

QFont SansFont(double pointSize, bool bold) {
  QFont font;
  font.setFamilies({"MS Sans Serif", "DejaVu Sans", "Sans Serif"});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

QFont CanvasFont() { return SansFont(12, true); }

void RedrawPanned(const BoardModel& model, BoardView& view, bool showPartName, DrawOffset offset,
                  const PinsAmong& pinsAmong) {
  // A true return means the layer drew the frame, so only the navigator is redrawn and pinsAmong
  // is never called.
  if (view.layer.DrawPanned(model, offset, view.canvas, showPartName)) {
    DrawNavigator(model, view.canvas, view.overview, view.boardImage);
    return;
  }
  const std::optional<std::vector<ListIndex>> among =
      pinsAmong ? pinsAmong() : std::optional<std::vector<ListIndex>>();
  RedrawBoard(model, view.canvas, view.overview, view.boardImage, showPartName, offset,
              among ? &*among : nullptr);
}

void PresentBoard(BoardModel& model, BoardView& view, LoadedBoard&& board, bool showPartName) {
  ReplaceBoard(model, std::move(board));
  view.layer.Drop();
  CentreOn(model, view.canvas.Width(), view.canvas.Height(), model.boardRefX, model.boardRefY);
  RedrawBoard(model, view.canvas, view.overview, view.boardImage, showPartName);
  view.boardImage = DrawNavigatorOutline(model, view.canvas, view.overview);
}

}  // namespace velmora
