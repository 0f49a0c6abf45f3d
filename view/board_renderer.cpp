#include "view/board_renderer.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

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

enum class ShapeKind { Circle, Diamond };

ShapeFunction ShapeOf(ShapeKind kind) {
  return kind == ShapeKind::Circle ? DrawCircle : DrawDiamond;
}

// Where a redraw's records go. The loops below decide what is drawn, in which order, colour and
// place; a surface decides only how: the canvas with its raster shortcuts, or any paint device
// with plain QPainter shapes. So the screen and an export can never disagree. Coordinates are
// twips; colours are palette indexes except for the outline's and the labels' fixed colours.
class BoardSurface {
 public:
  virtual ~BoardSurface() = default;
  virtual void OutlineSegment(QPointF a, QPointF b) = 0;
  // Announces the shape and its reach (twips from the centre) for the Shape calls that follow.
  virtual void BeginShapes(ShapeKind kind, double reach) = 0;
  virtual void Shape(double x, double y, int color) = 0;
  virtual void Box(double minX, double minY, double maxX, double maxY, int color) = 0;
  // Text in the canvas font and text colour, its top-left corner at (x, y).
  virtual void Label(const QString& text, double x, double y) = 0;
};

// The canvas: small shapes copied from stamps, box edges written as pixel spans, the rest drawn by
// a painter in twips that starts only when something needs it.
class RasterSurface final : public BoardSurface {
 public:
  explicit RasterSurface(Canvas& canvas) : canvas_(canvas), image_(canvas.MutableImage()) {}

  void OutlineSegment(QPointF a, QPointF b) override {
    StartPainter();
    painter_.setPen(CosmeticPen(kOutlineColor));
    painter_.drawLine(a, b);
  }

  void BeginShapes(ShapeKind kind, double reach) override {
    const double pixelReach = reach / canvas_.TwipsPerPixel();
    const ShapeFunction shape = ShapeOf(kind);
    StampCache& cache =
        kind == ShapeKind::Circle ? canvas_.CircleStamps() : canvas_.DiamondStamps();
    stamps_ = &cache.For(pixelReach, [pixelReach, shape](QPainter& p, double cx, double cy) {
      shape(p, cx, cy, pixelReach);
    });
    stamped_ = pixelReach <= PixelStamps::kMaxReach;
    shape_ = shape;
    reach_ = reach;
  }

  void Shape(double x, double y, int color) override {
    const double t = canvas_.TwipsPerPixel();
    if (stamped_) {
      stamps_->Stamp(image_, x / t, y / t, QBColor(color));
    } else {
      StartPainter();
      painter_.setPen(CosmeticPen(QBColor(color)));
      shape_(painter_, x, y, reach_);
    }
  }

  void Box(double minX, double minY, double maxX, double maxY, int color) override {
    const double t = canvas_.TwipsPerPixel();
    const QRgb rgb = QBColor(color);
    const int left = PixelOf(minX, t);
    const int right = PixelOf(maxX, t);
    const int top = PixelOf(minY, t);
    const int bottom = PixelOf(maxY, t);
    HorizontalSpan(image_, top, left, right, rgb);
    HorizontalSpan(image_, bottom, left, right, rgb);
    VerticalSpan(image_, left, top, bottom, rgb);
    VerticalSpan(image_, right, top, bottom, rgb);
  }

  void Label(const QString& text, double x, double y) override {
    StartPainter();
    canvas_.PrintWith(painter_, text, x, y);
  }

 private:
  void StartPainter() {
    if (!painter_.isActive()) canvas_.BeginTwipsPainter(painter_);
  }

  Canvas& canvas_;
  QImage& image_;
  QPainter painter_;
  PixelStamps* stamps_ = nullptr;
  bool stamped_ = true;
  ShapeFunction shape_ = DrawCircle;
  double reach_ = 0;
};

// Any paint device: every record a QPainter shape (ellipse, four lines, rectangle, text), in the
// painter's coordinates, which are the canvas's pixels.
class VectorSurface final : public BoardSurface {
 public:
  VectorSurface(QPainter& painter, const Canvas& canvas, BoardPalette palette)
      : painter_(painter), t_(canvas.TwipsPerPixel()), palette_(palette) {
    // The canvas's font at the canvas's size: a device of another resolution gets the point size
    // that makes it as many canvas pixels high.
    font_ = canvas.Font();
    const double canvasDpi = kTwipsPerInch / t_;
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    if (font_.pointSizeF() > 0 && deviceDpi > 0) {
      font_.setPointSizeF(font_.pointSizeF() * canvasDpi / deviceDpi);
    }
    ascent_ = canvas.FontMetrics().ascent();
    labelColor_ = Colour(canvas.ForeColor());
    painter_.setBrush(Qt::NoBrush);
  }

