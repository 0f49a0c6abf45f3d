#pragma once
// Is the fixture sound? The coverage, spacing and edge checks of one board read from its file,
// in the units the user says the board is in. Qt Core only, so that the command line, a window
// panel and the tests run the same checks.

#include <QStringList>
#include <array>
#include <vector>

#include "checks/check_rules.h"
#include "checks/finding.h"
#include "model/board_file.h"

namespace velmora {

// Nails of one type (letter case aside, spelt as first met) on each side.
struct NailTypeCount {
  QString type;
  int top = 0;
  int bottom = 0;
};

struct CheckReport {
  BoardUnits units;                      // the board's, as checked
  std::vector<Finding> findings;         // by check in CheckKind order, then top before bottom and
                                         // in file order
  std::vector<NailTypeCount> nailTypes;  // by type name, letter case aside
  int topNails = 0;
  int bottomNails = 0;
  int netsWithPins = 0;
  int coveredNets = 0;  // nets with pins and at least one nail
  // The limits applied, in board units; 0 where nothing was checked.
  double minSpacing = 0;  // for pairs without a type rule
  double minEdge = 0;
  double doubledBelow = 0;  // 0: only nails at one and the same place are doubled
  // What was left unchecked and why, one sentence each.
  QStringList notes;

  int Count(CheckKind check) const { return counts[size_t(check)]; }
  int Errors() const;
  int Warnings() const;

  std::array<int, kCheckKindCount> counts{};
};

// Runs every check. Pairs are found through a grid of the largest minimum's size, so the work
// grows with the nails, not their pairs; a spacing check that meets far more close pairs than a
// board can have (rules in the wrong unit) stops and says so in notes.
CheckReport CheckBoard(const BoardFileData& board, const CheckRules& rules,
                       const BoardUnits& units);

}  // namespace velmora
