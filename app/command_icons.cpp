/*
 * Draws the toolbar icons as vector strokes. An icon engine holds which icon to draw. For any
 * rectangle or pixmap Qt asks for, it scales a painter to a 24 by 24 grid and calls Draw, so one
 * set of coordinates serves every size. Disabled icons are the same strokes at lower opacity.
 */
#include "app/command_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace velmora {

namespace {

const QColor kInk(45, 45, 45);
const QColor kAccent(0xFF, 0x8C, 0x00);

// Draws on a 24 x 24 grid, scaled to the size asked.
void Draw(QPainter& p, CommandIcon which) {
  QPen ink(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  QPen accent(kAccent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(ink);
  p.setBrush(Qt::NoBrush);
  // Shared by Zoom In, Zoom Out and Search: a circle centred at (10,10) with a handle running from
  // its lower right.
  const auto lens = [&] {
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
  };
  switch (which) {
    case CommandIcon::Open: {
      QPainterPath folder;
      folder.moveTo(3, 7);
      folder.lineTo(9, 7);
      folder.lineTo(11, 9);
      folder.lineTo(20, 9);
      folder.lineTo(20, 19);
      folder.lineTo(3, 19);
      folder.closeSubpath();
      p.drawPath(folder);
      p.setPen(accent);
      p.drawLine(QPointF(6, 14), QPointF(17, 14));
      break;
    }
    case CommandIcon::Recent:
      p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
      p.setPen(accent);
      p.drawLine(QPointF(12, 12), QPointF(12, 7));
      p.drawLine(QPointF(12, 12), QPointF(16, 14));
      break;
    case CommandIcon::Fit:
      // Each corner gets two 5-unit strokes pointing inward. For example, (21,3) draws to (16,3)
      // and to (21,8).
      for (const QPointF corner :
           {QPointF(3, 3), QPointF(21, 3), QPointF(21, 21), QPointF(3, 21)}) {
        const double dx = corner.x() < 12 ? 5 : -5;
        const double dy = corner.y() < 12 ? 5 : -5;
        p.drawLine(corner, corner + QPointF(dx, 0));
        p.drawLine(corner, corner + QPointF(0, dy));
      }
      p.setPen(accent);
      p.drawRect(QRectF(8, 8, 8, 8));
      break;
    case CommandIcon::ZoomIn:
    case CommandIcon::ZoomOut:
      lens();
      p.setPen(accent);
      p.drawLine(QPointF(7, 10), QPointF(13, 10));
      if (which == CommandIcon::ZoomIn) p.drawLine(QPointF(10, 7), QPointF(10, 13));
      break;
    case CommandIcon::Turn:
      p.drawRect(QRectF(4, 8, 16, 10));
      p.setPen(accent);
      // Qt angles are in sixteenths of a degree, so this is an arc from 20 to 160 degrees over the
      // top. The two lines after it form the arrowhead near its right end.
      p.drawArc(QRectF(6, 2, 12, 10), 20 * 16, 140 * 16);
      p.drawLine(QPointF(17.5, 4.5), QPointF(17.6, 7.8));
      p.drawLine(QPointF(17.6, 7.8), QPointF(14.4, 7.2));
      break;
    case CommandIcon::Search:
      lens();
      p.setPen(accent);
      p.drawArc(QRectF(6, 6, 8, 8), 100 * 16, 80 * 16);
      break;
  }
}

class CommandIconEngine : public QIconEngine {
 public:
  explicit CommandIconEngine(CommandIcon which) : which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Opacity is set before the transform and the drawing, so every stroke of a disabled icon is
    // faded alike.
    if (mode == QIcon::Disabled) painter->setOpacity(0.35);
    painter->translate(rect.topLeft());
    // Example: a 48 by 48 rect scales by 2, so the grid's 24 units fill it; a non-square rect
    // stretches the icon.
    painter->scale(rect.width() / 24.0, rect.height() / 24.0);
    Draw(*painter, which_);
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    // Filled transparent first, since a new QPixmap's content is undefined.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }

  // The copy needs only the icon kind, because the engine keeps no other state.
  QIconEngine* clone() const override { return new CommandIconEngine(which_); }

 private:
  CommandIcon which_;
};

}  // namespace

QIcon MakeCommandIcon(CommandIcon which) { return QIcon(new CommandIconEngine(which)); }

}  // namespace velmora
