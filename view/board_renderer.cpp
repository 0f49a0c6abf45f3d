#include "view/board_renderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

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

void DrawCircle(QPainter& p, double cx, double cy, double r) {
  p.drawEllipse(QPointF(cx, cy), r, r);
}

using ShapeFunction = void (*)(QPainter&, double cx, double cy, double reach);

// Draws the shape at every record that visible() lets through, in the record's colour: copied
// from stamps while the shape is small, drawn by QPainter in twips when larger. label(record,
// painter) follows each drawn record, with a painter it may start on the canvas.
template <typename Record, typename Visible, typename Label>
void DrawShapes(const std::vector<Record>& records, Canvas& canvas, StampCache& cache, float reach,
                ShapeFunction shape, Visible visible, Label label) {
  if (records.empty()) return;
  const double t = canvas.TwipsPerPixel();
  const double pixelReach = reach / t;
  QImage& image = canvas.MutableImage();
  PixelStamps& stamps = cache.For(
      pixelReach,
      [pixelReach, shape](QPainter& p, double cx, double cy) { shape(p, cx, cy, pixelReach); });
  const bool stamped = pixelReach <= PixelStamps::kMaxReach;
  QPainter painter;
  for (const Record& record : records) {
    if (!visible(record)) continue;
    const QRgb color = QBColor(record.color);
    if (stamped) {
      stamps.Stamp(image, record.x / t, record.y / t, color);
    } else {
      if (!painter.isActive()) canvas.BeginTwipsPainter(painter);
      painter.setPen(CosmeticPen(color));
      shape(painter, record.x, record.y, reach);
    }
    label(record, painter);
  }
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
  const float w = picture1.Width();
  const float h = picture1.Height();
  const auto inside = [w, h](const PinRecord& pin) {
    const float x = ToSingle(pin.x);
    const float y = ToSingle(pin.y);
    return x > 0 && x < w && y > 0 && y < h;
  };
  const auto label = [&model, &picture1](const PinRecord& pin, QPainter& painter) {
    if (pin.color == model.pinColor) return;
    if (!painter.isActive()) picture1.BeginTwipsPainter(painter);
    picture1.PrintWith(painter, pin.part + "." + pin.name, pin.x, pin.y);
  };
  DrawShapes(model.shownPins(), picture1, picture1.CircleStamps(),
             ToSingle(static_cast<double>(model.scale) / model.pinSize), DrawCircle, inside, label);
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
  const float d = ToSingle(static_cast<double>(model.scale) / model.pinSize);
  const double w = picture1.Width();
  const double h = picture1.Height();
  // Beyond the canvas by more than a pixel's slack, a diamond would be clipped away entirely.
  const double slack = d + 2 * picture1.TwipsPerPixel();
  const auto near = [w, h, slack](const NailRecord& nail) {
    return nail.x >= -slack && nail.y >= -slack && nail.x <= w + slack && nail.y <= h + slack;
  };
  DrawShapes(model.shownNails(), picture1, picture1.DiamondStamps(), d, DrawDiamond, near,
             [](const NailRecord&, QPainter&) {});
}

QImage DrawNavigatorOutline(const BoardModel& model, const Canvas& picture1, Canvas& picNavigate) {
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
  const NavigatorBox box = ComputeNavigatorBox(model, picture1.Width(), picture1.Height(), nW, nH);
  // Before any board there are no extents, and the box has no place to be.
  if (!std::isfinite(box.x1) || !std::isfinite(box.x2) || !std::isfinite(box.y1) ||
      !std::isfinite(box.y2)) {
    return;
  }
  // Clipped to the navigator, so that a canvas larger than the board shows a whole box rather
  // than a lone edge; a view wholly beside the board shows none.
  const double last = nW - picNavigate.TwipsPerPixel();
  const double lastY = nH - picNavigate.TwipsPerPixel();
  const double x1 = std::clamp(std::min(box.x1, box.x2), 0.0, last);
  const double x2 = std::clamp(std::max(box.x1, box.x2), 0.0, last);
  const double y1 = std::clamp(std::min(box.y1, box.y2), 0.0, lastY);
  const double y2 = std::clamp(std::max(box.y1, box.y2), 0.0, lastY);
  if (std::max(box.x1, box.x2) < 0 || std::min(box.x1, box.x2) > last ||
      std::max(box.y1, box.y2) < 0 || std::min(box.y1, box.y2) > lastY) {
    return;
  }
  picNavigate.Box(ToSingle(x1), ToSingle(y1), ToSingle(x2), ToSingle(y2), picNavigate.ForeColor());
}

}  // namespace velmora
