#include "search/find_commands.h"

#include "interaction/picking.h"

namespace velmora {

namespace {

// The full-width colon the prompts end with before their example.
const QString kColon = QString(QChar(0xFF1A));

// Spaces only: other blanks are part of what was typed.
QString TrimSpaces(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return text.mid(begin, end - begin);
}

// Colours every record whose net (as field gives it) is net, and lists it.
template <typename Record, typename Field>
void MarkNet(std::vector<Record>& records, std::vector<ListIndex>& listed, const QString& net,
             std::int16_t color, Field field) {
  for (ListIndex i = 0; i < Count(records); ++i) {
    Record& record = records[static_cast<size_t>(i)];
    if (field(record) != net) continue;
    record.color = color;
    listed.push_back(i);
  }
}

FindOutcome Outcome(FindOutcome::View view, std::optional<QString> status = {},
                    FindTarget target = {}) {
  return FindOutcome{view, target, std::move(status)};
}

template <typename Record, typename Field>
QString FirstOf(const std::vector<Record>& records, Field field) {
  return records.empty() ? QString() : field(records.front());
}

}  // namespace

QString NormaliseInput(const QString& text) { return TrimSpaces(text).toUpper(); }

QString PinKey(const PinRecord& pin) { return pin.part + "." + QString::number(pin.pin); }

std::optional<FindTarget> MarkPins(BoardModel& model, const QString& list) {
  const QString trimmed = TrimSpaces(list);
  if (trimmed.isEmpty()) return std::nullopt;
  const QStringList tokens = trimmed.split(' ');
  const qsizetype n = tokens.size();
  qsizetype matched = tokens.count(QString());
  std::optional<FindTarget> first;
  const auto scan = [&](std::vector<PinRecord>& pins, std::vector<ListIndex>& listed, bool top) {
    for (ListIndex i = 0; i < Count(pins); ++i) {
      if (matched == n) return;
      PinRecord& pin = pins[static_cast<size_t>(i)];
      if (!tokens.contains(PinKey(pin))) continue;
      ++matched;
      // Top pins take one colour; bottom pins follow the running count of matches.
      pin.color = top ? model.netColors[2] : model.netColors[matched % 4];
      listed.push_back(i);
      if (!first) first = FindTarget{FindTarget::Kind::Pin, top, i};
    }
  };
  scan(model.topPins, model.hilitTopPins, true);
  scan(model.bottomPins, model.hilitBottomPins, false);
  return first;
}

FindOutcome FindComponent(BoardModel& model, Prompts& prompts) {
  const QString example = FirstOf(model.topParts, [](const PartBox& p) { return p.name; });
  const QString pinExample = FirstOf(model.topPins, [](const PinRecord& p) { return PinKey(p); });
  const QString prompt = "Please Input the Componet(Part) Name e.g. " + kColon + example +
                         "\r\nOr you can input part.pinNumber e.g.:" + pinExample;
  QString s = NormaliseInput(prompts.InputBox(prompt, "Find Componet(Part)"));
  if (s.isEmpty()) return {};
  ClearAllHighlights(model);
  if (s.indexOf('.') >= 1) {
    const QStringList pieces = s.split('.');
    s = pieces[0];
    QString list;
    for (qsizetype i = 1; i < pieces.size(); ++i) list += " " + s + "." + pieces[i];
    MarkPins(model, list);
  }
  for (const bool top : {true, false}) {
    std::vector<PartBox>& parts = top ? model.topParts : model.bottomParts;
    for (ListIndex i = 0; i < Count(parts); ++i) {
      if (parts[static_cast<size_t>(i)].name != s) continue;
      parts[static_cast<size_t>(i)].color = model.partHighlightColor;
      (top ? model.hilitTopParts : model.hilitBottomParts).push_back(i);
      return Outcome(FindOutcome::View::BringIntoView, std::nullopt,
                     FindTarget{FindTarget::Kind::Part, top, i});
    }
  }
  return Outcome(FindOutcome::View::Redraw);
}

FindOutcome FindPin(BoardModel& model, Prompts& prompts) {
  const QString example = FirstOf(model.topPins, [](const PinRecord& p) { return PinKey(p); });
  const std::array<QString, 3> fields = prompts.FindFields(
      "Find Pin", "Please Input PartName and Pin Number e.g. " + kColon + example, QString());
  ClearAllHighlights(model);
  const std::optional<FindTarget> hit =
      MarkPins(model, NormaliseInput(fields[0]) + " " + NormaliseInput(fields[1]) + " " +
                          NormaliseInput(fields[2]));
  if (!hit) return Outcome(FindOutcome::View::Redraw);
  const PinRecord& pin = (hit->top ? model.topPins : model.bottomPins)[hit->index];
  const QString number = QString::number(pin.pin);
  // The two sides space their texts differently.
  const QString status = hit->top ? "Part:" + pin.part + "  Number:" + number + " Name:" +
                                        pin.name + " Net:" + pin.net
                                  : "Part:" + pin.part + " Number:" + number + " Name:" +
                                        pin.name + "  Net:" + pin.net;
  return Outcome(FindOutcome::View::BringIntoView, status, *hit);
}

FindOutcome FindNail(BoardModel& model, Prompts& prompts) {
  const QString example = FirstOf(model.topNails, [](const NailRecord& n) { return n.nail; });
  const std::array<QString, 3> fields = prompts.FindFields(
      "Find Nail", "Please Input Nail Name e.g. " + kColon + example, "$");
  const QStringList names = {NormaliseInput(fields[0]), NormaliseInput(fields[1]),
                             NormaliseInput(fields[2])};
  // A field left empty or at its "$" counts as already matched.
  qsizetype count = 0;
  for (const QString& name : names) count += name.isEmpty() || name == "$";
  ClearAllHighlights(model);
  std::optional<FindTarget> first;
  // While fewer nails than names have matched, later passes match the same nails again.
  for (int pass = 0; pass < 3; ++pass) {
    for (const bool top : {true, false}) {
      std::vector<NailRecord>& nails = top ? model.topNails : model.bottomNails;
      std::vector<ListIndex>& listed = top ? model.hilitTopNails : model.hilitBottomNails;
      for (ListIndex i = 0; i < Count(nails); ++i) {
        if (count == 3) break;
        NailRecord& nail = nails[static_cast<size_t>(i)];
        if (!names.contains(nail.nail)) continue;
        ++count;
        nail.color = model.netColors[count % 4];
        listed.push_back(i);
        if (!first) first = FindTarget{FindTarget::Kind::Nail, top, i};
      }
    }
  }
  if (!first) return Outcome(FindOutcome::View::Redraw);
  const NailRecord& nail = (first->top ? model.topNails : model.bottomNails)[first->index];
  return Outcome(FindOutcome::View::BringIntoView,
                 "Nail:" + nail.nail + " Net:" + nail.netName + " Type:" + nail.type +
                     "  Grid:" + nail.grid,
                 *first);
}

FindOutcome FindNet(BoardModel& model, Prompts& prompts) {
  const QString example = FirstOf(model.topPins, [](const PinRecord& p) { return p.net; });
  const QString s = NormaliseInput(
      prompts.InputBox("Please Input the Net Name e.g. " + kColon + example, "Find Net"));
  if (s.isEmpty()) return {};
  ClearAllHighlights(model);
  const auto pinNet = [](const PinRecord& p) -> const QString& { return p.net; };
  const auto nailNet = [](const NailRecord& n) -> const QString& { return n.netName; };
  MarkNet(model.topPins, model.hilitTopPins, s, model.highlightColor, pinNet);
  MarkNet(model.bottomPins, model.hilitBottomPins, s, model.highlightColor, pinNet);
  MarkNet(model.topNails, model.hilitTopNails, s, model.highlightColor, nailNet);
  MarkNet(model.bottomNails, model.hilitBottomNails, s, model.highlightColor, nailNet);
  return Outcome(FindOutcome::View::Fit, "Net:" + s);
}

std::pair<double, double> TargetPoint(const BoardModel& model, const FindTarget& target) {
  const auto i = static_cast<size_t>(target.index);
  switch (target.kind) {
    case FindTarget::Kind::Pin: {
      const PinRecord& pin = (target.top ? model.topPins : model.bottomPins)[i];
      return {pin.x, pin.y};
    }
    case FindTarget::Kind::Part: {
      const PartBox& box = (target.top ? model.topParts : model.bottomParts)[i];
      return {box.x1, box.y1};
    }
    case FindTarget::Kind::Nail:
      break;
  }
  const NailRecord& nail = (target.top ? model.topNails : model.bottomNails)[i];
  return {nail.x, nail.y};
}

}  // namespace velmora