  void OutlineSegment(QPointF a, QPointF b) override {
    SetPen(Colour(kOutlineColor));
    painter_.drawLine(a / t_, b / t_);
  }

  void BeginShapes(ShapeKind kind, double reach) override {
    shape_ = ShapeOf(kind);
    reach_ = reach / t_;
  }

  void Shape(double x, double y, int color) override {
    SetPen(Colour(QBColor(color)));
    shape_(painter_, x / t_, y / t_, reach_);
  }

  void Box(double minX, double minY, double maxX, double maxY, int color) override {
    SetPen(Colour(QBColor(color)));
    painter_.drawRect(QRectF(QPointF(minX / t_, minY / t_), QPointF(maxX / t_, maxY / t_)));
  }

  void Label(const QString& text, double x, double y) override {
    painter_.setFont(font_);
    painter_.setPen(QColor::fromRgb(labelColor_));
    painter_.drawText(QPointF(x / t_, y / t_ + ascent_), text);
  }

 private:
  QRgb Colour(QRgb screen) const {
    return palette_ == BoardPalette::Paper ? PaperColor(screen) : screen;
  }

  // One canvas pixel wide, as the screen's lines are, whatever the device's resolution.
  void SetPen(QRgb color) {
    QPen pen{QColor::fromRgb(color)};
    pen.setWidthF(1.0);
    pen.setCosmetic(false);
    painter_.setPen(pen);
  }

  QPainter& painter_;
  double t_;
  BoardPalette palette_;
  QFont font_;
  double ascent_ = 0;
  QRgb labelColor_ = 0;
  ShapeFunction shape_ = DrawCircle;
  double reach_ = 0;
};

// Consecutive points joined in the outline's colour, every coordinate moved by offset and divided
// by divisor; no line closes the outline.
void OutlineOn(const std::vector<OutlinePoint>& outline, double divisor, DrawOffset o,
               BoardSurface& surface) {
  const ListIndex n = Count(outline);
  for (ListIndex i = 0; i + 1 < n; ++i) {
    const OutlinePoint& a = outline[static_cast<size_t>(i)];
    const OutlinePoint& b = outline[static_cast<size_t>(i) + 1];
    surface.OutlineSegment(QPointF((a.x + o.x) / divisor, (a.y + o.y) / divisor),
                           QPointF((b.x + o.x) / divisor, (b.y + o.y) / divisor));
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

// A pin's reach from its centre, in twips.
double PinReach(const BoardModel& model) {
  return ToSingle(static_cast<double>(model.scale) / model.pinSize);
}

QString PinLabel(const PinRecord& pin) { return pin.part + "." + pin.name; }

// The colour a record is drawn in: its own, dimmed while a net is lit and it is not on it.
int ColourShown(const BoardModel& model, int color, int base) {
  return model.dimUnmarked && color == base ? kQBDarkGrey : color;
}

// among, when given, lists ascending the indexes of the pins that may show; the rest are not
// looked at.
void PinsOn(const BoardModel& model, const Canvas& canvas, DrawOffset o, BoardSurface& surface,
            const std::vector<ListIndex>* among = nullptr) {
  const std::vector<PinRecord>& pins = model.shownPins();
  if (pins.empty()) return;
  const float w = canvas.Width();
  const float h = canvas.Height();
  surface.BeginShapes(ShapeKind::Circle, PinReach(model));
  const ListIndex n = among ? Count(*among) : Count(pins);
  for (ListIndex i = 0; i < n; ++i) {
    const PinRecord& pin = pins[static_cast<size_t>(among ? (*among)[static_cast<size_t>(i)] : i)];
    const double px = pin.x + o.x;
    const double py = pin.y + o.y;
    const float x = ToSingle(px);
    const float y = ToSingle(py);
    if (!(x > 0 && x < w && y > 0 && y < h)) continue;
    surface.Shape(px, py, ColourShown(model, pin.color, model.pinColor));
    if (pin.color != model.pinColor) surface.Label(PinLabel(pin), px, py);
  }
}

void PartsOn(const BoardModel& model, const Canvas& canvas, bool showPartName, DrawOffset o,
             BoardSurface& surface) {
  const double w = canvas.Width();
  const double h = canvas.Height();
  for (const PartBox& box : model.shownParts()) {
    const double x1 = box.x1 + o.x;
    const double y1 = box.y1 + o.y;
    const double x2 = box.x2 + o.x;
    const double y2 = box.y2 + o.y;
    const double minX = std::min(x1, x2);
    const double maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2);
    const double maxY = std::max(y1, y2);
    // A box wholly beyond the canvas would be clipped away.
    if (maxX >= 0 && maxY >= 0 && minX < w && minY < h) {
      surface.Box(minX, minY, maxX, maxY, ColourShown(model, box.color, model.partColor));
    }
    // The name starts at corner (x1, y1): the top-left as loaded, the top-right once turned.
    if ((showPartName || box.color != model.partColor) && TextMayShow(canvas, box.name, x1, y1)) {
      surface.Label(box.name, x1, y1);
    }
  }
}

void NailsOn(const BoardModel& model, const Canvas& canvas, DrawOffset o, BoardSurface& surface) {
  const std::vector<NailRecord>& nails = model.shownNails();
  if (nails.empty()) return;
  const double d = PinReach(model);
  const double w = canvas.Width();
  const double h = canvas.Height();
  // Beyond the canvas by more than a pixel's slack, a diamond would be clipped away entirely.
  const double slack = d + 2 * canvas.TwipsPerPixel();
  surface.BeginShapes(ShapeKind::Diamond, d);
  for (const NailRecord& nail : nails) {
    const double x = nail.x + o.x;
    const double y = nail.y + o.y;
    if (x >= -slack && y >= -slack && x <= w + slack && y <= h + slack) {
      surface.Shape(x, y, ColourShown(model, nail.color, model.pinColor));
    }
  }
}

}  // namespace

