#pragma once
// Board files for tests, written by our Jet writer into a temporary folder.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "model/board_writer.h"

namespace velmora::test {

// A board of 10 x 8 units: part U1 (two top pins), J1 (one through-hole pin, Layer 0), R7 (two
// bottom pins), X9 (one pin on Layer 3, part on top); nail 1 on top, nails 2 and 3 below.
inline std::vector<BoardOutlineRow> SmallOutline() {
  return {{0, 0, 0.5}, {10, 0, 0}, {10, 8, 0}, {0, 8, 0}, {0, 0, 0}};
}

inline std::vector<BoardPinRow> SmallPins() {
  return {{2, 6, 1, 1, "1", "GND", "U1", "(T)"},   {3, 6, 2, 1, "2", "VCC", "U1", "(T)"},
          {5, 4, 1, 0, "1", "GND", "J1", "(T)"},   {7, 2, 1, 2, "1", "SIG", "R7", "(B)"},
          {7.5, 2, 2, 2, "2", "GND", "R7", "(B)"}, {9, 7, 1, 3, "1", "NC", "X9", "(T)"}};
}

inline std::vector<BoardNailRow> SmallNails() {
  return {{2, 6, "1", "GND", "A1", "GND", "(T)"},
          {7, 2, "2", "SIG", "B4", "SIG", "(B)"},
          {7.5, 2, "3", "GND", "B5", "GND", "(B)"}};
}

// Writes the tables into dir/name and returns the path.
inline QString WriteBoard(const QTemporaryDir& dir, const QString& name,
                          const std::vector<JetWriterTable>& tables, int jetVersion = 4) {
  const QString path = QDir(dir.path()).filePath(name);
  JetWriterOptions options;
  options.jetVersion = jetVersion;
  WriteJetFile(path, tables, options);
  return path;
}

inline QString WriteSmallBoard(const QTemporaryDir& dir, const QString& name = "small.vz") {
  return WriteBoard(dir, name,
                    {LayoutTable(SmallOutline()), PinTable(SmallPins()), NailTable(SmallNails())});
}

}  // namespace velmora::test
