/*
 * Checks the functions that move the board's records as the view changes: scaling about a point
 * with its limits and refusals, shifting, a drag's deferred shifts, mirroring for a turn, and the
 * zoom factor that fits the board. Each test starts from SmallBoard and compares the flattened
 * list from Coordinates, or its bit patterns from Bits, before and after. A refused change must
 * leave scale and coordinates as they were, and undoing a change must bring the list back.
 */
#include "view/view_transform.h"

#include <QRandomGenerator>
#include <QtTest>
#include <bit>
#include <cmath>
#include <limits>

#include "model/numbers.h"

using namespace velmora;

namespace {

// One record of every kind on both sides, a board centred at (500, 400).
BoardModel SmallBoard() {
  BoardModel model;
  model.showingTop = true;
  model.boardRefX = 500;
  model.boardRefY = 400;
  // The r of 7 lets scalesAboutThePointOnBothSides see that this third field is left alone.
  model.outline = {{100, 100, 7}, {900, 100, 7}, {900, 700, 7}};
  PinRecord pin;
  pin.x = 300;
  pin.y = 200;
  model.topPins = {pin};
  pin.x = 600;
  model.bottomPins = {pin};
  PartBox box;
  box.x1 = 250;
  box.y1 = 150;
  box.x2 = 350;
  box.y2 = 250;
  model.topParts = {box};
  model.bottomParts = {box};
  NailRecord nail;
  nail.x = 700;
  nail.y = 650;
  model.topNails = {nail};
  model.bottomNails = {nail};
  return model;
}

std::vector<double> Coordinates(BoardModel model) {
  std::vector<double> all;
  // The lambda's references point into this by-value copy, so collecting never touches the
  // caller's model.
  ForEachPoint(model, [&](double& x, double& y) {
    all.push_back(x);
    all.push_back(y);
  });
  all.push_back(model.boardRefX);
  all.push_back(model.boardRefY);
  return all;
}

// The coordinates as bit patterns: -0 and +0 differ.
std::vector<quint64> Bits(const BoardModel& model) {
  std::vector<quint64> bits;
  for (const double v : Coordinates(model)) bits.push_back(std::bit_cast<quint64>(v));
  return bits;
}

}  // namespace

class ViewTransformTest : public QObject {
  Q_OBJECT

 private slots:
  // clang-format off
  void scaleLimits_data() {
    QTest::addColumn<int>("scale");
    QTest::addColumn<float>("factor");
    QTest::addColumn<bool>("accepted");
    // Columns are the scale before, the factor, whether ScaleAbout accepts, and the scale after.
    QTest::addColumn<int>("expected");
    QTest::newRow("zoom in at 128000 reaches the upper limit") << 128000 << 2.0f << false << 128000;
    QTest::newRow("zoom in at 100000") << 100000 << 2.0f << true << 200000;
    QTest::newRow("zoom in at 200000") << 200000 << 2.0f << false << 200000;
    QTest::newRow("zoom out at 60 reaches the lower limit") << 60 << 0.5f << false << 60;
    // 60 * 0.5 = 30 is refused, yet 61 * 0.5 = 30.5 is accepted and stored as 30, so the lower
    // limit is tested on the unrounded product. Rounding is half to even, as 62.5 to 62 and 187.5
    // to 188 show.
    QTest::newRow("zoom out at 61 rounds 30.5 to even") << 61 << 0.5f << true << 30;
    QTest::newRow("zoom out at 30") << 30 << 0.5f << false << 30;
    QTest::newRow("zoom out at 125") << 125 << 0.5f << true << 62;
    QTest::newRow("zoom out at 375") << 375 << 0.5f << true << 188;
    QTest::newRow("zoom in at 15 stays under the limit") << 15 << 2.0f << false << 15;
    QTest::newRow("a large factor at 15") << 15 << 8.0f << true << 120;
    // Infinite, NaN and negative factors are refused outright, and the scale stays at 250.
    QTest::newRow("infinite factor") << 250 << std::numeric_limits<float>::infinity() << false
                                     << 250;
    QTest::newRow("not a number") << 250 << std::numeric_limits<float>::quiet_NaN() << false
                                  << 250;
    QTest::newRow("negative factor") << 250 << -2.0f << false << 250;
  }
  // clang-format on

