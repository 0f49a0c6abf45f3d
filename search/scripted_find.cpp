#include "search/scripted_find.h"

namespace velmora {

namespace {

// Answers every question of one find with the same name; a find asks only one.
class AnsweringPrompts final : public Prompts {
 public:
  explicit AnsweringPrompts(QString name) : name_(std::move(name)) {}

  std::optional<QString> ChooseOpenFile(const QStringList&) override { return std::nullopt; }
  void ShowMessage(const QString&, Icon) override {}
  QString InputBox(const QString&, const QString&) override { return name_; }
  std::array<QString, 3> FindFields(const QString&, const QString&,
                                    const QString& initialText) override {
    return {name_, initialText, initialText};
  }
  void ShowNailDetail(const NailDetail&) override {}

 private:
  QString name_;
};

}  // namespace

FindOutcome RunScriptedFind(BoardModel& model, const ScriptedFind& find) {
  AnsweringPrompts prompts(find.name);
  switch (find.kind) {
    case ScriptedFind::Kind::None: break;
    case ScriptedFind::Kind::Part: return FindComponent(model, prompts);
    case ScriptedFind::Kind::Pin: return FindPin(model, prompts);
    case ScriptedFind::Kind::Nail: return FindNail(model, prompts);
    case ScriptedFind::Kind::Net: return FindNet(model, prompts);
  }
  return {};
}

bool FindMissed(const BoardModel& model, const FindOutcome& outcome) {
  switch (outcome.view) {
    case FindOutcome::View::BringIntoView: return false;
    case FindOutcome::View::Fit:
      return model.hilitTopPins.empty() && model.hilitBottomPins.empty() &&
             model.hilitTopNails.empty() && model.hilitBottomNails.empty();
    case FindOutcome::View::Unchanged:
    case FindOutcome::View::Redraw: break;
  }
  return true;
}

}  // namespace velmora
