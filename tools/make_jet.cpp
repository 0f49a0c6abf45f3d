// Writes a synthetic board file with the Jet writer: for benchmarks, fuzz seeds and trying the
// viewer on a large board. Usage: velmora_make_jet OUT.vz [PINS] [3|4] [CODEPAGE]
#include <QCoreApplication>
#include <QTextStream>
#include <cmath>

#include "model/board_writer.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  QTextStream err(stderr);
  if (args.size() < 2) {
    err << "usage: velmora_make_jet OUT.vz [PINS] [3|4] [CODEPAGE]\n";
    return 64;
  }
  // Missing arguments default to 1000 pins, Jet version 4 and code page 1252.
  const int pins = args.size() > 2 ? args[2].toInt() : 1000;
  velmora::JetWriterOptions options;
  options.jetVersion = args.size() > 3 ? args[3].toInt() : 4;
  options.codePage = args.size() > 4 ? args[4].toInt() : 1252;

  std::vector<velmora::BoardOutlineRow> outline{
      {0, 0, 0}, {10000, 0, 0}, {10000, 8000, 0}, {0, 8000, 0}, {0, 0, 0}};
  std::vector<velmora::BoardPinRow> pinRows;
  std::vector<velmora::BoardNailRow> nailRows;
  pinRows.reserve(static_cast<std::size_t>(pins));
  for (int i = 0; i < pins; ++i) {
    // Each part has eight pins. A part number divisible by 3 goes to layer 2 as (B); otherwise one
    // divisible by 7 goes to layer 0, and the rest go to layer 1. So part 7 is on layer 0 and part
    // 21 on layer 2.
    const int part = i / 8;
    const QString tb = part % 3 == 0 ? QStringLiteral("(B)") : QStringLiteral("(T)");
    // Rows hold 400 pins, 24.5 apart across and 30.25 apart between rows, starting at (100, 100);
    // nets repeat every 997 pins.
    pinRows.push_back({100.0 + (i % 400) * 24.5, 100.0 + (i / 400) * 30.25, i % 8 + 1,
                       part % 3 == 0 ? 2 : (part % 7 == 0 ? 0 : 1), QString::number(i % 8 + 1),
                       QStringLiteral("NET%1").arg(i % 997), QStringLiteral("U%1").arg(part), tb});
    if (i % 4 == 0) {
      // Every fourth pin gets a nail at the pin just pushed, numbered i / 4 + 1, so the nails run
      // 1, 2, 3.
      nailRows.push_back({pinRows.back().x, pinRows.back().y, QString::number(i / 4 + 1),
                          QStringLiteral("T"), QStringLiteral("A%1").arg(i % 50),
                          pinRows.back().net, tb});
    }
  }
  try {
    velmora::WriteBoardFile(args[1], outline, pinRows, nailRows, options);
  } catch (const velmora::JetError& error) {
    err << error.message() << '\n';
    return 1;
  }
  return 0;
}
