/*
 * Finds what lies under a point on the shown side: pins and nails by square hit areas, failing
 * that by nearest centre, and parts by their boxes. A found record gets the highlight colour and
 * its index is appended to the side's highlight list, and clearing resets only the records those
 * lists name. Given a PickIndex, pin and nail picks visit only grid candidates. Without one, or
 * when the grid declines, they scan every record. The order is ascending either way, so the result
 * is the same.
 */
#include "interaction/picking.h"

#include "model/numbers.h"

namespace velmora {

namespace {

template <typename Record>
void RestoreListed(std::vector<ListIndex>& listed, std::vector<Record>& records,
                   std::int16_t baseColor) {
  for (const ListIndex i : listed) {
    // An index out of range is skipped, so a stale list cannot write past the records; the list is
    // emptied either way.
    if (i >= 0 && i < Count(records)) records[static_cast<size_t>(i)].color = baseColor;
  }
  listed.clear();
}

// Bounds are worked out in double precision and compared in single, strictly.
bool Within(double low, float value, double high) {
  // Both bounds are rounded to float first, so the test matches a comparison done wholly in single
  // precision; a value equal to either bound lies outside.
  return ToSingle(low) < value && value < ToSingle(high);
}

// Calls visit(i) for the records near (x, y) in ascending index order, until it returns false:
// the grid's candidates where there is a grid that can tell, every record otherwise.
template <typename Record, typename Visit>
void VisitNear(const std::vector<Record>& records, const PointGrid* grid, double x, double y,
               double reach, Visit visit) {
  if (grid != nullptr) {
    // nullopt means the grid cannot narrow the search. Falling through to the full scan keeps the
    // outcome unchanged, since both visit in ascending order.
    if (const auto candidates = grid->Candidates(records, x, y, reach)) {
      for (const ListIndex i : *candidates) {
        if (!visit(i)) return;
      }
      return;
    }
  }
  for (ListIndex i = 0; i < Count(records); ++i) {
    if (!visit(i)) return;
  }
}

template <typename Record>
std::optional<ListIndex> FirstHit(const std::vector<Record>& records, const PointGrid* grid,
                                  float x, float y, double h) {
  std::optional<ListIndex> hit;
  VisitNear(records, grid, x, y, h, [&](ListIndex i) {
    const Record& r = records[static_cast<size_t>(i)];
    if (Within(r.x - h, x, r.x + h) && Within(r.y - h, y, r.y + h)) hit = i;
    // Returning false once hit is set stops the visit, so the lowest index whose square strictly
    // contains the point wins.
    return !hit;
  });
  return hit;
}

// The record nearest (x, y) within radius, and its squared distance. A plain scan: it runs only
// when a click missed every hit square, and a million records take about a millisecond.
template <typename Record>
std::optional<std::pair<ListIndex, double>> Nearest(const std::vector<Record>& records,
                                                    const PointGrid* grid, double x, double y,
                                                    double radius) {
  std::optional<std::pair<ListIndex, double>> best;
  // Starting at radius squared discards any record farther than radius. A record exactly at radius
  // is still taken by the tie rule below when nothing nearer was seen.
  double bestSquared = radius * radius;
  VisitNear(records, grid, x, y, radius, [&](ListIndex i) {
    const Record& r = records[static_cast<size_t>(i)];
    const double dx = r.x - x;
    const double dy = r.y - y;
    const double squared = dx * dx + dy * dy;
    // Strictly nearer replaces, so the lower index keeps a tie.
    if (squared < bestSquared || (!best && squared == bestSquared)) {
      best = std::make_pair(i, squared);
      bestSquared = squared;
    }
    return true;
  });
  return best;
}

}  // namespace

QString PinStatusText(const PinRecord& pin) {
  return "Part:" + pin.part + "  Pin:" + pin.name + "  Net:" + pin.net;
}

QString NailStatusText(const NailRecord& nail) {
  return "Nail:" + nail.nail + "  Type:" + nail.type + "  Grid:" + nail.grid +
         "  Net:" + nail.netName;
}

QString PartStatusText(const PartBox& part) { return "Part:" + part.name; }

void ClearPinNailHighlights(BoardModel& model) {
  RestoreListed(model.hilitTopPins, model.topPins, model.pinColor);
  RestoreListed(model.hilitBottomPins, model.bottomPins, model.pinColor);
  RestoreListed(model.hilitTopNails, model.topNails, model.pinColor);
  RestoreListed(model.hilitBottomNails, model.bottomNails, model.pinColor);
  model.netMarked = false;
  model.dimUnmarked = false;
}

void ClearPartHighlights(BoardModel& model) {
  RestoreListed(model.hilitTopParts, model.topParts, model.partColor);
  RestoreListed(model.hilitBottomParts, model.bottomParts, model.partColor);
}

void ClearAllHighlights(BoardModel& model) {
  ClearPinNailHighlights(model);
  ClearPartHighlights(model);
}

std::optional<QString> PickPinAndNail(BoardModel& model, float x, float y, PickIndex* index) {
  ClearAllHighlights(model);
  const SideLists<false> side = model.Shown();
  // Half the side of the hit square: a scale of 100 with pinSize 20 gives squares reaching 5 twips
  // from each centre.
  const double h = static_cast<double>(model.scale) / model.pinSize;
  // Pins and Nails build the side's grid on first use, so the first pick after a load pays for
  // building it.
  const PointGrid* pinGrid = index ? &index->Pins(model, side.top) : nullptr;
  const PointGrid* nailGrid = index ? &index->Nails(model, side.top) : nullptr;
  std::optional<QString> status;
  if (const auto i = FirstHit(side.pins, pinGrid, x, y, h)) {
    PinRecord& pin = side.pins[static_cast<size_t>(*i)];
    pin.color = model.highlightColor;
    side.hilitPins.push_back(*i);
    status = PinStatusText(pin);
  }
  // Nails are tested after pins, so when both are hit both are marked, but the status describes
  // the nail.
  if (const auto i = FirstHit(side.nails, nailGrid, x, y, h)) {
    NailRecord& nail = side.nails[static_cast<size_t>(*i)];
    nail.color = model.highlightColor;
    side.hilitNails.push_back(*i);
    status = NailStatusText(nail);
  }
  return status;
}

std::optional<QString> PickPinAndNailNear(BoardModel& model, float x, float y, double radius,
                                          PickIndex* index) {
  // A hit square wins outright. Only a miss falls back to the nearest centre, and by then every
  // highlight has already been cleared.
  if (auto status = PickPinAndNail(model, x, y, index)) return status;
  const SideLists<false> side = model.Shown();
  const auto pin =
      Nearest(side.pins, index ? &index->Pins(model, side.top) : nullptr, x, y, radius);
  const auto nail =
      Nearest(side.nails, index ? &index->Nails(model, side.top) : nullptr, x, y, radius);
  std::optional<QString> status;
  // On equal distances both conditions hold, so pin and nail are both marked and the nail's text,
  // set last, is returned.
  if (pin && (!nail || pin->second <= nail->second)) {
    PinRecord& record = side.pins[static_cast<size_t>(pin->first)];
    record.color = model.highlightColor;
    side.hilitPins.push_back(pin->first);
    status = PinStatusText(record);
  }
  if (nail && (!pin || nail->second <= pin->second)) {
    NailRecord& record = side.nails[static_cast<size_t>(nail->first)];
    record.color = model.highlightColor;
    side.hilitNails.push_back(nail->first);
    status = NailStatusText(record);
  }
  return status;
}

std::optional<QString> PickPart(BoardModel& model, float x, float y) {
  const SideLists<false> side = model.Shown();
  for (ListIndex i = 0; i < Count(side.parts); ++i) {
    PartBox& box = side.parts[static_cast<size_t>(i)];
    // While the bottom is shown the board is mirrored and x1 is the right edge.
    const bool hit = (side.top ? Within(box.x1, x, box.x2) : Within(box.x2, x, box.x1)) &&
                     Within(box.y1, y, box.y2);
    if (!hit) continue;
    // Part highlights are cleared only once a box is hit, so a click on empty board leaves the
    // previous part marked; pin and nail highlights are untouched.
    ClearPartHighlights(model);
    box.color = model.partHighlightColor;
    side.hilitParts.push_back(i);
    return PartStatusText(box);
  }
  return std::nullopt;
}

bool AnyNailListed(const BoardModel& model) {
  return !model.hilitTopNails.empty() || !model.hilitBottomNails.empty();
}

bool AnyPinOrNailListed(const BoardModel& model) {
  return AnyNailListed(model) || !model.hilitTopPins.empty() || !model.hilitBottomPins.empty();
}

}  // namespace velmora
