/*
 * Runs one find named on the command line without a window. StoredEntry first looks the name up
 * among the board's stored part, pin, nail or net names, exact spelling before letter case, and
 * hands a hit to GoToEntry. Only when nothing stored matches does the name go to the window's find
 * of that kind, through AnsweringPrompts, which answers every question that find asks. FindMissed
 * then judges the returned outcome, reading the model's highlight lists when a net was fitted.
 */
#include "search/scripted_find.h"

#include "search/search_go.h"

namespace velmora {

namespace {

// Answers every question of one find with the same name; a find asks only one.
class AnsweringPrompts final : public Prompts {
 public:
  explicit AnsweringPrompts(QString name) : name_(std::move(name)) {}

  // No find run here opens a file, shows a message or picks a line of a nail's detail: each such
  // question gets the empty answer.
  std::optional<QString> ChooseOpenFile(const QStringList&) override { return std::nullopt; }
  void ShowMessage(const QString&, Icon) override {}
  QString InputBox(const QString&, const QString&) override { return name_; }
  std::array<QString, 3> FindFields(const QString&, const QString&,
                                    const QString& initialText) override {
    // The name goes into the first field, and the other two keep whatever text the find offered
    // them, as if the user had left them untouched.
    return {name_, initialText, initialText};
  }
  std::optional<std::size_t> ShowNailDetail(const NailDetail&) override { return {}; }

 private:
  QString name_;
};

// The stored name, top side first, of the first name offered equal to wanted, or else of the
// first equal but for letter case; one pass over the board.
template <typename Names>
std::optional<QString> FirstNamed(const BoardModel& model, Names names, const QString& wanted) {
  std::optional<QString> folded;
  // exact starts afresh on each side but folded does not. So an exact match on the bottom still
  // beats a case-only match on the top: wanted GND, with gnd on top and GND below, gives GND.
  for (const bool top : {true, false}) {
    std::optional<QString> exact;
    names(model.Side(top), [&](const QString& candidate, const QString& stored) {
      if (exact || QString::compare(candidate, wanted, Qt::CaseInsensitive) != 0) return;
      if (candidate == wanted) exact = stored;
      if (!folded) folded = stored;
    });
    if (exact) return exact;
  }
  return folded;
}

std::optional<SearchEntry> StoredEntry(const BoardModel& model, const ScriptedFind& find) {
  using Kind = SearchEntry::Kind;
  const QString wanted = find.name.trimmed();
  // A blank name skips the stored lookup, and the find below gets it as its answer.
  if (wanted.isEmpty()) return std::nullopt;
  const auto look = [&](Kind kind, auto names) -> std::optional<SearchEntry> {
    const std::optional<QString> name = FirstNamed(model, names, wanted);
    if (!name) return std::nullopt;
    SearchEntry entry;
    entry.kind = kind;
    entry.name = *name;
    return entry;
  };
  switch (find.kind) {
    case ScriptedFind::Kind::None: break;
    case ScriptedFind::Kind::Part:
      return look(Kind::Part, [](const auto& side, const auto& offer) {
        for (const PartBox& part : side.parts) offer(part.name, part.name);
      });
    case ScriptedFind::Kind::Pin:
      return look(Kind::Pin, [](const auto& side, const auto& offer) {
        for (const PinRecord& pin : side.pins) {
          const QString key = PinKey(pin);
          // Each pin is offered twice, as PART.NUMBER and as PART.PINNAME. Both lead to the
          // PART.NUMBER key, so a match on the pin's name still goes to the pin by its number.
          offer(key, key);
          offer(pin.part + "." + pin.name, key);
        }
      });
    case ScriptedFind::Kind::Nail:
      return look(Kind::Nail, [](const auto& side, const auto& offer) {
        for (const NailRecord& nail : side.nails) offer(nail.nail, nail.nail);
      });
    case ScriptedFind::Kind::Net:
      return look(Kind::Net, [](const auto& side, const auto& offer) {
        for (const PinRecord& pin : side.pins) offer(pin.net, pin.net);
        for (const NailRecord& nail : side.nails) offer(nail.netName, nail.netName);
      });
  }
  return std::nullopt;
}

}  // namespace

FindOutcome RunScriptedFind(BoardModel& model, const ScriptedFind& find) {
  if (const std::optional<SearchEntry> entry = StoredEntry(model, find)) {
    return GoToEntry(model, *entry);
  }
  // The name is passed as it was given, untrimmed, as the user's own answer would be.
  AnsweringPrompts prompts(find.name);
  switch (find.kind) {
    case ScriptedFind::Kind::None: break;
    case ScriptedFind::Kind::Part: return FindComponent(model, prompts);
    case ScriptedFind::Kind::Pin: return FindPin(model, prompts);
    case ScriptedFind::Kind::Nail: return FindNail(model, prompts);
    case ScriptedFind::Kind::Net: return FindNet(model, prompts);
  }
  // Kind None runs no find: the default outcome leaves the view unchanged, which FindMissed counts
  // as a miss.
  return {};
}

bool FindMissed(const BoardModel& model, const FindOutcome& outcome) {
  switch (outcome.view) {
    case FindOutcome::View::BringIntoView: return false;
    case FindOutcome::View::Fit:
      // A fitted net counts as a miss only when the find marked no pin and no nail on either side.
      return model.hilitTopPins.empty() && model.hilitBottomPins.empty() &&
             model.hilitTopNails.empty() && model.hilitBottomNails.empty();
    case FindOutcome::View::Unchanged:
    case FindOutcome::View::Redraw: break;
  }
  return true;
}

}  // namespace velmora
