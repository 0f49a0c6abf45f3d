/*
 * Implements the parsing, text form and conversions of BoardUnits, and keeps one choice per board
 * file in QSettings under a key derived from the file's path. ToText and Parse are inverses, so
 * whatever WriteBoardUnits stores, ReadBoardUnits gets back.
 */
#include "model/board_units.h"

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <cmath>

namespace velmora {

std::optional<BoardUnits> BoardUnits::Factor(double mmPerUnit) {
  // The negated test also turns away NaN, for which every comparison is false.
  if (!(std::isfinite(mmPerUnit) && mmPerUnit > 0)) return std::nullopt;
  return BoardUnits(Kind::Factor, mmPerUnit);
}

std::optional<BoardUnits> BoardUnits::Parse(const QString& text, QString* error) {
  const QString word = text.trimmed().toLower();
  if (word == "mm") return Millimetres();
  if (word == "mil") return Mils();
  if (word == "inch") return Inches();
  bool ok = false;
  // Any other number becomes a factor, so "1" gives a Factor unit that is not equal to
  // Millimetres(), although both measure 1 mm.
  const double factor = word.toDouble(&ok);
  if (ok) {
    if (const std::optional<BoardUnits> units = Factor(factor)) return units;
  }
  if (error != nullptr) {
    *error = QString(
                 "'%1' is not a unit: give mm, mil, inch or the millimetres in one board "
                 "unit (a positive number such as 0.001)")
                 .arg(text);
  }
  return std::nullopt;
}

QString BoardUnits::ToText() const {
  switch (kind_) {
    case Kind::Board: return QString();
    case Kind::Millimetre: return "mm";
    case Kind::Mil: return "mil";
    case Kind::Inch: return "inch";
    case Kind::Factor: break;
  }
  // The shortest text that reads back as the same double, so a stored factor comes through Parse
  // unchanged.
  return QString::number(mmPerUnit_, 'g', QLocale::FloatingPointShortest);
}

BoardUnits BoardUnits::ReportedUnits() const {
  return kind_ == Kind::Factor ? Millimetres() : *this;
}

QString BoardUnits::ReportedName() const {
  return isKnown() ? ReportedUnits().ToText() : QString("board units");
}

double BoardUnits::ToReported(double boardDistance) const {
  // Only a factor changes here: it is reported in millimetres, so 500 units at 0.001 give 0.5.
  if (kind_ != Kind::Factor) return boardDistance;
  return ToMillimetres(boardDistance);
}

std::optional<double> ConvertDistance(double distance, const BoardUnits& from,
                                      const BoardUnits& to) {
  if (!from.isKnown() || from == to) return distance;
  if (!to.isKnown()) return std::nullopt;
  // Example: 100 mil in mm is 100 * 0.0254 = 2.54 mm, then divided by 1.
  return to.FromMillimetres(from.ToMillimetres(distance));
}

// cleanPath runs first, so "a/./b" and "a/b" share one key.
QString BoardUnitsSettingsKey(const QString& boardPath) {
  // A path's slashes would make settings groups; encoded, the key stays one readable name.
  return "boardUnits/" +
         QString::fromLatin1(QDir::cleanPath(boardPath).toUtf8().toPercentEncoding());
}

BoardUnits ReadBoardUnits(const QSettings& settings, const QString& boardPath) {
  const QString text = settings.value(BoardUnitsSettingsKey(boardPath)).toString();
  if (text.isEmpty()) return BoardUnits();
  return BoardUnits::Parse(text).value_or(BoardUnits());
}

void WriteBoardUnits(QSettings& settings, const QString& boardPath, const BoardUnits& units) {
  if (units.isKnown()) {
    settings.setValue(BoardUnitsSettingsKey(boardPath), units.ToText());
  } else {
    // The entry is removed rather than stored as "", so ReadBoardUnits returns board units for the
    // missing key.
    settings.remove(BoardUnitsSettingsKey(boardPath));
  }
}

}  // namespace velmora