void RedrawBoard(const BoardModel& model, Canvas& canvas, Canvas& overview,
                 const QImage& boardImage, bool showPartName, DrawOffset offset,
                 const std::vector<ListIndex>* pinsAmong) {
  canvas.Cls();
  DrawOutline(model, canvas, offset);
  DrawPins(model, canvas, offset, pinsAmong);
  DrawParts(model, canvas, showPartName, offset);
  DrawNails(model, canvas, offset);
  DrawNavigator(model, canvas, overview, boardImage);
}

void DrawOutline(const BoardModel& model, Canvas& canvas, DrawOffset offset) {
  RasterSurface surface(canvas);
  OutlineOn(model.outline, 1, offset, surface);
}

void DrawPins(const BoardModel& model, Canvas& canvas, DrawOffset offset,
              const std::vector<ListIndex>* among) {
  RasterSurface surface(canvas);
  PinsOn(model, canvas, offset, surface, among);
}

void DrawParts(const BoardModel& model, Canvas& canvas, bool showPartName, DrawOffset offset) {
  RasterSurface surface(canvas);
  PartsOn(model, canvas, showPartName, offset, surface);
}

void DrawNails(const BoardModel& model, Canvas& canvas, DrawOffset offset) {
  RasterSurface surface(canvas);
  NailsOn(model, canvas, offset, surface);
}

