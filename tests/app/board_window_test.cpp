/*
 * Drives the main window through board loads and mouse input on its canvas, then checks the board
 * model, the title, the side label, the status text and the canvas pixels. Each slot loads a board
 * through the fixture's OpenBoard or through the open action with a prompted file name, then acts
 * as a user would: clicks, drags, wheel turns, drops, cancels and closes. The private helpers
 * convert twips to canvas pixels, bring a board point under the canvas centre, and capture and
 * compare what the window shows, so that a failed or cancelled load can be proved to leave it as
 * it was. QtTest runs the slots in the order they are declared, so the closing test comes last.
 */
#include <QMimeData>
#include <QtTest>

#include "app/main_window.h"
#include "interaction/picking.h"
#include "model/numbers.h"
#include "tests/support/board_window_fixture.h"

using namespace velmora;
using namespace velmora::test;

// The main window with a board loaded: opening, failing to open, and the mouse on the canvas.
class BoardWindowTest : public BoardWindowFixture {
  Q_OBJECT

 private:
  // Twips per canvas pixel. Every conversion between pixels and twips in these tests multiplies or
  // divides by it.
  double Tpp() const { return mainWindow->TwipsPerPixel(); }

  // The canvas pixel nearest a point in twips.
  QPoint PixelOf(double x, double y) const {
    // Each coordinate is rounded on its own. With 15 twips per pixel, (300, 451) maps to (20, 30).
    return QPoint(qRound(x / mainWindow->TwipsPerPixel()), qRound(y / mainWindow->TwipsPerPixel()));
  }

  // Zooms in until a pin's hit square is several pixels wide.
  void ZoomUntilPinsAreLarge() {
    while (model().scale / model().pinSize < 5 * Tpp()) mainWindow->zoomIn();
  }

  // Brings the board point (bx, by) of the small board to the canvas centre; returns that pixel.
  QPoint CentreOn(double bx, double by) {
    // The canvas origin comes from the first top pin, which sits at board (2, 6). Its x is 2·s
    // plus the origin. Its y is −6·s plus the origin, because board y is negated on the canvas.
    const double s = model().scale;
    const double x = bx * s + (model().topPins[0].x - 2 * s);
    const double y = -by * s + (model().topPins[0].y + 6 * s);
    const float w = mainWindow->view().canvas.Width();
    const float h = mainWindow->view().canvas.Height();
    // The centre is rounded to a whole pixel first, so the point is moved exactly onto the pixel
    // the caller will click.
    const QPoint centre = PixelOf(w / 2, h / 2);
    // Shifts the whole board by the gap in twips between that pixel and the point, which puts the
    // point under the pixel.
    mainWindow->TranslateAll(static_cast<float>(centre.x() * Tpp() - x),
                             static_cast<float>(centre.y() * Tpp() - y));
    return centre;
  }

  // The board on show before a load that ends without a board, as the user sees it.
  struct Shown {
    QString title;
    QString side;
    std::int32_t scale;
    double firstPinX;
    QImage canvas;
  };
  // The canvas image is taken when this is called, so a later load can be compared against it.
  Shown NowShown() {
    return {mainWindow->windowTitle(), mainWindow->sideLabel()->text(), model().scale,
            model().topPins[0].x, mainWindow->view().canvas.Image()};
  }
  // Compares one field at a time, so a failure names the part of the view that changed.
  void CompareShown(const Shown& before) {
    QCOMPARE(mainWindow->windowTitle(), before.title);
    QCOMPARE(mainWindow->sideLabel()->text(), before.side);
    QCOMPARE(model().scale, before.scale);
    QCOMPARE(model().topPins[0].x, before.firstPinX);
    QCOMPARE(mainWindow->view().canvas.Image(), before.canvas);
  }

