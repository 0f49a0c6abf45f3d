#pragma once
// The board on show and all that is done to it: the model, the canvas and overview pictures, the
// pans a drag leaves pending, the click grids and the mouse gesture under way. No widgets: the
// main window wires its controls to these, and tests can drive them without a window.

#include <functional>
#include <optional>

#include "app/view_export.h"
#include "interaction/mouse_gestures.h"
#include "interaction/nail_detail.h"
#include "interaction/pick_index.h"
#include "model/board_loader.h"
#include "model/board_model.h"
#include "search/find_commands.h"
#include "view/board_view.h"
#include "view/find_mark.h"

namespace velmora {

// What a mouse button's release asks of the window beyond the redraw.
struct ReleaseOutcome {
  std::optional<QString> status;         // the new status-bar text, if any
  std::optional<bool> statusSide;        // the side alone on which what it names lies, if one
  std::optional<NailDetail> nailDetail;  // to show, then redraw once it is closed
};

class BoardSession {
 public:
  // drawn is called after every change of the pictures, for the window to show them.
  BoardSession(double twipsPerPixel, std::function<void()> drawn);

  // The board with every pending pan applied. Whoever asks may change what the drag layer
  // shows, so the layer is dropped: only pans may reuse it.
  BoardModel& Model();
  BoardView& View() { return view_; }
  const MouseState& Mouse() const { return mouse_; }
  void SetShowPartName(bool show) { showPartName_ = show; }
  // Whether a net find dims what is not on the net; a net lit now follows at once.
  void SetDimOthers(bool dim);
  bool ShowPartName() const { return showPartName_; }
  float CanvasWidth() const { return view_.canvas.Width(); }
  float CanvasHeight() const { return view_.canvas.Height(); }

  // Replaces the board with a freshly loaded one, centred and drawn; nothing of the board before
  // may answer a click.
  void Present(LoadedBoard&& board);
  // Builds the click grids of the side shown, ready for the first click.
  void PrepareClicks();

  void RedrawBoard();
  // Applies the pending pans and redraws, keeping the layer: a drag's end changed nothing but
  // where the board lies.
  void DrawBoard();
  // The records move when something reads them (see Model), so that a drag frame of a large
  // board costs what the canvas shows.
  void TranslateAll(float dx, float dy);
  // Zooms about the canvas centre and redraws, also when the zoom is refused.
  void ZoomAboutCentre(float factor);
  void Fit();
  // Turns the board over without redrawing.
  void TurnOver();
  void BringIntoView(const FindTarget& target);
  // Moves the view as a find asks, as the command line's does; true when it redrew.
  bool FollowFind(const FindOutcome& outcome);
  // After the canvas changed size from `from`: a view still as fitted is fitted again, any other
  // keeps the board point at the canvas centre.
  void KeepCentreAfterResize(QSizeF from);
  // True while the view is the fitted one: after a load, a fit or a net find, and through turns
  // and clicks, until a zoom, pan or find moves it.
  bool Fitted() const { return fitted_; }

  // Canvas gestures; positions in twips, buttons 1 left, 2 right, 4 middle.
  void MouseDown(int button, float x, float y);
  void MouseMove(int buttons, float x, float y);
  ReleaseOutcome MouseUp(int button, float x, float y, bool rightMouseLists);
  void DoubleClick();
  void Wheel(int angleDelta, float x, float y);

  // The side alone on which the marked pins, nails and parts of the side shown lie, if one.
  std::optional<bool> PickedSide();

  // The ring round what the last find brought into view, until ForgetMark; none on the other
  // side. In canvas twips, pending pans included.
  std::optional<FindMark> Mark() const;
  void ForgetMark() { found_.reset(); }

  // The name of what a find found and is still marked: the part, PART.NUMBER of a pin, the nail,
  // or the net lit; empty when there is none.
  QString FoundName() const;

  // What is on show, for export and print; navigatorAt as ShownView has it.
  ShownView Shown(std::optional<QPoint> navigatorAt);

 private:
  BoardModel model_;  // read and changed through Model(); only a drag's frames use it directly
  DeferredPan pan_;
  BoardView view_;
  MouseState mouse_;
  PickIndex pickIndex_;
  int wheelRemainder_ = 0;
  bool showPartName_ = false;
  bool fitted_ = false;
  bool dimOthers_ = true;
  std::optional<FindTarget> found_;
  double twipsPerPixel_;
  std::function<void()> drawn_;
};

}  // namespace velmora
