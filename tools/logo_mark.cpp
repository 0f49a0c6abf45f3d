/*
 * Draws the program's mark from vectors on a 64-unit square. MakeIcon and MakeBoardFileIcon each
 * start from a transparent square image and scale the painter so that 64 units span it. They then
 * call DrawIconMark, which sets DrawBoardMotif on a dark rounded board. The file-type icon first
 * draws a grey sheet with a folded corner and nests a shrunken mark inside it.
 */
#include "tools/logo_mark.h"

#include <QPainterPath>
#include <QPolygonF>

namespace velmora::tools {

namespace {

// All icon drawings are made on a 64-unit square and scaled, so each size is drawn, not resampled.
constexpr double kUnits = 64;

void DrawIconMark(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(QColor(8, 40, 28));
  p.setPen(QPen(QColor(255, 0, 0), 3));
  p.drawRoundedRect(QRectF(4, 4, 56, 56), 8, 8);
  DrawBoardMotif(p, QRectF(8, 10, 48, 44), 11);
}

// ARGB32 filled with transparent keeps everything outside the drawn shapes see-through.
QImage BlankSquare(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

}  // namespace

void DrawBoardMotif(QPainter& p, QRectF area, double pitch) {
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen trace(QColor(214, 170, 60), pitch * 0.18);
  trace.setCapStyle(Qt::RoundCap);
  p.setPen(trace);
  const double x0 = area.left();
  const double y0 = area.top();
  for (int i = 0; i < 4; ++i) {
    // Trace i runs level at 0.8 + i pitches down, steps up 0.8 pitch at 1.2 + 0.7i pitches across,
    // and ends at the area's right edge; for the icon's pitch 11 from y 10, the first trace sits
    // at y 18.8.
    const double y = y0 + pitch * (0.8 + i);
    QPainterPath path(QPointF(x0, y));
    path.lineTo(x0 + pitch * (1.2 + i * 0.7), y);
    path.lineTo(x0 + pitch * (2.0 + i * 0.7), y - pitch * 0.8);
    path.lineTo(area.right(), y - pitch * 0.8);
    p.drawPath(path);
  }
  p.setPen(QPen(QColor(192, 192, 192), pitch * 0.08));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 4; ++i) {
    const double y = y0 + pitch * (0.8 + i);
    p.drawEllipse(QPointF(x0 + pitch * (1.2 + i * 0.7), y), pitch * 0.22, pitch * 0.22);
  }
  p.setPen(QPen(QColor(0, 255, 0), pitch * 0.09));
  for (int i = 0; i < 3; ++i) {
    const QPointF c(area.right() - pitch * (0.6 + i * 1.1), y0 + pitch * (0.2 + i * 1.0));
    const double d = pitch * 0.3;
    QPolygonF diamond(
        {c + QPointF(0, -d), c + QPointF(-d, 0), c + QPointF(0, d), c + QPointF(d, 0)});
    p.drawPolygon(diamond);
  }
}

QImage MakeIcon(int size) {
  QImage image = BlankSquare(size);
  QPainter p(&image);
  // kUnits is a double, so size 16 gives a scale of 0.25 rather than an integer 0.
  p.scale(size / kUnits, size / kUnits);
  DrawIconMark(p);
  return image;
}

QImage MakeBoardFileIcon(int size) {
  QImage image = BlankSquare(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(size / kUnits, size / kUnits);
  const QPolygonF sheet({{10, 2}, {42, 2}, {54, 14}, {54, 62}, {10, 62}});
  p.setPen(QPen(QColor(96, 96, 96), 2));
  p.setBrush(QColor(244, 244, 244));
  p.drawPolygon(sheet);
  p.drawPolyline(QPolygonF({{42, 2}, {42, 14}, {54, 14}}));
  // In the already scaled units, the 64-unit mark shrinks to 38 units placed at (13, 19), filling
  // 13 to 51 across and 19 to 57 down inside the sheet's 10 to 54 and 2 to 62.
  p.translate(13, 19);
  p.scale(38 / kUnits, 38 / kUnits);
  DrawIconMark(p);
  return image;
}

}  // namespace velmora::tools
