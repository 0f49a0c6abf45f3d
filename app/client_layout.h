#pragma once
// The main window's client area laid out in twips, as the window was designed: the fixed
// captions where the design puts them, and the canvas, the overview, the status bar and the logo
// where they go for the size the client area has.

#include <QSize>
#include <QWidget>

#include "view/window_layout.h"

namespace velmora {

class ClientLayout {
 public:
  // The client area the design was drawn for, in twips.
  static constexpr float kDesignWidth = 9240;
  static constexpr float kDesignHeight = 7260;

  explicit ClientLayout(double twipsPerPixel) : twipsPerPixel_(twipsPerPixel) {}

  int Px(float twips) const;
  // The client area the design was drawn for, in pixels.
  QSize DesignSize() const;

  // Captions and check boxes grow to their text: our fonts are wider than the design's.
  void Place(QWidget* widget, const TwipsRect& rect, bool growToText = true) const;
  // Kept inside the client's right edge, never further left than the side label's end.
  void PlaceLogo(QWidget* logo, float clientWidth) const;

  // Lays the canvas and the status bar out for a client area of this size and places the status
  // bar and the logo; true when the overview was placed now, its first time.
  bool LayOut(QSize client, QWidget* statusBar, QWidget* logo);

  const TwipsRect& Canvas() const { return canvas_; }
  const TwipsRect& Overview() const { return overview_; }
  const TwipsRect& StatusBar() const { return statusBar_; }

 private:
  double twipsPerPixel_;
  TwipsRect canvas_{120, 600, 8895, 6135};
  TwipsRect overview_{1320, 720, 1815, 1455};
  TwipsRect statusBar_{0, 6885, 9240, 375};
};

}  // namespace velmora
