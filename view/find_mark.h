#pragma once
// The ring round what a find found, so that one pin among a hundred thousand is seen at any zoom:
// orange on a dark halo, which neither the board's colours nor the paper's white hide.

#include <QPainter>
#include <optional>

#include "model/board_model.h"

namespace velmora {

constexpr QRgb kFindMarkColor = 0xFFFF8C00u;
// The smallest ring, in the screen's logical pixels: a pin far zoomed out is still ringed.
constexpr double kMarkMinimumPixels = 14;

// Where the ring goes, in canvas twips: the centre and the radius.
struct FindMark {
  double x = 0;
  double y = 0;
  double radius = 0;
};

// The ring round a found pin, nail or part of the side shown, at least minimumRadius; none for
// a target of the other side or one its list no longer holds.
std::optional<FindMark> FindMarkOf(const BoardModel& model, const FindTarget& target,
                                   double minimumRadius);

// Paints the ring through painter, whose coordinates are pixels of twipsPerPixel twips.
// emphasis 0 is the thin ring that stays; towards 1 the ring of a pulse, wider and bolder.
void PaintFindMark(QPainter& painter, const FindMark& mark, double twipsPerPixel,
                   double emphasis = 0);

}  // namespace velmora
