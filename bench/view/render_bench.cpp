// Times a full redraw of a large synthetic board against the plain way of drawing the same
// scene with one QPainter call per element, in the same run, and says how far the two pictures
// differ. Run by hand:  QT_QPA_PLATFORM=offscreen build/bench/view/render_bench

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/numbers.h"
#include "view/board_view.h"

using namespace velmora;

namespace {

// Canvas coordinates are in units of 1/kTpp pixel, so the 1920 × 1080 canvas spans 28,800 ×
// 16,200.
constexpr double kTpp = 15.0;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// 20,000 parts of 5 pins each on a board of 9 x 6 units, 10,000 nails, a closed outline; both
// sides alike. Coordinates are fitted to the canvas the way a load fits them.
BoardModel MakeBoard() {
  BoardModel model;
  model.showingTop = true;
  const double w = kWidth * kTpp;
  const double h = kHeight * kTpp;
  model.boardExtentX = 9;
  model.boardExtentY = 6;
  // With w/9 = 3200 and h/6 = 2700, the scale is round(0.9 × 2700) = 2430, which gives ox = 14400
  // − 10935 = 3465 and oy = 8100 − 7290 = 810, centring the board.
  model.scale = static_cast<std::int32_t>(RoundHalfEven(0.9 * std::min(w / 9, h / 6)));
  const double s = model.scale;
  const double ox = w / 2 - 4.5 * s;
  const double oy = h / 2 - 3 * s;
  model.boardRefX = w / 2;
  model.boardRefY = h / 2;
  // The first corner is repeated at the end, so the five points make four closed edges.
  for (const auto& [x, y] :
       std::vector<std::pair<double, double>>{{0, 0}, {9, 0}, {9, 6}, {0, 6}, {0, 0}}) {
    model.outline.push_back({ox + x * s, oy + y * s, 0});
  }
  QRandomGenerator random(42);
  // The parts lie on a grid of 200 columns by 100 rows, with px from 0.1 to 8.856 and py from 0.1
  // to 5.842, all inside the 9 × 6 board.
  for (int part = 0; part < 20000; ++part) {
    const double px = 0.1 + (part % 200) * 0.0440;
    const double py = 0.1 + (part / 200) * 0.0580;
    PartBox box;
    box.name = QString("U%1").arg(part);
    // Every 97th part gets the highlight colour, which in PlainRedraw is the one case that draws a
    // part label.
    box.color = part % 97 == 0 ? model.partHighlightColor : model.partColor;
    const double d = model.partBoxFactor * s / model.pinSize;
    box.x1 = ox + px * s - d;
    box.x2 = ox + (px + 0.03) * s + d;
    box.y1 = oy + py * s - d;
    box.y2 = oy + (py + 0.03) * s + d;
    model.topParts.push_back(box);
    for (int pin = 0; pin < 5; ++pin) {
      PinRecord record;
      // A part's five pins step 0.0075 along x and alternate between two rows 0.03 apart.
      record.x = ox + (px + pin * 0.0075) * s;
      record.y = oy + (py + (pin % 2) * 0.03) * s;
      record.part = box.name;
      record.name = QString::number(pin + 1);
      record.pin = static_cast<std::int16_t>(pin + 1);
      record.color = model.pinColor;
      model.topPins.push_back(record);
    }
  }
  for (int i = 0; i < 10000; ++i) {
    NailRecord nail;
    // The fixed seed places the same random nails on every run; every 50th nail is highlighted.
    nail.x = ox + random.bounded(9.0) * s;
    nail.y = oy + random.bounded(6.0) * s;
    nail.color = i % 50 == 0 ? model.highlightColor : model.pinColor;
    model.topNails.push_back(nail);
  }
  // A single highlighted pin, so that exactly one pin label is drawn.
  model.topPins[4242].color = model.highlightColor;
  return model;
}

// Everything the renderer draws, one QPainter call per element.
void PlainRedraw(const BoardModel& model, QImage& image, const QFont& canvasFont) {
  image.fill(kCanvasBackColor);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Scaling by 1/kTpp lets the model's coordinates be drawn as they are.
  p.scale(1 / kTpp, 1 / kTpp);
  p.setBrush(Qt::NoBrush);
  const auto pen = [](QRgb color) {
    QPen result{QColor::fromRgb(color)};
    // A width-0 pen is Qt's cosmetic one-pixel pen, which stays one pixel wide under the scale.
    result.setWidth(0);
    return result;
  };
  const QFont font = canvasFont;
  // The ascent is measured against the image as paint device; this is why main copies the canvas's
  // dots per metre onto the plain image.
  const double ascent = QFontMetricsF(font, &image).ascent();
  const auto label = [&](const QString& text, double x, double y) {
    p.save();
    // Labels are drawn in pixel space, outside the scale, so the font keeps its pixel size; adding
    // the ascent puts the text's top at the point.
    p.resetTransform();
    p.setFont(font);
    p.setPen(QColor::fromRgb(kCanvasForeColor));
    p.drawText(QPointF(x / kTpp, y / kTpp + ascent), text);
    p.restore();
  };
  p.setPen(pen(kOutlineColor));
  for (size_t i = 0; i + 1 < model.outline.size(); ++i) {
    p.drawLine(QPointF(model.outline[i].x, model.outline[i].y),
               QPointF(model.outline[i + 1].x, model.outline[i + 1].y));
  }
  const float w = ToSingle(image.width() * kTpp);
  const float h = ToSingle(image.height() * kTpp);
  // The radius is cast through float, matching the single-precision values used for the pin and
  // nail sizes.
  const double r = static_cast<float>(static_cast<double>(model.scale) / model.pinSize);
  for (const PinRecord& pin : model.topPins) {
    const float x = ToSingle(pin.x);
    const float y = ToSingle(pin.y);
    // Pins strictly inside the canvas are drawn; one exactly on an edge, or beyond it, is skipped.
    if (!(x > 0 && x < w && y > 0 && y < h)) continue;
    p.setPen(pen(QBColor(pin.color)));
    p.drawEllipse(QPointF(pin.x, pin.y), r, r);
    if (pin.color != model.pinColor) label(pin.part + "." + pin.name, pin.x, pin.y);
  }
  for (const PartBox& box : model.topParts) {
    p.setPen(pen(QBColor(box.color)));
    p.drawRect(QRectF(QPointF(box.x1, box.y1), QPointF(box.x2, box.y2)).normalized());
    if (box.color != model.partColor) label(box.name, box.x1, box.y1);
  }
  // Each nail is drawn as a diamond of four lines, with corners r above, left, below and right of
  // its centre.
  for (const NailRecord& nail : model.topNails) {
    p.setPen(pen(QBColor(nail.color)));
    const double x = nail.x;
    const double y = nail.y;
    p.drawLine(QPointF(x, y - r), QPointF(x - r, y));
    p.drawLine(QPointF(x - r, y), QPointF(x, y + r));
    p.drawLine(QPointF(x, y + r), QPointF(x + r, y));
    p.drawLine(QPointF(x + r, y), QPointF(x, y - r));
  }
}

// Runs f the given number of times and returns the median in milliseconds; with 15 runs that is
// sorted element 7.
template <typename F>
double MedianMs(F&& f, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    f();
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Scales every coordinate about the canvas centre; the factor applies to the model as it stands,
// so calls compound.
void Zoom(BoardModel& model, double factor) {
  const double cx = kWidth * kTpp / 2;
  const double cy = kHeight * kTpp / 2;
  const auto scale = [&](double& x, double& y) {
    x = cx + (x - cx) * factor;
    y = cy + (y - cy) * factor;
  };
  for (auto& p : model.outline) scale(p.x, p.y);
  for (auto& p : model.topPins) scale(p.x, p.y);
  for (auto& b : model.topParts) {
    scale(b.x1, b.y1);
    scale(b.x2, b.y2);
  }
  for (auto& n : model.topNails) scale(n.x, n.y);
  // The pin radius follows the scale; for example, 2430 × 8 = 19,440.
  model.scale = static_cast<std::int32_t>(RoundHalfEven(model.scale * factor));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  BoardModel model = MakeBoard();
  QImage plain(kWidth, kHeight, QImage::Format_RGB32);
  Canvas canvas(kCanvasBackColor, kCanvasForeColor);
  canvas.SetTwipsPerPixel(kTpp);
  canvas.ResizePixels(QSize(kWidth, kHeight));
  canvas.SetFont(QFont("DejaVu Sans", 12, QFont::Bold));
  // Matching dots per metre makes the plain painter's font metrics and text size equal to the
  // canvas's.
  plain.setDotsPerMeterX(canvas.Image().dotsPerMeterX());
  plain.setDotsPerMeterY(canvas.Image().dotsPerMeterY());
  Canvas navigator(kCanvasBackColor, kNavigatorForeColor);
  navigator.SetTwipsPerPixel(kTpp);
  navigator.ResizePixels(QSize(kWidth / 4, kHeight / 4));

  std::printf("board: %zu pins, %zu part boxes, %zu nails; canvas %d x %d\n", model.topPins.size(),
              model.topParts.size(), model.topNails.size(), kWidth, kHeight);
  for (const double zoom : {1.0, 8.0}) {
    if (zoom != 1.0) Zoom(model, zoom);
    // Both ways draw the same model state, with 15 runs for ours and 5 for the slower plain way.
    const double ours =
        MedianMs([&] { RedrawBoard(model, canvas, navigator, QImage(), false); }, 15);
    const double theirs = MedianMs([&] { PlainRedraw(model, plain, canvas.Font()); }, 5);
    // Setting VELMORA_BENCH_LAYERS adds the time of each drawing step on its own.
    if (qEnvironmentVariableIsSet("VELMORA_BENCH_LAYERS")) {
      std::printf("  cls %.2f outline %.2f pins %.2f parts %.2f nails %.2f navigator %.2f ms\n",
                  MedianMs([&] { canvas.Cls(); }, 15),
                  MedianMs([&] { DrawOutline(model, canvas); }, 15),
                  MedianMs([&] { DrawPins(model, canvas); }, 15),
                  MedianMs([&] { DrawParts(model, canvas, false); }, 15),
                  MedianMs([&] { DrawNails(model, canvas); }, 15),
                  MedianMs([&] { DrawNavigator(model, canvas, navigator, QImage()); }, 15));
    }
    // A pixel counts as drawn if it is not background in either image, and the difference is
    // reported as a share of drawn pixels; max(1, drawn) keeps a blank pair from dividing by zero.
    long differing = 0;
    long drawn = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const QRgb a = canvas.Image().pixel(x, y);
        const QRgb b = plain.pixel(x, y);
        drawn += a != kCanvasBackColor || b != kCanvasBackColor;
        differing += a != b;
      }
    }
    std::printf(
        "%s (scale %d): RedrawBoard %.2f ms, plain %.2f ms, ratio 1/%.1f; "
        "%.2f%% of drawn pixels differ\n",
        zoom == 1.0 ? "fitted view" : "zoomed in 8x", model.scale, ours, theirs, theirs / ours,
        100.0 * differing / std::max(1L, drawn));
  }
  return 0;
}
