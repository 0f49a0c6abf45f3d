// Writes the demo board: a deterministic recipe for a board of 9 x 6 inches with a few hundred
// parts on both sides, through-hole connectors, and fixture nails on both sides.
// Usage: make_demo_board OUT.vz

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>
#include <vector>

#include "model/board_writer.h"

namespace velmora {
namespace {

// Collects pin and nail rows as parts are added; random has a fixed seed, so the same sequence of
// calls draws the same nets and the output repeats run to run.
struct Board {
  std::vector<BoardPinRow> pins;
  std::vector<BoardNailRow> nails;
  QRandomGenerator random{20261212};
  QStringList signalNets;
  int nextNail = 1;

  // Picks uniformly among signalNets, which must be filled before any part that takes a random
  // signal is added.
  QString AnySignal() { return signalNets[random.bounded(signalNets.size())]; }

  // A dual row package (SOIC, TSSOP) or a quad one (QFP): pins numbered anticlockwise.
  void Chip(const QString& part, double x, double y, int pinCount, double pitch, bool quad,
            int layer, const QString& tb) {
    // For 16 pins at pitch 0.05 in two rows, perSide is 8 and span 0.35: pins 1 to 8 run down from
    // (x, y), and pins 9 to 16 run back up at x + 0.24.
    const int perSide = quad ? pinCount / 4 : pinCount / 2;
    const double span = (perSide - 1) * pitch;
    const double body = quad ? span + 0.15 : 0.24;
    for (int i = 0; i < pinCount; ++i) {
      const int side = i / perSide;
      const double along = (i % perSide) * pitch;
      double px = x;
      double py = y;
      if (!quad) {
        px = side == 0 ? x : x + body;
        py = side == 0 ? y - along : y - span + along;
      } else if (side == 0) {
        px = x;
        py = y - along;
      } else if (side == 1) {
        px = x + 0.075 + along;
        py = y - span - 0.075;
      } else if (side == 2) {
        px = x + body;
        py = y - span + along;
      } else {
        px = x + body - 0.075 - along;
        py = y + 0.075;
      }
      QString net;
      // Pins 1 and pinCount / 2 + 1 go to ground, and pins pinCount and pinCount / 4 + 1 go to the
      // supply; for 16 pins these are 1 and 9, then 16 and 5.
      if (i == 0 || i == pinCount / 2) {
        net = "GND";
      } else if (i == pinCount - 1 || i == pinCount / 4) {
        net = quad ? "VCC1V8" : "VCC3V3";
      } else {
        net = AnySignal();
      }
      pins.push_back({px, py, i + 1, layer, QString::number(i + 1), net, part, tb});
    }
  }

  void TwoPin(const QString& part, double x, double y, bool vertical, int layer, const QString& tb,
              const QString& net1, const QString& net2) {
    const double d = part.startsWith('C') ? 0.05 : 0.08;
    pins.push_back({x, y, 1, layer, "1", net1, part, tb});
    pins.push_back({vertical ? x : x + d, vertical ? y - d : y, 2, layer, "2", net2, part, tb});
  }

  // A ball grid: balls named by row letter and column number.
  void Ball(const QString& part, double x, double y, int side, double pitch, int layer,
            const QString& tb) {
    // Twenty row letters, so side may not exceed 20; U2 uses all of them.
    static const char kRows[] = "ABCDEFGHJKLMNPRTUVWY";
    for (int row = 0; row < side; ++row) {
      for (int column = 0; column < side; ++column) {
        const int n = row * side + column + 1;
        // Balls whose row and column sum to a multiple of 7 are ground, A1 included; of the rest,
        // multiples of 11 are VCC1V8.
        const QString net = (row + column) % 7 == 0    ? "GND"
                            : (row + column) % 11 == 0 ? "VCC1V8"
                                                       : AnySignal();
        pins.push_back({x + column * pitch, y - row * pitch, n, layer,
                        QString("%1%2").arg(kRows[row]).arg(column + 1), net, part, tb});
      }
    }
  }

  // Through-hole header: every pin is on both sides.
  void Header(const QString& part, double x, double y, int rows, int columns) {
    int n = 1;
    for (int c = 0; c < columns; ++c) {
      for (int r = 0; r < rows; ++r, ++n) {
        const QString net = n == 1 ? "GND" : n == 2 ? "VCC5V" : AnySignal();
        // Numbering runs down each column before the next, so pins 1 and 2 are the first column's
        // and are always GND and VCC5V.
        pins.push_back({x + c * 0.1, y - r * 0.1, n, 0, QString::number(n), net, part, "(T)"});
      }
    }
  }

  void Nail(double x, double y, const QString& net, const QString& tb) {
    static const char* kTypes[] = {"SIG", "SIG", "SIG", "PWR", "GND"};
    // Ground and VCC nets get their own type; any other net takes one of the first three kTypes
    // entries by nail number.
    const QString type = net == "GND"            ? "GND"
                         : net.startsWith("VCC") ? "PWR"
                                                 : kTypes[nextNail % 3];
    // For a nail at (3.22, 3.67): int(7.34) % 26 = 7 gives 'H', and int(32.2) + 1 = 33, so the
    // grid is H33.
    const QString grid = QString("%1%2")
                             .arg(QChar('A' + static_cast<int>(y * 2) % 26))
                             .arg(static_cast<int>(x * 10) + 1);
    nails.push_back({x, y, QString::number(nextNail++), type, grid, net, tb});
  }
};

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  using namespace velmora;
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  if (argc != 2) {
    err << "usage: make_demo_board OUT.vz\n";
    return 64;
  }
  Board board;
  static const char* kBuses[] = {"SDA",     "SCL",     "SPI_MOSI", "SPI_MISO", "SPI_CLK", "UART_TX",
                                 "UART_RX", "RESET_N", "CLK_25M",  "USB_DP",   "USB_DN"};
  // The 11 bus names, D0 to D31, A0 to A23 and NET1 to NET120 make 187 signal nets, added before
  // the first part asks for one.
  for (const char* bus : kBuses) board.signalNets << bus;
  for (int i = 0; i < 32; ++i) board.signalNets << QString("D%1").arg(i);
  for (int i = 0; i < 24; ++i) board.signalNets << QString("A%1").arg(i);
  for (int i = 1; i <= 120; ++i) board.signalNets << QString("NET%1").arg(i);

