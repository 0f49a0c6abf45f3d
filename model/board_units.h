#pragma once
// The length a board file's coordinates are measured in. A file does not say: the user does, per
// board file, and until then distances stay in the file's own numbers ("board units").

#include <QString>
#include <optional>

class QSettings;

namespace velmora {

class BoardUnits {
 public:
  enum class Kind { Board, Millimetre, Mil, Inch, Factor };

  // Board units: the scale is unknown.
  BoardUnits() = default;

  static BoardUnits Millimetres() { return BoardUnits(Kind::Millimetre, 1.0); }
  static BoardUnits Mils() { return BoardUnits(Kind::Mil, 0.0254); }
  static BoardUnits Inches() { return BoardUnits(Kind::Inch, 25.4); }
  // nullopt unless mmPerUnit is a positive finite number.
  static std::optional<BoardUnits> Factor(double mmPerUnit);

  // "mm", "mil", "inch" (letter case aside) or a factor in millimetres per board unit such as
  // "0.001"; nullopt with a sentence in error for anything else.
  static std::optional<BoardUnits> Parse(const QString& text, QString* error = nullptr);

  Kind kind() const { return kind_; }
  bool isKnown() const { return kind_ != Kind::Board; }
  // 0 when the scale is unknown.
  double millimetresPerUnit() const { return mmPerUnit_; }

  // What Parse reads back: "mm", "mil", "inch", the factor, or "" for board units.
  QString ToText() const;

  // The unit reported distances are given in: the board's own unit, except that a factor is
  // reported in millimetres; board units stay board units.
  BoardUnits ReportedUnits() const;
  // "mm", "mil", "inch" or "board units": the name written after a reported distance.
  QString ReportedName() const;

  // A distance of the board in millimetres and back; undefined when the scale is unknown.
  double ToMillimetres(double boardDistance) const { return boardDistance * mmPerUnit_; }
  double FromMillimetres(double millimetres) const { return millimetres / mmPerUnit_; }

  // A board distance in the reported unit (unchanged when the scale is unknown).
  double ToReported(double boardDistance) const;

  friend bool operator==(const BoardUnits& a, const BoardUnits& b) {
    return a.kind_ == b.kind_ && a.mmPerUnit_ == b.mmPerUnit_;
  }

 private:
  BoardUnits(Kind kind, double mmPerUnit) : kind_(kind), mmPerUnit_(mmPerUnit) {}

  Kind kind_ = Kind::Board;
  double mmPerUnit_ = 0;
};

// distance, given in units from, in units to. A distance in board units is taken as it is
// whatever to is; a physical distance has no meaning on a board of unknown scale (nullopt).
std::optional<double> ConvertDistance(double distance, const BoardUnits& from,
                                      const BoardUnits& to);

// The settings key under which a board file's units are kept. Pure: the same path text gives the
// same key, so callers pass the absolute path.
QString BoardUnitsSettingsKey(const QString& boardPath);

// The units kept for a board file; board units when none are kept or the kept text is not valid.
BoardUnits ReadBoardUnits(const QSettings& settings, const QString& boardPath);
// Keeps units for a board file; board units remove the entry.
void WriteBoardUnits(QSettings& settings, const QString& boardPath, const BoardUnits& units);

}  // namespace velmora
