#include "app/board_session.h"

#include "app/follow_find.h"
#include "interaction/picking.h"
#include "model/numbers.h"

namespace velmora {

BoardSession::BoardSession(double twipsPerPixel, std::function<void()> drawn)
    : twipsPerPixel_(twipsPerPixel), drawn_(std::move(drawn)) {
  view_.canvas.SetFont(CanvasFont());
}

BoardModel& BoardSession::Model() {
  pan_.Settle(model_);
  view_.layer.Drop();
  return model_;
}

void BoardSession::Present(LoadedBoard&& board) {
  PresentBoard(Model(), view_, std::move(board), showPartName_);
  pickIndex_.Reset();
  fitted_ = true;
  found_.reset();
  drawn_();
}

void BoardSession::PrepareClicks() {
  const BoardModel& board = Model();
  pickIndex_.Pins(board, board.showingTop);
  pickIndex_.Nails(board, board.showingTop);
}

void BoardSession::RedrawBoard() {
  // After anything but a drag, the layer may show what is no longer so.
  view_.layer.Drop();
  DrawBoard();
}

void BoardSession::DrawBoard() {
  pan_.Settle(model_);
  velmora::RedrawBoard(model_, view_.canvas, view_.overview, view_.boardImage, showPartName_);
  drawn_();
}

void BoardSession::TranslateAll(float dx, float dy) {
  fitted_ = false;
  pan_.Add(model_, dx, dy);
  const DrawOffset offset{pan_.OffsetX(), pan_.OffsetY()};
  const float w = CanvasWidth();
  const float h = CanvasHeight();
  RedrawPanned(model_, view_, showPartName_, offset,
               [&] { return pickIndex_.PinsOnCanvas(model_, w, h, offset.x, offset.y); });
  drawn_();
}

void BoardSession::ZoomAboutCentre(float factor) {
  fitted_ = false;
  ScaleAbout(Model(), factor, CanvasWidth() / 2, CanvasHeight() / 2);
  RedrawBoard();
}

void BoardSession::Fit() {
  fitted_ = true;
  ZoomPerfect(Model(), CanvasWidth(), CanvasHeight());
  RedrawBoard();
}

void BoardSession::TurnOver() { MirrorBoard(Model(), CanvasWidth()); }

void BoardSession::BringIntoView(const FindTarget& target) {
  fitted_ = false;
  velmora::BringIntoView(Model(), CanvasWidth(), CanvasHeight(), target);
  RedrawBoard();
}

bool BoardSession::FollowFind(const FindOutcome& outcome) {
  if (!velmora::FollowFind(Model(), CanvasWidth(), CanvasHeight(), outcome, dimOthers_)) {
    return false;
  }
  if (outcome.view == FindOutcome::View::Fit) fitted_ = true;
  if (outcome.view == FindOutcome::View::BringIntoView) {
    fitted_ = false;
    found_ = outcome.target;
  }
  RedrawBoard();
  return true;
}

void BoardSession::SetDimOthers(bool dim) {
  dimOthers_ = dim;
  BoardModel& board = Model();
  // Only round a net still lit: any pick or find since has cleared it.
  if (!board.netMarked || board.dimUnmarked == dim) return;
  board.dimUnmarked = dim;
  RedrawBoard();
}

void BoardSession::KeepCentreAfterResize(QSizeF from) {
  if (fitted_) {
    Fit();
    return;
  }
  ShiftAll(Model(), ToSingle((CanvasWidth() - from.width()) / 2),
           ToSingle((CanvasHeight() - from.height()) / 2));
  RedrawBoard();
}

void BoardSession::MouseDown(int button, float x, float y) {
  mouse_.downX = x;
  mouse_.downY = y;
  mouse_.rubberBandDrawn = false;
  mouse_.downButton = static_cast<std::int16_t>(button);
  // A pan is measured from here even when no move event came before the press (touch, tablets).
  mouse_.lastMouseX = x;
  mouse_.lastMouseY = y;
  view_.savedImage = view_.canvas.Image();
  // From now on Cls clears back to the board as it was at the press.
  if (button == 2) view_.canvas.SetPicture(view_.savedImage);
}

void BoardSession::MouseMove(int buttons, float x, float y) {
  if (buttons == 1) {
    TranslateAll(x - mouse_.lastMouseX, y - mouse_.lastMouseY);
  } else if (buttons == 2) {
    view_.canvas.Cls();
    view_.canvas.Box(mouse_.downX, mouse_.downY, x, y, view_.canvas.ForeColor());
    mouse_.rubberBandDrawn = true;
    drawn_();
  }
  mouse_.lastMouseX = x;
  mouse_.lastMouseY = y;
}

ReleaseOutcome BoardSession::MouseUp(int button, float x, float y, bool rightMouseLists) {
  ReleaseOutcome outcome;
  // The board as it was at the press served the drag box; the gesture ends here.
  view_.canvas.DropPicture();
  const double near = kNearPickPixels * twipsPerPixel_;
  if (button == 1) {
    if (x != mouse_.downX || y != mouse_.downY) {
      // A drag changed where the board lies and nothing else: the layer stays for the next one.
      DrawBoard();
      return outcome;
    }
    outcome.status = PickPinAndNailNear(Model(), mouse_.downX, mouse_.downY, near, &pickIndex_);
    if (!AnyPinOrNailListed(Model())) {
      if (auto part = PickPart(Model(), mouse_.downX, mouse_.downY)) outcome.status = part;
    }
    // A click on empty board names nothing, and says so by an empty status.
    if (!outcome.status) outcome.status = QString();
    outcome.statusSide = PickedSide();
    RedrawBoard();
    return outcome;
  }
  if (mouse_.rubberBandDrawn) {
    const std::optional<BoxZoom> zoom =
        RubberBandZoom(mouse_.downX, mouse_.downY, x, y, CanvasWidth(), CanvasHeight());
    // A box without width or height zooms nothing; it stays on the canvas until a redraw.
    if (!zoom) return outcome;
    fitted_ = false;
    ShiftAll(Model(), -zoom->left, -zoom->top);
    ScaleAbout(Model(), zoom->factor, 0, 0);
    RedrawBoard();
    return outcome;
  }
  if (rightMouseLists) {
    outcome.status = PickPinAndNailNear(Model(), mouse_.downX, mouse_.downY, near, &pickIndex_);
    outcome.statusSide = PickedSide();
    outcome.nailDetail = CollectNailDetail(Model());
  }
  RedrawBoard();
  return outcome;
}

void BoardSession::DoubleClick() {
  fitted_ = false;
  ScaleAbout(Model(), mouse_.downButton == 1 ? 2.0f : 0.5f, mouse_.lastMouseX, mouse_.lastMouseY);
}

void BoardSession::Wheel(int angleDelta, float x, float y) {
  const int steps = AccumulateWheelSteps(wheelRemainder_, angleDelta);
  if (steps == 0) return;
  fitted_ = false;
  ScaleAbout(Model(), WheelZoomFactor(steps), x, y);
  RedrawBoard();
}

std::optional<bool> BoardSession::PickedSide() {
  const BoardModel& board = Model();
  const SideLists<true> side = board.Side(board.showingTop);
  if (side.hilitPins.empty() && side.hilitNails.empty() && side.hilitParts.empty()) return {};
  // A through-hole pin lies on both sides.
  for (const ListIndex i : side.hilitPins) {
    if (side.pins[static_cast<size_t>(i)].layer == 0) return {};
  }
  return board.showingTop;
}

std::optional<FindMark> BoardSession::Mark() const {
  if (!found_) return std::nullopt;
  // Never the board's Model(): painting must not settle a drag's pans.
  std::optional<FindMark> mark = FindMarkOf(model_, *found_, kMarkMinimumPixels * twipsPerPixel_);
  if (mark) {
    mark->x += pan_.OffsetX();
    mark->y += pan_.OffsetY();
  }
  return mark;
}

QString BoardSession::FoundName() const {
  const BoardModel& board = model_;
  if (found_ && found_->top == board.showingTop && found_->index >= 0) {
    const SideLists<true> side = board.Side(found_->top);
    const auto i = static_cast<size_t>(found_->index);
    switch (found_->kind) {
      case FindTarget::Kind::Pin:
        if (i < side.pins.size()) return PinKey(side.pins[i]);
        break;
      case FindTarget::Kind::Part:
        if (i < side.parts.size()) return side.parts[i].name;
        break;
      case FindTarget::Kind::Nail:
        if (i < side.nails.size()) return side.nails[i].nail;
        break;
    }
  }
  if (!board.netMarked) return {};
  if (!board.hilitTopPins.empty()) return board.topPins[size_t(board.hilitTopPins[0])].net;
  if (!board.hilitBottomPins.empty()) return board.bottomPins[size_t(board.hilitBottomPins[0])].net;
  if (!board.hilitTopNails.empty()) return board.topNails[size_t(board.hilitTopNails[0])].netName;
  if (!board.hilitBottomNails.empty()) {
    return board.bottomNails[size_t(board.hilitBottomNails[0])].netName;
  }
  return {};
}

ShownView BoardSession::Shown(std::optional<QPoint> navigatorAt) {
  return ShownView{Model(), view_, showPartName_, navigatorAt, Mark()};
}

}  // namespace velmora
