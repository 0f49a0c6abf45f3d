#pragma once
// The in-memory board: seven lists of records in canvas coordinates (twips, y downwards) and the
// window-level state that goes with them. Plain data, free of widgets; the procedures of the
// other subsystems read and write these fields directly.

#include <QString>
#include <array>
#include <cstdint>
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
template <typename F>
void ForEachPoint(BoardLists& model, F&& f) {
  for (OutlinePoint& p : model.outline) f(p.x, p.y);
  for (PinRecord& p : model.topPins) f(p.x, p.y);
  for (PinRecord& p : model.bottomPins) f(p.x, p.y);
  for (PartBox& b : model.topParts) {
    f(b.x1, b.y1);
    f(b.x2, b.y2);
  }
  for (PartBox& b : model.bottomParts) {
    f(b.x1, b.y1);
    f(b.x2, b.y2);
  }
  for (NailRecord& n : model.topNails) f(n.x, n.y);
  for (NailRecord& n : model.bottomNails) f(n.x, n.y);
}

// The seven lists and the window-level state, with their start-up defaults.
struct BoardModel : BoardLists {
  std::int32_t scale = 250;
  double boardRefX = 0;
  double boardRefY = 0;
  double boardExtentX = 0;
  double boardExtentY = 0;
  bool showingTop = false;

  std::int16_t pinSize = 130;
  float partBoxFactor = 1.1f;
  std::int32_t findScale = 4000;
  std::int16_t pinColor = kQBWhite;
  std::int16_t highlightColor = kQBLightGreen;
  std::int16_t partColor = kQBWhite;
  std::int16_t partHighlightColor = kQBLightGreen;
  std::array<std::int16_t, 4> netColors{kQBLightRed, kQBLightCyan, kQBLightGreen, kQBLightMagenta};

  // Indexes of the records whose color is off its base colour, in the order they were listed.
  std::vector<ListIndex> hilitTopPins;
  std::vector<ListIndex> hilitBottomPins;
  std::vector<ListIndex> hilitTopParts;
  std::vector<ListIndex> hilitBottomParts;
  std::vector<ListIndex> hilitTopNails;
  std::vector<ListIndex> hilitBottomNails;

  // Mouse state of the canvas, in twips.
  float lastMouseX = 0;
  float lastMouseY = 0;
  float downX = 0;
  float downY = 0;
  std::int16_t downButton = 0;
  bool rubberBandDrawn = false;

  // Lists of the side shown.
  std::vector<PinRecord>& shownPins() { return showingTop ? topPins : bottomPins; }
  std::vector<PartBox>& shownParts() { return showingTop ? topParts : bottomParts; }
  std::vector<NailRecord>& shownNails() { return showingTop ? topNails : bottomNails; }
  const std::vector<PinRecord>& shownPins() const { return showingTop ? topPins : bottomPins; }
  const std::vector<PartBox>& shownParts() const { return showingTop ? topParts : bottomParts; }
  const std::vector<NailRecord>& shownNails() const { return showingTop ? topNails : bottomNails; }
};

}  // namespace velmora
