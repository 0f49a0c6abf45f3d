#include "interaction/nail_detail.h"

namespace velmora {

std::optional<NailDetail> CollectNailDetail(const BoardModel& model) {
  const SideLists<true> shown = model.Shown();
  const std::vector<ListIndex>& listed = shown.hilitNails;
  const std::vector<NailRecord>& nails = shown.nails;
  if (listed.empty() || listed.front() < 0 || listed.front() >= Count(nails)) return std::nullopt;
  const NailRecord& picked = nails[static_cast<size_t>(listed.front())];
  const QString& net = picked.netName;
  NailDetail detail;
  detail.nailCaption = "Nail:" + picked.nail;
  detail.netCaption = "Net:" + net;
  for (const auto* pins : {&model.topPins, &model.bottomPins}) {
    for (const PinRecord& pin : *pins) {
      if (pin.net == net) detail.lines << pin.part + "." + pin.name;
    }
  }
  for (const auto* side : {&model.topNails, &model.bottomNails}) {
    for (const NailRecord& nail : *side) {
      if (nail.netName == net) detail.lines << nail.nail;
    }
  }
  return detail;
}

}  // namespace velmora
