/*
 * Shows a Canvas's image in a widget and reports mouse and wheel input back in twips. Geometry
 * given in twips is rounded to pixels through the canvas's twips-per-pixel, and the canvas image
 * is resized to match. Each mouse or wheel position is scaled to twips before it is re-emitted as
 * a signal.
 */
#include "app/canvas_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "model/numbers.h"

namespace velmora {

CanvasWidget::CanvasWidget(Canvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
  // The paint event copies every pixel of the dirty rectangle from the canvas image, so Qt need
  // not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
}

void CanvasWidget::SetTwipsGeometry(const TwipsRect& twips) {
  const double t = canvas_.TwipsPerPixel();
  // Example: at 15 twips per pixel, 120 twips become 8 pixels; an exact half pixel rounds to the
  // even neighbour.
  const auto px = [t](float value) { return static_cast<int>(RoundHalfEven(value / t)); };
  const QRect rect(px(twips.left), px(twips.top), std::max(1, px(twips.width)),
                   std::max(1, px(twips.height)));
  setGeometry(rect);
  canvas_.ResizePixels(rect.size());
  update();
}

QPointF CanvasWidget::ToTwips(QPointF pixels) const {
  const double t = canvas_.TwipsPerPixel();
  return QPointF(pixels.x() * t, pixels.y() * t);
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Only the damaged rectangle is copied, from the same place in the image, so widget pixels and
  // image pixels must match one to one.
  painter.drawImage(event->rect().topLeft(), canvas_.Image(), event->rect());
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->button(), event->modifiers(), ToTwips(event->position()));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMoved(event->buttons(), event->modifiers(), ToTwips(event->position()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseReleased(event->button(), event->modifiers(), ToTwips(event->position()));
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  emit mouseDoubleClicked(event->button(), event->modifiers(), ToTwips(event->position()));
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
  emit wheelTurned(event->angleDelta(), ToTwips(event->position()));
  // Accepted so the wheel does not also reach a parent widget.
  event->accept();
}

}  // namespace velmora
