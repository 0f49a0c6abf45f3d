/*
 * Tests picking and view helpers on a small hand-made board. PickPinAndNail and PickPart choose
 * the record under a point and move the highlights. A PickIndex must agree with a plain scan
 * however far the board has since been zoomed, panned or turned, and PinsOnCanvas must narrow a
 * zoomed view without losing a shown pin. Highlight lists hold indices into the record vectors,
 * and each highlighted record has its colour changed, so the tests check lists and colours
 * together. CollectNailDetail, RubberBandZoom and the wheel helpers are checked against worked
 * numbers.
 */
#include "interaction/picking.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

#include "interaction/mouse_gestures.h"
#include "interaction/nail_detail.h"
#include "model/numbers.h"
#include "tests/support/board_records.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// scale 1300: pins and nails hit within 10 twips of their centre.
BoardModel Board() {
  BoardModel model;
  model.showingTop = true;
  model.scale = 1300;
  // R7.2 has an empty net and sits under nail 12 at (300, 100).
  model.topPins = {PinAt(100, 100, "U1", "1", "GND"), PinAt(105, 100, "U1", "2", "VCC"),
                   PinAt(300, 100, "R7", "2", "")};
  model.bottomPins = {PinAt(100, 100, "U1", "1", "GND"), PinAt(600, 600, "C3", "1", "gnd")};
  model.topNails = {NailAt(300, 100, "12", "GND"), NailAt(900, 900, "13", "GND")};
  model.bottomNails = {NailAt(700, 700, "40", "GND")};
  // Both top boxes contain (150, 100), so their order settles the tie; only BIG reaches x 300.
  model.topParts = {BoxAt(50, 50, 200, 200, "U1"), BoxAt(40, 40, 500, 500, "BIG")};
  model.bottomParts = {BoxAt(200, 50, 50, 200, "U1")};  // mirrored: x1 is the right edge
  return model;
}

}  // namespace

class PickingTest : public QObject {
  Q_OBJECT

