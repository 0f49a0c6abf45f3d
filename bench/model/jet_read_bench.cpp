// Reading a board's three tables (100,000 pins) with our reader, against mdb-export of the same
// tables to /dev/null in the same run. Prints both times, their ratio and the peak memory of a
// process that only reads. Usage: jet_read_bench [PINS]   (run by hand, not in CI)
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "model/jet_reader.h"
#include "model/jet_writer.h"

using namespace velmora;

namespace {

// The tables that ReadAll reads and that the mdb-export loop exports one by one, so both timings
// cover the same three tables.
const QStringList kTables{QStringLiteral("layout"), QStringLiteral("pin"), QStringLiteral("Nail")};

// Opens the file afresh on each call, so every timed run includes the open as well as the reads;
// the summed row count is used only for the printed summary.
std::size_t ReadAll(const QString& path) {
  const JetDatabase db = JetDatabase::Open(path);
  std::size_t rows = 0;
  for (const QString& table : kTables) rows += db.ReadTable(table).rows.size();
  return rows;
}

// RUSAGE_SELF gives this process's own peak resident size, and RUSAGE_CHILDREN gives the largest
// peak among children that have been waited for.
long PeakKilobytes(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_maxrss;
}

// Takes the samples by value so the sort leaves the caller's vector alone; with kRuns of 5 it
// returns sorted element 2, and with an even count it returns the upper of the two middle
// elements.
double MedianMs(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Every 8 consecutive pins form part U<i/8> with pin numbers 1 to 8, and the layer cycles 0, 1, 2
// per part, with layer 0 written as "(B)"; for example i = 10 gives x 245, y 0, pin 3, layer 1,
// "(T)". Every fourth pin also gets a nail at the same spot, named i/4+1.
void WriteBoard(const QString& path, int pins) {
  std::vector<BoardPinRow> pinRows;
  std::vector<BoardNailRow> nailRows;
  for (int i = 0; i < pins; ++i) {
    const QString tb = (i / 8) % 3 ? QStringLiteral("(T)") : QStringLiteral("(B)");
    pinRows.push_back({i % 400 * 24.5, i / 400 * 30.25, i % 8 + 1, (i / 8) % 3,
                       QString::number(i % 8 + 1), QStringLiteral("NET%1").arg(i % 4999),
                       QStringLiteral("U%1").arg(i / 8), tb});
    if (i % 4 == 0) {
      nailRows.push_back({i % 400 * 24.5, i / 400 * 30.25, QString::number(i / 4 + 1),
                          QStringLiteral("T"), QStringLiteral("A%1").arg(i % 50),
                          QStringLiteral("NET%1").arg(i % 4999), tb});
    }
  }
  WriteJetFile(path, {LayoutTable({{0, 0, 0}, {9800, 0, 0}, {9800, 7600, 0}, {0, 0, 0}}),
                      PinTable(pinRows), NailTable(nailRows)});
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  const QStringList args = app.arguments();
  // Child mode is reached only through the re-launch further down, so the reported peak is that of
  // a process that did nothing but open and read the file.
  if (args.size() == 3 && args[1] == QLatin1String("--read-only")) {
    // Child mode: read and report this process's peak memory.
    const std::size_t rows = ReadAll(args[2]);
    out << rows << ' ' << PeakKilobytes(RUSAGE_SELF) << '\n';
    return 0;
  }
  // A non-numeric argument makes toInt return 0, which writes a board with empty pin and nail
  // tables.
  const int pins = args.size() > 1 ? args[1].toInt() : 100000;
  // The temporary directory and the board file in it are removed when dir goes out of scope at the
  // end of main.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bench.vz"));
  WriteBoard(path, pins);

  constexpr int kRuns = 5;
  std::vector<double> ours;
  std::size_t rows = 0;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    // Only the last run's row count is kept; every run reads the same file.
    rows = ReadAll(path);
    ours.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }

  std::vector<double> theirs;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    // One mdb-export process is run per table, each waited for before the next starts, so process
    // start-up is part of the measured time.
    for (const QString& table : kTables) {
      QProcess process;
      process.setStandardOutputFile(QProcess::nullDevice());
      process.start(QStringLiteral("mdb-export"), {path, table});
      // A run that takes longer than two minutes or exits non-zero ends the benchmark with status
      // 1.
      if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        out << "mdb-export failed on " << table << '\n';
        return 1;
      }
    }
    theirs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  // This is read after the mdb-export runs and before the child is started, so it covers only the
  // mdb-export processes.
  const long mdbPeak = PeakKilobytes(RUSAGE_CHILDREN);

  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read-only"), path});
  child.waitForFinished(120000);
  // The child prints "rows peak" and a newline; the second field keeps the newline, which is
  // trimmed when printed.
  const QStringList childFigures = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');

  const double oursMs = MedianMs(ours);
  const double theirsMs = MedianMs(theirs);
  out << "file: " << pins << " pins, " << QFileInfo(path).size() / 1024 << " KiB, " << rows
      << " rows in 3 tables\n";
  out << QStringLiteral("our reader (open + 3 tables), median of %1: %2 ms\n")
             .arg(kRuns)
             .arg(oursMs, 0, 'f', 1);
  out << QStringLiteral("mdb-export of the 3 tables to /dev/null, median of %1: %2 ms\n")
             .arg(kRuns)
             .arg(theirsMs, 0, 'f', 1);
  out << QStringLiteral("ratio ours / mdb-export: %1 (aim: at most 0.20)\n")
             .arg(oursMs / theirsMs, 0, 'f', 3);
  // If the child failed or printed anything else, the peak line for the reading process is left
  // out.
  if (childFigures.size() == 2) {
    out << "peak memory of a process that only reads: " << childFigures[1].trimmed() << " KiB\n";
  }
  out << "peak memory of the largest mdb-export run: " << mdbPeak << " KiB\n";
  return 0;
}
