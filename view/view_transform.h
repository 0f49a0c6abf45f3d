#pragma once
// Zoom, pan, fit and turn rewrite every stored coordinate of both sides in place: there is no
// view matrix. These functions change the model only; the window redraws after them.

#include <vector>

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

// Pans not yet applied to the records, so that a drag frame costs what the screen shows rather
// than what the board holds. The reference point moves at once; the records are drawn at their
// coordinates plus Offset until Settle applies the shifts one by one, in order, as ShiftAll
// would have: every value read after settling is the same to the last bit. Whoever holds a
// DeferredPan settles it before anything but drawing reads the records.
class DeferredPan {
 public:
  void Add(BoardModel& model, float dx, float dy);
  bool Pending() const { return !dxs_.empty(); }
  // Twips to add to a stored coordinate to draw it where the pans put it (to within rounding).
  double OffsetX() const { return offsetX_; }
  double OffsetY() const { return offsetY_; }
  void Settle(BoardModel& model);

 private:
  // Past this many shifts a settle is done on the way: a settle costs a pass over the records,
  // and one addition per shift for each coordinate the summed offset would not land exactly.
  static constexpr size_t kMaxPending = 256;
  // The shifts in order, and their running sums.
  std::vector<double> dxs_;
  std::vector<double> dys_;
  double offsetX_ = 0;
  double offsetY_ = 0;
};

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
