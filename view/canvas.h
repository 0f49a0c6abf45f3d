#pragma once
// A drawing surface measured in twips that keeps what is drawn on it: a persistent image over a
// background colour and an optional background picture. Both the board canvas and the navigator
// are one; the widgets only show its image.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPen>
#include <QSize>
#include <QString>

#include "view/pixel_stamps.h"

class QPainter;

namespace velmora {

// A one-pixel line whatever the painter's scale, as every line of the board is drawn.
QPen CosmeticPen(QRgb color);

class Canvas {
 public:
  Canvas(QRgb backColor, QRgb foreColor);

  // Pixel size of one twip's inverse: 15 twips a pixel at 96 logical DPI.
  void SetTwipsPerPixel(double twipsPerPixel);
  double TwipsPerPixel() const { return twipsPerPixel_; }

  // Resizing keeps the drawing anchored at the top-left corner; new area shows the background.
  void ResizePixels(QSize size);
  QSize PixelSize() const { return image_.size(); }

  // Size in twips, single precision as every view argument.
  float Width() const;
  float Height() const;

  // The background picture: Cls clears down to it. Setting it (or none) shows it at once.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  // Forgets the background picture and leaves the drawing as it stands, until the next Cls.
  void DropPicture() { picture_ = QImage(); }

  // Clears the drawing to the background colour and picture.
  void Cls();

  // The persistent image as it stands.
  const QImage& Image() const { return image_; }
  QImage& MutableImage() { return image_; }

  QRgb BackColor() const { return backColor_; }
  QRgb ForeColor() const { return foreColor_; }
  void SetForeColor(QRgb color) { foreColor_ = color; }
  const QFont& Font() const { return font_; }
  void SetFont(const QFont& font);
  // Metrics of the font on this canvas, in pixels.
  const QFontMetricsF& FontMetrics() const { return metrics_; }

  // An unfilled box in twips between two opposite corners.
  void Box(double x1, double y1, double x2, double y2, QRgb color);
  // A picture at its natural size (in pixels), top-left corner at (x, y) twips.
  void PaintPicture(const QImage& picture, double x, double y);
  // A picture into a destination rectangle from a source rectangle (twips of this canvas, source
  // in the picture's pixels scaled alike); a negative source width reads right to left.
  void PaintPicture(const QImage& picture, double dstX, double dstY, double dstWidth,
                    double dstHeight, double srcX, double srcY, double srcWidth, double srcHeight);

  // Painter set up for drawing in twips: aliased, one-pixel cosmetic pens.
  void BeginTwipsPainter(QPainter& painter);
  // Text in the canvas font and foreground colour, its top-left corner at a twips position,
  // through an already active painter (whose transform is set aside so the font keeps its size).
  void PrintWith(QPainter& painter, const QString& text, double x, double y);

  // Stamps of the small shapes drawn on this canvas, kept between redraws.
  StampCache& CircleStamps() { return circleStamps_; }
  StampCache& DiamondStamps() { return diamondStamps_; }

 private:
  double twipsPerPixel_ = 15.0;
  QRgb backColor_;
  QRgb foreColor_;
  QFont font_;
  QFontMetricsF metrics_{font_};
  QImage picture_;
  QImage image_;
  StampCache circleStamps_;
  StampCache diamondStamps_;
};

}  // namespace velmora
