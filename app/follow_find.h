#pragma once
// How the view follows a find, for the window and the command line alike, so that the two show
// the same picture after the same find.

#include "model/board_model.h"
#include "search/find_commands.h"

namespace velmora {

// Moves the board as the outcome asks on a canvas of the given size (twips): brings the hit into
// view, or fits the board; after a net find, dims what is not on the net when dimOthers. True
// when the board is to be redrawn.
bool FollowFind(BoardModel& model, float canvasWidth, float canvasHeight,
                const FindOutcome& outcome, bool dimOthers = true);

}  // namespace velmora
