#include "view/board_view.h"

#include "model/numbers.h"

namespace velmora {

void PresentBoard(BoardModel& model, BoardView& view, LoadedBoard&& board, bool showPartName) {
  ReplaceBoard(model, std::move(board));
  CentreOn(model, view.picture1.Width(), view.picture1.Height(), model.boardRefX, model.boardRefY);
  RedrawBoard(model, view.picture1, view.picNavigate, view.boardImage, showPartName);
  view.boardImage = DrawNavigatorOutline(model, view.picture1, view.picNavigate);
}

}  // namespace velmora