  // Top side: processor, memory and FPGA in the middle, rows of small chips above and below,
  // bands of passives, and connectors along the edges.
  board.Chip("U1", 3.2, 3.7, 144, 0.02, true, 1, "(T)");
  board.Ball("U2", 5.0, 3.7, 20, 0.04, 1, "(T)");
  board.Ball("U3", 6.6, 3.6, 14, 0.05, 1, "(T)");
  board.Chip("U4", 1.5, 3.6, 100, 0.02, true, 1, "(T)");
  int u = 5;
  // Two rows of seven small chips, U5 to U18; every third from the second is a 28-pin part at
  // pitch 0.025, and the rest have 16 pins at 0.05.
  for (const double y : {5.45, 2.45}) {
    for (int i = 0; i < 7; ++i) {
      const bool wide = i % 3 == 1;
      board.Chip(QString("U%1").arg(u++), 0.7 + i * 1.15, y, wide ? 28 : 16, wide ? 0.025 : 0.05,
                 false, 1, "(T)");
    }
  }
  int r = 1;
  int c = 1;
  // Each band holds 4 rows of 32 passives; every third is a capacitor from VCC3V3 to ground, the
  // rest are resistors between two random signals, and r and c keep counting into the bottom side.
  for (const double band : {4.85, 1.45}) {
    for (int i = 0; i < 128; ++i) {
      const double x = 0.45 + (i % 32) * 0.26;
      const double y = band - (i / 32) * 0.15;
      const bool cap = i % 3 == 0;
      const QString part = cap ? QString("C%1").arg(c++) : QString("R%1").arg(r++);
      board.TwoPin(part, x, y, i % 2 == 0, 1, "(T)", cap ? "VCC3V3" : board.AnySignal(),
                   cap ? "GND" : board.AnySignal());
    }
  }
  board.Header("J1", 8.1, 5.7, 2, 5);
  board.Header("J2", 0.15, 3.9, 10, 2);
  board.Header("J3", 8.6, 3.2, 1, 4);
  board.Header("J4", 0.6, 0.3, 2, 40);

  // Bottom side: decoupling under the processor, small logic and a band of passives.
  for (int i = 0; i < 120; ++i) {
    const double x = 3.1 + (i % 15) * 0.08;
    const double y = 3.6 - (i / 15) * 0.09;
    const QString part = i % 2 ? QString("C%1").arg(c++) : QString("R%1").arg(r++);
    // These are 120 passives in 8 rows of 15 under the processor; i % 4 < 2 holds for two steps
    // and then fails for two, so the orientation alternates in pairs.
    board.TwoPin(part, x, y, i % 4 < 2, 2, "(B)", i % 2 ? "VCC1V8" : board.AnySignal(), "GND");
  }
  for (int i = 0; i < 10; ++i) {
    board.Chip(QString("U%1").arg(u++), 0.6 + i * 0.8, 1.9, 14, 0.05, false, 2, "(B)");
  }
  for (int i = 0; i < 64; ++i) {
    const QString part = i % 2 ? QString("C%1").arg(c++) : QString("R%1").arg(r++);
    board.TwoPin(part, 0.5 + (i % 32) * 0.26, 5.0 - (i / 32) * 0.2, i % 2 == 0, 2, "(B)",
                 board.AnySignal(), i % 2 ? "GND" : board.AnySignal());
  }

  // One nail on each net from the bottom, and a second for the power nets from the top; some
  // pins get a nail of their own.
  QStringList probed;
  for (const BoardPinRow& pin : board.pins) {
    if (probed.contains(pin.net)) continue;
    probed << pin.net;
    board.Nail(pin.x + 0.02, pin.y - 0.03, pin.net, "(B)");
  }
  for (const QString net : {"GND", "VCC3V3", "VCC5V", "VCC1V8"}) {
    for (const BoardPinRow& pin : board.pins) {
      // The first pin of the net that is not on layer 2 takes the top nail; a net with no such pin
      // gets none.
      if (pin.net == net && pin.layer != 2) {
        board.Nail(pin.x - 0.03, pin.y + 0.02, net, "(T)");
        break;
      }
    }
  }
  // Every 23rd pin, starting with the first, gets a nail at its own position, on the bottom for
  // layer 2 and on the top otherwise.
  for (std::size_t i = 0; i < board.pins.size(); i += 23) {
    board.Nail(board.pins[i].x, board.pins[i].y, board.pins[i].net,
               board.pins[i].layer == 2 ? "(B)" : "(T)");
  }

  // The outline is nine wide and six high with both top corners cut; the last point repeats the
  // first to close it.
  const std::vector<BoardOutlineRow> outline = {{0, 0, 0},   {9, 0, 0},   {9, 5.2, 1}, {8.2, 6, 1},
                                                {0.4, 6, 1}, {0, 5.6, 1}, {0, 0, 0}};
  try {
    WriteBoardFile(QString::fromLocal8Bit(argv[1]), outline, board.pins, board.nails);
  } catch (const JetError& error) {
    err << error.message() << '\n';
    return 1;
  }
  return 0;
}
