#pragma once
// Boards for the fixture checks, written by our writer and read back as the viewer reads them.
// Coordinates are in mil: a square board of 1000 x 1000, three nets each with one pin and one
// nail, every nail 200 mil or more from the others and from the edge.

#include <QTemporaryDir>

#include "model/board_file.h"
#include "model/board_writer.h"

namespace velmora::test {

struct FixtureBoard {
  std::vector<BoardOutlineRow> outline = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
  std::vector<BoardPinRow> pins = {{200, 200, 1, 1, "1", "A", "U1", "(T)"},
                                   {400, 200, 2, 1, "2", "B", "U1", "(T)"},
                                   {600, 600, 1, 2, "1", "C", "R1", "(B)"}};
  std::vector<BoardNailRow> nails = {{200, 200, "1", "SIG", "A1", "A", "(T)"},
                                     {400, 200, "2", "SIG", "A2", "B", "(T)"},
                                     {600, 600, "3", "SIG", "A3", "C", "(B)"}};

  QString Write(const QTemporaryDir& dir, const QString& name = "board.vz") const {
    const QString path = dir.filePath(name);
    WriteBoardFile(path, outline, pins, nails);
    return path;
  }

  BoardFileData Read(const QTemporaryDir& dir) const { return ReadBoardFile(Write(dir)); }
};

}  // namespace velmora::test
