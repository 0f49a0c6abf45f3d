// Loading a board file: reading its tables into rows and fitting them to a canvas, beside the
// bare reading of the file's bytes in the same run. Prints the best of N runs of each and the
// peak memory, one figure a line. Boards of any size come from velmora_synth_board.
// Usage: load_bench FILE [--runs N]   (run by hand, not in CI)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <limits>

#include "bench/bench_support.h"
#include "model/board_loader.h"

namespace velmora {
namespace {

double Milliseconds(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e6; }

int Run(const QStringList& args, QTextStream& out, QTextStream& err) {
  QString file;
  int runs = 5;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == "--runs" && i + 1 < args.size()) {
      runs = args[++i].toInt();
    } else {
      file = args[i];
    }
  }
  if (file.isEmpty() || runs < 1) {
    err << "usage: load_bench FILE [--runs N]\n";
    return 2;
  }
  double bytesMs = std::numeric_limits<double>::max();
  double readMs = bytesMs;
  double fitMs = bytesMs;
  qsizetype pins = 0;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer clock;
    clock.start();
    {
      QFile bytes(file);
      if (!bytes.open(QIODevice::ReadOnly) || bytes.readAll().isEmpty()) {
        err << file << ": cannot be read\n";
        return 2;
      }
    }
    bytesMs = std::min(bytesMs, Milliseconds(clock));
    try {
      clock.restart();
      const BoardFileData data = ReadBoardFile(file);
      readMs = std::min(readMs, Milliseconds(clock));
      clock.restart();
      const LoadedBoard board =
          FitBoard(data, 28800, 16200, DrawSettings(), QFileInfo(file).fileName());
      fitMs = std::min(fitMs, Milliseconds(clock));
      pins = qsizetype(board.topPins.size() + board.bottomPins.size());
    } catch (const BoardFileError& error) {
      err << error.message() << "\n";
      return 2;
    }
  }
  out << "records " << pins << " pins (both sides)\n";
  out << "file bytes " << qRound(bytesMs) << " ms (baseline: the file read whole)\n";
  out << "read " << qRound(readMs) << " ms\n";
  out << "fit " << qRound(fitMs) << " ms\n";
  out << "peak " << qRound(bench::PeakMegabytes()) << " MB\n";
  return 0;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  return velmora::bench::Main<QCoreApplication>(argc, argv, velmora::Run);
}
