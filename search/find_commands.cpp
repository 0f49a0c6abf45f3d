/*
 * Runs the find commands. Each reads names through Prompts, clears every highlight, colours the
 * matching pins, parts or nails and records their indexes in the model's highlight lists. Each
 * then returns a FindOutcome that says whether to redraw, bring one target into view or fit the
 * view, with an optional status text. Typed text is stripped of spaces and upper-cased, then
 * compared exactly with the stored names.
 */
#include "search/find_commands.h"

#include <QLocale>

#include "interaction/picking.h"

namespace velmora {

namespace {

// The full-width colon the prompts end with before their example.
const QString kColon = QString(QChar(0xFF1A));

// Spaces only: other blanks are part of what was typed.
QString TrimSpaces(const QString& text) {
  // Only the space character is stripped, so a leading tab stays and makes the name miss.
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return text.mid(begin, end - begin);
}

// Colours the record at index i of records and lists it: every find marks what it found so.
template <typename Record>
void Mark(std::vector<Record>& records, std::vector<ListIndex>& listed, ListIndex i,
          std::int16_t color) {
  // There is no check against what is already listed, so marking one record twice lists its index
  // twice.
  records[static_cast<size_t>(i)].color = color;
  listed.push_back(i);
}

// Marks every record for which pred holds, in list order.
template <typename Record, typename Pred>
void MarkWhere(std::vector<Record>& records, std::vector<ListIndex>& listed, std::int16_t color,
               Pred pred) {
  for (ListIndex i = 0; i < Count(records); ++i) {
    if (pred(records[static_cast<size_t>(i)])) Mark(records, listed, i, color);
  }
}

FindOutcome Outcome(FindOutcome::View view, std::optional<QString> status = {},
                    FindTarget target = {}) {
  return FindOutcome{view, target, std::move(status)};
}

template <typename Record, typename Field>
QString FirstOf(const std::vector<Record>& records, Field field) {
  // An empty list gives an empty example, so the prompt ends at its colon.
  return records.empty() ? QString() : field(records.front());
}

}  // namespace

QString NormaliseInput(const QString& text) { return TrimSpaces(text).toUpper(); }

// Pin 5 of part U1 gives "U1.5", the form MarkPins matches against.
QString PinKey(const PinRecord& pin) { return pin.part + "." + QString::number(pin.pin); }

std::optional<FindTarget> MarkPins(BoardModel& model, const QString& list) {
  const QString trimmed = TrimSpaces(list);
  if (trimmed.isEmpty()) return std::nullopt;
  const QStringList tokens = trimmed.split(' ');
  const qsizetype n = tokens.size();
  // A run of spaces splits into empty tokens, and no key can equal one because every key holds a
  // dot. Empty tokens therefore count as matched from the start: "A.1  B.2" gives three tokens,
  // one of them already matched.
  qsizetype matched = tokens.count(QString());
  std::optional<FindTarget> first;
  for (const bool top : {true, false}) {
    const SideLists<false> side = model.Side(top);
    // Scanning stops once as many pins have matched as there were tokens, so a key shared by
    // several pins marks pins only until that count is reached.
    for (ListIndex i = 0; i < Count(side.pins) && matched < n; ++i) {
      if (!tokens.contains(PinKey(side.pins[static_cast<size_t>(i)]))) continue;
      ++matched;
      // Top pins take one colour; bottom pins follow the running count of matches.
      Mark(side.pins, side.hilitPins, i, top ? model.netColors[2] : model.netColors[matched % 4]);
      // The first pin marked, top side before bottom, is the one the caller brings into view.
      if (!first) first = FindTarget{FindTarget::Kind::Pin, top, i};
    }
  }
  return first;
}

FindOutcome FindComponent(BoardModel& model, Prompts& prompts) {
  const QString example = FirstOf(model.topParts, [](const PartBox& p) { return p.name; });
  const QString pinExample = FirstOf(model.topPins, [](const PinRecord& p) { return PinKey(p); });
  const QString prompt = "Please Input the " + kPartCaption + " Name e.g. " + kColon + example +
                         "\r\nOr you can input part.pinNumber e.g.:" + pinExample;
  QString s = NormaliseInput(prompts.InputBox(prompt, "Find " + kPartCaption));
  // A cancelled or blank input returns a default outcome before any highlight is cleared.
  if (s.isEmpty()) return {};
  ClearAllHighlights(model);
  // A dot after at least one character splits off pin numbers: "U1.3.7" looks for part U1 and
  // marks pins U1.3 and U1.7. A leading dot leaves the whole text as a part name.
  if (s.indexOf('.') >= 1) {
    const QStringList pieces = s.split('.');
    s = pieces[0];
    QString list;
    for (qsizetype i = 1; i < pieces.size(); ++i) list += " " + s + "." + pieces[i];
    MarkPins(model, list);
  }
  for (const bool top : {true, false}) {
    const SideLists<false> side = model.Side(top);
    for (ListIndex i = 0; i < Count(side.parts); ++i) {
      // Only the first part with that name is marked, top side first; pins marked above stay
      // marked even when no part is found.
      if (side.parts[static_cast<size_t>(i)].name != s) continue;
      Mark(side.parts, side.hilitParts, i, model.partHighlightColor);
      return Outcome(FindOutcome::View::BringIntoView, std::nullopt,
                     FindTarget{FindTarget::Kind::Part, top, i});
    }
  }
  return Outcome(FindOutcome::View::Redraw, "No part \"" + s + "\"");
}

FindOutcome FindPin(BoardModel& model, Prompts& prompts) {
  const QString example = FirstOf(model.topPins, [](const PinRecord& p) { return PinKey(p); });
  const std::array<QString, 3> fields = prompts.FindFields(
      "Find Pin", "Please Input PartName and Pin Number e.g. " + kColon + example, QString());
  // Highlights are cleared before the answer is checked, so cancelling this dialog still removes
  // earlier marks.
  ClearAllHighlights(model);
  const QString asked =
      NormaliseInput(fields[0]) + " " + NormaliseInput(fields[1]) + " " + NormaliseInput(fields[2]);
  const std::optional<FindTarget> hit = MarkPins(model, asked);
  if (!hit) {
    // Nothing asked (cancelled, or the fields left empty) needs no answer.
    const QString names = asked.simplified();
    if (names.isEmpty()) return Outcome(FindOutcome::View::Redraw);
    return Outcome(FindOutcome::View::Redraw, "No pin \"" + names + "\"");
  }
  const PinRecord& pin = model.Side(hit->top).pins[static_cast<size_t>(hit->index)];
  const QString number = QString::number(pin.pin);
  // The two sides space their texts differently.
  const QString status =
      hit->top
          ? "Part:" + pin.part + "  Number:" + number + " Name:" + pin.name + " Net:" + pin.net
          : "Part:" + pin.part + " Number:" + number + " Name:" + pin.name + "  Net:" + pin.net;
  return Outcome(FindOutcome::View::BringIntoView, status, *hit);
}

FindOutcome FindNail(BoardModel& model, Prompts& prompts) {
  const QString example = FirstOf(model.topNails, [](const NailRecord& n) { return n.nail; });
  const std::array<QString, 3> fields =
      prompts.FindFields("Find Nail", "Please Input Nail Name e.g. " + kColon + example, "$");
  const QStringList names = {NormaliseInput(fields[0]), NormaliseInput(fields[1]),
                             NormaliseInput(fields[2])};
  // A field left empty or at its "$" counts as already matched.
  qsizetype count = 0;
  // Example: "N1" plus two "$" fields start the count at 2, so the first N1 found ends the search.
  for (const QString& name : names) count += name.isEmpty() || name == "$";
  ClearAllHighlights(model);
  std::optional<FindTarget> first;
  // While fewer nails than names have matched, later passes match the same nails again.
  for (int pass = 0; pass < 3; ++pass) {
    for (const bool top : {true, false}) {
      const SideLists<false> side = model.Side(top);
      // With "N1", a missing "N2" and "$", the count starts at 1. N1 raises it to 2 in the first
      // pass, and in the second pass it is marked again, listed twice and recoloured netColors[3].
      for (ListIndex i = 0; i < Count(side.nails) && count < 3; ++i) {
        if (!names.contains(side.nails[static_cast<size_t>(i)].nail)) continue;
        ++count;
        Mark(side.nails, side.hilitNails, i, model.netColors[count % 4]);
        if (!first) first = FindTarget{FindTarget::Kind::Nail, top, i};
      }
    }
  }
  // Unlike FindPin, a miss here returns no status text.
  if (!first) return Outcome(FindOutcome::View::Redraw);
  const NailRecord& nail = model.Side(first->top).nails[static_cast<size_t>(first->index)];
  return Outcome(
      FindOutcome::View::BringIntoView,
      "Nail:" + nail.nail + " Net:" + nail.netName + " Type:" + nail.type + "  Grid:" + nail.grid,
      *first);
}

FindOutcome FindNet(BoardModel& model, Prompts& prompts) {
  const QString example = FirstOf(model.topPins, [](const PinRecord& p) { return p.net; });
  const QString s = NormaliseInput(
      prompts.InputBox("Please Input the Net Name e.g. " + kColon + example, "Find Net"));
  if (s.isEmpty()) return {};
  ClearAllHighlights(model);
  for (const bool top : {true, false}) {
    const SideLists<false> side = model.Side(top);
    MarkWhere(side.pins, side.hilitPins, model.highlightColor,
              [&s](const PinRecord& pin) { return pin.net == s; });
    MarkWhere(side.nails, side.hilitNails, model.highlightColor,
              [&s](const NailRecord& nail) { return nail.netName == s; });
  }
  // The status is built from the highlight lists just filled; among these finds only this one sets
  // outcome.net.
  FindOutcome outcome = Outcome(FindOutcome::View::Fit, NetStatus(model, s));
  outcome.net = true;
  return outcome;
}

QString NetStatus(const BoardModel& model, const QString& net) {
  // Every marked top pin counts, but a marked bottom pin counts only when its layer is not 0,
  // which the schema uses for a pin on both sides.
  std::size_t pins = model.hilitTopPins.size();
  for (const ListIndex i : model.hilitBottomPins) {
    if (model.bottomPins[static_cast<size_t>(i)].layer != 0) ++pins;
  }
  const std::size_t nails = model.hilitTopNails.size() + model.hilitBottomNails.size();
  // English grouping: 12345 pins reads "12,345 pins". Only exactly 1 takes the singular, so 0
  // gives "0 nails".
  const QLocale grouped(QLocale::English);
  const auto count = [&](std::size_t n, const char* one, const char* many) {
    return grouped.toString(static_cast<qulonglong>(n)) + " " + (n == 1 ? one : many);
  };
  return "Net:" + net + "  " + count(pins, "pin", "pins") + ", " + count(nails, "nail", "nails");
}

}  // namespace velmora
