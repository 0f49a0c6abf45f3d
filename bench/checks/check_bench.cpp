// The fixture checks of a board already read: the checks alone are timed, not the read. Prints
// "check X ms" and "peak X MB", the program's peak memory, board and checks together. Boards of
// any size come from velmora_synth_board (--nails sets how many nails).
// Usage: check_bench FILE [--units U]   (default mm; run by hand, not in CI)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "bench/bench_support.h"
#include "checks/board_checks.h"

namespace velmora {
namespace {

int Run(const QStringList& args, QTextStream& out, QTextStream& err) {
  QString file;
  QString unitsText = "mm";
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == "--units" && i + 1 < args.size()) {
      unitsText = args[++i];
    } else {
      file = args[i];
    }
  }
  QString error;
  const std::optional<BoardUnits> units = BoardUnits::Parse(unitsText, &error);
  if (file.isEmpty() || !units) {
    err << "usage: check_bench FILE [--units mm|mil|inch|FACTOR]\n" << error << "\n";
    return 2;
  }
  try {
    const BoardFileData board = ReadBoardFile(file);
    QElapsedTimer clock;
    clock.start();
    const CheckReport report = CheckBoard(board, DefaultCheckRules(*units), *units);
    const double ms = clock.nsecsElapsed() / 1e6;
    out << "check " << qRound(ms) << " ms\n";
    // The report is still held: the peak counts the findings.
    out << "peak " << qRound(bench::PeakMegabytes()) << " MB\n";
    return 0;
  } catch (const BoardFileError& e) {
    err << e.message() << "\n";
    return 2;
  }
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  return velmora::bench::Main<QCoreApplication>(argc, argv, velmora::Run);
}
