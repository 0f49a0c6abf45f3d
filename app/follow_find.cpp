/*
 * Applies a find's outcome to the board model. A net find marks the net and sets dimming; then the
 * view is left alone, redrawn, brought to the target or fitted.
 */
#include "app/follow_find.h"

#include "view/view_transform.h"

namespace velmora {

bool FollowFind(BoardModel& model, float canvasWidth, float canvasHeight,
                const FindOutcome& outcome, bool dimOthers) {
  if (outcome.net) {
    model.netMarked = true;
    model.dimUnmarked = dimOthers;
  }
  switch (outcome.view) {
    // Returns false even when a net was just marked above, so that marking alone asks for no
    // redraw.
    case FindOutcome::View::Unchanged: return false;
    case FindOutcome::View::Redraw: break;
    case FindOutcome::View::BringIntoView:
      BringIntoView(model, canvasWidth, canvasHeight, outcome.target);
      break;
    case FindOutcome::View::Fit: ZoomPerfect(model, canvasWidth, canvasHeight); break;
  }
  return true;
}

}  // namespace velmora
