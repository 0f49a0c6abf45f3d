#include "view/board_renderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "model/numbers.h"
#include "view/palette.h"
#include "view/pixel_stamps.h"

namespace velmora {

namespace {

// A nail: a square standing on a corner, its corners r from the centre.
void DrawDiamond(QPainter& p, double cx, double cy, double r) {
  p.drawLine(QPointF(cx, cy - r), QPointF(cx - r, cy));
  p.drawLine(QPointF(cx - r, cy), QPointF(cx, cy + r));
  p.drawLine(QPointF(cx, cy + r), QPointF(cx + r, cy));
  p.drawLine(QPointF(cx + r, cy), QPointF(cx, cy - r));
}

// One pixel row or column of a box edge, clipped to the image.
void HorizontalSpan(QImage& image, int y, int x0, int x1, QRgb color) {
  if (y < 0 || y >= image.height()) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, image.width() - 1);
  if (x0 > x1) return;
  auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
  std::fill(line + x0, line + x1 + 1, color);
}

void VerticalSpan(QImage& image, int x, int y0, int y1, QRgb color) {
  if (x < 0 || x >= image.width()) return;
  y0 = std::max(y0, 0);
  y1 = std::min(y1, image.height() - 1);
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (int y = y0; y <= y1; ++y) reinterpret_cast<QRgb*>(bits + y * stride)[x] = color;
}

// Pixel index of a twips coordinate, clamped so that far-off coordinates stay representable.
int PixelOf(double twips, double twipsPerPixel) {
  const double p = std::floor(twips / twipsPerPixel);
  return std::isnan(p) ? -1 : static_cast<int>(std::clamp(p, -1.0e6, 1.0e6));
}

// Stamps of the size last drawn. Drawing happens on the one user-interface thread.
struct StampCache {
  double reach = -1;
  std::unique_ptr<PixelStamps> stamps;
};
StampCache circleStamps;
StampCache diamondStamps;

PixelStamps& CachedStamps(StampCache& cache, double reach, PixelStamps::Shape shape) {
  if (!cache.stamps || cache.reach != reach) {
    cache.stamps = std::make_unique<PixelStamps>(reach, std::move(shape));
    cache.reach = reach;
  }
  return *cache.stamps;
}

// Consecutive points joined in the outline's colour, every coordinate divided by divisor; no
// line closes the outline.
void DrawOutlineScaled(const std::vector<OutlinePoint>& outline, Canvas& canvas, double divisor) {
  const ListIndex n = Count(outline);
  if (n < 2) return;
  QPainter painter;
  canvas.BeginTwipsPainter(painter);
  painter.setPen(CosmeticPen(kOutlineColor));
  for (ListIndex i = 0; i + 1 < n; ++i) {
    const OutlinePoint& a = outline[static_cast<size_t>(i)];
    const OutlinePoint& b = outline[static_cast<size_t>(i) + 1];
    painter.drawLine(QPointF(a.x / divisor, a.y / divisor), QPointF(b.x / divisor, b.y / divisor));
  }
}

// Text starts at its top-left corner and runs right and down: it cannot show when that corner
// lies past the right or bottom edge, or far enough above or left of the canvas.
bool TextMayShow(const Canvas& canvas, const QString& text, double x, double y) {
  if (x >= canvas.Width() || y >= canvas.Height()) return false;
  const QFontMetricsF& metrics = canvas.FontMetrics();
  const double t = canvas.TwipsPerPixel();
  if (y + metrics.height() * t < 0) return false;
  return x >= 0 || x + metrics.horizontalAdvance(text) * t >= 0;
}

}  // namespace

void RedrawBoard(const BoardModel& model, Canvas& picture1, Canvas& picNavigate,
                 const QImage& boardImage, bool showPartName) {
  // A picture installed as background by the drag box goes with the clear (which the Cls that
  // follows does anyway when there is none).
  if (!picture1.Picture().isNull()) picture1.SetPicture(QImage());
  picture1.Cls();
  DrawOutline(model, picture1);
  DrawPins(model, picture1);
  DrawParts(model, picture1, showPartName);
  DrawNails(model, picture1);
  DrawNavigator(model, picture1, picNavigate, boardImage);
}

void DrawOutline(const BoardModel& model, Canvas& picture1) {
  DrawOutlineScaled(model.outline, picture1, 1);
}

void DrawPins(const BoardModel& model, Canvas& picture1) {
  const std::vector<PinRecord>& pins = model.shownPins();
  if (pins.empty()) return;
  const float w = picture1.Width();
  const float h = picture1.Height();
  const double t = picture1.TwipsPerPixel();
  const float radius = ToSingle(static_cast<double>(model.scale) / model.pinSize);
  const double pixelRadius = radius / t;
  QImage& image = picture1.MutableImage();
  PixelStamps& stamps = CachedStamps(circleStamps, pixelRadius, [pixelRadius](QPainter& p,
                                                                               double cx,
                                                                               double cy) {
    p.drawEllipse(QPointF(cx, cy), pixelRadius, pixelRadius);
  });
  const bool stamped = pixelRadius <= PixelStamps::kMaxReach;
  QPainter painter;
  for (const PinRecord& pin : pins) {
    const float x = ToSingle(pin.x);
    const float y = ToSingle(pin.y);
    if (!(x > 0 && x < w && y > 0 && y < h)) continue;
    const QRgb color = QBColor(pin.color);
    const bool labelled = pin.color != model.pinColor;
    if (stamped) {
      stamps.Stamp(image, pin.x / t, pin.y / t, color);
    } else {
      if (!painter.isActive()) picture1.BeginTwipsPainter(painter);
      painter.setPen(CosmeticPen(color));
      painter.drawEllipse(QPointF(pin.x, pin.y), radius, radius);
    }
    if (labelled) {
      if (!painter.isActive()) picture1.BeginTwipsPainter(painter);
      picture1.PrintWith(painter, pin.part + "." + pin.name, pin.x, pin.y);
    }
  }
}

