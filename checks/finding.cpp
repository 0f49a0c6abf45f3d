/*
 * Gives each check kind its name and severity, and writes the one-line text a person reads for a
 * finding. Names are looked up in a table indexed by the CheckKind value, so CheckName and
 * CheckKindNamed turn a kind into its name and back again. FindingText builds a sentence for each
 * kind. It converts distances into the reported unit through BoardUnits, prints coordinates as
 * stored, and puts the severity and check name in front.
 */
#include "checks/finding.h"

#include <array>
#include <cmath>

namespace velmora {

namespace {

// The order must match the CheckKind enumerators: CheckName indexes this table by the enum value,
// and CheckKindNamed returns CheckKind(i).
constexpr std::array<const char*, kCheckKindCount> kCheckNames = {
    "uncovered", "multiple", "no-pin", "no-net", "doubled", "duplicate", "spacing", "edge"};

// Coordinates as the file has them; distances to a precision a probe pitch needs.
QString Number(double value) { return QString::number(value, 'g', 6); }

// Six significant digits with trailing zeros dropped: (1.5, 2.0) prints as "(1.5, 2)".
QString Point(const QPointF& at) { return "(" + Number(at.x()) + ", " + Number(at.y()) + ")"; }

// "both" is expanded for the net sentences; a single side or the empty text passes through
// unchanged.
QString SideWords(BoardSides sides) {
  const QString side = SideName(sides);
  return side == "both" ? QString("both sides") : side;
}

}  // namespace

// Spacing, edge, doubled and duplicate findings are errors; the net and pin findings fall through
// to Warning.
Severity SeverityOf(CheckKind check) {
  switch (check) {
    case CheckKind::Spacing:
    case CheckKind::Edge:
    case CheckKind::Doubled:
    case CheckKind::Duplicate: return Severity::Error;
    case CheckKind::Uncovered:
    case CheckKind::Multiple:
    case CheckKind::NoPin:
    case CheckKind::NoNet: break;
  }
  return Severity::Warning;
}

QString CheckName(CheckKind check) { return kCheckNames[std::size_t(check)]; }

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<CheckKind> CheckKindNamed(const QString& name) {
  for (int i = 0; i < kCheckKindCount; ++i) {
    if (name == kCheckNames[std::size_t(i)]) return CheckKind(i);
  }
  return std::nullopt;
}

QString SeverityName(Severity severity) {
  return severity == Severity::Error ? "error" : "warning";
}

QString SideName(BoardSides sides) {
  // "both" needs both bits. With one bit, Top is tested before Bottom. With no bits, the result is
  // the empty text.
  if (sides == (BoardSides(BoardSide::Top) | BoardSide::Bottom)) return "both";
  if (sides & BoardSide::Top) return "top";
  if (sides & BoardSide::Bottom) return "bottom";
  return QString();
}

QString FindingText(const Finding& f, const BoardUnits& units) {
  // Converts a board-unit distance with ToReported and adds the reported unit's name.
  const auto length = [&](double d) {
    return Number(units.ToReported(d)) + " " + units.ReportedName();
  };
  QString what;
  switch (f.check) {
    case CheckKind::Uncovered:
      what = QString("net %1 has no nail (pins on %2, first at %3)")
                 .arg(f.name, SideWords(f.sides), Point(f.at));
      break;
    case CheckKind::Multiple:
      // Each arg call fills the lowest marker still left: the name fills %1, the int count fills
      // %2, and the two strings fill %3 and %4.
      what = QString("net %1 has %2 nails (%3, first at %4)")
                 .arg(f.name)
                 .arg(f.count)
                 .arg(SideWords(f.sides), Point(f.at));
      break;
    case CheckKind::NoPin:
      what = QString("nail %1 (%2) at %3 is on net %4, which no pin is on")
                 .arg(f.name, SideName(f.sides), Point(f.at), f.detail);
      break;
    case CheckKind::NoNet:
      what = QString("nail %1 (%2) at %3 has no net").arg(f.name, SideName(f.sides), Point(f.at));
      break;
    case CheckKind::Doubled:
      what = QString("nails %1 and %2 (%3) at %4 are doubled: %5 apart")
                 .arg(f.name, f.other, SideName(f.sides), Point(f.at), length(f.distance));
      break;
    case CheckKind::Duplicate:
      what = QString("nail name %1 (%2) at %3 is used %4 times, first at %5")
                 .arg(f.name, SideName(f.sides), Point(f.at))
                 .arg(f.count)
                 .arg(Point(f.otherAt));
      break;
    case CheckKind::Spacing:
      what = QString("nails %1 at %2 and %3 at %4 (%5, %6) are %7 apart, under %8")
                 .arg(f.name, Point(f.at), f.other, Point(f.otherAt), SideName(f.sides), f.detail,
                      length(f.distance), length(f.limit));
      break;
    case CheckKind::Edge:
      // A NaN distance marks a nail outside the outline, so that sentence gives neither distance
      // nor limit.
      what = std::isnan(f.distance)
                 ? QString("nail %1 (%2) at %3 is outside the board's outline")
                       .arg(f.name, SideName(f.sides), Point(f.at))
                 : QString("nail %1 (%2) at %3 is %4 from the board's edge, under %5")
                       .arg(f.name, SideName(f.sides), Point(f.at), length(f.distance),
                            length(f.limit));
      break;
  }
  // For example: "error spacing: nails …".
  return SeverityName(SeverityOf(f.check)) + " " + CheckName(f.check) + ": " + what;
}

}  // namespace velmora
