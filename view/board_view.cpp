#include "view/board_view.h"

#include "model/numbers.h"

namespace velmora {

void PresentBoard(BoardModel& model, BoardView& view, LoadedBoard&& board, bool showPartName) {
  ReplaceBoard(model, std::move(board));
  const float w = view.picture1.Width();
  const float h = view.picture1.Height();
  ShiftAll(model, ToSingle(w / 2 - model.boardRefX), ToSingle(h / 2 - model.boardRefY));
  RedrawBoard(model, view.picture1, view.picNavigate, view.boardImage, showPartName);
  view.boardImage = DrawNavigatorOutline(model, view.picture1, view.picNavigate);
}

}  // namespace velmora
