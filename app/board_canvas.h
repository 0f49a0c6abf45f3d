#pragma once
// Shows a Canvas's persistent image and reports the mouse in twips. The widget holds no drawing
// of its own: the picture survives repaints and exposure because the canvas keeps it.

#include <QPainter>
#include <QWidget>
#include <functional>

#include "view/canvas.h"
#include "view/window_layout.h"

namespace velmora {

class BoardCanvas : public QWidget {
  Q_OBJECT

 public:
  BoardCanvas(Canvas& canvas, QWidget* parent);

  Canvas& canvas() { return canvas_; }

  // Twips per logical pixel of the screen. The canvas draws at device pixels, so that a screen
  // at 200 % shows twice the detail: its twips per pixel are these divided by the pixel ratio.
  void SetTwipsPerPixel(double twipsPerLogicalPixel);

  // Place and size in twips; the canvas takes the widget's size in device pixels.
  void SetTwipsGeometry(const TwipsRect& rect);

  // Mouse position of an event, in twips.
  QPointF ToTwips(QPointF pixels) const;

  // Painted over the canvas's picture at every repaint, in logical pixels: what lasts only on the
  // screen, such as a find's pulse, without touching the picture.
  void SetOverlay(std::function<void(QPainter&)> paint) { overlay_ = std::move(paint); }

 signals:
  void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF twips);
  void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF twips);
  void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF twips);
  void mouseDoubleClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF twips);
  void wheelTurned(QPoint angleDelta, QPointF twips);
  // The same in the board's own terms: buttons 1 left, 2 right, 4 middle, positions in twips as
  // single-precision values, the wheel's vertical delta.
  void pressedAt(int button, float x, float y);
  void movedAt(int buttons, float x, float y);
  void releasedAt(int button, float x, float y);
  void wheeledAt(int angleDelta, float x, float y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  Canvas& canvas_;
  double twipsPerLogicalPixel_ = 15.0;
  std::function<void(QPainter&)> overlay_;
};

}  // namespace velmora
