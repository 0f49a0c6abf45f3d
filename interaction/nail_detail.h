#pragma once
// What the nail detail window shows for the nail picked on the side shown: the nail, its net, and
// every pin and nail of that net on both sides.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "model/board_model.h"

namespace velmora {

// One line of the list as a table row: what it is and on which side it lies.
struct NailDetailRow {
  QString net;
  QString kind;  // "pin" or "nail"
  QString name;  // the list's line: part.pin for a pin, the nail's name for a nail
  QString side;  // "top" or "bottom"
};

struct NailDetail {
  QString nailCaption;              // "Nail:" + name
  QString netCaption;               // "Net:" + net
  QStringList lines;                // top pins, bottom pins, top nails, bottom nails, in list order
  std::vector<NailDetailRow> rows;  // the same lines, in the same order
};

// The window's lines, one a line, each ending in a line feed.
QString NailDetailText(const NailDetail& detail);

// The rows as CSV under the header net,kind,name,side; a field holding a comma, a quote or a line
// break is quoted.
QString NailDetailCsv(const NailDetail& detail);

// nullopt when no nail of the side shown is listed as picked.
std::optional<NailDetail> CollectNailDetail(const BoardModel& model);

// The name a find knows the row's record by: a pin's PART.NUMBER (the list shows its
// PART.PINNAME), a nail's name; nullopt when no record of the row's side and net matches.
std::optional<QString> FindableName(const BoardModel& model, const NailDetailRow& row);

}  // namespace velmora
