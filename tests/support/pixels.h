#pragma once
// Counting a colour in a picture, for tests that look at what was drawn.

#include <QImage>
#include <QRect>

namespace velmora::test {

// Pixels of exactly colour within area (the whole image when none is given).
inline int CountColour(const QImage& image, QRect area, QRgb colour) {
  int n = 0;
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == colour;
  return n;
}

inline int CountColour(const QImage& image, QRgb colour) {
  return CountColour(image, image.rect(), colour);
}

}  // namespace velmora::test
