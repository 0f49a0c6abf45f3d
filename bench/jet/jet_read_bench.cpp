// Reading a board's three tables (100,000 pins) with our reader, against mdb-export of the same
// tables to /dev/null in the same run. Prints both times, their ratio and the peak memory of a
// process that only reads. Usage: jet_read_bench [PINS]   (run by hand, not in CI)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "jet/jet_reader.h"
#include "model/board_writer.h"

using namespace velmora;

namespace {

// One list names the tables for the timed reads, the peak runs and mdb-export alike, so all three
// measure the same tables.
const QStringList kTables{board::kLayoutTable, board::kPinTable, board::kNailTable};

std::size_t ReadAll(const QString& path) {
  const JetDatabase db = JetDatabase::Open(path);
  std::size_t rows = 0;
  // The summed row count is what the report prints as rows in 3 tables.
  for (const QString& table : kTables) rows += db.ReadTable(table).rows.size();
  return rows;
}

long PeakKilobytes(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_maxrss;
}

// Runs a command and returns its peak resident memory in KiB, or -1.
long CommandPeakKilobytes(char** argv) {
  // fork and wait4 are used rather than QProcess because wait4 returns the child's own rusage with
  // its exit.
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Only stdout goes to /dev/null, so mdb-export's rows are not printed.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execvp(argv[0], argv);
    // Reached only when exec fails; the parent sees exit status 127 and returns -1.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // A failed wait, a death by signal or a nonzero exit all give -1.
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return usage.ru_maxrss;
}

// Runs this program in one of its child modes and returns what it printed.
QString RunSelf(const QStringList& arguments) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), arguments);
  // Waits up to ten minutes; the output is trimmed so that a bare number comes back.
  child.waitForFinished(600000);
  return QString::fromLatin1(child.readAllStandardOutput()).trimmed();
}

// For an even count this takes the upper middle; with kRuns of 5 it is the third value.
double MedianMs(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

void WriteBoard(const QString& path, int pins) {
  std::vector<BoardPinRow> pinRows;
  std::vector<BoardNailRow> nailRows;
  for (int i = 0; i < pins; ++i) {
    // Pins go in groups of eight; groups whose index leaves 0 when divided by 3 are "(B)" and the
    // others "(T)", so two thirds lie on top.
    const QString tb = (i / 8) % 3 ? QStringLiteral("(T)") : QStringLiteral("(B)");
    // Pins lie 400 to a row, 24.5 apart across and 30.25 down, so 100,000 pins make 250 rows; net
    // names cycle through 4999.
    pinRows.push_back({i % 400 * 24.5, i / 400 * 30.25, i % 8 + 1, (i / 8) % 3,
                       QString::number(i % 8 + 1), QStringLiteral("NET%1").arg(i % 4999),
                       QStringLiteral("U%1").arg(i / 8), tb});
    // One nail sits on every fourth pin: 100,000 pins give 25,000 nails, numbered from 1.
    if (i % 4 == 0) {
      nailRows.push_back({i % 400 * 24.5, i / 400 * 30.25, QString::number(i / 4 + 1),
                          QStringLiteral("T"), QStringLiteral("A%1").arg(i % 50),
                          QStringLiteral("NET%1").arg(i % 4999), tb});
    }
  }
  WriteBoardFile(path, {{0, 0, 0}, {9800, 0, 0}, {9800, 7600, 0}, {0, 0, 0}}, pinRows, nailRows);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  const QStringList args = app.arguments();
  // Child modes, so that peak memory is measured in processes that did nothing else: a forked
  // child starts with its parent's resident size.
  if (args.size() == 4 && args[1] == QLatin1String("--write")) {
    WriteBoard(args[2], args[3].toInt());
    return 0;
  }
  if (args.size() == 3 && args[1] == QLatin1String("--read-only")) {
    ReadAll(args[2]);
    out << PeakKilobytes(RUSAGE_SELF) << '\n';
    return 0;
  }
  if (args.size() == 4 && args[1] == QLatin1String("--mdb-export-peak")) {
    QByteArray file = args[2].toLocal8Bit();
    QByteArray table = args[3].toLocal8Bit();
    char program[] = "mdb-export";
    char* command[] = {program, file.data(), table.data(), nullptr};
    out << CommandPeakKilobytes(command) << '\n';
    return 0;
  }
  // With no argument, the board has 100,000 pins.
  const int pins = args.size() > 1 ? args[1].toInt() : 100000;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bench.vz"));
  RunSelf({QStringLiteral("--write"), path, QString::number(pins)});
  // The child's printed peak is kept as text and reported as it stands.
  const QString ourPeak = RunSelf({QStringLiteral("--read-only"), path});
  QStringList theirPeaks;
  // One mdb-export per table, each measured alone and reported as "TABLE KIB".
  for (const QString& table : kTables) {
    theirPeaks << table + QLatin1Char(' ') +
                      RunSelf({QStringLiteral("--mdb-export-peak"), path, table});
  }

  constexpr int kRuns = 5;
  std::vector<double> ours;
  std::size_t rows = 0;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    // Every run reads the same file, so rows ends with the same count each time.
    rows = ReadAll(path);
    ours.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }

  std::vector<double> theirs;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    // Each mdb-export run times three process starts, against one open and three reads on our
    // side.
    for (const QString& table : kTables) {
      QProcess process;
      process.setStandardOutputFile(QProcess::nullDevice());
      process.start(QStringLiteral("mdb-export"), {path, table});
      // A timeout of two minutes or a nonzero exit ends the benchmark with status 1.
      if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        out << "mdb-export failed on " << table << '\n';
        return 1;
      }
    }
    theirs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }

  const double oursMs = MedianMs(ours);
  const double theirsMs = MedianMs(theirs);
  // The size in KiB comes from integer division, rounded down.
  out << "file: " << pins << " pins, " << QFileInfo(path).size() / 1024 << " KiB, " << rows
      << " rows in 3 tables\n";
  out << QStringLiteral("our reader (open + 3 tables), median of %1: %2 ms\n")
             .arg(kRuns)
             .arg(oursMs, 0, 'f', 1);
  out << QStringLiteral("mdb-export of the 3 tables to /dev/null, median of %1: %2 ms\n")
             .arg(kRuns)
             .arg(theirsMs, 0, 'f', 1);
  // A ratio below 1 means our reader was the faster.
  out << QStringLiteral("ratio ours / mdb-export: %1 (aim: at most 0.20)\n")
             .arg(oursMs / theirsMs, 0, 'f', 3);
  out << "peak memory of a process that opens the file and reads the 3 tables: " << ourPeak
      << " KiB\n";
  out << "peak memory of mdb-export, per table (it streams rows): " << theirPeaks.join(", ")
      << " KiB\n";
  return 0;
}
