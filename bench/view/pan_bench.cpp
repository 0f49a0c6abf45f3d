// Pan frames on any board: opens FILE through the loader, fits it to a canvas, optionally finds a
// net and zooms in, then pans step by step as a left drag does (shift, redraw, show the canvas in
// a widget-sized image) and prints the frame times, the cost of the button's release, how far
// the last frame differs from a full redraw, the load time and the peak memory, one figure a
// line. Boards of any size come from velmora_synth_board.
// Usage: pan_bench FILE [--size WxH] [--steps N] [--zoom K] [--find-net NAME]

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <vector>

#include "bench/bench_support.h"
#include "interaction/pick_index.h"
#include "model/board_file.h"
#include "model/numbers.h"
#include "search/find_commands.h"
#include "view/board_view.h"

namespace velmora {
namespace {

constexpr double kTwipsPerPixel = 15;

// Answers the net find's question with the name asked for on the command line.
class NetAnswer : public Prompts {
 public:
  explicit NetAnswer(QString net) : net_(std::move(net)) {}
  std::optional<QString> ChooseOpenFile(const QStringList&) override { return std::nullopt; }
  void ShowMessage(const QString&, Icon) override {}
  QString InputBox(const QString&, const QString&) override { return net_; }
  std::array<QString, 3> FindFields(const QString&, const QString&, const QString&) override {
    return {};
  }
  std::optional<std::size_t> ShowNailDetail(const NailDetail&) override { return {}; }

 private:
  QString net_;
};

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
  return values[i];
}

int Run(const QStringList& args, QTextStream& out, QTextStream& err) {
  QString file;
  QSize size(1920, 1080);
  int steps = 200;
  double zoom = 1;
  QString net;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const QString value = args.value(i + 1);
    if (a == "--size") {
      const QStringList wh = value.split('x');
      size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
      ++i;
    } else if (a == "--steps") {
      steps = value.toInt();
      ++i;
    } else if (a == "--zoom") {
      zoom = value.toDouble();
      ++i;
    } else if (a == "--find-net") {
      net = value;
      ++i;
    } else {
      file = a;
    }
  }
  if (file.isEmpty() || size.width() < 16 || size.height() < 16 || steps < 1 || !(zoom > 0)) {
    err << "usage: pan_bench FILE [--size WxH] [--steps N] [--zoom K] [--find-net NAME]\n";
    return 2;
  }

  BoardModel model;
  BoardView view;
  view.canvas.SetTwipsPerPixel(kTwipsPerPixel);
  view.overview.SetTwipsPerPixel(kTwipsPerPixel);
  QFont font;
  font.setFamilies({"DejaVu Sans", "Sans Serif"});
  font.setPointSize(12);
  font.setBold(true);
  view.canvas.SetFont(font);
  view.canvas.ResizePixels(size);
  view.overview.ResizePixels(size / 4);

  QElapsedTimer clock;
  clock.start();
  try {
    const BoardFileData data = ReadBoardFile(file);
    LoadedBoard board = FitBoard(data, view.canvas.Width(), view.canvas.Height(), model,
                                 QFileInfo(file).fileName());
    PresentBoard(model, view, std::move(board), false);
  } catch (const BoardFileError& error) {
    err << error.message() << "\n";
    return 2;
  }
  const double loadMs = clock.nsecsElapsed() / 1e6;
  const float w = view.canvas.Width();
  const float h = view.canvas.Height();

  const auto redraw = [&] {
    RedrawBoard(model, view.canvas, view.overview, view.boardImage, false);
  };
  if (!net.isEmpty()) {
    NetAnswer answer(net);
    const FindOutcome outcome = FindNet(model, answer);
    if (outcome.view == FindOutcome::View::Fit) ZoomPerfect(model, w, h);
    qint64 marked = 0;
    for (const bool top : {true, false}) marked += Count(model.Side(top).hilitPins);
    out << "net " << net << ": " << marked << " pins marked\n";
  }
  if (zoom != 1) ScaleAbout(model, ToSingle(zoom), w / 2, h / 2);
  redraw();

  // What the widget's paint event does with the canvas image.
  QImage screen(size, QImage::Format_RGB32);
  std::vector<double> frames;
  frames.reserve(static_cast<size_t>(steps));
  DeferredPan pan;
  PickIndex grids;
  grids.Pins(model, model.showingTop);  // built at the load, as the window does
  const auto panned = [&] {
    const DrawOffset offset{pan.OffsetX(), pan.OffsetY()};
    RedrawPanned(model, view, false, offset,
                 [&] { return grids.PinsOnCanvas(model, w, h, offset.x, offset.y); });
  };
  for (int i = 0; i < steps; ++i) {
    clock.restart();
    // A drag back and forth, so a long run stays over the board.
    const float dx = ToSingle(((i / 50) % 2 ? -8 : 8) * kTwipsPerPixel);
    const float dy = ToSingle(((i / 50) % 2 ? -4 : 4) * kTwipsPerPixel);
    pan.Add(model, dx, dy);
    panned();
    {
      QPainter painter(&screen);
      painter.drawImage(0, 0, view.canvas.Image());
    }
    frames.push_back(clock.nsecsElapsed() / 1e6);
  }
  // A quarter of a leg more, untimed, up and to the left: the view compared below is not the one
  // drawn first, and a fitted board's left part lies beyond the edge, where a layer differs.
  for (int i = 0; i < 25; ++i) {
    pan.Add(model, ToSingle(-8 * kTwipsPerPixel), ToSingle(-4 * kTwipsPerPixel));
    panned();
  }
  // The button's release: the shifts applied to the records, and a full redraw of them.
  const QImage lastFrame = view.canvas.Image().copy();
  clock.restart();
  pan.Settle(model);
  const double settleMs = clock.nsecsElapsed() / 1e6;
  view.layer.Drop();
  redraw();
  const double releaseMs = clock.nsecsElapsed() / 1e6;
  qint64 differing = 0;
  qint64 drawn = 0;
  const QRgb back = view.canvas.BackColor();
  for (int y = 0; y < size.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(lastFrame.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(view.canvas.Image().constScanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      drawn += a[x] != back || b[x] != back;
      differing += a[x] != b[x];
    }
  }
  out << "board " << QFileInfo(file).fileName() << ": " << Count(model.topPins) << " top pins, "
      << Count(model.bottomPins) << " bottom pins, canvas " << size.width() << " x "
      << size.height() << ", zoom " << zoom << "\n";
  out << QString("frame p50 %1 ms\n").arg(Percentile(frames, 0.5), 0, 'f', 2);
  out << QString("frame p95 %1 ms\n").arg(Percentile(frames, 0.95), 0, 'f', 2);
  // The first frame of a drag draws the layer, where the view has one.
  out << QString("frame max %1 ms\n").arg(Percentile(frames, 1.0), 0, 'f', 2);
  out << QString("release %1 ms (applying the shifts %2 ms)\n")
             .arg(releaseMs, 0, 'f', 2)
             .arg(settleMs, 0, 'f', 2);
  out << QString("last frame vs full redraw: %1 % of drawn pixels differ\n")
             .arg(100.0 * differing / std::max<qint64>(1, drawn), 0, 'f', 3);
  out << QString("load %1 ms\n").arg(loadMs, 0, 'f', 0);
  out << QString("peak %1 MB\n").arg(bench::PeakMegabytes(), 0, 'f', 0);
  return 0;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  return velmora::bench::Main<QGuiApplication>(argc, argv, velmora::Run);
}
