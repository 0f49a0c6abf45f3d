#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include "model/numbers.h"
#include "tests/support/board_records.h"
#include "tests/support/pixels.h"
#include "view/board_view.h"

using namespace velmora;
using velmora::test::CountColour;

namespace {

constexpr double kTpp = 15.0;  // twips per pixel at 96 DPI
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kYellow = 0xFFFFFF00u;

QRgb At(const Canvas& canvas, int x, int y) { return canvas.Image().pixel(x, y); }

// Twips of the centre of pixel p.
double Tw(double pixel) { return (pixel + 0.5) * kTpp; }

PinRecord Pin(double x, double y, std::int16_t color, QString part = "U1", QString name = "5") {
  return test::PinAt(x, y, part, name, {}, color);
}

}  // namespace

class BoardRendererTest : public QObject {
  Q_OBJECT

 private:
  BoardModel model;
  Canvas canvas{kCanvasBackColor, kCanvasForeColor};
  Canvas navigator{kCanvasBackColor, kNavigatorForeColor};

  void Redraw(bool showPartName = false) {
    RedrawBoard(model, canvas, navigator, QImage(), showPartName);
  }

 private slots:
  void init() {
    model = BoardModel();
    model.showingTop = true;
    // Pin radius scale / pinSize = 1300 / 130 = 10 twips... scaled up to 90 twips (6 px).
    model.scale = 130 * 90;
    canvas = Canvas(kCanvasBackColor, kCanvasForeColor);
    canvas.SetTwipsPerPixel(kTpp);
    canvas.ResizePixels(QSize(200, 150));
    canvas.SetFont(QFont("DejaVu Sans", 12, QFont::Bold));
    navigator = Canvas(kCanvasBackColor, kNavigatorForeColor);
    navigator.SetTwipsPerPixel(kTpp);
    navigator.ResizePixels(QSize(50, 40));
  }

  void eachLayerInItsColourAndPlace() {
    model.outline = {{Tw(10), Tw(20), 0}, {Tw(190), Tw(20), 0}};
    model.topPins = {Pin(Tw(40), Tw(60), model.pinColor)};
    PartBox box;
    box.x1 = Tw(100);
    box.y1 = Tw(50);
    box.x2 = Tw(160);
    box.y2 = Tw(110);
    box.color = kQBLightCyan;
    model.topParts = {box};
    NailRecord nail;
    nail.x = Tw(160);  // on the box's right edge: the nail lies on top
    nail.y = Tw(80);
    nail.color = kQBLightMagenta;
    model.topNails = {nail};
    Redraw();

    QCOMPARE(At(canvas, 100, 20), kOutlineColor);
    QCOMPARE(At(canvas, 100, 21), kBlack);
    // The pin's circle passes six pixels right of its centre, and the centre stays empty.
    QVERIFY(CountColour(canvas.Image(), QRect(45, 59, 3, 3), QBColor(7)) > 0);
    QCOMPARE(At(canvas, 40, 60), kBlack);
    QCOMPARE(At(canvas, 130, 50), QBColor(kQBLightCyan));
    QCOMPARE(At(canvas, 100, 70), QBColor(kQBLightCyan));
    QCOMPARE(At(canvas, 130, 80), kBlack);  // unfilled
    // Diamond corners six pixels from the nail's centre, drawn over the box edge.
    QVERIFY(CountColour(canvas.Image(), QRect(159, 73, 3, 3), QBColor(kQBLightMagenta)) > 0);
    QCOMPARE(At(canvas, 163, 80), kBlack);
    QCOMPARE(At(canvas, 160, 60), QBColor(kQBLightCyan));
  }

  void onlyTheShownSideIsDrawn() {
    model.topPins = {Pin(Tw(40), Tw(60), kQBLightRed, "T", "1")};
    model.bottomPins = {Pin(Tw(140), Tw(60), kQBLightCyan, "B", "1")};
    for (const bool top : {true, false}) {
      model.showingTop = top;
      Redraw();
      const int topRing = CountColour(canvas.Image(), QRect(30, 50, 21, 21), QBColor(12));
      const int bottomRing = CountColour(canvas.Image(), QRect(130, 50, 21, 21), QBColor(11));
      QCOMPARE(topRing > 0, top);
      QCOMPARE(bottomRing > 0, !top);
    }
  }

