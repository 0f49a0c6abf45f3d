/*
 * Runs data-driven Qt tests of the board view's layout: LayOutCanvas stretching the canvas to the
 * window, PlaceNavigator sizing the navigator only on its first call, DrawLogo centring a logo,
 * and a Canvas that keeps its drawing across resizes and whose Cls paints back the picture given
 * to SetPicture. The rows added in each _data method reach the test of the same name through
 * QFETCH, one run per row.
 */
#include <QtTest>

#include "view/board_view.h"

using namespace velmora;

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // clang-format off
  void canvasFillsTheWindow_data() {
    QTest::addColumn<float>("formHeight");
    QTest::addColumn<float>("expectedHeight");
    // Canvas top 600, status bar 375, allowance 650.
    QTest::newRow("window at design size") << 7760.0f << 6135.0f;
    QTest::newRow("taller window") << 9000.0f << 7375.0f;
    // Here 1500 and 1625 leave −125 and 0, and in both rows the canvas keeps the 1234 it was
    // given.
    QTest::newRow("too small keeps the height") << 1500.0f << 1234.0f;
    QTest::newRow("zero height keeps the height") << 1625.0f << 1234.0f;
  }
  // clang-format on

  void canvasFillsTheWindow() {
    QFETCH(float, formHeight);
    QFETCH(float, expectedHeight);
    TwipsRect canvas{120, 600, 8895, 1234};
    LayOutCanvas(9240, formHeight, 375, canvas);
    QCOMPARE(canvas.left, 0.0f);
    QCOMPARE(canvas.top, 600.0f);
    QCOMPARE(canvas.width, 9240.0f);
    QCOMPARE(canvas.height, expectedHeight);
  }

  // clang-format off
  void firstResizePlacesAndSizesTheNavigator_data() {
    QTest::addColumn<float>("canvasHeight");
    QTest::addColumn<float>("expectedWidth");
    QTest::addColumn<float>("expectedHeight");
    // 6135 / 1455 = 4.216: a quarter of the canvas.
    QTest::newRow("r = 4") << 6135.0f << 9240.0f / 4 << 6135.0f / 4;
    // 3637.5 / 1455 = 2.5 rounds to even: a half.
    QTest::newRow("r = 2.5 rounds to 2") << 3637.5f << 9240.0f / 2 << 3637.5f / 2;
    // Under half the navigator's height, r is 0: the navigator keeps its design size.
    QTest::newRow("r = 0 keeps the size") << 700.0f << 1815.0f << 1455.0f;
  }
  // clang-format on

  void firstResizePlacesAndSizesTheNavigator() {
    QFETCH(float, canvasHeight);
    QFETCH(float, expectedWidth);
    QFETCH(float, expectedHeight);
    const TwipsRect canvas{0, 600, 9240, canvasHeight};
    TwipsRect navigator{1320, 720, 1815, 1455};
    // The first call returns true, moves the navigator to left 10 and the canvas top, and divides
    // the canvas width and height by the rounded ratio of canvas height to the navigator's 1455.
    QVERIFY(PlaceNavigator(canvas, navigator));
    QCOMPARE(navigator.left, 10.0f);
    QCOMPARE(navigator.top, 600.0f);
    QCOMPARE(navigator.width, expectedWidth);
    QCOMPARE(navigator.height, expectedHeight);

    // Later resizes leave the navigator alone.
    const TwipsRect bigger{0, 600, 20000, 15000};
    const TwipsRect before = navigator;
    QVERIFY(!PlaceNavigator(bigger, navigator));
    QCOMPARE(navigator.width, before.width);
    QCOMPARE(navigator.height, before.height);
  }

  void logoIsCentredAtNaturalSize() {
    Canvas canvas(kCanvasBackColor, kCanvasForeColor);
    canvas.SetTwipsPerPixel(15);
    canvas.ResizePixels(QSize(1000, 333));
    QImage logo(900, 133, QImage::Format_RGB32);
    logo.fill(0xFF102030u);
    logo.setPixel(0, 0, 0xFFFF0000u);
    logo.setPixel(899, 132, 0xFF00FF00u);
    // The 900 × 133 logo on a 1000 × 333 canvas starts at ((1000 − 900) / 2, (333 − 133) / 2) =
    // (50, 100), so its corners land on (50, 100) and (949, 232), with background just outside.
    DrawLogo(canvas, logo);
    QCOMPARE(canvas.Image().pixel(50, 100), 0xFFFF0000u);
    QCOMPARE(canvas.Image().pixel(949, 232), 0xFF00FF00u);
    QCOMPARE(canvas.Image().pixel(49, 100), kCanvasBackColor);
    QCOMPARE(canvas.Image().pixel(950, 232), kCanvasBackColor);
    QCOMPARE(canvas.Image().pixel(500, 99), kCanvasBackColor);
  }

  void canvasKeepsItsDrawingThroughResizeAndClsClearsToThePicture() {
    Canvas canvas(kCanvasBackColor, kCanvasForeColor);
    canvas.SetTwipsPerPixel(15);
    canvas.ResizePixels(QSize(20, 20));
    canvas.Box(0, 75, 300, 90, 0xFFFF0000u);
    canvas.ResizePixels(QSize(40, 30));
    QCOMPARE(canvas.Width(), 600.0f);
    QCOMPARE(canvas.Height(), 450.0f);
    // At 15 twips per pixel the red box's twips 300 and 75 become pixel column 20 and row 5, so
    // (10, 5) is inside it; 40 × 30 pixels gives 600 × 450 twips.
    QCOMPARE(canvas.Image().pixel(10, 5), 0xFFFF0000u);
    QCOMPARE(canvas.Image().pixel(30, 25), kCanvasBackColor);

    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(0xFF0000FFu);
    canvas.SetPicture(picture);
    canvas.Box(0, 300, 600, 320, 0xFFFFFF00u);
    // Cls wipes the yellow box at twips 300 to 320 (pixel rows 20 to 21) and paints the 10 × 10
    // picture back at the top left.
    canvas.Cls();
    QCOMPARE(canvas.Image().pixel(5, 5), 0xFF0000FFu);
    QCOMPARE(canvas.Image().pixel(20, 20), kCanvasBackColor);
    canvas.SetPicture(QImage());
    QCOMPARE(canvas.Image().pixel(5, 5), kCanvasBackColor);
  }
};

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