  void scaleLimits() {
    QFETCH(int, scale);
    QFETCH(float, factor);
    QFETCH(bool, accepted);
    QFETCH(int, expected);
    BoardModel model = SmallBoard();
    model.scale = scale;
    const std::vector<double> before = Coordinates(model);
    QCOMPARE(ScaleAbout(model, factor, 500, 400), accepted);
    QCOMPARE(model.scale, expected);
    // No coordinate may have moved either.
    if (!accepted) QCOMPARE(Coordinates(model), before);
  }

  void scalesAboutThePointOnBothSides() {
    BoardModel model = SmallBoard();
    QVERIFY(ScaleAbout(model, 2, 500, 400));
    QCOMPARE(model.topPins[0].x, 100.0);  // 500 + (300 - 500) * 2
    QCOMPARE(model.topPins[0].y, 0.0);    // 400 + (200 - 400) * 2
    QCOMPARE(model.bottomPins[0].x, 700.0);
    // For the bottom box, x2 is 500 + (350 - 500) * 2 = 200; for the bottom nail, y is 400 + (650
    // - 400) * 2 = 900.
    QCOMPARE(model.bottomParts[0].x2, 200.0);
    QCOMPARE(model.bottomNails[0].y, 900.0);
    QCOMPARE(model.boardRefX, 500.0);
    QCOMPARE(model.boardRefY, 400.0);
    QCOMPARE(model.outline[2].r, 7.0);  // r is never transformed
  }

  void zoomInThenOutRestores() {
    BoardModel model = SmallBoard();
    const std::vector<double> before = Coordinates(model);
    // A scaling point off the board still works: doubling, then halving about it, takes the scale
    // from 250 to 500 and back.
    QVERIFY(ScaleAbout(model, 2, 4620, 3067.5f));
    QVERIFY(ScaleAbout(model, 0.5f, 4620, 3067.5f));
    QCOMPARE(Coordinates(model), before);
    QCOMPARE(model.scale, 250);
  }

  void refusesAScalingThatWouldOverflow() {
    BoardModel model = SmallBoard();
    // Times 100 this gives 1e309, past the largest double, so the whole scaling is refused.
    model.topPins[0].x = 1e307;
    const std::vector<double> before = Coordinates(model);
    QVERIFY(!ScaleAbout(model, 100, 0, 0));
    QCOMPARE(model.scale, 250);
    QCOMPARE(Coordinates(model), before);
  }

  void shiftMovesEverythingAndTheReference() {
    BoardModel model = SmallBoard();
    ShiftAll(model, 10.5f, -20);
    // outline[0].x becomes 100 + 10.5 = 110.5 and the bottom box's y2 becomes 250 - 20 = 230; the
    // reference moves with them.
    QCOMPARE(model.outline[0].x, 110.5);
    QCOMPARE(model.bottomParts[0].y2, 230.0);
    QCOMPARE(model.boardRefX, 510.5);
    QCOMPARE(model.boardRefY, 380.0);
  }