namespace {

// A layer may take up to four canvases' worth of pixels, and never more than a 4K screen's.
constexpr double kLayerCanvases = 4;
constexpr double kMaxLayerPixels = 3840.0 * 2160;
// Pixels beyond the farthest record: the edge pixels of stamps and the overhang of text.
constexpr double kLayerMargin = 4;

// The extent, in twips, of everything the side shown draws.
struct Extent {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  void Add(double x0, double y0, double x1, double y1) {
    minX = std::min(minX, x0);
    minY = std::min(minY, y0);
    maxX = std::max(maxX, x1);
    maxY = std::max(maxY, y1);
  }
};

Extent ExtentOf(const BoardModel& model, const Canvas& canvas, bool showPartName) {
  const double t = canvas.TwipsPerPixel();
  const QFontMetricsF& metrics = canvas.FontMetrics();
  const double textHeight = metrics.height() * t;
  const auto text = [&](const QString& label, double x, double y) {
    return std::pair(x + metrics.horizontalAdvance(label) * t, y + textHeight);
  };
  const double reach = PinReach(model);
  const SideLists<true> side = model.Shown();
  Extent e;
  for (const OutlinePoint& p : model.outline) e.Add(p.x, p.y, p.x, p.y);
  for (const PinRecord& pin : side.pins) {
    e.Add(pin.x - reach, pin.y - reach, pin.x + reach, pin.y + reach);
    if (pin.color != model.pinColor) {
      const auto [right, bottom] = text(PinLabel(pin), pin.x, pin.y);
      e.Add(pin.x, pin.y, right, bottom);
    }
  }
  for (const PartBox& box : side.parts) {
    e.Add(std::min(box.x1, box.x2), std::min(box.y1, box.y2), std::max(box.x1, box.x2),
          std::max(box.y1, box.y2));
    if (showPartName || box.color != model.partColor) {
      const auto [right, bottom] = text(box.name, box.x1, box.y1);
      e.Add(box.x1, box.y1, right, bottom);
    }
  }
  for (const NailRecord& nail : side.nails) {
    e.Add(nail.x - reach, nail.y - reach, nail.x + reach, nail.y + reach);
  }
  return e;
}

}  // namespace

bool BoardLayer::DrawPanned(const BoardModel& model, DrawOffset offset, Canvas& canvas,
                            bool showPartName) {
  if (!canvas.Picture().isNull()) return false;
  const Key key{model.scale,       model.showingTop,   showPartName,
                model.dimUnmarked, canvas.PixelSize(), canvas.TwipsPerPixel()};
  if (layer_ && !(key_ == key)) Drop();
  if (!layer_) {
    const SideLists<true> side = model.Shown();
    if (Count(side.pins) + Count(side.parts) + Count(side.nails) < kMinRecords) return false;
    // A view refused once stays refused while only pans follow: its extent cannot change.
    if (refused_ && *refused_ == key) return false;
    if (!Build(model, offset, canvas, showPartName)) {
      refused_ = key;
      return false;
    }
    key_ = key;
  }
  const double t = key.twipsPerPixel;
  const double sx = (model.boardRefX - refX_) / t;
  const double sy = (model.boardRefY - refY_) / t;
  const double nx = std::round(sx);
  const double ny = std::round(sy);
  if (!(std::abs(sx - nx) < 1e-3 && std::abs(sy - ny) < 1e-3)) return false;
  // Far beyond the canvas the layer shows nothing; the clamp keeps the arithmetic in range.
  const QImage& from = layer_->Image();
  QImage& to = canvas.MutableImage();
  const int x0 = static_cast<int>(std::clamp(left_ + nx, -1.0e6, 1.0e6));
  const int y0 = static_cast<int>(std::clamp(top_ + ny, -1.0e6, 1.0e6));
  const int firstX = std::clamp(x0, 0, to.width());
  const int lastX = std::clamp(x0 + from.width(), firstX, to.width());
  // Each pixel written once: the layer where it lies, the background (no picture: see above)
  // elsewhere.
  const QRgb back = canvas.BackColor();
  for (int y = 0; y < to.height(); ++y) {
    auto* target = reinterpret_cast<QRgb*>(to.scanLine(y));
    if (y < y0 || y >= y0 + from.height() || firstX == lastX) {
      std::fill(target, target + to.width(), back);
      continue;
    }
    const auto* source = reinterpret_cast<const QRgb*>(from.constScanLine(y - y0));
    std::fill(target, target + firstX, back);
    std::copy(source + (firstX - x0), source + (lastX - x0), target + firstX);
    std::fill(target + lastX, target + to.width(), back);
  }
  return true;
}

void BoardLayer::Drop() {
  layer_.reset();
  refused_.reset();
}

