#include "view/window_layout.h"

#include <algorithm>

#include "model/numbers.h"

namespace velmora {

namespace {

constexpr double kTwipsPerMillimetre = kTwipsPerInch / 25.4;
constexpr double kHimetricPerInch = 2540.0;
constexpr double kLogoDpi = 96.0;

}  // namespace

void LayOutCanvas(float formWidth, float formHeight, float statusBarHeight, TwipsRect& picture1) {
  picture1.left = 0;
  picture1.width = formWidth;
  const float height = formHeight - picture1.top - statusBarHeight - kCanvasBottomAllowance;
  if (height > 0) picture1.height = height;
}

bool PlaceNavigator(const TwipsRect& picture1, TwipsRect& picNavigate) {
  if (picNavigate.left == kNavigatorPlacedLeft) return false;
  picNavigate.left = kNavigatorPlacedLeft;
  picNavigate.top = picture1.top;
  const std::optional<std::int16_t> r = RoundToInt16(picture1.height / picNavigate.height);
  if (r && *r != 0) {
    picNavigate.height = picture1.height / *r;
    picNavigate.width = picture1.width / *r;
  }
  return true;
}

void DrawLogo(Canvas& picture1, const QImage& logo) {
  if (logo.isNull()) return;
  // Worked in millimetres and hundredths of a millimetre, the units a picture's size is kept in.
  const double scaleWidthMm = picture1.Width() / kTwipsPerMillimetre;
  const double scaleHeightMm = picture1.Height() / kTwipsPerMillimetre;
  const double logoWidthHimetric = logo.width() * kHimetricPerInch / kLogoDpi;
  const double logoHeightHimetric = logo.height() * kHimetricPerInch / kLogoDpi;
  const double xMm = (scaleWidthMm * 100 - logoWidthHimetric) / 200;
  const double yMm = (scaleHeightMm * 100 - logoHeightHimetric) / 200;
  const double dpi = kTwipsPerInch / picture1.TwipsPerPixel();
  // A canvas narrower than the logo takes it scaled down to fit, centred all the same.
  const double fit =
      std::min(1.0, picture1.Width() / (logoWidthHimetric / kHimetricPerInch * kTwipsPerInch));
  if (fit < 1) {
    const QSize size(
        std::max(1, static_cast<int>(RoundHalfEven(logo.width() * dpi / kLogoDpi * fit))),
        std::max(1, static_cast<int>(RoundHalfEven(logo.height() * dpi / kLogoDpi * fit))));
    const QImage scaled = logo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double t = picture1.TwipsPerPixel();
    picture1.PaintPicture(scaled, (picture1.Width() - size.width() * t) / 2,
                          (picture1.Height() - size.height() * t) / 2);
    return;
  }
  const QImage natural =
      dpi == kLogoDpi
          ? logo
          : logo.scaled(QSize(static_cast<int>(RoundHalfEven(logo.width() * dpi / kLogoDpi)),
                              static_cast<int>(RoundHalfEven(logo.height() * dpi / kLogoDpi))),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  picture1.PaintPicture(natural, xMm * kTwipsPerMillimetre, yMm * kTwipsPerMillimetre);
}

}  // namespace velmora
