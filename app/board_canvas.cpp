/*
 * Puts a Canvas on screen as a widget. Placing converts twips to logical pixels, while the canvas
 * is scaled and sized in device pixels. Each repaint copies the exposed part of the canvas's image
 * and then draws the overlay. Each mouse and wheel event is converted to twips and raised twice:
 * once with Qt's types and once, except for the double click, with integer button codes and
 * single-precision positions.
 */
#include "app/board_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "model/numbers.h"

namespace velmora {

BoardCanvas::BoardCanvas(Canvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
}

void BoardCanvas::SetTwipsPerPixel(double twipsPerLogicalPixel) {
  twipsPerLogicalPixel_ = twipsPerLogicalPixel;
  // The canvas counts device pixels: 15 twips per logical pixel on a screen at ratio 2 give it
  // 7.5.
  canvas_.SetTwipsPerPixel(twipsPerLogicalPixel / devicePixelRatioF());
}

void BoardCanvas::SetTwipsGeometry(const TwipsRect& twips) {
  const double t = twipsPerLogicalPixel_;
  const auto px = [t](float value) { return static_cast<int>(RoundHalfEven(value / t)); };
  // Each side is rounded to whole pixels and kept at one or more, so the canvas is never resized
  // to nothing; at 15 twips a pixel, 1500 twips give 100 pixels.
  const QRect rect(px(twips.left), px(twips.top), std::max(1, px(twips.width)),
                   std::max(1, px(twips.height)));
  setGeometry(rect);
  // The screen may have changed since the last placing.
  canvas_.SetTwipsPerPixel(t / devicePixelRatioF());
  canvas_.ResizePixels(rect.size() * devicePixelRatioF());
  update();
}

QPointF BoardCanvas::ToTwips(QPointF pixels) const {
  const double t = twipsPerLogicalPixel_;
  return QPointF(pixels.x() * t, pixels.y() * t);
}

void BoardCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The image holds device pixels; marked with its ratio it is drawn one to one.
  QImage image = canvas_.Image();
  image.setDevicePixelRatio(devicePixelRatioF());
  const QRectF target(event->rect());
  const double r = devicePixelRatioF();
  // The exposed rect is in logical pixels and the image in device ones: at ratio 2, a rect at
  // 10,10 of 100 by 50 reads the image at 20,20, 200 by 100.
  painter.drawImage(
      target, image,
      QRectF(target.x() * r, target.y() * r, target.width() * r, target.height() * r));
  if (overlay_) overlay_(painter);
}

namespace {

// Keeps only the left, right and middle bits (1, 2, 4); an extra button pressed alone gives 0.
int Code(Qt::MouseButtons buttons) { return static_cast<int>(buttons & 7); }

}  // namespace

void BoardCanvas::mousePressEvent(QMouseEvent* event) {
  const QPointF at = ToTwips(event->position());
  emit mousePressed(event->button(), event->modifiers(), at);
  emit pressedAt(Code(event->button()), ToSingle(at.x()), ToSingle(at.y()));
}

void BoardCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = ToTwips(event->position());
  emit mouseMoved(event->buttons(), event->modifiers(), at);
  emit movedAt(Code(event->buttons()), ToSingle(at.x()), ToSingle(at.y()));
}

void BoardCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = ToTwips(event->position());
  emit mouseReleased(event->button(), event->modifiers(), at);
  emit releasedAt(Code(event->button()), ToSingle(at.x()), ToSingle(at.y()));
}

void BoardCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  emit mouseDoubleClicked(event->button(), event->modifiers(), ToTwips(event->position()));
}

void BoardCanvas::wheelEvent(QWheelEvent* event) {
  const QPointF at = ToTwips(event->position());
  emit wheelTurned(event->angleDelta(), at);
  emit wheeledAt(event->angleDelta().y(), ToSingle(at.x()), ToSingle(at.y()));
  // Accepted so that the wheel event does not also travel on to the parent widget.
  event->accept();
}

}  // namespace velmora
