/*
 * Places and paints the ring round a found record: FindMarkOf turns a target into a centre and
 * radius in twips from the shown side's lists, and PaintFindMark draws that in pixels, widening
 * the ring, pen and ticks as emphasis grows.
 */
#include "view/find_mark.h"

#include <algorithm>
#include <cmath>

namespace velmora {

std::optional<FindMark> FindMarkOf(const BoardModel& model, const FindTarget& target,
                                   double minimumRadius) {
  if (target.top != model.showingTop || target.index < 0) return std::nullopt;
  const SideLists<true> side = model.Side(target.top);
  const auto i = static_cast<size_t>(target.index);
  // A pin or nail is drawn about scale / pinSize across.
  const double recordRadius = model.pinSize > 0 ? double(model.scale) / model.pinSize : 0;
  switch (target.kind) {
    case FindTarget::Kind::Pin:
      if (i >= side.pins.size()) return std::nullopt;
      return FindMark{side.pins[i].x, side.pins[i].y, std::max(minimumRadius, 2 * recordRadius)};
    case FindTarget::Kind::Nail:
      if (i >= side.nails.size()) return std::nullopt;
      return FindMark{side.nails[i].x, side.nails[i].y, std::max(minimumRadius, 2 * recordRadius)};
    case FindTarget::Kind::Part: {
      if (i >= side.parts.size()) return std::nullopt;
      const PartBox& box = side.parts[i];
      // The ring clears the box's corners by half the minimum: a 300 by 400 box has half-diagonal
      // 250, so with minimum 100 the radius is 300.
      const double halfDiagonal = std::hypot(box.x2 - box.x1, box.y2 - box.y1) / 2;
      return FindMark{(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2,
                      std::max(minimumRadius, halfDiagonal + minimumRadius / 2)};
    }
  }
  return std::nullopt;
}

void PaintFindMark(QPainter& painter, const FindMark& mark, double twipsPerPixel, double emphasis) {
  emphasis = std::clamp(emphasis, 0.0, 1.0);
  const QPointF centre(mark.x / twipsPerPixel, mark.y / twipsPerPixel);
  // Emphasis 1 adds ten pixels to the radius and three to the pen width.
  const double radius = mark.radius / twipsPerPixel + 10 * emphasis;
  const double width = 2 + 3 * emphasis;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0, 0, 0, 200), width + 2));
  painter.drawEllipse(centre, radius, radius);
  painter.setPen(QPen(QColor::fromRgb(kFindMarkColor), width));
  painter.drawEllipse(centre, radius, radius);
  // Short ticks outside the ring point at it from afar, when it is small on a busy board.
  const double tick = radius + 4 + 6 * emphasis;
  for (const QPointF direction : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
    painter.drawLine(centre + direction * tick, centre + direction * (tick + 8));
  }
  painter.restore();
}

}  // namespace velmora
