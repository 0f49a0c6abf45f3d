#pragma once
// One thing the checks found on a board: what, where (side and the file's own coordinates, y up)
// and how far off. A list of these is all a report or a panel needs to show, filter and go to.

#include <QFlags>
#include <QPointF>
#include <QString>
#include <optional>

#include "model/board_units.h"

namespace velmora {

enum class CheckKind {
  Uncovered,  // a net with pins and no nail
  Multiple,   // a net with more than one nail
  NoPin,      // a nail on a net that no pin is on
  NoNet,      // a nail with an empty net name
  Doubled,    // two nails at (almost) one place
  Duplicate,  // a nail name used before
  Spacing,    // two nails on one side closer than their minimum
  Edge,       // a nail closer to the board's edge than the minimum, or outside it
};
inline constexpr int kCheckKindCount = 8;

enum class Severity { Warning, Error };

enum class BoardSide { Top = 1, Bottom = 2 };
Q_DECLARE_FLAGS(BoardSides, BoardSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(BoardSides)

struct Finding {
  CheckKind check = CheckKind::Uncovered;
  QString name;         // the net of Uncovered and Multiple, else the nail
  QString other;        // the second nail of Spacing and Doubled
  QString detail;       // the net of NoPin, the types "A/B" of a Spacing pair, the type of an
                        // Edge nail or "outside" for a nail off the board
  BoardSides sides;     // where it is: a net's pins (Uncovered), its nails (Multiple), the nail
  QPointF at;           // the nail; a net's first pin (Uncovered) or first nail (Multiple)
  QPointF otherAt;      // the second nail, or the first use of a duplicate name
  double distance = 0;  // Spacing, Doubled and Edge, in board units; NaN for a nail outside
  double limit = 0;     // the minimum broken, in board units
  int count = 0;        // nails on the net (Multiple), uses of the name (Duplicate)
};

Severity SeverityOf(CheckKind check);
// "uncovered", "multiple", "no-pin", "no-net", "doubled", "duplicate", "spacing", "edge".
QString CheckName(CheckKind check);
std::optional<CheckKind> CheckKindNamed(const QString& name);
// "error" or "warning".
QString SeverityName(Severity severity);
// "top", "bottom", "both" or "".
QString SideName(BoardSides sides);

// One line a person reads: "error spacing: nails 12 and 13 (bottom) at (1.5, 2) are 0.8 mm
// apart, under 2.54 mm"; distances in units' reported unit, coordinates as in the file.
QString FindingText(const Finding& finding, const BoardUnits& units);

}  // namespace velmora