 private slots:
  // clang-format off
  void pickPinAndNail_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QList<qint64>>("pins");
    QTest::addColumn<QList<qint64>>("nails");
    using L = QList<qint64>;
    // (103, 100) is 3 from pin 0 and 2 from pin 1, both inside 10, and pin 0 is taken.
    QTest::newRow("pin; the lower index wins an overlap")
        << 103.0f << 100.0f << "Part:U1  Pin:1  Net:GND" << L{0} << L{};
    // (112, 100) is 12 from pin 0, outside its square, and 7 from pin 1.
    QTest::newRow("second pin alone") << 112.0f << 100.0f << "Part:U1  Pin:2  Net:VCC" << L{1}
                                      << L{};
    // Pin 2 and nail 0 share the point: both are highlighted and the status describes the nail.
    QTest::newRow("nail over a pin shows the nail") << 300.0f << 100.0f
                                                    << "Nail:12  Type:T  Grid:A1  Net:GND"
                                                    << L{2} << L{0};
    // 90 is exactly 10 from the pin at 100, and the edge itself is not a hit.
    QTest::newRow("exactly on the hit square's edge") << 90.0f << 100.0f << "" << L{} << L{};
    QTest::newRow("just inside the edge") << 90.01f << 100.0f << "Part:U1  Pin:1  Net:GND"
                                          << L{0} << L{};
    QTest::newRow("empty board") << 400.0f << 400.0f << "" << L{} << L{};
  }
  // clang-format on

  void pickPinAndNail() {
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QString, status);
    QFETCH(QList<qint64>, pins);
    QFETCH(QList<qint64>, nails);
    BoardModel model = Board();
    // An earlier find left highlights on both sides, a part among them.
    model.bottomPins[1].color = 12;
    model.hilitBottomPins = {1};
    model.topParts[1].color = 10;
    model.hilitTopParts = {1};
    // Every row, misses included, must end with the earlier bottom-pin and part highlights
    // cleared, so a pin pick clears all highlights whatever it hits.
    const std::optional<QString> text = PickPinAndNail(model, x, y);
    QCOMPARE(text.value_or(QString()), status);
    QCOMPARE(QList<qint64>(model.hilitTopPins.begin(), model.hilitTopPins.end()), pins);
    QCOMPARE(QList<qint64>(model.hilitTopNails.begin(), model.hilitTopNails.end()), nails);
    for (qint64 i = 0; i < qint64(model.topPins.size()); ++i)
      QCOMPARE(model.topPins[i].color, std::int16_t(pins.contains(i) ? 10 : 7));
    QCOMPARE(model.bottomPins[1].color, std::int16_t{7});
    QCOMPARE(model.topParts[1].color, std::int16_t{7});
    QVERIFY(model.hilitBottomPins.empty() && model.hilitTopParts.empty());
  }

  // clang-format off
  void pickPart_data() {
    QTest::addColumn<bool>("top");
    QTest::addColumn<float>("x");
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("index");
    // y is 100 in every row; x 150 lies in U1 (50 to 200) and in BIG, and the earlier box wins.
    QTest::newRow("inside both boxes: the earlier wins") << true << 150.0f << "Part:U1" << 0ll;
    QTest::newRow("inside the big one only") << true << 300.0f << "Part:BIG" << 1ll;
    // 40 is exactly BIG's left edge, and an edge is outside the box.
    QTest::newRow("on the left edge") << true << 40.0f << "" << -1ll;
    // The bottom U1 box spans x 50 to 200 with x1 as its right edge, and 150 lies inside it.
    QTest::newRow("mirrored box on the bottom") << false << 150.0f << "Part:U1" << 0ll;
    QTest::newRow("outside on the bottom") << false << 300.0f << "" << -1ll;
  }
  // clang-format on

  void pickPart() {
    QFETCH(bool, top);
    QFETCH(float, x);
    QFETCH(QString, status);
    QFETCH(qint64, index);
    BoardModel model = Board();
    model.showingTop = top;
    model.topParts[1].color = 10;  // listed by an earlier pick
    model.hilitTopParts = {1};
    QCOMPARE(PickPart(model, x, 100).value_or(QString()), status);
    // The list checked is the one for the side shown, the side the pick looked at.
    std::vector<ListIndex>& listed = top ? model.hilitTopParts : model.hilitBottomParts;
    if (index < 0) {
      // No hit clears nothing.
      QCOMPARE(model.topParts[1].color, std::int16_t{10});
      return;
    }
    // A hit leaves just that part listed, coloured 10, and resets the earlier top part to 7 unless
    // that part is the one hit again.
    QCOMPARE(listed, std::vector<ListIndex>{index});
    QCOMPARE(model.shownParts()[index].color, std::int16_t{10});
    if (!(top && index == 1)) QCOMPARE(model.topParts[1].color, std::int16_t{7});
  }

  // clang-format off
  void anIndexPicksWhatAScanPicks_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("crowded");  // many records on the same few places: ties everywhere
    QTest::newRow("spread out")   << 1u << false;
    QTest::newRow("crowded")      << 2u << true;
    QTest::newRow("another seed") << 3u << false;
  }
  // clang-format on

  // The grid is built on the first click; zooms, pans and turns after it must not change what a
  // click picks, on either side, hit squares, near picks and misses alike.
  void anIndexPicksWhatAScanPicks() {
    QFETCH(quint32, seed);
    QFETCH(bool, crowded);
    QRandomGenerator random(seed);
    const auto place = [&](double span) {
      // Crowded places are multiples of 100 from 0 to 700, so many records share a point and ties
      // between indices decide most hits.
      return crowded ? 100.0 * random.bounded(8) : random.bounded(span);
    };
    BoardModel model;
    model.showingTop = true;
    model.scale = 1300;  // hit squares 10 twips each way
    // 3000 top pins, 1000 bottom pins, 600 top nails and 750 bottom nails.
    for (int i = 0; i < 3000; ++i) {
      model.topPins.push_back(PinAt(place(9000), place(6000), "U", QString::number(i)));
      if (i % 3 == 0) model.bottomPins.push_back(PinAt(place(9000), place(6000), "B", "1"));
      if (i % 5 == 0) model.topNails.push_back(NailAt(place(9000), place(6000), "T", "N"));
      if (i % 4 == 0) model.bottomNails.push_back(NailAt(place(9000), place(6000), "B", "N"));
    }
    // A single index serves all eight rounds, so after its first build it must keep up with
    // records that have since moved.
    PickIndex index;
    for (int round = 0; round < 8; ++round) {
      for (int click = 0; click < 60; ++click) {
        // Near a record now and then, so that hits, near picks and misses all come.
        const auto& pins = model.shownPins();
        // shownPins follows showingTop, so after a turn the clicks aim at the other side's pins.
        const PinRecord& near = pins[random.bounded(int(pins.size()))];
        // Two clicks in three land within 30 of a shown pin; the third lands anywhere on the
        // board.
        const float x =
            click % 3 ? float(near.x + random.bounded(60.0) - 30) : float(random.bounded(9000.0));
        const float y =
            click % 3 ? float(near.y + random.bounded(60.0) - 30) : float(random.bounded(6000.0));
        // The copy goes through the plain scan from the same highlights and gives the answer the
        // indexed call must match, down to every highlight list.
        BoardModel scanned = model;
        const auto expected = PickPinAndNailNear(scanned, x, y, 25);
        const auto picked = PickPinAndNailNear(model, x, y, 25, &index);
        QCOMPARE(picked, expected);
        QCOMPARE(model.hilitTopPins, scanned.hilitTopPins);
        QCOMPARE(model.hilitBottomPins, scanned.hilitBottomPins);
        QCOMPARE(model.hilitTopNails, scanned.hilitTopNails);
        QCOMPARE(model.hilitBottomNails, scanned.hilitBottomNails);
      }
      // What zooms, pans and turns do to every coordinate.
      const double f = std::vector<double>{2, 0.5, 1.25, 0.8, 3.7}[random.bounded(5)];
      const double cx = random.bounded(9000.0);
      const double cy = random.bounded(6000.0);
      const double dx = random.bounded(2000.0) - 1000;
      const double dy = random.bounded(2000.0) - 1000;
      // About one round in three also mirrors x about 4500 and flips the side shown.
      const bool turn = random.bounded(3) == 0;
      ForEachPoint(model, [&](double& px, double& py) {
        // Each point is scaled by f about (cx, cy) and then moved by up to 1000 each way. For
        // example, f 2 with cx 4000 takes x 4100 to 4200, before dx is added.
        px = cx + (px - cx) * f + dx;
        py = cy + (py - cy) * f + dy;
        if (turn) px = 9000 - px;
      });
      if (turn) model.showingTop = !model.showingTop;
      // The scale follows the zoom; the cast truncates it to a whole number.
      model.scale = static_cast<std::int32_t>(model.scale * f);
    }
  }

  // A frame of a zoomed view looks only at the pins the grid names: every pin that lies on the
  // canvas, wherever pans not yet applied to the records put it, must be among them.
  // clang-format off
  void pinsOnCanvasIncludeEveryPinShown_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("offsetX");
    QTest::addColumn<double>("offsetY");
    QTest::addColumn<bool>("narrowed");  // whether the grid names fewer than all
    QTest::newRow("zoomed in, no offset")     << 8.0 << 0.0     << 0.0    << true;
    QTest::newRow("zoomed in, offset")        << 8.0 << -1234.5 << 987.25 << true;
    // At zoom 4, x becomes 4x - 13500 and y becomes 4y - 9000. An offset of 14000, 9000 then shows
    // only pins with original x between -125 and 2125 and y between 0 and 1500, the top-left
    // corner.
    QTest::newRow("zoomed in, near a corner") << 4.0 << 14000.0 << 9000.0 << true;
    // At zoom 1 with no pan the whole board is on the canvas, and PinsOnCanvas returns no list
    // instead of naming every pin.
    QTest::newRow("the whole board")          << 1.0 << 0.0     << 0.0    << false;
  }
  // clang-format on
  void pinsOnCanvasIncludeEveryPinShown() {
    QFETCH(double, zoom);
    QFETCH(double, offsetX);
    QFETCH(double, offsetY);
    QFETCH(bool, narrowed);
    constexpr float kWidth = 9000;
    constexpr float kHeight = 6000;
    QRandomGenerator random(5);
    BoardModel model;
    model.showingTop = true;
    // 20000 pins spread over the board from a fixed seed.
    for (int i = 0; i < 20000; ++i) {
      const double x = random.bounded(double{kWidth});
      const double y = random.bounded(double{kHeight});
      model.topPins.push_back(PinAt(x, y, "U", QString::number(i)));
    }
    PickIndex index;
    index.Pins(model, true);  // built before the zoom, as at a load
    // Zoom about the board's centre (4500, 3000), applied to the records after the index was
    // built.
    ForEachPoint(model, [&](double& x, double& y) {
      x = kWidth / 2 + (x - kWidth / 2) * zoom;
      y = kHeight / 2 + (y - kHeight / 2) * zoom;
    });
    std::vector<ListIndex> shown;
    for (ListIndex i = 0; i < Count(model.topPins); ++i) {
      // A pin counts as shown when its panned position, taken to float, lies strictly inside the
      // canvas.
      const float x = ToSingle(model.topPins[size_t(i)].x + offsetX);
      const float y = ToSingle(model.topPins[size_t(i)].y + offsetY);
      if (x > 0 && x < kWidth && y > 0 && y < kHeight) shown.push_back(i);
    }
    const auto among = index.PinsOnCanvas(model, kWidth, kHeight, offsetX, offsetY);
    QCOMPARE(among.has_value(), narrowed);
    if (!among) return;
    // std::includes needs sorted input to check that every shown pin is named.
    QVERIFY(std::is_sorted(among->begin(), among->end()));
    QVERIFY(std::includes(among->begin(), among->end(), shown.begin(), shown.end()));
    // The list may hold extra pins, but fewer than twice the shown ones plus 200, so the narrowing
    // does not grow back to nearly all 20000.
    QVERIFY(among->size() < 2 * shown.size() + 200);
  }

  void clearingSkipsEntriesOfALargerBoard() {
    BoardModel model = Board();
    // Only 0 and 2 are real top pins. 7000 and -1 lie past the ends of the three-pin list, as do
    // bottom nail 5 and bottom part 3 for their one-record lists; clearing must reset what exists
    // and still empty every list.
    model.hilitTopPins = {0, 2, 7000, -1};
    model.hilitBottomNails = {5};
    model.hilitBottomParts = {3};
    model.topPins[0].color = 12;
    ClearAllHighlights(model);
    QCOMPARE(model.topPins[0].color, std::int16_t{7});
    QVERIFY(model.hilitTopPins.empty() && model.hilitBottomNails.empty() &&
            model.hilitBottomParts.empty());
  }

  void nailDetailListsTheNetOnBothSides() {
    BoardModel model = Board();
    model.showingTop = false;
    // With the bottom showing, (700, 700) hits bottom nail 40; C3.1 at (600, 600) is far outside
    // its square.
    QVERIFY(PickPinAndNail(model, 700, 700));
    const std::optional<NailDetail> detail = CollectNailDetail(model);
    QVERIFY(detail);
    QCOMPARE(detail->nailCaption, QString("Nail:40"));
    QCOMPARE(detail->netCaption, QString("Net:GND"));
    // Top pins, bottom pins (the layer-0 pin again, not "gnd"), top nails, bottom nails.
    QCOMPARE(detail->lines, (QStringList{"U1.1", "U1.1", "12", "13", "40"}));
  }

  void nailDetailOfAnEmptyNet() {
    BoardModel model = Board();
    // Nail 13 now shares the empty net with R7.2, so the detail lists just those two.
    model.topNails[1].netName = "";
    QVERIFY(PickPinAndNail(model, 900, 900));
    QCOMPARE(CollectNailDetail(model)->lines, (QStringList{"R7.2", "13"}));
    // With no nail highlighted there is nothing to describe.
    model.hilitTopNails.clear();
    QVERIFY(!CollectNailDetail(model));
  }

  // clang-format off
  void rubberBandZoom_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("zooms");
    QTest::addColumn<float>("factor");
    // Canvas 9000 x 6000, press at (1000, 1000).
    QTest::newRow("same x") << 1000.0f << 3000.0f << false << 0.0f;
    QTest::newRow("same y") << 3000.0f << 1000.0f << false << 0.0f;
    // The box is 3000 by 1000, so 9000/3000 = 3 against 6000/1000 = 6, and the smaller factor is
    // taken so the whole box stays in view.
    QTest::newRow("width limits") << 4000.0f << 2000.0f << true << 3.0f;
    // The box is 1000 by 3000, which gives 9 against 2.
    QTest::newRow("height limits") << 2000.0f << 4000.0f << true << 2.0f;
    QTest::newRow("canvas proportions fill exactly") << 4000.0f << 3000.0f << true << 3.0f;
    // From (1000, 1000) back to (100, 400) the box is 900 by 600, so the factor is 10; the box
    // starts at its top-left corner.
    QTest::newRow("dragged up and left") << 100.0f << 400.0f << true << 10.0f;
  }
  // clang-format on

  void rubberBandZoom() {
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, zooms);
    QFETCH(float, factor);
    const std::optional<BoxZoom> zoom = RubberBandZoom(1000, 1000, x, y, 9000, 6000);
    QCOMPARE(zoom.has_value(), zooms);
    if (!zooms) return;
    QCOMPARE(zoom->factor, factor);
    // Left and top are the box's smaller corner, whichever way it was dragged.
    QCOMPARE(zoom->left, std::min(1000.0f, x));
    QCOMPARE(zoom->top, std::min(1000.0f, y));
  }

  void wheelStepsAccumulate() {
    int remainder = 0;
    // A full step is 120 units of wheel delta.
    QCOMPARE(AccumulateWheelSteps(remainder, 120), 1);
    QCOMPARE(AccumulateWheelSteps(remainder, 40), 0);
    QCOMPARE(AccumulateWheelSteps(remainder, 40), 0);
    // Three deltas of 40 add up to one step on the third.
    QCOMPARE(AccumulateWheelSteps(remainder, 40), 1);
    QCOMPARE(AccumulateWheelSteps(remainder, 60), 0);
    // Had the 60 been kept, -240 would leave -180 and give only one step back.
    QCOMPARE(AccumulateWheelSteps(remainder, -240), -2);  // turning back drops the 60
    // Zooming in multiplies by 1.25 per step, and zooming out by its inverse, 0.8.
    QCOMPARE(WheelZoomFactor(1), 1.25f);
    QCOMPARE(WheelZoomFactor(-1), 0.8f);
  }
};

QTEST_MAIN(PickingTest)
#include "picking_test.moc"
