#pragma once
// The close pairs of one side's nails, found through a grid whose cells are as wide as the
// largest minimum, so that a nail is compared with the nails of its own and the eight cells
// around it only.

#include <cstdint>
#include <vector>

#include "checks/check_rules.h"
#include "model/board_file.h"

namespace velmora {

struct NailPair {
  std::uint32_t first = 0;  // indexes into the side's nails, first < second
  std::uint32_t second = 0;
  double distance = 0;
  double limit = 0;  // the minimum broken
  bool doubled = false;
};

class NailPairSearch {
 public:
  // Every distance in board units; a minimum of 0 checks nothing. doubledBelow 0: only nails at
  // one and the same place are doubled.
  NailPairSearch(const std::vector<NailRow>& nails, double minSpacing,
                 const std::vector<TypeSpacingRule>& typeRules, double doubledBelow);

  // The pairs closer than their minimum, ordered by first then second. False when the search
  // stopped early, having met far more close pairs than nails (the rules do not fit the board):
  // the pairs found so far are returned.
  bool Run(std::vector<NailPair>& pairs) const;

 private:
  double Limit(int typeA, int typeB) const {
    return limits_[std::size_t(typeA) * ruleTypes_ + std::size_t(typeB)];
  }

  const std::vector<NailRow>& nails_;
  std::vector<int> typeOf_;     // per nail: 0 or the rule type it matches
  std::size_t ruleTypes_ = 1;   // rule types + 1
  std::vector<double> limits_;  // ruleTypes_ x ruleTypes_
  double doubledBelow_ = 0;
  double reach_ = 0;  // the largest distance that can make a finding
};

}  // namespace velmora
