#pragma once
// Zoom, pan, fit and turn rewrite every stored coordinate of both sides in place: there is no
// view matrix. These functions change the model only; the window redraws after them.

#include "model/board_model.h"

namespace velmora {

// scale stays strictly between these.
constexpr double kMinScale = 30;
constexpr double kMaxScale = 256000;

// Scales every coordinate about (cx, cy) and multiplies scale by factor. Refused whole, and
// false returned, when the new scale would be 30 or less or 256000 or more, or any coordinate
// would stop being a finite number.
bool ScaleAbout(BoardModel& model, float factor, float cx, float cy);

// Shifts every coordinate and the board's reference point.
void ShiftAll(BoardModel& model, float dx, float dy);

// Mirrors every x about the vertical centre line of a canvas canvasWidth wide and switches the
// side shown.
void MirrorBoard(BoardModel& model, float canvasWidth);

// The factor that makes the area recorded at load fill 90 % of the canvas's limiting dimension.
float PerfectZoomFactor(const BoardModel& model, float canvasWidth, float canvasHeight);

// Shifts the board so that the point (x, y) comes to the centre of a canvas w x h.
void CentreOn(BoardModel& model, float canvasWidth, float canvasHeight, double x, double y);

// Fits the area recorded at load to the canvas and centres the board.
void ZoomPerfect(BoardModel& model, float canvasWidth, float canvasHeight);

// Turns to the target's side if it lies on the other, zooms to findScale and centres the target.
// A part's box is centred, at the largest scale up to findScale at which the box fits.
void BringIntoView(BoardModel& model, float canvasWidth, float canvasHeight,
                   const FindTarget& target);

// The caption of the side label for the side shown.
inline const char* SideCaption(bool showingTop) { return showingTop ? "TOP" : "Bottom"; }

}  // namespace velmora
