#include "app/client_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>

#include "model/numbers.h"

namespace velmora {

namespace {

// The window's height counts its title and menu bars on top of the client area, which the
// canvas's bottom allowance takes into account.
constexpr float kFrameAllowanceHeight = 500;
// The logo at the top right.
constexpr float kLogoLeft = 6480;
constexpr float kLogoWidth = 3900;
constexpr float kLogoHeight = 555;

}  // namespace

int ClientLayout::Px(float twips) const {
  return static_cast<int>(RoundHalfEven(twips / twipsPerPixel_));
}

QSize ClientLayout::DesignSize() const { return QSize(Px(kDesignWidth), Px(kDesignHeight)); }

void ClientLayout::Place(QWidget* widget, const TwipsRect& rect, bool growToText) const {
  QSize size(Px(rect.width), Px(rect.height));
  if (growToText && (qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget))) {
    size = size.expandedTo(widget->sizeHint());
  }
  widget->setGeometry(QRect(QPoint(Px(rect.left), Px(rect.top)), size));
}

void ClientLayout::PlaceLogo(QWidget* logo, float clientWidth) const {
  const float left = std::max(5340.0f, std::min(kLogoLeft, clientWidth - kLogoWidth));
  Place(logo, {left, 0, kLogoWidth, kLogoHeight}, false);
}

bool ClientLayout::LayOut(QSize client, QWidget* statusBar, QWidget* logo) {
  const float width = ToSingle(client.width() * twipsPerPixel_);
  const float height = ToSingle(client.height() * twipsPerPixel_);
  LayOutCanvas(width, ToSingle(height + kFrameAllowanceHeight), statusBar_.height, canvas_);
  // The status bar keeps to the bottom edge at full width, as a docked bar does.
  statusBar_.top = height - statusBar_.height;
  statusBar_.width = width;
  Place(statusBar, statusBar_);
  PlaceLogo(logo, width);
  return PlaceNavigator(canvas_, overview_);
}

}  // namespace velmora
