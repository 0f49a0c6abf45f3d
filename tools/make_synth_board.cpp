// Writes a synthetic board of any size with the Jet writer, mixed as real boards are: parts of 2
// to 400 pins on both sides (passives, small outlines, quads, ball grids), through-hole
// connectors, one fixture nail for every 8 pins (or as many as --nails asks, spread evenly over
// the pins), and nets from 2 pins to a ground of up to 20,000. Deterministic for a given size and
// seed.
// Usage: velmora_synth_board --pins N [--nails M] [--seed S] OUT.vz

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "model/board_writer.h"

namespace velmora {
namespace {

// A part's pins relative to its lower-left corner, in millimetres.
struct Footprint {
  std::vector<std::pair<double, double>> pins;
  double width = 0;
  double height = 0;
  bool throughHole = false;
};

Footprint TwoRows(int count, double pitch, double span, bool throughHole) {
  Footprint f;
  const int perRow = (count + 1) / 2;
  for (int i = 0; i < count; ++i) {
    const bool first = i < perRow;
    const int along = first ? i : count - 1 - i;
    f.pins.push_back({along * pitch, first ? 0.0 : span});
  }
  f.width = (perRow - 1) * pitch + 1;
  f.height = span + 1;
  f.throughHole = throughHole;
  return f;
}

Footprint Quad(int count, double pitch) {
  Footprint f;
  const int perSide = count / 4;
  const double side = (perSide + 1) * pitch;
  for (int i = 0; i < count; ++i) {
    const double along = (i % perSide + 1) * pitch;
    switch (std::min(i / perSide, 3)) {
      case 0: f.pins.push_back({0, side - along}); break;
      case 1: f.pins.push_back({along, 0}); break;
      case 2: f.pins.push_back({side, along}); break;
      default: f.pins.push_back({side - along, side}); break;
    }
  }
  f.width = f.height = side + 1;
  return f;
}

Footprint Grid(int count, double pitch) {
  Footprint f;
  const int side = static_cast<int>(std::ceil(std::sqrt(count)));
  for (int i = 0; i < count; ++i) f.pins.push_back({(i % side) * pitch, (i / side) * pitch});
  f.width = f.height = side * pitch + 1;
  return f;
}

class SynthBoard {
 public:
  // nailCount below 0: one nail every 8 pins.
  SynthBoard(qint64 pinCount, qint64 nailCount, quint32 seed)
      : target_(pinCount), nailTarget_(nailCount), random_(seed) {}

  void Make() {
    // Parts are drawn until the pin count is reached; a side's parts are packed on shelves.
    std::vector<std::pair<Footprint, bool>> parts;
    qint64 total = 0;
    while (total < target_) {
      Footprint f = AnyFootprint();
      const qint64 left = target_ - total;
      // The last part takes what is left; a single pin is a test point.
      if (qint64(f.pins.size()) > left) f = TwoRows(int(left), 1.27, 1.5, false);
      total += qint64(f.pins.size());
      parts.emplace_back(std::move(f), random_.bounded(100) < 65);
    }
    double area = 0;
    for (const auto& [f, top] : parts) area += (f.width + 1) * (f.height + 1);
    // Both sides share the board; the busier side sets its size.
    width_ = std::max(50.0, std::sqrt(area * 1.6));
    NetsFor(total);
    std::array<Shelf, 2> shelves;
    int number = 0;
    for (auto& [f, top] : parts) Place(f, top || f.throughHole, shelves[top ? 0 : 1], ++number);
    height_ =
        std::max({shelves[0].y + shelves[0].rowHeight, shelves[1].y + shelves[1].rowHeight, 50.0});
  }

  void Write(const QString& path) const {
    const double w = width_ + 10;
    const double h = height_ + 10;
    const std::vector<BoardOutlineRow> outline = {{-5, -5, 0},   {w, -5, 0}, {w, h - 8, 3},
                                                  {w - 8, h, 3}, {-5, h, 0}, {-5, -5, 0}};
    WriteBoardFile(path, outline, pins_, nails_);
  }

  qint64 Pins() const { return qint64(pins_.size()); }
  qint64 Nails() const { return qint64(nails_.size()); }

 private:
  struct Shelf {
    double x = 0;
    double y = 0;
    double rowHeight = 0;
  };

  Footprint AnyFootprint() {
    const int roll = int(random_.bounded(1000));
    if (roll < 560) return TwoRows(2, random_.bounded(2) ? 1.0 : 1.6, 0, false);  // passives
    if (roll < 640) return TwoRows(3 + int(random_.bounded(6)), 0.95, 1.6, false);
    if (roll < 800) return TwoRows(8 + 2 * int(random_.bounded(21)), 0.65, 5.0, false);
    if (roll < 880) return Quad(32 + 4 * int(random_.bounded(41)), 0.5);
    if (roll < 920) return Grid(100 + int(random_.bounded(301)), 0.8);  // up to 400 balls
    if (roll < 960) return TwoRows(4 + 2 * int(random_.bounded(39)), 2.54, 2.54, true);
    return TwoRows(2 + int(random_.bounded(3)), 2.54, 0, true);  // leaded parts
  }

