#pragma once
// What the nail detail window shows for the nail picked on the side shown: the nail, its net, and
// every pin and nail of that net on both sides.

#include <QString>
#include <QStringList>
#include <optional>

#include "model/board_model.h"

namespace velmora {

struct NailDetail {
  QString nailCaption;  // "Nail:" + name
  QString netCaption;   // "Net:" + net
  QStringList lines;    // top pins, bottom pins, top nails, bottom nails, in list order
};

// nullopt when no nail of the side shown is listed as picked.
std::optional<NailDetail> CollectNailDetail(const BoardModel& model);

}  // namespace velmora