void DrawParts(const BoardModel& model, Canvas& picture1, bool showPartName) {
  const std::vector<PartBox>& parts = model.shownParts();
  if (parts.empty()) return;
  const double t = picture1.TwipsPerPixel();
  const double w = picture1.Width();
  const double h = picture1.Height();
  QImage& image = picture1.MutableImage();
  QPainter painter;
  for (const PartBox& box : parts) {
    const QRgb color = QBColor(box.color);
    const double minX = std::min(box.x1, box.x2);
    const double maxX = std::max(box.x1, box.x2);
    const double minY = std::min(box.y1, box.y2);
    const double maxY = std::max(box.y1, box.y2);
    // A box wholly beyond the canvas would be clipped away.
    if (maxX >= 0 && maxY >= 0 && minX < w && minY < h) {
      const int left = PixelOf(minX, t);
      const int right = PixelOf(maxX, t);
      const int top = PixelOf(minY, t);
      const int bottom = PixelOf(maxY, t);
      HorizontalSpan(image, top, left, right, color);
      HorizontalSpan(image, bottom, left, right, color);
      VerticalSpan(image, left, top, bottom, color);
      VerticalSpan(image, right, top, bottom, color);
    }
    // The name starts at corner (x1, y1): the top-left as loaded, the top-right once turned.
    if ((showPartName || box.color != model.partColor) &&
        TextMayShow(picture1, box.name, box.x1, box.y1)) {
      if (!painter.isActive()) picture1.BeginTwipsPainter(painter);
      picture1.PrintWith(painter, box.name, box.x1, box.y1);
    }
  }
}

void DrawNails(const BoardModel& model, Canvas& picture1) {
  const std::vector<NailRecord>& nails = model.shownNails();
  if (nails.empty()) return;
  const double t = picture1.TwipsPerPixel();
  const float d = ToSingle(static_cast<double>(model.scale) / model.pinSize);
  const double pixelReach = d / t;
  const double w = picture1.Width();
  const double h = picture1.Height();
  QImage& image = picture1.MutableImage();
  PixelStamps& stamps = CachedStamps(diamondStamps, pixelReach, [pixelReach](QPainter& p,
                                                                              double cx,
                                                                              double cy) {
    DrawDiamond(p, cx, cy, pixelReach);
  });
  const bool stamped = pixelReach <= PixelStamps::kMaxReach;
  // Beyond the canvas by more than a pixel's slack, a diamond would be clipped away entirely.
  const double slack = d + 2 * t;
  QPainter painter;
  for (const NailRecord& nail : nails) {
    if (!(nail.x >= -slack && nail.y >= -slack && nail.x <= w + slack && nail.y <= h + slack)) {
      continue;
    }
    const QRgb color = QBColor(nail.color);
    if (stamped) {
      stamps.Stamp(image, nail.x / t, nail.y / t, color);
      continue;
    }
    if (!painter.isActive()) picture1.BeginTwipsPainter(painter);
    painter.setPen(CosmeticPen(color));
    DrawDiamond(painter, nail.x, nail.y, d);
  }
}

QImage DrawNavigatorOutline(const BoardModel& model, const Canvas& picture1,
                            Canvas& picNavigate) {
  // A navigator wider than twice the canvas would give k = 0; it then takes the canvas's scale.
  const std::int32_t k =
      std::max<std::int32_t>(1, RoundToInt32(picture1.Width() / picNavigate.Width()).value_or(1));
  picNavigate.SetPicture(QImage());
  picNavigate.Cls();
  DrawOutlineScaled(model.outline, picNavigate, k);
  return picNavigate.Image();
}

NavigatorBox ComputeNavigatorBox(const BoardModel& model, float canvasWidth, float canvasHeight,
                                 float navigatorWidth, float navigatorHeight) {
  const double kx = 0.9 / (model.scale * model.boardExtentX);
  const double ky = 0.9 / (model.scale * model.boardExtentY);
  NavigatorBox box;
  box.x1 = (0.5 - model.boardRefX * kx) * navigatorWidth;
  box.x2 = (0.5 - (model.boardRefX - canvasWidth) * kx) * navigatorWidth;
  box.y1 = (0.5 - model.boardRefY * ky) * navigatorHeight;
  box.y2 = (0.5 - (model.boardRefY - canvasHeight) * ky) * navigatorHeight;
  return box;
}

void DrawNavigator(const BoardModel& model, const Canvas& picture1, Canvas& picNavigate,
                   const QImage& boardImage) {
  picNavigate.Cls();
  const float nW = picNavigate.Width();
  const float nH = picNavigate.Height();
  if (model.showingTop) {
    picNavigate.SetPicture(boardImage);
  } else {
    picNavigate.SetPicture(QImage());
    picNavigate.PaintPicture(boardImage, 0, 0, nW, nH, nW, 0, -nW, nH);
  }
  const NavigatorBox box =
      ComputeNavigatorBox(model, picture1.Width(), picture1.Height(), nW, nH);
  // Before any board there are no extents, and the box has no place to be.
  if (!std::isfinite(box.x1) || !std::isfinite(box.x2) || !std::isfinite(box.y1) ||
      !std::isfinite(box.y2)) {
    return;
  }
  picNavigate.Box(ToSingle(box.x1), ToSingle(box.y1), ToSingle(box.x2), ToSingle(box.y2),
                  picNavigate.ForeColor());
}

}  // namespace velmora
