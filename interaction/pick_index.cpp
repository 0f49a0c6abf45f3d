/*
 * Lazily builds and caches a PointGrid for each side's pins and nails, from the model's
 * coordinates at first request. PinsOnCanvas queries the shown side's pin grid with the canvas
 * rectangle mapped to record coordinates.
 */
#include "interaction/pick_index.h"

namespace velmora {

const PointGrid& PickIndex::Pins(const BoardModel& model, bool top) {
  // Top and bottom pins take slots 0 and 1; nails take 2 and 3.
  std::optional<PointGrid>& grid = grids_[top ? 0 : 1];
  if (!grid) grid.emplace().Build(model.Side(top).pins);
  return *grid;
}

const PointGrid& PickIndex::Nails(const BoardModel& model, bool top) {
  std::optional<PointGrid>& grid = grids_[top ? 2 : 3];
  if (!grid) grid.emplace().Build(model.Side(top).nails);
  return *grid;
}

std::optional<std::vector<ListIndex>> PickIndex::PinsOnCanvas(const BoardModel& model, double width,
                                                              double height, double offsetX,
                                                              double offsetY) {
  const std::vector<PinRecord>& pins = model.shownPins();
  return Pins(model, model.showingTop)
      .Candidates(pins, width / 2 - offsetX, height / 2 - offsetY, width / 2, height / 2);
}

}  // namespace velmora
