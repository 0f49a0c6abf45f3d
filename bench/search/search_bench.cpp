// Find as you type on a synthetic board: index build time against the board's load time, and
// the time from a keystroke to the updated list for one-, two- and three-letter queries.
// Usage: search_bench [pins]  (default 1,000,000; parts, nails and nets scale with it)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "model/board_file.h"
#include "model/board_loader.h"
#include "model/board_writer.h"
#include "search/search_index.h"

using namespace velmora;

namespace {

// Part k is named kPrefixes[k % 8] followed by k/8+1; for example, part 9 is "R2".
const char* const kPrefixes[] = {"U", "R", "C", "L", "Q", "D", "J", "TP"};

// pins pins on pins / 5 parts, pins / 10 nails and pins / 20 nets, half the parts below.
void MakeRows(int pins, std::vector<BoardPinRow>& pinRows, std::vector<BoardNailRow>& nailRows) {
  // For a million pins this gives 50,000 nets; pin nets are drawn at random from them, while nails
  // walk through them in order.
  const int nets = pins / 20;
  // The fixed seed gives the same nets on every run, so timings compare across runs.
  QRandomGenerator random(12);
  for (int i = 0; i < pins; ++i) {
    const int part = i / 5;
    // Even parts go on layer 1 (top) and odd parts on layer 2 (bottom); all five pins of a part
    // share its layer and its x, y.
    const int layer = part % 2 == 0 ? 1 : 2;
    const QString partName = QString(kPrefixes[part % 8]) + QString::number(part / 8 + 1);
    // The first pin of each part is named A<i%32> so that letter-digit queries match pin names,
    // and every seventh pin is put on GND.
    pinRows.push_back({double(part % 1000), double(part / 1000), i % 5 + 1, layer,
                       i % 5 == 0 ? QString("A%1").arg(i % 32) : QString::number(i % 5 + 1),
                       i % 7 == 0 ? QString("GND") : QString("NET%1").arg(random.bounded(nets)),
                       partName, layer == 1 ? "(T)" : "(B)"});
  }
  for (int i = 0; i < pins / 10; ++i) {
    nailRows.push_back({double(i % 1000), double(i / 1000), QString::number(i + 1), "SIG", "A1",
                        QString("NET%1").arg(i % nets), i % 2 ? "(B)" : "(T)"});
  }
}

// Builds the search lists directly from the rows, skipping the file write, the read and the fit,
// so the large board's index can be timed by itself; part boxes get placeholder geometry and
// colour.
BoardLists ToLists(const std::vector<BoardPinRow>& pinRows,
                   const std::vector<BoardNailRow>& nailRows) {
  BoardLists lists;
  for (const BoardPinRow& row : pinRows) {
    PinRecord pin;
    pin.x = row.x;
    pin.y = row.y;
    pin.pin = static_cast<std::int16_t>(row.pin);
    pin.name = row.name;
    pin.part = row.part;
    pin.net = row.net;
    pin.layer = static_cast<std::int16_t>(row.layer);
    auto& side = row.layer == 1 ? lists.topPins : lists.bottomPins;
    side.push_back(pin);
    auto& boxes = row.layer == 1 ? lists.topParts : lists.bottomParts;
    // A box is added only when the part differs from the last box on that side; this relies on a
    // part's pins being consecutive and on one layer, and with that each part gets exactly one
    // box.
    if (boxes.empty() || boxes.back().name != row.part) boxes.push_back({0, 0, 1, 1, row.part, 7});
  }
  // Nails carry only their name and net, with "(T)" going to the top list and anything else to the
  // bottom list.
  for (const BoardNailRow& row : nailRows) {
    NailRecord nail;
    nail.nail = row.nail;
    nail.netName = row.netName;
    (row.tb == "(T)" ? lists.topNails : lists.bottomNails).push_back(nail);
  }
  return lists;
}

double Ms(qint64 ns) { return ns / 1e6; }

double Percentile(std::vector<qint64> v, double p) {
  std::sort(v.begin(), v.end());
  return Ms(v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))]);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int pins = argc > 1 ? std::atoi(argv[1]) : 1000000;

  // Load time, comparably: a board of a tenth of the pins written, read and fitted, and indexed.
  {
    // The small board takes the full path through the loader, so the printed fraction is the index
    // build time over the write-free load time of the same board.
    const int small = pins / 10;
    std::vector<BoardPinRow> pinRows;
    std::vector<BoardNailRow> nailRows;
    MakeRows(small, pinRows, nailRows);
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.vz");
    WriteBoardFile(path, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}, pinRows,
                   nailRows);
    QElapsedTimer timer;
    timer.start();
    const BoardFileData data = ReadBoardFile(path);
    const LoadedBoard board = FitBoard(data, 9000, 6000, DrawSettings(), "bench.vz");
    const qint64 load = timer.nsecsElapsed();
    timer.restart();
    const SearchIndex index(board);
    const qint64 build = timer.nsecsElapsed();
    std::printf("%d pins: load %.0f ms, index %.0f ms (%.2f of the load)\n", small, Ms(load),
                Ms(build), double(build) / double(load));
  }

  std::vector<BoardPinRow> pinRows;
  std::vector<BoardNailRow> nailRows;
  MakeRows(pins, pinRows, nailRows);
  const BoardLists lists = ToLists(pinRows, nailRows);
  // Clearing destroys the row strings before the large index is built, so only the lists and the
  // index hold board data during the timings.
  pinRows.clear();
  nailRows.clear();
  QElapsedTimer timer;
  timer.start();
  const SearchIndex index(lists);
  std::printf("%d pins, %zu parts, %zu nails: %lld entries indexed in %.0f ms\n", pins,
              lists.topParts.size() + lists.bottomParts.size(),
              lists.topNails.size() + lists.bottomNails.size(),
              static_cast<long long>(index.size()), Ms(timer.nsecsElapsed()));

  // Words typed a letter at a time, each from an empty field; the list's first 40 rows are
  // made into text as the view would.
  const QStringList words = {"u12", "r9.", "gnd", "net", "c45", "123", "tp1", "a31", "q7.", "zzz",
                             "l10", "d99", "j5.", "n12", "u1.", "777", "r10", "c1.", "ne7", "0.1"};
  // times[k] holds the keystroke times for prefixes of k+1 letters.
  std::vector<qint64> times[3];
  for (int round = 0; round < 5; ++round) {
    for (const QString& word : words) {
      // A new session per word starts each word from an empty field, while the three prefixes
      // within one session follow each other as typed letters.
      SearchSession session(&index);
      for (int length = 1; length <= 3; ++length) {
        timer.restart();
        // For "r9." the three queries are "r", "r9" and "r9.".
        const SearchMatches matches = session.Find(word.left(length));
        QStringList shown;
        for (size_t i = 0; i < std::min<size_t>(40, matches.entries.size()); ++i)
          shown << EntryText(index.entry(matches.entries[i]));
        // The measured time covers the find and the text of up to 40 rows, as a view would build
        // them.
        times[length - 1].push_back(timer.nsecsElapsed());
      }
    }
  }
  for (int length = 1; length <= 3; ++length) {
    // Each length has 5 rounds × 20 words = 100 keystrokes.
    std::printf("%d-letter queries: median %.2f ms, 95th percentile %.2f ms (%zu keystrokes)\n",
                length, Percentile(times[length - 1], 0.5), Percentile(times[length - 1], 0.95),
                times[length - 1].size());
  }
  return 0;
}