 private slots:
  // Opens the small board through the open action, with the file name the fixture's prompts hand
  // back.
  void openCentresAndFitsTheBoard() {
    prompts.fileToOpen = smallBoard;
    mainWindow->openAction()->trigger();
    QVERIFY(WaitForLoad(*mainWindow));
    QCOMPARE(mainWindow->windowTitle(), smallBoard);
    QCOMPARE(mainWindow->sideLabel()->text(), QString("TOP"));
    QVERIFY(mainWindow->BoardLoaded());
    QVERIFY(mainWindow->overview()->isVisible());
    QVERIFY(prompts.messages.isEmpty());
    const double w = mainWindow->view().canvas.Width();
    const double h = mainWindow->view().canvas.Height();
    // Outline 10 x 8: the smaller ratio, times 0.9.
    const int fit = qRound(std::min(w / 10, h / 8));
    QCOMPARE(model().scale, static_cast<int>(std::nearbyint(fit * 0.9)));
    const double s = model().scale;
    // canvas = board * s + W/2 - s * centre (the centre of the negated y is -4).
    QCOMPARE(model().topPins[0].x, 2 * s + static_cast<float>(w / 2 - s * 5));
    // Board y is negated, so the pin's y 6 gives −6s and the outline's negated centre −4 gives +
    // 4s.
    QCOMPARE(model().topPins[0].y, -6 * s + static_cast<float>(h / 2 - s * -4));
    // After fitting, the board's reference x lies at the canvas centre.
    QCOMPARE(model().boardRefX, w / 2);
  }

  void navigatorHoldsTheOutlineWithoutAClosingLine() {
    // Three points: two lines, no line back to the start.
    const QString path = WriteBoard(dir, "open.vz",
                                    {LayoutTable({{0, 0, 0}, {10, 0, 0}, {10, 8, 0}}),
                                     PinTable(SmallPins()), NailTable(SmallNails())});
    QVERIFY(OpenBoard(*mainWindow, path));
    const QImage& image = mainWindow->view().boardImage;
    // The ratio of the canvas width to the overview width. at divides a canvas position in twips
    // by it and by twips per pixel, which gives a pixel of the board image, clamped to the image
    // edges.
    const int k = qRound(mainWindow->view().canvas.Width() / mainWindow->view().overview.Width());
    const auto at = [&](double x, double y) {
      return image.pixel(qBound(0, int(std::floor(x / k / Tpp())), image.width() - 1),
                         qBound(0, int(std::floor(y / k / Tpp())), image.height() - 1));
    };
    const OutlinePoint a = model().outline[0];
    const OutlinePoint b = model().outline[1];
    const OutlinePoint c = model().outline[2];
    // The midpoint of a→b, the first segment, must be drawn in the outline colour.
    QCOMPARE(at((a.x + b.x) / 2, a.y), kOutlineColor);
    // The midpoint of b→c, the second segment, must be drawn in the outline colour too.
    QCOMPARE(at(b.x, (b.y + c.y) / 2), kOutlineColor);
    // The midpoint of a→c is where a closing line would pass, so it must not be in the outline
    // colour.
    QVERIFY(at((a.x + c.x) / 2, (a.y + c.y) / 2) != kOutlineColor);
  }

