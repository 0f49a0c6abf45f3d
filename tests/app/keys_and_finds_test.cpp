#include <QtTest>

#include "app/board_tool_bar.h"
#include "app/main_window.h"
#include "tests/support/board_window_fixture.h"
#include "tests/support/pixels.h"
#include "view/find_mark.h"
#include "view/palette.h"

using namespace velmora;
using namespace velmora::test;

// Keys reach the window whichever control has the focus; finds move the view.
class KeysAndFindsTest : public BoardWindowFixture {
  Q_OBJECT

 private:
  QWidget* Focus(const QString& where) {
    if (where == "part name box") return mainWindow->showPartNamesBox();
    if (where == "right mouse box") return mainWindow->rightMouseBox();
    return mainWindow->canvas();
  }

  void Click(const PinRecord& pin) {
    mainWindow->CanvasMouseDown(1, float(pin.x), float(pin.y));
    mainWindow->CanvasMouseUp(1, float(pin.x), float(pin.y));
  }

 private slots:
  void keysDoNothingBeforeALoad() {
    const QImage logo = mainWindow->view().canvas.Image();
    mainWindow->canvas()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(mainWindow->canvas()));
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Space, Qt::Key_F3, Qt::Key_Z, Qt::Key_P}) {
      QTest::keyClick(mainWindow->canvas(), key);
    }
    QVERIFY(!mainWindow->overview()->isVisible());
    QCOMPARE(mainWindow->view().canvas.Image(), logo);
    QVERIFY(prompts.findCaptions.isEmpty());
  }

  // clang-format off
  void keys_data() {
    QTest::addColumn<QString>("focus");
    for (const char* where : {"canvas", "part name box", "right mouse box"}) {
      QTest::newRow(where) << where;
    }
  }
  // clang-format on

  void keys() {
    QFETCH(QString, focus);
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    QWidget* target = Focus(focus);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    const float w = mainWindow->view().canvas.Width();
    const float h = mainWindow->view().canvas.Height();
    const double refX = model().boardRefX;
    const double refY = model().boardRefY;

    QTest::keyClick(target, Qt::Key_Left);
    QCOMPARE(model().boardRefX, refX + w / 10);
    QTest::keyClick(target, Qt::Key_Down);
    QCOMPARE(model().boardRefY, refY - h / 10);
    QTest::keyClick(target, Qt::Key_Right);
    QTest::keyClick(target, Qt::Key_Up);
    QCOMPARE(model().boardRefX, refX);
    QCOMPARE(model().boardRefY, refY);

    const int scale = model().scale;
    QTest::keyClick(target, Qt::Key_Equal);
    QCOMPARE(model().scale, scale * 2);
    QTest::keyClick(target, Qt::Key_Minus);
    QCOMPARE(model().scale, scale);
    // The keypad's plus and minus are not mapped.
    QTest::keyClick(target, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(target, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(model().scale, scale);

    // Space turns the board; it does not toggle a focused check box.
    QTest::keyClick(target, Qt::Key_Space);
    QCOMPARE(mainWindow->sideLabel()->text(), QString("Bottom"));
    QVERIFY(!mainWindow->showPartNamesBox()->isChecked() &&
            !mainWindow->rightMouseBox()->isChecked());
    QTest::keyClick(target, Qt::Key_Space);
    QCOMPARE(mainWindow->sideLabel()->text(), QString("TOP"));

    QVERIFY(mainWindow->overview()->isVisible());
    QTest::keyClick(target, Qt::Key_F3);
    QVERIFY(!mainWindow->overview()->isVisible());
    QTest::keyClick(target, Qt::Key_F3);
    QVERIFY(mainWindow->overview()->isVisible());

    // Letters work in either case, with Shift or without.
    QTest::keyClick(target, Qt::Key_Equal);
    QTest::keyClick(target, Qt::Key_Z);
    QCOMPARE(model().scale, scale);
    QTest::keyClick(target, Qt::Key_Equal);
    QTest::keyClick(target, Qt::Key_Z, Qt::ShiftModifier);
    QCOMPARE(model().scale, scale);
    QTest::keyClick(target, Qt::Key_P);
    QTest::keyClick(target, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(target, Qt::Key_C);
    QTest::keyClick(target, Qt::Key_N);
    QCOMPARE(prompts.findCaptions, (QStringList{"Find Pin", "Find Nail"}));
    QCOMPARE(prompts.inputTitles, (QStringList{"Find Compon"
                                               "et(Part)",
                                               "Find Net"}));
  }

  void findingOnTheHiddenSideTurnsTheBoard() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    prompts.findAnswer = {"r7.2", "", ""};
    mainWindow->findPinAction()->trigger();
    QCOMPARE(mainWindow->sideLabel()->text(), QString("Bottom"));
    QVERIFY(!model().showingTop);
    QCOMPARE(model().scale, model().findScale);
    QCOMPARE(mainWindow->StatusText(), QString("Part:R7 Number:2 Name:2  Net:GND"));
    // The pin is centred on the canvas.
    const PinRecord& pin = model().bottomPins[2];
    // The shift is single precision: centred to a thousandth of a twip.
    QVERIFY(qAbs(pin.x - mainWindow->view().canvas.Width() / 2) < 1e-3);
    QVERIFY(qAbs(pin.y - mainWindow->view().canvas.Height() / 2) < 1e-3);
  }

  void findingAPartCentresItsBox() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    prompts.inputAnswers = {"u1.2"};
    mainWindow->findPartAction()->trigger();
    QVERIFY(model().showingTop);
    QCOMPARE(model().scale, model().findScale);
    const PartBox& box = model().topParts[1];
    QVERIFY(qAbs((box.x1 + box.x2) / 2 - mainWindow->view().canvas.Width() / 2) < 1e-3);
    QVERIFY(qAbs((box.y1 + box.y2) / 2 - mainWindow->view().canvas.Height() / 2) < 1e-3);
    QCOMPARE(model().topPins[1].color, std::int16_t{10});
  }

  void aPartTooLargeForTheFindScaleIsShownWhole() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    // At a find scale of 4000 the small board's parts would fill many canvases.
    model().findScale = 200000;
    prompts.inputAnswers = {"U1"};
    mainWindow->findPartAction()->trigger();
    const PartBox& box = model().topParts[1];
    const float w = mainWindow->view().canvas.Width();
    const float h = mainWindow->view().canvas.Height();
    QVERIFY(model().scale < model().findScale);
    QVERIFY(std::abs(box.x2 - box.x1) <= w && std::abs(box.y2 - box.y1) <= h);
    // The largest such scale: one more and the box would not fit.
    const double grown = (model().scale + 1.0) / model().scale;
    QVERIFY(std::abs(box.x2 - box.x1) * grown > w || std::abs(box.y2 - box.y1) * grown > h);
    QVERIFY(qAbs((box.x1 + box.x2) / 2 - w / 2) < 1e-2);
  }

  // clang-format off
  void aFindThatMatchesNothingSaysSo_data() {
    QTest::addColumn<bool>("component");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");
    QTest::newRow("component") << true << "u99" << "No part \"U99\"";
    QTest::newRow("pin") << false << "u1.9" << "No pin \"U1.9\"";
  }
  // clang-format on

  void aFindThatMatchesNothingSaysSo() {
    QFETCH(bool, component);
    QFETCH(QString, typed);
    QFETCH(QString, status);
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    mainWindow->SetStatusText("Part:U1");
    prompts.inputAnswers = {typed};
    prompts.findAnswer = {typed, QString(), QString()};
    (component ? mainWindow->findPartAction() : mainWindow->findPinAction())->trigger();
    QCOMPARE(mainWindow->StatusText(), status);
    QVERIFY(prompts.messages.isEmpty());
  }

  // The status says what is so: a miss until the next command, a pick while what it names is on
  // show (a through-hole pin is on both sides), nothing after a click on empty board.
  void statusTextsLastWhileTheyAreTrue() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    prompts.inputAnswers = {"u99"};
    mainWindow->findPartAction()->trigger();
    QCOMPARE(mainWindow->StatusText(), QString("No part \"U99\""));
    mainWindow->zoomOutAction()->trigger();
    QCOMPARE(mainWindow->StatusText(), QString());

    Click(model().topPins[1]);  // U1.2, a top pin
    QCOMPARE(mainWindow->StatusText(), QString("Part:U1  Pin:2  Net:VCC"));
    mainWindow->turnAction()->trigger();
    QCOMPARE(mainWindow->StatusText(), QString());
    mainWindow->turnAction()->trigger();
    Click(model().topPins[2]);  // J1.1, through the board
    const QString throughHole = mainWindow->StatusText();
    QVERIFY(throughHole.startsWith("Part:J1"));
    mainWindow->turnAction()->trigger();
    QCOMPARE(mainWindow->StatusText(), throughHole);

    // Far from every pin, nail and part.
    mainWindow->CanvasMouseDown(1, 1, 1);
    mainWindow->CanvasMouseUp(1, 1, 1);
    QCOMPARE(mainWindow->StatusText(), QString());
  }

  // The found nail is ringed on the screen through zooms, until something else is picked.
  void aFoundNailIsRingedUntilThePick() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    const auto shown = [this] {
      return mainWindow->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto ringPixels = [&] { return CountColour(shown(), kFindMarkColor); };
    QCOMPARE(ringPixels(), 0);
    prompts.findAnswer = {"1", "$", "$"};
    mainWindow->findNailAction()->trigger();
    QVERIFY(ringPixels() > 20);
    // Round the nail, which the find centred.
    const QImage ringed = shown();
    const QPoint centre = ringed.rect().center();
    QVERIFY(CountColour(ringed, QRect(centre - QPoint(40, 40), centre + QPoint(40, 40)),
                        kFindMarkColor) > 0);
    mainWindow->zoomOutAction()->trigger();
    mainWindow->zoomOutAction()->trigger();
    QVERIFY(ringPixels() > 20);
    // A click on empty board picks nothing, and the ring goes.
    mainWindow->CanvasMouseDown(1, 1, 1);
    mainWindow->CanvasMouseUp(1, 1, 1);
    QCOMPARE(ringPixels(), 0);
  }

  // A net find dims what is not on the net, unless View > Dim Others on a Net Find is off; the
  // next pick brings the colours back.
  void aNetFindDimsTheRest() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    const auto pixels = [this](QRgb colour) {
      return CountColour(mainWindow->view().canvas.Image(), colour);
    };
    const QRgb white = QBColor(kQBWhite);
    const QRgb grey = QBColor(kQBDarkGrey);
    QVERIFY(pixels(white) > 0);
    QCOMPARE(pixels(grey), 0);
    prompts.inputAnswers = {"vcc"};
    mainWindow->findNetAction()->trigger();
    QCOMPARE(pixels(white), 0);
    QVERIFY(pixels(grey) > 0);
    mainWindow->dimOthersAction()->trigger();
    QVERIFY(pixels(white) > 0);
    QCOMPARE(pixels(grey), 0);
    mainWindow->dimOthersAction()->trigger();
    QVERIFY(pixels(grey) > 0);
    mainWindow->CanvasMouseDown(1, 1, 1);
    mainWindow->CanvasMouseUp(1, 1, 1);
    QVERIFY(pixels(white) > 0);
    QCOMPARE(pixels(grey), 0);
  }

  // clang-format off
  void toolbarActionsRunTheMenusCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("fit")      << "fit";
    QTest::newRow("zoom in")  << "zoom in";
    QTest::newRow("zoom out") << "zoom out";
    QTest::newRow("turn")     << "turn";
  }
  // clang-format on

  // From the same start, a toolbar button leaves the board as its menu entry does.
  void toolbarActionsRunTheMenusCommands() {
    QFETCH(QString, command);
    const BoardToolBar& tools = *mainWindow->toolBar();
    const QHash<QString, std::pair<QAction*, QAction*>> pairs = {
        {"fit", {mainWindow->fitBoardAction(), tools.fitAction()}},
        {"zoom in", {mainWindow->zoomInAction(), tools.zoomInAction()}},
        {"zoom out", {mainWindow->zoomOutAction(), tools.zoomOutAction()}},
        {"turn", {mainWindow->turnAction(), tools.turnAction()}},
    };
    const auto [menu, tool] = pairs.value(command);
    QVERIFY(!tool->isEnabled());  // nothing to do before a board
    const auto after = [this](QAction* action) {
      // A zoom first, so that a fit has something to undo.
      if (!OpenBoard(*mainWindow, smallBoard)) return QImage();
      mainWindow->zoomInAction()->trigger();
      action->trigger();
      return mainWindow->view().canvas.Image();
    };
    const QImage byMenu = after(menu);
    const QImage byTool = after(tool);
    QVERIFY(!byMenu.isNull());
    QCOMPARE(byTool, byMenu);
    QVERIFY(tool->toolTip().endsWith(")"));
  }

  void theToolbarOpensAndSearchesAsTheMenusDo() {
    prompts.fileToOpen = smallBoard;
    mainWindow->toolBar()->openAction()->trigger();
    QVERIFY(WaitForLoad(*mainWindow));
    QCOMPARE(mainWindow->windowTitle(), smallBoard);
    mainWindow->toolBar()->searchAction()->trigger();
    QVERIFY(mainWindow->searchPanel()->isVisible());
  }

  void findingANetFitsWithoutTurning() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    mainWindow->zoomIn();
    const int fitted = model().scale / 2;
    prompts.inputAnswers = {"sig"};
    mainWindow->findNetAction()->trigger();
    QVERIFY(model().showingTop);
    QCOMPARE(mainWindow->sideLabel()->text(), QString("TOP"));
    QCOMPARE(model().scale, fitted);
    QCOMPARE(mainWindow->StatusText(), QString("Net:SIG  1 pin, 1 nail"));
    QCOMPARE(model().bottomPins[1].color, std::int16_t{10});
    QCOMPARE(model().bottomNails[0].color, std::int16_t{10});
  }

  void findingANailCentresIt() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    prompts.findAnswer = {"1", "$", "$"};
    mainWindow->findNailAction()->trigger();
    QCOMPARE(model().scale, model().findScale);
    QCOMPARE(mainWindow->StatusText(), QString("Nail:1 Net:GND Type:GND  Grid:A1"));
    QCOMPARE(model().topNails[0].color, std::int16_t{13});
  }
};

QTEST_MAIN(KeysAndFindsTest)
#include "keys_and_finds_test.moc"
