#pragma once
// Small shapes drawn by the thousand (pin circles, nail diamonds) are rasterised once per size by
// QPainter into a stamp, then copied into the image at each position. A stamp exists for each
// sixteenth-pixel offset of the centre, so the copies land where QPainter would have drawn them
// but for an occasional edge pixel. Stamps are built on first use and kept while the size
// stays, so panning, which redraws at every mouse move, reuses them.

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmora {

class PixelStamps {
 public:
  // Shapes larger than this (in pixels from the centre) are left to QPainter.
  static constexpr double kMaxReach = 48.0;

  // draw(painter, cx, cy) paints the shape centred at (cx, cy) in pixel coordinates; reach is how
  // far, in pixels, it may extend from the centre.
  using Shape = std::function<void(class QPainter&, double, double)>;
  PixelStamps(double reach, Shape draw);

  // Writes the shape centred at pixel coordinates (px, py) in colour; clipped to the image.
  void Stamp(QImage& image, double px, double py, QRgb color);

 private:
  static constexpr int kSteps = 16;
  struct Offset {
    int dx;
    int dy;
  };
  const std::vector<Offset>& StampFor(int qx, int qy);

  int margin_;
  Shape draw_;
  std::array<std::vector<Offset>, kSteps * kSteps> stamps_;
  std::array<bool, kSteps * kSteps> built_{};
};

// The stamps of one shape at the size last drawn: panning redraws at the same size again and again.
class StampCache {
 public:
  // Stamps of the shape at this reach, rebuilt when the reach changes.
  PixelStamps& For(double reach, const PixelStamps::Shape& draw);

 private:
  double reach_ = -1;
  // Shared so that a canvas stays copyable; copies only ever ask for the same shape.
  std::shared_ptr<PixelStamps> stamps_;
};

}  // namespace velmora
