#pragma once
// The distances a fixture must keep: between the centres of two nails on one side and from a
// nail's centre to the board's edge. Plain values the window can keep in its settings.

#include <QString>
#include <optional>
#include <vector>

#include "model/board_units.h"

class QSettings;

namespace velmora {

// A minimum for pairs of one nail of typeA and one of typeB, in either order.
struct TypeSpacingRule {
  QString typeA;
  QString typeB;
  double minimum = 0;

  friend bool operator==(const TypeSpacingRule&, const TypeSpacingRule&) = default;
};

struct CheckRules {
  // What every distance below is given in. Board units apply to any board as they are; a physical
  // unit applies only to boards whose units are known.
  BoardUnits unit = BoardUnits::Mils();
  std::optional<double> minSpacing = 100;  // any pair without a type rule; none: not checked
  std::optional<double> minEdge = 100;     // none: not checked
  std::vector<TypeSpacingRule> typeRules;  // a later rule for the same pair wins

  friend bool operator==(const CheckRules&, const CheckRules&) = default;
};

// The rules a board is checked by when the user gives none: 100 mil (2.54 mm) for spacing and
// edge, expressed in units' reported unit; none when units are unknown.
CheckRules DefaultCheckRules(const BoardUnits& units);

// The rules kept in settings (group "checkRules"); CheckRules() for what is not kept or not valid.
CheckRules ReadCheckRules(QSettings& settings);
void WriteCheckRules(QSettings& settings, const CheckRules& rules);

}  // namespace velmora
