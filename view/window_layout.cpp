/*
 * Keeps the canvas filling the window, places the navigator once, and centres the logo on the
 * canvas. The navigator's left edge doubles as the placed-once flag. The logo is sized from its
 * 96-DPI pixels and either painted at natural size or shrunk to the canvas width.
 */
#include "view/window_layout.h"

#include <algorithm>

#include "model/numbers.h"

namespace velmora {

namespace {

constexpr double kTwipsPerMillimetre = kTwipsPerInch / 25.4;
constexpr double kHimetricPerInch = 2540.0;
constexpr double kLogoDpi = 96.0;

}  // namespace

void LayOutCanvas(float formWidth, float formHeight, float statusBarHeight, TwipsRect& canvas) {
  canvas.left = 0;
  canvas.width = formWidth;
  // Height left after the canvas's top, the status bar and the allowance, e.g. 9000 - 500 - 300 -
  // 650 = 7550.
  const float height = formHeight - canvas.top - statusBarHeight - kCanvasBottomAllowance;
  if (height > 0) canvas.height = height;
}

bool PlaceNavigator(const TwipsRect& canvas, TwipsRect& overview) {
  if (overview.left == kNavigatorPlacedLeft) return false;
  overview.left = kNavigatorPlacedLeft;
  overview.top = canvas.top;
  // Navigator becomes a whole fraction of the canvas: 6000 / 2000 rounds to 3, giving a third of
  // each side. A zero or absent ratio keeps its size.
  const std::optional<std::int16_t> r = RoundToInt16(canvas.height / overview.height);
  if (r && *r != 0) {
    overview.height = canvas.height / *r;
    overview.width = canvas.width / *r;
  }
  return true;
}

void DrawLogo(Canvas& canvas, const QImage& logo) {
  if (logo.isNull()) return;
  // Worked in millimetres and hundredths of a millimetre, the units a picture's size is kept in.
  const double scaleWidthMm = canvas.Width() / kTwipsPerMillimetre;
  const double scaleHeightMm = canvas.Height() / kTwipsPerMillimetre;
  const double logoWidthHimetric = logo.width() * kHimetricPerInch / kLogoDpi;
  const double logoHeightHimetric = logo.height() * kHimetricPerInch / kLogoDpi;
  // Hundredths of a millimetre, halved for centring, back to millimetres: (100 mm canvas, 4000
  // logo) gives (10000 - 4000) / 200 = 30 mm.
  const double xMm = (scaleWidthMm * 100 - logoWidthHimetric) / 200;
  const double yMm = (scaleHeightMm * 100 - logoHeightHimetric) / 200;
  // Canvas pixels per inch, used to keep the logo's physical size on screen.
  const double dpi = kTwipsPerInch / canvas.TwipsPerPixel();
  // A canvas narrower than the logo takes it scaled down to fit, centred all the same.
  const double fit =
      std::min(1.0, canvas.Width() / (logoWidthHimetric / kHimetricPerInch * kTwipsPerInch));
  if (fit < 1) {
    // Each side is at least one pixel, so the scaled image is never empty.
    const QSize size(
        std::max(1, static_cast<int>(RoundHalfEven(logo.width() * dpi / kLogoDpi * fit))),
        std::max(1, static_cast<int>(RoundHalfEven(logo.height() * dpi / kLogoDpi * fit))));
    const QImage scaled = logo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double t = canvas.TwipsPerPixel();
    canvas.PaintPicture(scaled, (canvas.Width() - size.width() * t) / 2,
                        (canvas.Height() - size.height() * t) / 2);
    return;
  }
  // At 96 DPI the logo is painted unscaled; otherwise it is resized to the same physical size.
  const QImage natural =
      dpi == kLogoDpi
          ? logo
          : logo.scaled(QSize(static_cast<int>(RoundHalfEven(logo.width() * dpi / kLogoDpi)),
                              static_cast<int>(RoundHalfEven(logo.height() * dpi / kLogoDpi))),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  canvas.PaintPicture(natural, xMm * kTwipsPerMillimetre, yMm * kTwipsPerMillimetre);
}

}  // namespace velmora
