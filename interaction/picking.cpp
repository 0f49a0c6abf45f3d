#include "interaction/picking.h"

#include "model/numbers.h"

namespace velmora {

namespace {

template <typename Record>
void RestoreListed(std::vector<ListIndex>& listed, std::vector<Record>& records,
                   std::int16_t baseColor) {
  for (const ListIndex i : listed) {
    if (i >= 0 && i < Count(records)) records[static_cast<size_t>(i)].color = baseColor;
  }
  listed.clear();
}

// Bounds are worked out in double precision and compared in single, strictly.
bool Within(double low, float value, double high) {
  return ToSingle(low) < value && value < ToSingle(high);
}

template <typename Record>
std::optional<ListIndex> FirstHit(const std::vector<Record>& records, float x, float y,
                                  double h) {
  for (ListIndex i = 0; i < Count(records); ++i) {
    const Record& r = records[static_cast<size_t>(i)];
    if (Within(r.x - h, x, r.x + h) && Within(r.y - h, y, r.y + h)) return i;
  }
  return std::nullopt;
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
}

void ClearPartHighlights(BoardModel& model) {
  RestoreListed(model.hilitTopParts, model.topParts, model.partColor);
  RestoreListed(model.hilitBottomParts, model.bottomParts, model.partColor);
}

void ClearAllHighlights(BoardModel& model) {
  ClearPinNailHighlights(model);
  ClearPartHighlights(model);
}

std::optional<QString> PickPinAndNail(BoardModel& model) {
  ClearAllHighlights(model);
  std::vector<PinRecord>& pins = model.shownPins();
  std::vector<NailRecord>& nails = model.shownNails();
  std::vector<ListIndex>& pinList = model.showingTop ? model.hilitTopPins : model.hilitBottomPins;
  std::vector<ListIndex>& nailList =
      model.showingTop ? model.hilitTopNails : model.hilitBottomNails;
  const double h = static_cast<double>(model.scale) / model.pinSize;
  std::optional<QString> status;
  if (const auto i = FirstHit(pins, model.downX, model.downY, h)) {
    PinRecord& pin = pins[static_cast<size_t>(*i)];
    pin.color = model.highlightColor;
    pinList.push_back(*i);
    status = PinStatusText(pin);
  }
  if (const auto i = FirstHit(nails, model.downX, model.downY, h)) {
    NailRecord& nail = nails[static_cast<size_t>(*i)];
    nail.color = model.highlightColor;
    nailList.push_back(*i);
    status = NailStatusText(nail);
  }
  return status;
}

std::optional<QString> PickPart(BoardModel& model) {
  std::vector<PartBox>& parts = model.shownParts();
  const float x = model.downX;
  const float y = model.downY;
  for (ListIndex i = 0; i < Count(parts); ++i) {
    PartBox& box = parts[static_cast<size_t>(i)];
    // While the bottom is shown the board is mirrored and x1 is the right edge.
    const bool hit = (model.showingTop ? Within(box.x1, x, box.x2) : Within(box.x2, x, box.x1)) &&
                     Within(box.y1, y, box.y2);
    if (!hit) continue;
    ClearPartHighlights(model);
    box.color = model.partHighlightColor;
    (model.showingTop ? model.hilitTopParts : model.hilitBottomParts).push_back(i);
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
