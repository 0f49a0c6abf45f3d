/*
 * Replays a search entry through the same find commands the window uses, with EntryPrompts
 * supplying the entry's name as the typed answer, so the marks, colours, status text and view
 * match a manual find. GoToEntry takes that route only when Reachable shows that the find would
 * see the name unchanged and the kind's own syntax would not misread it. Otherwise MarkDirectly
 * clears all highlights and marks records itself. For a part, pin or nail it marks the first
 * match, top side first, through MarkFirst; for a net it marks every pin and nail on it.
 */
#include "search/search_go.h"

#include "interaction/picking.h"

namespace velmora {

namespace {

// Answers a find's questions with the entry's text, as if the user had typed it.
class EntryPrompts : public Prompts {
 public:
  QString input;
  std::array<QString, 3> fields;

  std::optional<QString> ChooseOpenFile(const QStringList&) override { return std::nullopt; }
  void ShowMessage(const QString&, Icon) override {}
  QString InputBox(const QString&, const QString&) override { return input; }
  // The initial text the find suggests is ignored: the fields are exactly what GoToEntry set,
  // blanks included.
  std::array<QString, 3> FindFields(const QString&, const QString&, const QString&) override {
    return fields;
  }
  std::optional<std::size_t> ShowNailDetail(const NailDetail&) override { return {}; }
};

// True when the seed's find, given name, compares it unchanged.
bool Reachable(const QString& name) { return NormaliseInput(name) == name && !name.isEmpty(); }

template <typename Record>
void Mark(std::vector<Record>& records, std::vector<ListIndex>& listed, ListIndex i,
          std::int16_t color) {
  // i comes from a loop over these same records, so it is in range.
  records[static_cast<size_t>(i)].color = color;
  listed.push_back(i);
}

// The first record, top side first, for which pred holds; marked with colour(top).
template <typename Record, typename Pred, typename Color>
std::optional<FindTarget> MarkFirst(BoardModel& model, FindTarget::Kind kind, Pred pred,
                                    Color color) {
  for (const bool top : {true, false}) {
    SideLists<false> side = model.Side(top);
    std::vector<Record>* records = nullptr;
    std::vector<ListIndex>* listed = nullptr;
    // The record type chooses at compile time which of the side's lists to search and which
    // highlight list to add to; any type that is neither a pin nor a part is taken as a nail.
    if constexpr (std::is_same_v<Record, PinRecord>) {
      records = &side.pins;
      listed = &side.hilitPins;
    } else if constexpr (std::is_same_v<Record, PartBox>) {
      records = &side.parts;
      listed = &side.hilitParts;
    } else {
      records = &side.nails;
      listed = &side.hilitNails;
    }
    for (ListIndex i = 0; i < Count(*records); ++i) {
      if (!pred((*records)[static_cast<size_t>(i)])) continue;
      Mark(*records, *listed, i, color(top));
      // Only the first match is marked, even when later records share the name.
      return FindTarget{kind, top, i};
    }
  }
  return std::nullopt;
}

FindOutcome PinStatus(const BoardModel& model, const FindTarget& hit) {
  const PinRecord& pin = model.Side(hit.top).pins[static_cast<size_t>(hit.index)];
  const QString number = QString::number(pin.pin);
  // The two texts differ only in where the double space falls: before Number on the top side,
  // before Net on the bottom.
  const QString status =
      hit.top ? "Part:" + pin.part + "  Number:" + number + " Name:" + pin.name + " Net:" + pin.net
              : "Part:" + pin.part + " Number:" + number + " Name:" + pin.name + "  Net:" + pin.net;
  return FindOutcome{FindOutcome::View::BringIntoView, hit, status};
}

// The direct marking, for names the seed's finds cannot reach; the colours follow those finds
// given one name (the other fields empty or at "$").
FindOutcome MarkDirectly(BoardModel& model, const SearchEntry& entry) {
  using Kind = SearchEntry::Kind;
  using View = FindOutcome::View;
  // Earlier marks are cleared first, so only this entry's records end up marked.
  ClearAllHighlights(model);
  const QString& name = entry.name;
  switch (entry.kind) {
    case Kind::Part: {
      const auto hit = MarkFirst<PartBox>(
          model, FindTarget::Kind::Part, [&](const PartBox& p) { return p.name == name; },
          [&](bool) { return model.partHighlightColor; });
      // A name that is no longer on the board marks nothing and gives a redraw with no target.
      if (!hit) return {View::Redraw, {}, std::nullopt};
      return {View::BringIntoView, *hit, std::nullopt};
    }
    case Kind::Pin: {
      const auto hit = MarkFirst<PinRecord>(
          model, FindTarget::Kind::Pin, [&](const PinRecord& p) { return PinKey(p) == name; },
          [&](bool top) { return top ? model.netColors[2] : model.netColors[3]; });
      if (!hit) return {View::Redraw, {}, std::nullopt};
      return PinStatus(model, *hit);
    }
    case Kind::Nail: {
      const auto hit = MarkFirst<NailRecord>(
          model, FindTarget::Kind::Nail, [&](const NailRecord& n) { return n.nail == name; },
          [&](bool) { return model.netColors[3]; });
      if (!hit) return {View::Redraw, {}, std::nullopt};
      const NailRecord& nail = model.Side(hit->top).nails[static_cast<size_t>(hit->index)];
      return {View::BringIntoView, *hit,
              "Nail:" + nail.nail + " Net:" + nail.netName + " Type:" + nail.type +
                  "  Grid:" + nail.grid};
    }
    case Kind::Net: break;
  }
  // Only a net reaches here. Every pin and nail on it, on both sides, is marked, and the view fits
  // the board. A net that matches nothing still returns Fit, with empty lists.
  for (const bool top : {true, false}) {
    SideLists<false> side = model.Side(top);
    for (ListIndex i = 0; i < Count(side.pins); ++i) {
      if (side.pins[static_cast<size_t>(i)].net == name)
        Mark(side.pins, side.hilitPins, i, model.highlightColor);
    }
    for (ListIndex i = 0; i < Count(side.nails); ++i) {
      if (side.nails[static_cast<size_t>(i)].netName == name)
        Mark(side.nails, side.hilitNails, i, model.highlightColor);
    }
  }
  return {View::Fit, {}, NetStatus(model, name), true};
}

}  // namespace

FindOutcome GoToEntry(BoardModel& model, const SearchEntry& entry) {
  using Kind = SearchEntry::Kind;
  EntryPrompts prompts;
  const QString& name = entry.name;
  switch (entry.kind) {
    case Kind::Part:
      // The part find reads "A.B" as part A and its pin B.
      if (!Reachable(name) || name.indexOf('.') >= 1) break;
      prompts.input = name;
      return FindComponent(model, prompts);
    case Kind::Pin:
      // The pin find splits its fields at spaces.
      if (!Reachable(name) || name.contains(' ')) break;
      prompts.fields = {name, QString(), QString()};
      return FindPin(model, prompts);
    case Kind::Nail:
      // "$" stands for an unused field there.
      if (!Reachable(name) || name == "$") break;
      prompts.fields = {name, "$", "$"};
      return FindNail(model, prompts);
    case Kind::Net:
      if (!Reachable(name)) break;
      prompts.input = name;
      return FindNet(model, prompts);
  }
  // Reached by every name a find would change or misread; MarkDirectly compares it exactly, letter
  // case included.
  return MarkDirectly(model, entry);
}

}  // namespace velmora