  // clang-format off
  void pinVisibilityHasStrictEdges_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("drawn");
    const double w = 200 * kTpp;
    const double h = 150 * kTpp;
    QTest::newRow("on the left edge") << 0.0 << 1000.0 << false;
    QTest::newRow("just right of the left edge") << 1.0 << 1000.0 << true;
    QTest::newRow("on the top edge") << 1000.0 << 0.0 << false;
    QTest::newRow("on the right edge") << w << 1000.0 << false;
    QTest::newRow("just left of the right edge") << w - 1 << 1000.0 << true;
    QTest::newRow("on the bottom edge") << 1000.0 << h << false;
    QTest::newRow("left of the canvas") << -30.0 << 1000.0 << false;
  }
  // clang-format on

  void pinVisibilityHasStrictEdges() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, drawn);
    model.topPins = {Pin(x, y, model.pinColor)};
    Redraw();
    // A circle of six pixels reaches into the canvas from any edge it is centred on.
    const int px = static_cast<int>(x / kTpp);
    const int py = static_cast<int>(y / kTpp);
    const int ring = CountColour(canvas.Image(), QRect(px - 8, py - 8, 17, 17), QBColor(7));
    QCOMPARE(ring > 0, drawn);

    // A nail at the same place is drawn whatever the edge, clipped by the canvas.
    NailRecord nail;
    nail.x = x;
    nail.y = y;
    nail.color = kQBLightGreen;
    model.topPins.clear();
    model.topNails = {nail};
    Redraw();
    if (x >= 0) {
      QVERIFY(CountColour(canvas.Image(), QRect(px - 8, py - 8, 17, 17), QBColor(10)) > 0);
    }
  }

  // clang-format off
  void labelsOnlyOnHighlightedPins_data() {
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("labelled");
    QTest::newRow("normal colour") << 7 << false;
    QTest::newRow("highlighted") << 10 << true;
    QTest::newRow("found by net colour") << 12 << true;
  }
  // clang-format on

  void labelsOnlyOnHighlightedPins() {
    QFETCH(int, color);
    QFETCH(bool, labelled);
    model.scale = 130;  // a one-pixel pin: anything yellow is the label
    model.topPins = {Pin(Tw(50), Tw(50), static_cast<std::int16_t>(color))};
    Redraw();
    const int text = CountColour(canvas.Image(), QRect(50, 50, 60, 25), kYellow);
    QCOMPARE(text > 0, labelled);
    // The label starts at the pin's centre: nothing above or left of it.
    QCOMPARE(CountColour(canvas.Image(), QRect(0, 0, 200, 49), kYellow), 0);
    QCOMPARE(CountColour(canvas.Image(), QRect(0, 0, 49, 150), kYellow), 0);
  }

  // clang-format off
  void partNamesByCheckBoxOrHighlight_data() {
    QTest::addColumn<bool>("showPartName");
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("named");
    QTest::newRow("unchecked, normal") << false << 7 << false;
    QTest::newRow("unchecked, highlighted") << false << 10 << true;
    QTest::newRow("checked, normal") << true << 7 << true;
  }
  // clang-format on

  void partNamesByCheckBoxOrHighlight() {
    QFETCH(bool, showPartName);
    QFETCH(int, color);
    QFETCH(bool, named);
    PartBox box;
    box.x1 = Tw(60);
    box.y1 = Tw(40);
    box.x2 = Tw(80);
    box.y2 = Tw(60);
    box.name = "U12";
    box.color = static_cast<std::int16_t>(color);
    model.topParts = {box};
    Redraw(showPartName);
    QCOMPARE(CountColour(canvas.Image(), QRect(61, 41, 60, 25), kYellow) > 0, named);
  }

  void turnedPartNameStartsAtTheRightEdge() {
    PartBox box;  // as a turn leaves it: x1 is the right edge
    box.x1 = Tw(80);
    box.y1 = Tw(40);
    box.x2 = Tw(60);
    box.y2 = Tw(60);
    box.name = "U12";
    box.color = kQBLightGreen;
    model.topParts = {box};
    Redraw();
    QCOMPARE(CountColour(canvas.Image(), QRect(0, 0, 80, 150), kYellow), 0);
    QVERIFY(CountColour(canvas.Image(), QRect(81, 41, 60, 25), kYellow) > 0);
    QCOMPARE(At(canvas, 70, 40), QBColor(kQBLightGreen));
  }

  void outlineHasNoClosingLine() {
    model.outline = {{Tw(20), Tw(20), 0}, {Tw(120), Tw(20), 0}, {Tw(120), Tw(120), 0}};
    Redraw();
    QCOMPARE(At(canvas, 70, 20), kOutlineColor);
    QCOMPARE(At(canvas, 120, 70), kOutlineColor);
    QCOMPARE(At(canvas, 70, 70), kBlack);  // the diagonal back to the start is not drawn
    model.outline.resize(1);
    Redraw();
    QCOMPARE(CountColour(canvas.Image(), canvas.Image().rect(), kOutlineColor), 0);
  }

  void subPixelPinsAndNailsShowAsOnePixel() {
    model.scale = 10;  // radius 10 / 130 twips, far under a pixel
    model.topPins = {Pin(Tw(30), Tw(30), kQBLightRed)};
    NailRecord nail;
    nail.x = Tw(90);
    nail.y = Tw(30);
    nail.color = kQBLightCyan;
    model.topNails = {nail};
    Redraw();
    QCOMPARE(At(canvas, 30, 30), QBColor(kQBLightRed));
    QCOMPARE(At(canvas, 90, 30), QBColor(kQBLightCyan));
  }

  void lastPinIsDrawnLikeEveryOther() {
    for (int i = 0; i < 5; ++i) model.topPins.push_back(Pin(Tw(20 + 30 * i), Tw(100), 7));
    model.scale = 130;
    Redraw();
    for (int i = 0; i < 5; ++i) QCOMPARE(At(canvas, 20 + 30 * i, 100), QBColor(7));
  }

  // Small circles are copied from stamps; they must land where QPainter itself draws them.
  // clang-format off
  void stampedPinsMatchQPainter_data() {
    QTest::addColumn<double>("pixelRadius");
    QTest::newRow("1.3 px") << 1.3;
    QTest::newRow("4.5 px") << 4.5;
    QTest::newRow("20 px") << 20.0;
  }
  // clang-format on

  void stampedPinsMatchQPainter() {
    QFETCH(double, pixelRadius);
    model.scale = static_cast<std::int32_t>(pixelRadius * kTpp * 130);
    const double radius = static_cast<float>(static_cast<double>(model.scale) / 130);
    QRandomGenerator random(7);
    int differing = 0;
    int drawnByQt = 0;
    for (int trial = 0; trial < 40; ++trial) {
      const double x = random.bounded(150.0) * kTpp + 300;
      const double y = random.bounded(100.0) * kTpp + 300;
      model.topPins = {Pin(x, y, 7)};
      Redraw();
      QImage expected(canvas.Image().size(), QImage::Format_RGB32);
      expected.fill(kBlack);
      QPainter painter(&expected);
      painter.scale(1 / kTpp, 1 / kTpp);
      QPen pen(QColor::fromRgb(QBColor(7)));
      pen.setWidth(0);
      painter.setPen(pen);
      painter.drawEllipse(QPointF(x, y), radius, radius);
      painter.end();
      for (int py = 0; py < expected.height(); ++py)
        for (int px = 0; px < expected.width(); ++px) {
          drawnByQt += expected.pixel(px, py) != kBlack;
          differing += expected.pixel(px, py) != canvas.Image().pixel(px, py);
        }
    }
    // Centres are placed to a sixteenth of a pixel: a few edge pixels may move, no more.
    QVERIFY2(differing * 10 <= drawnByQt,
             qPrintable(QString("%1 of %2 pixels differ").arg(differing).arg(drawnByQt)));
  }

  // A drag over a dense board draws from a kept layer while the records wait to be moved; its
  // frames are the redraw's, pixel for pixel, while the board lies wholly on the canvas.
  // clang-format off
  void panFramesMatchARedraw_data() {
    QTest::addColumn<double>("stepX");  // pixels a step moves
    QTest::addColumn<double>("stepY");
    QTest::addColumn<bool>("marked");   // labelled pins, part names, a marked part
    QTest::addColumn<bool>("fromLayer");
    QTest::newRow("whole pixels")              << 3.0 << -2.0 << false << true;
    QTest::newRow("whole pixels, with labels") << 3.0 << -2.0 << true  << true;
    QTest::newRow("part of a pixel")           << 0.4 << 1.25 << true  << false;
  }
  // clang-format on
  void panFramesMatchARedraw() {
    QFETCH(double, stepX);
    QFETCH(double, stepY);
    QFETCH(bool, marked);
    QFETCH(bool, fromLayer);
    BoardView view;
    view.canvas.SetTwipsPerPixel(kTpp);
    view.canvas.ResizePixels(QSize(400, 300));
    view.canvas.SetFont(QFont("DejaVu Sans", 12, QFont::Bold));
    view.overview.SetTwipsPerPixel(kTpp);
    view.overview.ResizePixels(QSize(100, 75));
    model.scale = 130 * 30;  // pins 2 px from the centre
    model.outline = {{Tw(90), Tw(60), 0}, {Tw(300), Tw(60), 0}, {Tw(300), Tw(240), 0}};
    // Between 100 and 280 pixels across, 70 and 230 down, at any fraction of a pixel: far enough
    // inside that the drag and the labels to their right stay on the canvas.
    QRandomGenerator random(11);
    for (int i = 0; i < 2 * BoardLayer::kMinRecords; ++i) {
      const std::int16_t colour = marked && i % 997 == 0 ? kQBLightRed : kQBWhite;
      model.topPins.push_back(Pin(Tw(100 + random.bounded(180.0)), Tw(70 + random.bounded(160.0)),
                                  colour, QString("U%1").arg(i % 40), QString::number(i)));
    }
    for (int i = 0; i < 40; ++i) {
      model.topParts.push_back(
          test::BoxAt(Tw(100 + 4 * i), Tw(80), Tw(103 + 4 * i), Tw(90 + i), QString("U%1").arg(i)));
      model.topNails.push_back(test::NailAt(Tw(120 + 3 * i), Tw(200), "1", "N"));
    }
    if (marked) model.topParts[7].color = kQBLightGreen;
    DeferredPan pan;
    for (int step = 0; step < 6; ++step) {
      pan.Add(model, ToSingle(stepX * kTpp), ToSingle(stepY * kTpp));
      const DrawOffset offset{pan.OffsetX(), pan.OffsetY()};
      // The first frame draws the layer, from the records as they lie then.
      if (step > 0) QCOMPARE(view.layer.DrawPanned(model, offset, view.canvas, marked), fromLayer);
      RedrawPanned(model, view, marked, offset);
    }
    const QImage panned = view.canvas.Image().copy();
    pan.Settle(model);
    RedrawBoard(model, view.canvas, view.overview, QImage(), marked);
    QCOMPARE(panned, view.canvas.Image());
  }

  void navigatorMirroredOnTheBottomWithItsViewBox() {
    // Board of 100 x 80 board units fitted at scale 12; the canvas shows its centre.
    model.scale = 12;
    model.boardExtentX = 200 * kTpp / 12;
    model.boardExtentY = 150 * kTpp / 12 * 1.25;
    model.boardRefX = 100 * kTpp;
    model.boardRefY = 75 * kTpp;
    QImage outline = navigator.Image().copy();
    outline.fill(kBlack);
    outline.setPixel(5, 20, kOutlineColor);
    for (const bool top : {true, false}) {
      model.showingTop = top;
      RedrawBoard(model, canvas, navigator, outline, false);
      const int markX = top ? 5 : 44;
      QCOMPARE(At(navigator, markX, 20), kOutlineColor);
      QCOMPARE(At(navigator, top ? 44 : 5, 20), kBlack);
      const NavigatorBox box = ComputeNavigatorBox(model, canvas.Width(), canvas.Height(),
                                                   navigator.Width(), navigator.Height());
      // The box's left and top edges where the formula puts them.
      const int left = static_cast<int>(std::floor(box.x1 / kTpp + 0.5));
      const int top_ = static_cast<int>(std::floor(box.y1 / kTpp + 0.5));
      QVERIFY(CountColour(navigator.Image(), QRect(left - 1, 15, 3, 3), kNavigatorForeColor) > 0);
      QVERIFY(CountColour(navigator.Image(), QRect(20, top_ - 1, 3, 3), kNavigatorForeColor) > 0);
    }
    // A canvas showing exactly the fitted area at 0.9 gives a box 0.9 of the navigator, centred.
    const NavigatorBox box = ComputeNavigatorBox(model, canvas.Width(), canvas.Height(),
                                                 navigator.Width(), navigator.Height());
    QCOMPARE(box.x1 + box.x2, static_cast<double>(navigator.Width()));
    QVERIFY(qAbs((box.x2 - box.x1) - 0.9 * navigator.Width()) < 1e-6);
  }

  // clang-format off
  void paperPaletteShowsEveryColourOnWhite_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QRgb>("paper");
    QTest::newRow("pins and parts (light grey)") << 7 << QBColor(0);
    QTest::newRow("white") << 15 << QBColor(0);
    QTest::newRow("bright green") << 10 << QBColor(2);
    QTest::newRow("bright cyan") << 11 << QBColor(3);
    QTest::newRow("bright magenta") << 13 << QBColor(5);
    QTest::newRow("yellow (the canvas's text)") << 14 << QBColor(6);
    QTest::newRow("red (the outline)") << 12 << QBColor(12);
    QTest::newRow("blue") << 9 << QBColor(9);
  }
  // clang-format on

  void paperPaletteShowsEveryColourOnWhite() {
    QFETCH(int, index);
    QFETCH(QRgb, paper);
    QCOMPARE(PaperColor(QBColor(index)), paper);
    // Whatever the index, nothing prints light on the white ground.
    for (int i = 0; i < 16; ++i) QVERIFY(QColor(PaperColor(QBColor(i))).lightness() <= 128);
  }
};

QTEST_MAIN(BoardRendererTest)
#include "board_renderer_test.moc"
