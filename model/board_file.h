#pragma once
// The board file: three tables (layout, pin, Nail) of a Jet database, read into the eight result
// sets the loader works from. Every value the loader uses is converted strictly here: a null, a
// number that is not one, or a pin number out of range is an error naming table, row and column.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace velmora {

// A board file that cannot be loaded, with a sentence naming the file and the reason.
class BoardFileError : public std::runtime_error {
 public:
  explicit BoardFileError(const QString& message);
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// A load stopped on request (the user cancelled it): nothing to report, nothing changed.
class LoadStopped : public BoardFileError {
 public:
  using BoardFileError::BoardFileError;
};

struct OutlineRow {
  double x = 0;
  double y = 0;  // as in the file, not negated
  double r = 0;
};

struct PinRow {
  double x = 0;
  double y = 0;
  std::int16_t pin = 0;
  std::int16_t layer = 0;
  QString name;
  QString net;
  QString part;
};

// One part's pins on one side: extreme x and extreme negated y.
struct PartGroup {
  QString name;
  double x1 = 0;
  double x2 = 0;
  double y1 = 0;
  double y2 = 0;
};

struct NailRow {
  double x = 0;
  double y = 0;
  QString grid;
  QString nail;
  QString netName;
  QString type;
};

struct BoardFileData {
  // Bounding box of the outline; ymax and ymin are of the negated y values.
  double xmax = 0;
  double xmin = 0;
  double ymax = 0;
  double ymin = 0;
  std::vector<OutlineRow> layout;      // in stored order
  std::vector<PinRow> topPins;         // Layer 1 or 0
  std::vector<PinRow> bottomPins;      // Layer 2 or 0
  std::vector<PartGroup> topParts;     // pins whose tb is "(T)", grouped by part
  std::vector<PartGroup> bottomParts;  // tb "(B)"
  std::vector<NailRow> bottomNails;    // tb "(B)"
  std::vector<NailRow> topNails;       // tb "(T)"
};

// Reads and converts the whole board. Throws BoardFileError and nothing else: an empty layout
// table, a damaged file and a lack of memory are all one. Peak memory stays within 64 times the
// file's size plus 256 MB (the program itself, Qt, the canvases): the tables are visited a row at
// a time, so a read holds the records it keeps, a few of the file's pages and little more, and
// the worst table the reader accepts (rows of nothing but NULLs) keeps nothing. A file that is
// not a regular file, or that changes during the read, is refused with the reason (see
// JetDatabase::Open). A read that finds *stop set ends with LoadStopped.
BoardFileData ReadBoardFile(const QString& path, const std::atomic<bool>* stop = nullptr);
// As ReadBoardFile, from bytes already in memory; fileName stands for the file in messages.
BoardFileData ReadBoardBytes(const QByteArray& bytes, const QString& fileName);

}  // namespace velmora
