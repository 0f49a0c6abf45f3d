/*
 * Rasterises a shape once for each sixteenth-pixel offset of its centre into a list of lit pixel
 * offsets, then writes those offsets straight into the image's bits. StampCache keeps one
 * PixelStamps per reach and replaces it, with all its stamps, when the reach changes.
 */
#include "view/pixel_stamps.h"

#include <QPainter>
#include <cmath>

#include "view/canvas.h"

namespace velmora {

PixelStamps::PixelStamps(double reach, Shape draw)
    : margin_(static_cast<int>(std::ceil(reach)) + 3), draw_(std::move(draw)) {}

const std::vector<PixelStamps::Offset>& PixelStamps::StampFor(int qx, int qy) {
  const int key = qy * kSteps + qx;
  std::vector<Offset>& offsets = stamps_[key];
  if (built_[key]) return offsets;
  built_[key] = true;
  const int side = 2 * margin_ + 1;
  QImage scratch(side, side, QImage::Format_RGB32);
  scratch.fill(0);
  {
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(CosmeticPen(0xFFFFFFFFu));
    // The centre sits in the middle of its sixteenth: qx 3 puts it 3.5/16 of a pixel past the
    // scratch's centre pixel.
    draw_(painter, margin_ + (qx + 0.5) / kSteps, margin_ + (qy + 0.5) / kSteps);
  }
  for (int y = 0; y < side; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < side; ++x) {
      if (line[x] & 0xFFFFFFu) offsets.push_back({x - margin_, y - margin_});
    }
  }
  // Under a pixel a shape still shows as the pixel under its centre.
  if (offsets.empty()) offsets.push_back({0, 0});
  return offsets;
}

void PixelStamps::Stamp(QImage& image, double px, double py, QRgb color) {
  const double fx = std::floor(px);
  const double fy = std::floor(py);
  const int width = image.width();
  const int height = image.height();
  // Far outside the image, or not a place at all: nothing to write (and no overflow below).
  if (!(fx >= -margin_ && fy >= -margin_ && fx < width + margin_ && fy < height + margin_)) return;
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  // The fraction picks the stamp: px 10.7 gives ix 10 and qx 11; the min keeps a fraction that
  // multiplies out to 16 within the table.
  const int qx = std::min(kSteps - 1, static_cast<int>((px - fx) * kSteps));
  const int qy = std::min(kSteps - 1, static_cast<int>((py - fy) * kSteps));
  const std::vector<Offset>& offsets = StampFor(qx, qy);
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  // With the whole margin inside the image every offset lands in bounds, so the per-pixel checks
  // below are skipped.
  const bool inside =
      ix >= margin_ && iy >= margin_ && ix + margin_ < width && iy + margin_ < height;
  if (inside) {
    for (const Offset& o : offsets) {
      reinterpret_cast<QRgb*>(bits + (iy + o.dy) * stride)[ix + o.dx] = color;
    }
    return;
  }
  for (const Offset& o : offsets) {
    const int x = ix + o.dx;
    const int y = iy + o.dy;
    if (x >= 0 && y >= 0 && x < width && y < height) {
      reinterpret_cast<QRgb*>(bits + y * stride)[x] = color;
    }
  }
}

PixelStamps& StampCache::For(double reach, const PixelStamps::Shape& draw) {
  if (!stamps_ || reach_ != reach) {
    stamps_ = std::make_shared<PixelStamps>(reach, draw);
    reach_ = reach;
  }
  return *stamps_;
}

}  // namespace velmora
