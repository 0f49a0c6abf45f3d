/*
 * Keeps a persistent RGB32 image measured in twips: each method draws into or clears that image,
 * turning twips into pixels by dividing by twipsPerPixel_. SetTwipsPerPixel and SetFont both
 * rebuild the font metrics against the image, so its resolution sets the text size. Cls repaints
 * the background colour and then the picture.
 */
#include "view/canvas.h"

#include <QPainter>
#include <cmath>

#include "model/numbers.h"

namespace velmora {

namespace {

constexpr double kInchesPerMeter = 39.37007874015748;

}  // namespace

QPen CosmeticPen(QRgb color) {
  QPen pen{QColor::fromRgb(color)};
  pen.setWidth(0);
  return pen;
}

Canvas::Canvas(QRgb backColor, QRgb foreColor)
    : backColor_(backColor), foreColor_(foreColor), image_(1, 1, QImage::Format_RGB32) {
  Cls();
}

void Canvas::SetTwipsPerPixel(double twipsPerPixel) {
  // A zero, negative or NaN value falls back to 15, so later divisions never divide by zero.
  twipsPerPixel_ = twipsPerPixel > 0 ? twipsPerPixel : 15.0;
  // Text sizes follow the screen's logical DPI, as twips do.
  const int dotsPerMeter =
      static_cast<int>(RoundHalfEven(kTwipsPerInch / twipsPerPixel_ * kInchesPerMeter));
  image_.setDotsPerMeterX(dotsPerMeter);
  image_.setDotsPerMeterY(dotsPerMeter);
  // The metrics depend on the image's resolution, so they are rebuilt after the dots per metre
  // change.
  metrics_ = QFontMetricsF(font_, &image_);
}

void Canvas::SetFont(const QFont& font) {
  font_ = font;
  metrics_ = QFontMetricsF(font_, &image_);
}

void Canvas::ResizePixels(QSize size) {
  // A zero or negative size becomes at least one pixel each way, and an unchanged size keeps the
  // image untouched.
  size = size.expandedTo(QSize(1, 1));
  if (size == image_.size()) return;
  QImage grown(size, QImage::Format_RGB32);
  grown.setDotsPerMeterX(image_.dotsPerMeterX());
  grown.setDotsPerMeterY(image_.dotsPerMeterY());
  grown.fill(backColor_);
  QPainter painter(&grown);
  painter.drawImage(0, 0, image_);
  painter.end();
  image_ = std::move(grown);
}

float Canvas::Width() const { return ToSingle(image_.width() * twipsPerPixel_); }

float Canvas::Height() const { return ToSingle(image_.height() * twipsPerPixel_); }

void Canvas::SetPicture(const QImage& picture) {
  picture_ = picture;
  Cls();
}

void Canvas::Cls() {
  image_.fill(backColor_);
  if (!picture_.isNull()) {
    QPainter painter(&image_);
    painter.drawImage(0, 0, picture_);
  }
}

void Canvas::BeginTwipsPainter(QPainter& painter) {
  painter.begin(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Scaling by the inverse lets callers draw in twips: at 15 twips a pixel, a 150-twip line spans
  // 10 pixels.
  painter.scale(1.0 / twipsPerPixel_, 1.0 / twipsPerPixel_);
  painter.setBrush(Qt::NoBrush);
}

void Canvas::Box(double x1, double y1, double x2, double y2, QRgb color) {
  QPainter painter;
  BeginTwipsPainter(painter);
  painter.setPen(CosmeticPen(color));
  painter.drawRect(QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)),
                          QPointF(std::max(x1, x2), std::max(y1, y2))));
}

void Canvas::PrintWith(QPainter& painter, const QString& text, double x, double y) {
  painter.save();
  // The transform is dropped so the font is not shrunk by the twips scale; adding the ascent
  // lowers the baseline so y is the text's top.
  painter.resetTransform();
  painter.setFont(font_);
  painter.setPen(QColor::fromRgb(foreColor_));
  painter.drawText(QPointF(x / twipsPerPixel_, y / twipsPerPixel_ + metrics_.ascent()), text);
  painter.restore();
}

void Canvas::PaintPicture(const QImage& picture, double x, double y) {
  if (picture.isNull()) return;
  QPainter painter(&image_);
  painter.drawImage(QPointF(x / twipsPerPixel_, y / twipsPerPixel_), picture);
}

void Canvas::PaintPicture(const QImage& picture, double dstX, double dstY, double dstWidth,
                          double dstHeight, double srcX, double srcY, double srcWidth,
                          double srcHeight) {
  if (picture.isNull() || srcWidth == 0 || srcHeight == 0) return;
  const double t = twipsPerPixel_;
  // Source left and right in picture pixels; a negative width mirrors.
  const double sx0 = srcX / t;
  const double sy0 = srcY / t;
  const double sw = srcWidth / t;
  const double sh = srcHeight / t;
  QTransform mapping;  // destination from source
  // Example: at 15 twips a pixel, a 300-twip destination from a 150-twip source gives fx = 20 / 10
  // = 2; a negative srcWidth makes fx negative and flips the picture.
  const double fx = (dstWidth / t) / sw;
  const double fy = (dstHeight / t) / sh;
  mapping.translate(dstX / t, dstY / t);
  mapping.scale(fx, fy);
  mapping.translate(-sx0, -sy0);
  QPainter painter(&image_);
  // Clipping to the normalized destination keeps the rest of the scaled picture off the canvas.
  painter.setClipRect(QRectF(dstX / t, dstY / t, dstWidth / t, dstHeight / t).normalized());
  painter.setTransform(mapping);
  painter.drawImage(0, 0, picture);
}

}  // namespace velmora
