#include "view/board_view.h"

#include "model/numbers.h"

namespace velmora {

QFont CanvasFont() {
  QFont font;
  font.setFamilies({"MS Sans Serif", "DejaVu Sans", "Sans Serif"});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(12);
  font.setBold(true);
  return font;
}

void PresentBoard(BoardModel& model, BoardView& view, LoadedBoard&& board, bool showPartName) {
  ReplaceBoard(model, std::move(board));
  CentreOn(model, view.picture1.Width(), view.picture1.Height(), model.boardRefX, model.boardRefY);
  RedrawBoard(model, view.picture1, view.picNavigate, view.boardImage, showPartName);
  view.boardImage = DrawNavigatorOutline(model, view.picture1, view.picNavigate);
}

}  // namespace velmora
