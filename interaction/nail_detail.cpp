/*
 * Gathers the pins and nails that share the picked nail's net, and writes them out as text lines
 * or as CSV.
 */
#include "interaction/nail_detail.h"

namespace velmora {

std::optional<NailDetail> CollectNailDetail(const BoardModel& model) {
  const SideLists<true> shown = model.Shown();
  const std::vector<ListIndex>& listed = shown.hilitNails;
  const std::vector<NailRecord>& nails = shown.nails;
  // Only the first highlighted nail counts; an index out of range gives no detail.
  if (listed.empty() || listed.front() < 0 || listed.front() >= Count(nails)) return std::nullopt;
  const NailRecord& picked = nails[static_cast<size_t>(listed.front())];
  const QString& net = picked.netName;
  NailDetail detail;
  detail.nailCaption = "Nail:" + picked.nail;
  detail.netCaption = "Net:" + net;
  const auto add = [&detail, &net](const QString& kind, const QString& name, bool top) {
    detail.lines << name;
    detail.rows.push_back({net, kind, name, top ? "top" : "bottom"});
  };
  for (const bool top : {true, false}) {
    for (const PinRecord& pin : top ? model.topPins : model.bottomPins) {
      // Nets are matched by exact text, so the picked nail itself also appears among the nails.
      if (pin.net == net) add("pin", pin.part + "." + pin.name, top);
    }
  }
  for (const bool top : {true, false}) {
    for (const NailRecord& nail : top ? model.topNails : model.bottomNails) {
      if (nail.netName == net) add("nail", nail.nail, top);
    }
  }
  return detail;
}

std::optional<QString> FindableName(const BoardModel& model, const NailDetailRow& row) {
  const bool top = row.side == "top";
  // A nail's shown name is already the name a find uses.
  if (row.kind == "nail") return row.name;
  for (const PinRecord& pin : top ? model.topPins : model.bottomPins) {
    // The first pin whose shown name matches is returned.
    if (pin.net == row.net && pin.part + "." + pin.name == row.name) {
      return pin.part + "." + QString::number(pin.pin);
    }
  }
  return std::nullopt;
}

namespace {

QString CsvField(const QString& field) {
  if (!field.contains(',') && !field.contains('"') && !field.contains('\n') &&
      !field.contains('\r')) {
    return field;
  }
  // Quotes inside a quoted field are doubled: a"b becomes "a""b".
  return '"' + QString(field).replace("\"", "\"\"") + '"';
}

}  // namespace

QString NailDetailText(const NailDetail& detail) {
  QString text;
  // An empty list gives an empty string.
  for (const QString& line : detail.lines) text += line + "\n";
  return text;
}

QString NailDetailCsv(const NailDetail& detail) {
  QString csv = "net,kind,name,side\n";
  for (const NailDetailRow& row : detail.rows) {
    // Kind and side are fixed words set by CollectNailDetail, so they go out unquoted.
    csv += CsvField(row.net) + "," + row.kind + "," + CsvField(row.name) + "," + row.side + "\n";
  }
  return csv;
}

}  // namespace velmora
