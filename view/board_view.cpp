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

void PresentBoard(BoardModel& model, BoardView& view, LoadedBoard&& board, bool showPartName) {
  ReplaceBoard(model, std::move(board));
  CentreOn(model, view.picture1.Width(), view.picture1.Height(), model.boardRefX, model.boardRefY);
  RedrawBoard(model, view.picture1, view.picNavigate, view.boardImage, showPartName);
  view.boardImage = DrawNavigatorOutline(model, view.picture1, view.picNavigate);
}

}  // namespace velmora