  // The nets' pins, shuffled: a ground of up to 20,000 pins, supply nets of a few thousand, the
  // rest signals of 2 to 8 pins.
  void NetsFor(qint64 total) {
    netOfPin_.clear();
    netOfPin_.reserve(size_t(total));
    const auto add = [this, total](int net, qint64 count) {
      for (qint64 i = 0; i < count && qint64(netOfPin_.size()) < total; ++i)
        netOfPin_.push_back(net);
    };
    netNames_ = {"GND", "VCC3V3", "VCC1V8", "VCC5V", "VBAT"};
    add(0, std::min<qint64>(20000, total / 12));
    for (int n = 1; n < 5; ++n) add(n, std::min<qint64>(4000, total / 60));
    while (qint64(netOfPin_.size()) < total) {
      netNames_.push_back(QString("NET%1").arg(netNames_.size()));
      add(int(netNames_.size()) - 1, 2 + random_.bounded(7));
    }
    for (size_t i = netOfPin_.size(); i > 1; --i) {
      std::swap(netOfPin_[i - 1], netOfPin_[size_t(random_.bounded(quint32(i)))]);
    }
  }

  void Place(const Footprint& f, bool top, Shelf& shelf, int number) {
    if (shelf.x + f.width > width_) {
      shelf.x = 0;
      shelf.y += shelf.rowHeight + 1;
      shelf.rowHeight = 0;
    }
    const QString prefix = f.throughHole        ? "J"
                           : f.pins.size() == 2 ? (number % 2 ? "R" : "C")
                           : f.pins.size() < 9  ? "Q"
                                                : "U";
    const QString part = prefix + QString::number(number);
    const QString tb = top ? "(T)" : "(B)";
    const int layer = f.throughHole ? 0 : top ? 1 : 2;
    int pinNumber = 0;
    for (const auto& [dx, dy] : f.pins) {
      const int net = netOfPin_[pins_.size()];
      ++pinNumber;
      pins_.push_back({shelf.x + dx, shelf.y + dy, pinNumber, layer, QString::number(pinNumber),
                       netNames_[net], part, tb});
      if (NailHere()) {
        const bool nailTop = random_.bounded(5) == 0;
        nails_.push_back(
            {pins_.back().x, pins_.back().y, QString::number(nails_.size() + 1),
             net == 0  ? "GND"
             : net < 5 ? "PWR"
                       : "SIG",
             QString("%1%2").arg(QChar('A' + int(nails_.size() % 26))).arg(nails_.size() / 26),
             netNames_[net], nailTop ? "(T)" : "(B)"});
      }
    }
    shelf.x += f.width + 1;
    shelf.rowHeight = std::max(shelf.rowHeight, f.height);
  }

  // Whether the pin just placed gets a nail.
  bool NailHere() const {
    const auto placed = qint64(pins_.size());
    if (nailTarget_ < 0) return placed % 8 == 0;
    return placed * nailTarget_ / target_ > (placed - 1) * nailTarget_ / target_;
  }

  qint64 target_;
  qint64 nailTarget_;
  QRandomGenerator random_;
  double width_ = 0;
  double height_ = 0;
  std::vector<int> netOfPin_;
  QStringList netNames_;
  std::vector<BoardPinRow> pins_;
  std::vector<BoardNailRow> nails_;
};

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  QTextStream err(stderr);
  qint64 pins = -1;
  qint64 nails = -1;
  quint32 seed = 20261212;
  QString out;
  for (qsizetype i = 0; i < args.size(); ++i) {
    bool ok = true;
    if (args[i] == "--pins" && i + 1 < args.size()) {
      pins = args[++i].toLongLong(&ok);
    } else if (args[i] == "--nails" && i + 1 < args.size()) {
      nails = args[++i].toLongLong(&ok);
      ok = ok && nails >= 0;
    } else if (args[i] == "--seed" && i + 1 < args.size()) {
      seed = args[++i].toUInt(&ok);
    } else if (out.isEmpty() && !args[i].startsWith("--")) {
      out = args[i];
    } else {
      ok = false;
    }
    if (!ok) pins = -1;
  }
  if (pins < 2 || out.isEmpty() || nails > pins) {
    err << "usage: velmora_synth_board --pins N [--nails M] [--seed S] OUT.vz   (N at least 2, M "
           "at most N)\n";
    return 2;
  }
  velmora::SynthBoard board(pins, nails, seed);
  board.Make();
  try {
    board.Write(out);
  } catch (const velmora::JetError& error) {
    err << error.message() << '\n';
    return 1;
  }
  QTextStream(stdout) << out << ": " << board.Pins() << " pins, " << board.Nails() << " nails\n";
  return 0;
}
