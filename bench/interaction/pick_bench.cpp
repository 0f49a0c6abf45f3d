// Clicks on a board of a million pins: the time from a click to its pick through the grid and
// by a plain scan of every record, measured in the same run, and the grid's one-off build.
// Usage: pick_bench [PINS]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <vector>

#include "interaction/picking.h"

using namespace velmora;

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int pins = argc > 1 ? std::max(2, QString(argv[1]).toInt()) : 1000000;
  QRandomGenerator random(7);
  BoardModel model;
  model.showingTop = true;
  model.scale = 130;  // hit squares of 1 twip: most clicks miss and fall to the near pick
  for (int i = 0; i < pins; ++i) {
    PinRecord pin;
    pin.x = random.bounded(30000.0);
    pin.y = random.bounded(20000.0);
    pin.part = "U";
    pin.name = "1";
    pin.color = kQBWhite;
    model.topPins.push_back(pin);
    if (i % 8 == 0) {
      NailRecord nail;
      nail.x = pin.x;
      nail.y = pin.y;
      nail.color = kQBWhite;
      model.topNails.push_back(nail);
    }
  }
  PickIndex index;
  QElapsedTimer clock;
  clock.start();
  index.Pins(model, true);
  index.Nails(model, true);
  const double buildMs = clock.nsecsElapsed() / 1e6;
  std::vector<double> indexed;
  std::vector<double> scanned;
  for (int click = 0; click < 50; ++click) {
    const float x = float(random.bounded(30000.0));
    const float y = float(random.bounded(20000.0));
    clock.restart();
    PickPinAndNailNear(model, x, y, 60, &index);
    indexed.push_back(clock.nsecsElapsed() / 1e6);
    clock.restart();
    PickPinAndNailNear(model, x, y, 60);
    scanned.push_back(clock.nsecsElapsed() / 1e6);
  }
  QTextStream(stdout) << pins << " pins: grid built in " << buildMs << " ms; a click "
                      << Median(indexed) << " ms through the grid, " << Median(scanned)
                      << " ms by a scan (medians of 50), ratio 1/"
                      << Median(scanned) / Median(indexed) << "\n";
  return 0;
}