bool BoardLayer::Build(const BoardModel& model, DrawOffset offset, const Canvas& canvas,
                       bool showPartName) {
  const double t = canvas.TwipsPerPixel();
  const Extent e = ExtentOf(model, canvas, showPartName);
  const double left = std::floor((e.minX + offset.x) / t) - kLayerMargin;
  const double top = std::floor((e.minY + offset.y) / t) - kLayerMargin;
  const double right = std::ceil((e.maxX + offset.x) / t) + kLayerMargin;
  const double bottom = std::ceil((e.maxY + offset.y) / t) + kLayerMargin;
  const double width = right - left;
  const double height = bottom - top;
  const QSize pixels = canvas.PixelSize();
  const double budget =
      std::min(kMaxLayerPixels, kLayerCanvases * pixels.width() * pixels.height());
  // Not finite, or larger than the memory a layer may take: the canvas is drawn directly.
  if (!(width * height <= budget) || std::abs(left) > 1.0e6 || std::abs(top) > 1.0e6) return false;
  auto layer = std::make_unique<Canvas>(canvas.BackColor(), canvas.ForeColor());
  layer->SetTwipsPerPixel(t);
  layer->SetFont(canvas.Font());
  layer->ResizePixels(QSize(static_cast<int>(width), static_cast<int>(height)));
  layer->Cls();
  // The records where they lie on the canvas, moved so the layer's top-left pixel is the origin.
  const DrawOffset o{offset.x - left * t, offset.y - top * t};
  DrawOutline(model, *layer, o);
  DrawPins(model, *layer, o);
  DrawParts(model, *layer, showPartName, o);
  DrawNails(model, *layer, o);
  layer_ = std::move(layer);
  refX_ = model.boardRefX;
  refY_ = model.boardRefY;
  left_ = static_cast<int>(left);
  top_ = static_cast<int>(top);
  return true;
}

void PaintBoard(QPainter& painter, const BoardModel& model, const Canvas& canvas, bool showPartName,
                BoardPalette palette) {
  const QRgb back = palette == BoardPalette::Paper ? kPaperBackColor : canvas.BackColor();
  painter.fillRect(QRectF(QPointF(0, 0), QSizeF(canvas.PixelSize())), QColor::fromRgb(back));
  painter.save();
  painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(canvas.PixelSize())), Qt::IntersectClip);
  VectorSurface surface(painter, canvas, palette);
  OutlineOn(model.outline, 1, {}, surface);
  PinsOn(model, canvas, {}, surface);
  PartsOn(model, canvas, showPartName, {}, surface);
  NailsOn(model, canvas, {}, surface);
  painter.restore();
}

QImage DrawNavigatorOutline(const BoardModel& model, const Canvas& canvas, Canvas& overview) {
  // A navigator wider than twice the canvas would give k = 0; it then takes the canvas's scale.
  const std::int32_t k =
      std::max<std::int32_t>(1, RoundToInt32(canvas.Width() / overview.Width()).value_or(1));
  overview.SetPicture(QImage());
  overview.Cls();
  {
    RasterSurface surface(overview);
    OutlineOn(model.outline, k, {}, surface);
  }
  return overview.Image();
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

void DrawNavigator(const BoardModel& model, const Canvas& canvas, Canvas& overview,
                   const QImage& boardImage) {
  overview.Cls();
  const float nW = overview.Width();
  const float nH = overview.Height();
  if (model.showingTop) {
    overview.SetPicture(boardImage);
  } else {
    overview.SetPicture(QImage());
    overview.PaintPicture(boardImage, 0, 0, nW, nH, nW, 0, -nW, nH);
  }
  const NavigatorBox box = ComputeNavigatorBox(model, canvas.Width(), canvas.Height(), nW, nH);
  // Before any board there are no extents, and the box has no place to be.
  if (!std::isfinite(box.x1) || !std::isfinite(box.x2) || !std::isfinite(box.y1) ||
      !std::isfinite(box.y2)) {
    return;
  }
  // Clipped to the navigator, so that a canvas larger than the board shows a whole box rather
  // than a lone edge; a view wholly beside the board shows none.
  const double last = nW - overview.TwipsPerPixel();
  const double lastY = nH - overview.TwipsPerPixel();
  const double x1 = std::clamp(std::min(box.x1, box.x2), 0.0, last);
  const double x2 = std::clamp(std::max(box.x1, box.x2), 0.0, last);
  const double y1 = std::clamp(std::min(box.y1, box.y2), 0.0, lastY);
  const double y2 = std::clamp(std::max(box.y1, box.y2), 0.0, lastY);
  if (std::max(box.x1, box.x2) < 0 || std::min(box.x1, box.x2) > last ||
      std::max(box.y1, box.y2) < 0 || std::min(box.y1, box.y2) > lastY) {
    return;
  }
  overview.Box(ToSingle(x1), ToSingle(y1), ToSingle(x2), ToSingle(y2), overview.ForeColor());
}

}  // namespace velmora