  // clang-format off
  void failedLoadLeavesTheBoardAsItWas_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // Each row names a file in the temporary folder and a fragment that the one error message must
    // contain. Only the last two rows get a file written; nowhere.vz never exists.
    QTest::newRow("missing file") << "nowhere.vz" << "Can't find the File";
    QTest::newRow("not a database") << "text.vz" << "text.vz";
    QTest::newRow("no Nail table") << "nonails.vz" << "nonails.vz";
  }
  // clang-format on

  void failedLoadLeavesTheBoardAsItWas() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    const QString path = QDir(dir.path()).filePath(file);
    // text.vz holds plain text rather than a database, and nonails.vz is a board that lacks its
    // Nail table.
    if (file == "text.vz") {
      QFile text(path);
      QVERIFY(text.open(QIODevice::WriteOnly));
      text.write("board, as text\n");
    } else if (file == "nonails.vz") {
      WriteBoard(dir, file, {LayoutTable(SmallOutline()), PinTable(SmallPins())});
    }
    // The board is turned and given a colour and a highlight, so that a reload would show as a
    // change in the checks below.
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    mainWindow->turnAction()->trigger();
    model().topPins[1].color = 12;
    model().hilitTopPins = {1};
    const BoardModel before = model();
    const QImage canvas = mainWindow->view().canvas.Image();
    prompts.fileToOpen = path;
    mainWindow->openAction()->trigger();
    QVERIFY(WaitForLoad(*mainWindow));
    // Exactly one message, and it must contain the expected fragment. Otherwise the message is
    // printed.
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.messages[0].contains(message), qPrintable(prompts.messages[0]));
    QCOMPARE(mainWindow->windowTitle(), smallBoard);
    // The side stays on the bottom, where the turn left it, so the failed load did not reset the
    // view.
    QCOMPARE(mainWindow->sideLabel()->text(), QString("Bottom"));
    QVERIFY(!model().showingTop);
    QCOMPARE(model().scale, before.scale);
    QCOMPARE(model().topPins.size(), before.topPins.size());
    QCOMPARE(model().topPins[0].x, before.topPins[0].x);
    QCOMPARE(model().hilitTopPins, before.hilitTopPins);
    QCOMPARE(mainWindow->view().canvas.Image(), canvas);
  }

  // clang-format off
  void aDroppedBoardOpens_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    // The extension check ignores case, and any other suffix is refused already at drag-enter.
    QTest::newRow("board file") << "dropped.vz" << true;
    QTest::newRow("upper-case extension") << "DROPPED.VZ" << true;
    QTest::newRow("another kind of file") << "dropped.txt" << false;
  }
  // clang-format on

  void aDroppedBoardOpens() {
    QFETCH(QString, name);
    QFETCH(bool, opens);
    const QString path = WriteBoard(
        dir, name, {LayoutTable(SmallOutline()), PinTable(SmallPins()), NailTable(SmallNails())});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mainWindow.get(), &enter);
    // Drag-enter is accepted only for a board file. The drop is sent only when it was accepted.
    QCOMPARE(enter.isAccepted(), opens);
    if (!opens) return;
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mainWindow.get(), &drop);
    QVERIFY(WaitForLoad(*mainWindow));
    QCOMPARE(mainWindow->windowTitle(), path);
    QVERIFY(mainWindow->BoardLoaded());
  }

  void cancellingTheChooserChangesNothing() {
    // No file comes back, as when the user cancels the chooser.
    prompts.fileToOpen.reset();
    mainWindow->openAction()->trigger();
    QVERIFY(WaitForLoad(*mainWindow));
    // The fresh window showed no board, and the cancel keeps it that way, with no message.
    QCOMPARE(mainWindow->windowTitle(), QString("No Image"));
    QVERIFY(!mainWindow->BoardLoaded());
    QVERIFY(prompts.messages.isEmpty());
  }

  // clang-format off
  void click_data() {
    QTest::addColumn<double>("bx");
    QTest::addColumn<double>("by");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("pinColor");
    QTest::addColumn<int>("nailColor");
    QTest::addColumn<int>("partColor");
    // Board positions; U1.1 and nail 1 share (2, 6); U1's box spans 2..3 at y 6.
    QTest::newRow("nail over a pin") << 2.0 << 6.0 << "Nail:1  Type:GND  Grid:A1  Net:GND" << 10
                                     << 10 << 7;
    // At (3, 6) only pin U1.2 is hit, so the status names the pin and its net, and no record is
    // recoloured.
    QTest::newRow("pin alone") << 3.0 << 6.0 << "Part:U1  Pin:2  Net:VCC" << 7 << 7 << 7;
    // Halfway between the two pins lies inside U1's box but on neither pin's hit square, so only
    // the part record changes colour.
    QTest::newRow("part only") << 2.5 << 6.0 << "Part:U1" << 7 << 7 << 10;
    // A spot with nothing on it gives an empty status, and every record keeps colour 7.
    QTest::newRow("empty board") << 6.0 << 1.0 << "" << 7 << 7 << 7;
  }
  // clang-format on

  void click() {
    QFETCH(double, bx);
    QFETCH(double, by);
    QFETCH(QString, status);
    QFETCH(int, pinColor);
    QFETCH(int, nailColor);
    QFETCH(int, partColor);
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    ZoomUntilPinsAreLarge();
    // Setting a status first means that an empty expected status proves the click cleared it.
    mainWindow->SetStatusText("before");
    // A highlight left by an earlier pick goes whatever the click finds.
    model().bottomPins[2].color = 10;
    model().hilitBottomPins = {2};
    const double s = model().scale;
    QTest::mouseClick(mainWindow->canvas(), Qt::LeftButton, {}, CentreOn(bx, by));
    QCOMPARE(mainWindow->StatusText(), status);
    QCOMPARE(int(model().topPins[0].color), pinColor);
    QCOMPARE(int(model().topNails[0].color), nailColor);
    QCOMPARE(int(model().topParts[1].color), partColor);
    // Whatever the click hits, the stale bottom highlight goes back to colour 7.
    QCOMPARE(model().bottomPins[2].color, std::int16_t{7});
    // What the click found is drawn in its colour.
    if (pinColor == 10) {
      // A pixel just right of the pin's centre must not be opaque black once the pin has been
      // found.
      const QPoint at = PixelOf(model().topPins[0].x, model().topPins[0].y);
      QVERIFY(mainWindow->view().canvas.Image().pixel(at + QPoint(qRound(s / 130 / Tpp()), 0)) !=
              0xFF000000u);
    }
  }

  void pressExactlyOnTheHitSquaresEdgeTakesTheNearestPin() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    const PinRecord pin = model().topPins[1];
    // scale / pinSize is the distance in twips from a pin's centre to the edge of its hit square,
    // so pin.x + h lies exactly on the square's right edge.
    const double h = static_cast<double>(model().scale) / model().pinSize;
    const float edge = static_cast<float>(pin.x + h);
    // The hit square misses on its edge; the pin is nearest all the same.
    QVERIFY(!PickPinAndNail(model(), edge, static_cast<float>(pin.y)));
    mainWindow->CanvasMouseDown(1, edge, static_cast<float>(pin.y));
    mainWindow->CanvasMouseUp(1, edge, static_cast<float>(pin.y));
    // The press and release still highlight pin 1, because the click falls back to the nearest
    // pin.
    QCOMPARE(model().hilitTopPins, std::vector<ListIndex>{1});
    // The next float toward zero. For a positive edge this is one step inside the square, where
    // the pick also lands on pin 1.
    const float inside = std::nextafter(edge, 0.0f);
    mainWindow->CanvasMouseDown(1, inside, static_cast<float>(pin.y));
    mainWindow->CanvasMouseUp(1, inside, static_cast<float>(pin.y));
    QCOMPARE(model().hilitTopPins, std::vector<ListIndex>{1});
  }

  void leftDragPansByTheTotalMovement() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    const double refX = model().boardRefX;
    const double refY = model().boardRefY;
    mainWindow->SetStatusText("unchanged");
    // Moving to the press point first means the press does not begin with a jump from some earlier
    // pointer position.
    QTest::mouseMove(mainWindow->canvas(), QPoint(100, 100));
    QTest::mousePress(mainWindow->canvas(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(mainWindow->canvas(), QPoint(120, 90));
    QTest::mouseMove(mainWindow->canvas(), QPoint(150, 80));
    QTest::mouseRelease(mainWindow->canvas(), Qt::LeftButton, {}, QPoint(150, 80));
    // The total movement is (+50, −20) pixels. The intermediate point at (120, 90) must not count
    // twice, so each reference moves by the net pixels times twips per pixel.
    QCOMPARE(model().boardRefX, refX + 50 * Tpp());
    // The pointer moved 20 pixels up, so boardRefY falls by 20 pixels' worth of twips.
    QCOMPARE(model().boardRefY, refY - 20 * Tpp());
    QCOMPARE(mainWindow->StatusText(), QString("unchanged"));  // a drag does not pick
  }

  // The records move once the drag is read, not at each frame: the frames must be a redraw's,
  // and the records where a shift at each move would have put them.
  void dragFramesAndRecordsAreARedraws() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    // A copy of the model that is shifted by hand, one step for each move, as a per-move shift
    // would leave it.
    BoardModel expected = model();
    QTest::mouseMove(mainWindow->canvas(), QPoint(100, 100));
    QTest::mousePress(mainWindow->canvas(), Qt::LeftButton, {}, QPoint(100, 100));
    QPoint last(100, 100);
    for (const QPoint to : {QPoint(113, 91), QPoint(140, 77), QPoint(90, 130)}) {
      QTest::mouseMove(mainWindow->canvas(), to);
      // Each step's twips are narrowed with ToSingle, so the expected model rounds as the window's
      // float shift does.
      ShiftAll(expected, ToSingle((to.x() - last.x()) * Tpp()),
               ToSingle((to.y() - last.y()) * Tpp()));
      last = to;
    }
    // The frame is grabbed while the button is still down, so it is the drag's own drawing.
    const QImage frame = mainWindow->view().canvas.Image().copy();
    // One pin is already compared during the drag, against where the shifts step by step would
    // have put it.
    QCOMPARE(model().topPins[0].x, expected.topPins[0].x);
    // A redraw from the records must reproduce the drag's last frame pixel for pixel.
    mainWindow->RedrawBoard();
    QCOMPARE(mainWindow->view().canvas.Image(), frame);
    QTest::mouseRelease(mainWindow->canvas(), Qt::LeftButton, {}, last);
    // Flattens every coordinate that ForEachPoint visits, so that any point left out of the shift
    // shows as a mismatch.
    const auto points = [](const BoardModel& m) {
      std::vector<double> all;
      ForEachPoint(m, [&](const double& x, const double& y) { all.insert(all.end(), {x, y}); });
      return all;
    };
    QCOMPARE(points(model()), points(expected));
  }

  // A dense board's drags copy a kept layer. Whatever changes the board between two drags must
  // show in the second: its frames are still a redraw's.
  void aDenseBoardsDragShowsWhatChangedSinceTheLast() {
    std::vector<BoardPinRow> pins;
    // Twice BoardLayer::kMinRecords pins, laid out 200 to a row with 50 nets and one part each, so
    // the board counts as dense.
    for (int i = 0; i < 2 * BoardLayer::kMinRecords; ++i) {
      pins.push_back({2 + (i % 200) * 0.03, 2 + (i / 200) * 0.02, 1, 1, "1",
                      QString("N%1").arg(i % 50), QString("U%1").arg(i), "(T)"});
    }
    const QString dense =
        WriteBoard(dir, "dense.vz", {LayoutTable(SmallOutline()), PinTable(pins), NailTable({})});
    QVERIFY(OpenBoard(*mainWindow, dense));
    const auto drag = [&](QPoint from, QPoint to, bool release) {
      QTest::mousePress(mainWindow->canvas(), Qt::LeftButton, {}, from);
      QTest::mouseMove(mainWindow->canvas(), (from + to) / 2);
      QTest::mouseMove(mainWindow->canvas(), to);
      if (release) QTest::mouseRelease(mainWindow->canvas(), Qt::LeftButton, {}, to);
    };
    // A first drag, released, before anything on the board is changed.
    drag(QPoint(100, 100), QPoint(90, 96), true);
    // The last pin drawn, so that no other covers its colour and label.
    model().topPins.back().color = kQBLightRed;
    // The second drag is left unreleased, so the grabbed frame is a drag frame that was drawn
    // after the colour change.
    drag(QPoint(90, 96), QPoint(70, 80), false);
    const QImage frame = mainWindow->view().canvas.Image().copy();
    mainWindow->RedrawBoard();
    // The drag frame must match a full redraw, so the changed pin's colour shows in it.
    QCOMPARE(mainWindow->view().canvas.Image(), frame);
    // Releasing the button means no pressed button is left for later tests.
    QTest::mouseRelease(mainWindow->canvas(), Qt::LeftButton, {}, QPoint(70, 80));
  }

  void rightDragZoomsByTheSmallerRatio() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    const int scale = model().scale;
    const double pinX = model().topPins[0].x;
    QTest::mousePress(mainWindow->canvas(), Qt::RightButton, {}, QPoint(100, 50));
    QTest::mouseMove(mainWindow->canvas(), QPoint(150, 80));
    // A rubber band is drawn once the right button moves.
    QVERIFY(mainWindow->mouse().rubberBandDrawn);
    QTest::mouseRelease(mainWindow->canvas(), Qt::RightButton, {}, QPoint(150, 80));
    const float w = mainWindow->view().canvas.Width();
    const float h = mainWindow->view().canvas.Height();
    // The box is 50 by 30 pixels. For a 600 by 300 pixel canvas, fx = 12 and fy = 10, so the
    // factor is 10.
    const float fx = w / static_cast<float>(50 * Tpp());
    const float fy = h / static_cast<float>(30 * Tpp());
    const float factor = fy < fx ? fy : fx;
    QCOMPARE(model().scale, static_cast<int>(std::nearbyint(scale * double(factor))));
    // The box's left edge at 100 pixels is moved to the canvas origin, and the pin's distance from
    // it is then scaled.
    QCOMPARE(model().topPins[0].x, (pinX - float(100 * Tpp())) * double(factor));
  }

  void zeroWidthRightDragChangesNothing() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    const BoardModel before = model();
    QTest::mousePress(mainWindow->canvas(), Qt::RightButton, {}, QPoint(100, 50));
    // The movement is only vertical, so the box has zero width and must zoom nothing.
    QTest::mouseMove(mainWindow->canvas(), QPoint(100, 90));
    QTest::mouseRelease(mainWindow->canvas(), Qt::RightButton, {}, QPoint(100, 90));
    QCOMPARE(model().scale, before.scale);
    QCOMPARE(model().topPins[0].x, before.topPins[0].x);
    // The last box stays on the canvas until the next redraw.
    QCOMPARE(mainWindow->view().canvas.Image().pixel(100, 70), kCanvasForeColor);
  }

  // clang-format off
  void rightClick_data() {
    QTest::addColumn<bool>("option");
    QTest::newRow("option off only redraws") << false;
    QTest::newRow("option on opens the nail window") << true;
  }
  // clang-format on

  void rightClick() {
    QFETCH(bool, option);
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    ZoomUntilPinsAreLarge();
    // The right-mouse option decides whether a right click opens the nail window.
    mainWindow->rightMouseBox()->setChecked(option);
    const QPoint at = CentreOn(7.5, 2);  // nail 3 (GND), on the bottom
    mainWindow->turnAction()->trigger();
    QTest::mouseClick(mainWindow->canvas(), Qt::RightButton, {}, at);
    if (!option) {
      // With the option off, no nail window opens and no nail is highlighted.
      QVERIFY(prompts.nailDetails.empty());
      QVERIFY(model().hilitBottomNails.empty());
      return;
    }
    QCOMPARE(prompts.nailDetails.size(), size_t{1});
    const NailDetail& detail = prompts.nailDetails[0];
    QCOMPARE(detail.nailCaption, QString("Nail:3"));
    QCOMPARE(detail.netCaption, QString("Net:GND"));
    // Both sides: the through-hole J1.1 twice.
    QCOMPARE(detail.lines, (QStringList{"U1.1", "J1.1", "J1.1", "R7.2", "1", "3"}));
  }

  // Going to a line of the net's list finds what it names, turning the board to its side.
  void aLineOfTheNetsListIsFound() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    ZoomUntilPinsAreLarge();
    mainWindow->rightMouseBox()->setChecked(true);
    const QPoint at = CentreOn(7.5, 2);  // nail 3 (GND), on the bottom
    mainWindow->turnAction()->trigger();
    // Chooses the first line of the list that the nail window shows.
    prompts.nailDetailChoice = 0;  // U1.1, a pin of the top side
    QTest::mouseClick(mainWindow->canvas(), Qt::RightButton, {}, at);
    QCOMPARE(prompts.nailDetails.size(), size_t{1});
    // Going to the line turned the board back to the top, where U1.1 lies.
    QVERIFY(model().showingTop);
    QCOMPARE(model().hilitTopPins, std::vector<ListIndex>{0});
    QVERIFY2(mainWindow->StatusText().startsWith("Part:U1"), qPrintable(mainWindow->StatusText()));
    // The find zooms to the model's find scale.
    QCOMPARE(model().scale, model().findScale);
  }

  void doubleClickZoomsAboutThePointer() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    const int scale = model().scale;
    const double pinX = model().topPins[0].x;
    // The pointer's x in twips, which stays fixed while the board zooms about it.
    const float x = static_cast<float>(80 * Tpp());
    // The order Qt delivers: press, release, double-click, release.
    QTest::mouseMove(mainWindow->canvas(), QPoint(80, 60));
    QTest::mousePress(mainWindow->canvas(), Qt::LeftButton, {}, QPoint(80, 60));
    QTest::mouseRelease(mainWindow->canvas(), Qt::LeftButton, {}, QPoint(80, 60));
    QTest::mouseDClick(mainWindow->canvas(), Qt::LeftButton, {}, QPoint(80, 60));
    QTest::mouseRelease(mainWindow->canvas(), Qt::LeftButton, {}, QPoint(80, 60));
    QCOMPARE(model().scale, scale * 2);
    // The pin's distance from the pointer doubles. A pointer at 1200 and a pin at 1500 give 1800.
    QCOMPARE(model().topPins[0].x, x + (pinX - x) * 2);
    // A right double-click zooms out.
    QTest::mousePress(mainWindow->canvas(), Qt::RightButton, {}, QPoint(80, 60));
    QTest::mouseRelease(mainWindow->canvas(), Qt::RightButton, {}, QPoint(80, 60));
    QTest::mouseDClick(mainWindow->canvas(), Qt::RightButton, {}, QPoint(80, 60));
    QTest::mouseRelease(mainWindow->canvas(), Qt::RightButton, {}, QPoint(80, 60));
    // Doubling and then halving an integer scale comes back to it exactly.
    QCOMPARE(model().scale, scale);
  }

  void wheelZoomsAboutThePointer() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    const int scale = model().scale;
    const double x = 80 * Tpp();
    const double pinX = model().topPins[0].x;
    // An angle delta of 120 is one wheel notch, turned away from the user.
    QWheelEvent wheel(QPointF(80, 60), mainWindow->canvas()->mapToGlobal(QPointF(80, 60)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(mainWindow->canvas(), &wheel);
    // One notch zooms by 1.25, so a scale of 100 becomes 125.
    QCOMPARE(model().scale, static_cast<int>(std::nearbyint(scale * 1.25)));
    // Like the double-click, the zoom keeps the point under the pointer fixed.
    QCOMPARE(model().topPins[0].x, float(x) + (pinX - float(x)) * 1.25);
  }

  void aCancelledLoadChangesNothing() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    // Turning and redrawing make the snapshot a state that a successful reload would change.
    mainWindow->TurnOver();
    mainWindow->RedrawBoard();
    const Shown before = NowShown();
    // Cancelled before the read has looked at a single row.
    connect(mainWindow.get(), &MainWindow::loadStarting, mainWindow.get(), &MainWindow::CancelLoad);
    // OpenBoard reports false when the load was cancelled.
    QVERIFY(!OpenBoard(*mainWindow, WriteBoard(dir, "other.vz",
                                               {LayoutTable(SmallOutline()), PinTable(SmallPins()),
                                                NailTable(SmallNails())})));
    CompareShown(before);
    QVERIFY(prompts.messages.isEmpty());
    // No load is left running after the cancel.
    QVERIFY(!mainWindow->Loading());
  }

  void aLongLoadShowsItsProgressAndCanBeCancelled() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    const Shown before = NowShown();
    std::vector<BoardPinRow> many;
    // 200000 pins that alternate between top and bottom, with part names grouping them 64 to a
    // part.
    for (int i = 0; i < 200000; ++i) {
      many.push_back({0.5 + (i % 400) * 0.02, 0.5 + (i / 400) * 0.014, i % 64 + 1, 1 + i % 2,
                      QString::number(i % 64 + 1), QString("N%1").arg(i % 997),
                      QString("U%1").arg(i / 64), i % 2 ? "(B)" : "(T)"});
    }
    const QString big = WriteBoard(
        dir, "big.vz", {LayoutTable(SmallOutline()), PinTable(many), NailTable(SmallNails())});
    // A delay of zero shows the progress bar at once.
    mainWindow->SetLoadProgressDelay(0);
    bool clickReachedTheCanvas = false;
    // The flag is set if a click reaches the canvas. The test expects the load to keep it out.
    connect(mainWindow->canvas(), &BoardCanvas::mousePressed, this,
            [&] { clickReachedTheCanvas = true; });
    QSignalSpy finished(mainWindow.get(), &MainWindow::loadFinished);
    // The result of a load arrives by the event loop at the earliest: the load runs until then.
    QVERIFY(mainWindow->OpenBoardFile(big));
    QVERIFY(mainWindow->Loading());
    QVERIFY(mainWindow->loadProgress()->isVisible());
    // A click on the canvas while the load runs.
    QTest::mouseClick(mainWindow->canvas(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(mainWindow->cancelLoadButton(), Qt::LeftButton);
    QVERIFY(finished.wait());
    // The finished signal's first argument is false for a cancelled load.
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!clickReachedTheCanvas);
    QVERIFY(!mainWindow->loadProgress()->isVisible());
    CompareShown(before);
    QVERIFY(prompts.messages.isEmpty());
    // The next load runs as ever.
    QVERIFY(OpenBoard(*mainWindow, big));
    // Every even index is tagged "(T)", so half of the 200000 pins are on top.
    QCOMPARE(model().topPins.size(), size_t(100000));
  }

  void aPickThenASmallerBoardNeverReachesPastTheNewLists() {
    std::vector<BoardPinRow> many = SmallPins();
    // 300 extra top pins, so that index 300 exists on the big board.
    for (int i = 0; i < 300; ++i) many.push_back({1 + i * 0.02, 1, 1, 1, "1", "N", "P", "(T)"});
    const QString big = WriteBoard(
        dir, "big.vz", {LayoutTable(SmallOutline()), PinTable(many), NailTable(SmallNails())});
    QVERIFY(OpenBoard(*mainWindow, big));
    PickPinAndNail(model(), static_cast<float>(model().topPins[300].x),
                   static_cast<float>(model().topPins[300].y));
    QVERIFY(!model().hilitTopPins.empty());
    // The small board's lists are shorter than the highlight index left by the pick.
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    // The new board starts with no highlight.
    QVERIFY(model().hilitTopPins.empty());
    QTest::mouseClick(mainWindow->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
    // A click on the new board colours no pin through the old highlight index.
    for (const PinRecord& pin : model().topPins) QCOMPARE(pin.color, std::int16_t{7});
  }

  // A board with the small board's tables under another name, so a finished load shows as a
  // changed title.
  QString OtherBoard() {
    return WriteBoard(
        dir, "other.vz",
        {LayoutTable(SmallOutline()), PinTable(SmallPins()), NailTable(SmallNails())});
  }

  void aSecondOpenDuringALoadIsRefused() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    const QString other = OtherBoard();
    QSignalSpy finished(mainWindow.get(), &MainWindow::loadFinished);
    QVERIFY(mainWindow->OpenBoardFile(other));
    // A second open is refused while the first is running.
    QVERIFY(!mainWindow->OpenBoardFile(smallBoard));
    // LoadBoard refuses it as well.
    QVERIFY(!mainWindow->LoadBoard(smallBoard));
    QVERIFY(finished.wait());
    // The first load ends as it would have alone; the refused ones leave no trace.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(mainWindow->windowTitle(), other);
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(!mainWindow->Loading());
  }

  // Last of the window's tests: the window it closes ends the run's windows.
  void aCloseDuringALoadCancelsItThenCloses() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    const Shown before = NowShown();
    QSignalSpy finished(mainWindow.get(), &MainWindow::loadFinished);
    QVERIFY(mainWindow->OpenBoardFile(OtherBoard()));
    // Closing during a load is refused at first, and the window stays up.
    QVERIFY(!mainWindow->close());
    QVERIFY(mainWindow->isVisible());
    // The load ends cancelled, and then the window hides.
    QVERIFY(finished.wait());
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!mainWindow->isVisible());
    // The board shown before the load is untouched.
    CompareShown(before);
    QCOMPARE(mainWindow->windowTitle(), smallBoard);
    QVERIFY(prompts.messages.isEmpty());
  }
};

QTEST_MAIN(BoardWindowTest)
#include "board_window_test.moc"
