#include "interaction/pick_index.h"

namespace velmora {

const PointGrid& PickIndex::Pins(const BoardModel& model, bool top) {
  std::optional<PointGrid>& grid = grids_[top ? 0 : 1];
  if (!grid) grid.emplace().Build(model.Side(top).pins);
  return *grid;
}

const PointGrid& PickIndex::Nails(const BoardModel& model, bool top) {
  std::optional<PointGrid>& grid = grids_[top ? 2 : 3];
  if (!grid) grid.emplace().Build(model.Side(top).nails);
  return *grid;
}

}  // namespace velmora