  // A drag's shifts applied later, all at once, leave every coordinate bit for bit where one
  // shift at a time would have, though adding up the shifts first would not.
  // clang-format off
  void deferredPanSettlesExactly_data() {
    QTest::addColumn<float>("step");   // twips a drag step moves, alternating in direction
    QTest::addColumn<int>("steps");
    QTest::newRow("whole pixels")           << 120.0f << 200;
    QTest::newRow("a fractional scaling")   << 9.6f   << 200;
    QTest::newRow("past the pending limit") << 37.5f  << 700;
  }
  // clang-format on
  void deferredPanSettlesExactly() {
    QFETCH(float, step);
    QFETCH(int, steps);
    // Coordinates with every mantissa bit set, close under powers of two, so that the shifts
    // carry them across binades where the sums round.
    BoardModel model = SmallBoard();
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i) {
      PinRecord pin;
      // binade runs through powers of two from 256 to 524288. x sits just under one and y just
      // inside its negative, within a few steps of crossing it.
      const double binade = std::ldexp(1.0, 8 + i % 12);
      pin.x = binade - random.generateDouble() * 5 * step;
      pin.y = -binade + random.generateDouble() * 3 * step;
      model.topPins.push_back(pin);
    }
    BoardModel stepwise = model;
    BoardModel summed = model;
    DeferredPan pan;
    double sumX = 0;
    double sumY = 0;
    for (int i = 0; i < steps; ++i) {
      // Steps 150 to 199 of every 200 go back; dy is half of dx, reversed.
      const float dx = (i / 50) % 4 == 3 ? -step : step;
      const float dy = -dx / 2;
      ShiftAll(stepwise, dx, dy);
      pan.Add(model, dx, dy);
      sumX += dx;
      sumY += dy;
      // The reference point, which the navigator reads, is never behind.
      QCOMPARE(model.boardRefX, stepwise.boardRefX);
    }
    ShiftAll(summed, ToSingle(sumX), ToSingle(sumY));
    // Summing first must give different bits, or the data would not exercise the rounding at all.
    QVERIFY(Bits(summed) != Bits(stepwise));
    // Until then a record is drawn at its stored place plus the offset.
    QVERIFY(std::abs(model.topPins[0].x + pan.OffsetX() - stepwise.topPins[0].x) < 1e-6);
    QVERIFY(std::abs(model.topPins[0].y + pan.OffsetY() - stepwise.topPins[0].y) < 1e-6);
    pan.Settle(model);
    // Settle clears what is pending, and Bits then matches the one-at-a-time model exactly.
    QVERIFY(!pan.Pending());
    QVERIFY(Bits(model) == Bits(stepwise));
  }

  void turnMirrorsAndTwiceRestores() {
    BoardModel model = SmallBoard();
    const std::vector<double> before = Coordinates(model);
    MirrorBoard(model, 1000);
    QVERIFY(!model.showingTop);
    QCOMPARE(QString(SideCaption(model.showingTop)), QString("Bottom"));
    // Mirroring about width 1000 maps x to 1000 - x. So 300 becomes 700 while y stays 200, the
    // box's 250 and 350 become 750 and 650, and the reference 500 stays.
    QCOMPARE(model.topPins[0].x, 700.0);
    QCOMPARE(model.topPins[0].y, 200.0);
    QVERIFY(model.topParts[0].x1 > model.topParts[0].x2);
    QCOMPARE(model.boardRefX, 500.0);
    MirrorBoard(model, 1000);
    QVERIFY(model.showingTop);
    QCOMPARE(QString(SideCaption(model.showingTop)), QString("TOP"));
    QCOMPARE(Coordinates(model), before);
    // With a resize in between the second mirror uses the new width.
    MirrorBoard(model, 1000);
    MirrorBoard(model, 1200);
    // 300 went to 700 at width 1000, then 1200 - 700 = 500.
    QCOMPARE(model.topPins[0].x, 500.0);
  }

  // clang-format off
  void perfectZoomFactor_data() {
    // The rows expect 0.9 times a canvas side over extent times scale, taking the smaller. For 900
    // x 300, the width gives 0.9 * 9000 / 9000 = 0.9 and the height 0.9 * 6000 / 3000 = 1.8, so
    // the answer is 0.9.
    QTest::addColumn<double>("extentX");
    QTest::addColumn<double>("extentY");
    QTest::addColumn<float>("expected");
    // Canvas 9000 x 6000, scale 10.
    QTest::newRow("width limits") << 900.0 << 300.0 << static_cast<float>(0.9 * 9000 / 9000);
    QTest::newRow("height limits") << 900.0 << 1200.0 << static_cast<float>(0.9 * 6000 / 12000);
    QTest::newRow("a tie takes the height") << 900.0 << 600.0 << static_cast<float>(0.9 * 6000 / 6000);
  }
  // clang-format on

  void perfectZoomFactor() {
    QFETCH(double, extentX);
    QFETCH(double, extentY);
    QFETCH(float, expected);
    BoardModel model;
    model.scale = 10;
    model.boardExtentX = extentX;
    model.boardExtentY = extentY;
    QCOMPARE(PerfectZoomFactor(model, 9000, 6000), expected);
  }
};

QTEST_MAIN(ViewTransformTest)
#include "view_transform_test.moc"
