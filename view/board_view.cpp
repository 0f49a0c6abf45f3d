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
  if (view.layer.DrawPanned(model, offset, view.picture1, showPartName)) {
    DrawNavigator(model, view.picture1, view.picNavigate, view.boardImage);
    return;
  }
  const std::optional<std::vector<ListIndex>> among =
      pinsAmong ? pinsAmong() : std::optional<std::vector<ListIndex>>();
  RedrawBoard(model, view.picture1, view.picNavigate, view.boardImage, showPartName, offset,
              among ? &*among : nullptr);
}

void PresentBoard(BoardModel& model, BoardView& view, LoadedBoard&& board, bool showPartName) {
  ReplaceBoard(model, std::move(board));
  view.layer.Drop();
  CentreOn(model, view.picture1.Width(), view.picture1.Height(), model.boardRefX, model.boardRefY);
  RedrawBoard(model, view.picture1, view.picNavigate, view.boardImage, showPartName);
  view.boardImage = DrawNavigatorOutline(model, view.picture1, view.picNavigate);
}

}  // namespace velmora
