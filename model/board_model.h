#pragma once
// The in-memory board: seven lists of records in canvas coordinates (twips, y downwards), the
// view state, the drawing settings and the highlight lists, each a plain structure of its own.
// Free of widgets; the procedures of the other subsystems read and write these fields directly.

#include <QString>
#include <array>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

struct OutlinePoint {
  double x = 0;
  double y = 0;
  double r = 0;  // kept as read, never scaled or drawn
};

struct PinRecord {
  double x = 0;
  double y = 0;
  std::int16_t pin = 0;
  QString name;
  QString part;
  std::int16_t layer = 0;
  QString net;
  std::int16_t color = 0;
};

// Bounding box of one part's pins on one side. As loaded x1 < x2 and y1 < y2; a turn mirrors x,
// so x1 is the right edge exactly while the bottom side is shown.
struct PartBox {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  QString name;
  std::int16_t color = 0;
};

struct NailRecord {
  double x = 0;
  double y = 0;
  QString nail;
  QString type;
  QString grid;
  QString netName;
  std::int16_t color = 0;
};

// Lists are indexed with wide integers: modern boards have far more than 32,767 pins.
using ListIndex = std::int64_t;

template <typename Record>
ListIndex Count(const std::vector<Record>& list) {
  return static_cast<ListIndex>(list.size());
}

// Palette indexes of the sixteen QBColor colours.
enum QBColorIndex : std::int16_t {
  kQBBlack = 0,
  kQBWhite = 7,
  kQBDarkGrey = 8,
  kQBLightGreen = 10,
  kQBLightCyan = 11,
  kQBLightRed = 12,
  kQBLightMagenta = 13,
};

// The seven lists of one board.
struct BoardLists {
  std::vector<OutlinePoint> outline;
  std::vector<PinRecord> topPins;
  std::vector<PinRecord> bottomPins;
  std::vector<PartBox> topParts;
  std::vector<PartBox> bottomParts;
  std::vector<NailRecord> topNails;
  std::vector<NailRecord> bottomNails;
};

// Calls f(x, y) on every coordinate pair of both sides, in the order outline, top pins, bottom
// pins, top part boxes (first corner, then second), bottom part boxes, top nails, bottom nails.
// A const board gives f its coordinates read-only.
template <typename Lists, typename F>
requires std::derived_from<std::remove_const_t<Lists>, BoardLists>
void ForEachPoint(Lists& model, F&& f) {
  for (auto& p : model.outline) f(p.x, p.y);
  for (auto& p : model.topPins) f(p.x, p.y);
  for (auto& p : model.bottomPins) f(p.x, p.y);
  for (auto& b : model.topParts) {
    f(b.x1, b.y1);
    f(b.x2, b.y2);
  }
  for (auto& b : model.bottomParts) {
    f(b.x1, b.y1);
    f(b.x2, b.y2);
  }
  for (auto& n : model.topNails) f(n.x, n.y);
  for (auto& n : model.bottomNails) f(n.x, n.y);
}

// Where the board sits on the canvas: the view state every zoom, pan and turn changes.
struct ViewState {
  std::int32_t scale = 250;
  double boardRefX = 0;
  double boardRefY = 0;
  double boardExtentX = 0;
  double boardExtentY = 0;
  bool showingTop = false;
};

// How records are drawn and marked; fixed for a run.
struct DrawSettings {
  std::int16_t pinSize = 130;
  float partBoxFactor = 1.1f;
  std::int32_t findScale = 4000;
  std::int16_t pinColor = kQBWhite;
  std::int16_t highlightColor = kQBLightGreen;
  std::int16_t partColor = kQBWhite;
  std::int16_t partHighlightColor = kQBLightGreen;
  std::array<std::int16_t, 4> netColors{kQBLightRed, kQBLightCyan, kQBLightGreen, kQBLightMagenta};
};

// Indexes of the records whose color is off its base colour, in the order they were listed.
struct HighlightLists {
  std::vector<ListIndex> hilitTopPins;
  std::vector<ListIndex> hilitBottomPins;
  std::vector<ListIndex> hilitTopParts;
  std::vector<ListIndex> hilitBottomParts;
  std::vector<ListIndex> hilitTopNails;
  std::vector<ListIndex> hilitBottomNails;
  // A net find marked these, and what it did not mark is drawn dimmed (when the user wants it),
  // so that a few pins of a large board stand out; both cleared with the pin and nail marks.
  bool netMarked = false;
  bool dimUnmarked = false;
};

// One side's records together with their highlight lists. Made by BoardModel::Side; it refers
// into the model and lives no longer than the call that asked for it.
template <bool Const>
struct SideLists {
  template <typename T>
  using Ref = std::conditional_t<Const, const T&, T&>;
  bool top;
  Ref<std::vector<PinRecord>> pins;
  Ref<std::vector<PartBox>> parts;
  Ref<std::vector<NailRecord>> nails;
  Ref<std::vector<ListIndex>> hilitPins;
  Ref<std::vector<ListIndex>> hilitParts;
  Ref<std::vector<ListIndex>> hilitNails;
};

// The board: its seven lists, where it sits on the canvas, how it is drawn and what is marked.
struct BoardModel : BoardLists, ViewState, DrawSettings, HighlightLists {
  // The one place a side is chosen: the top side's lists, or the bottom's.
  SideLists<false> Side(bool top) { return SideOf(*this, top); }
  SideLists<true> Side(bool top) const { return SideOf(*this, top); }
  // The side shown, and the other one.
  SideLists<false> Shown() { return Side(showingTop); }
  SideLists<true> Shown() const { return Side(showingTop); }
  SideLists<false> Hidden() { return Side(!showingTop); }
  SideLists<true> Hidden() const { return Side(!showingTop); }

  std::vector<PinRecord>& shownPins() { return Shown().pins; }
  std::vector<PartBox>& shownParts() { return Shown().parts; }
  std::vector<NailRecord>& shownNails() { return Shown().nails; }
  const std::vector<PinRecord>& shownPins() const { return Shown().pins; }
  const std::vector<PartBox>& shownParts() const { return Shown().parts; }
  const std::vector<NailRecord>& shownNails() const { return Shown().nails; }

 private:
  template <typename Model>
  static SideLists<std::is_const_v<Model>> SideOf(Model& m, bool top) {
    if (top)
      return {true,           m.topPins,       m.topParts,     m.topNails,
              m.hilitTopPins, m.hilitTopParts, m.hilitTopNails};
    return {false,
            m.bottomPins,
            m.bottomParts,
            m.bottomNails,
            m.hilitBottomPins,
            m.hilitBottomParts,
            m.hilitBottomNails};
  }
};

// A record one side's list holds, named by its side and index: what a find brings into view.
struct FindTarget {
  enum class Kind { Pin, Part, Nail };
  Kind kind = Kind::Pin;
  bool top = true;
  ListIndex index = 0;
};

// The point of a target that is centred: a pin's or nail's centre, a part box's corner (x1, y1).
inline std::pair<double, double> TargetPoint(const BoardModel& model, const FindTarget& target) {
  const SideLists<true> side = model.Side(target.top);
  const auto i = static_cast<size_t>(target.index);
  switch (target.kind) {
    case FindTarget::Kind::Pin: return {side.pins[i].x, side.pins[i].y};
    case FindTarget::Kind::Part: return {side.parts[i].x1, side.parts[i].y1};
    case FindTarget::Kind::Nail: break;
  }
  return {side.nails[i].x, side.nails[i].y};
}

}  // namespace velmora
