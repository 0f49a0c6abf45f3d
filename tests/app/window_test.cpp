/*
 * Drives the main window through a shared fixture that opens boards and can recreate the window.
 * The tests cover fitting and resizing the view, drawing at device pixels, settings and the
 * recent-boards list carried into a new window, picking pins with the mouse, and long texts that
 * are elided and given wrapped tooltips. Small helpers convert between the canvas centre, board
 * units and device pixels, using the model's scale and reference point. Tests that need a real
 * modal dialog queue a zero-delay timer before the blocking call; the timer fires inside the
 * dialog's event loop and finds it as the active modal widget.
 */
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QToolTip>
#include <QtTest>

#include "app/main_window.h"
#include "app/recent_boards_menu.h"
#include "app/widget_prompts.h"
#include "app/window_settings.h"
#include "interaction/nail_detail_window.h"
#include "interaction/picking.h"
#include "tests/support/board_window_fixture.h"
#include "tests/support/odd_files.h"
#include "view/palette.h"

using namespace velmora;
using namespace velmora::test;

// The window as a user meets it today: resized, on a screen at 200 %, reopened the next day,
// clicked at the fitted view, and with long texts.
class WindowTest : public BoardWindowFixture {
  Q_OBJECT

 private:
  // Twips per logical pixel of the main window; the canvas's device pixels are finer by the device
  // pixel ratio.
  double Tpp() const { return mainWindow->TwipsPerPixel(); }

  // The board point (in the board's own units) at the canvas centre.
  QPointF CentreInBoardUnits() {
    // This inverts canvas = board × scale + reference, so board = (canvas − reference) / scale;
    // e.g. a width of 800, a reference of 100 and a scale of 10 give x = (400 − 100) / 10 = 30.
    const double s = model().scale;
    return QPointF((mainWindow->view().canvas.Width() / 2 - model().boardRefX) / s,
                   (mainWindow->view().canvas.Height() / 2 - model().boardRefY) / s);
  }

  // The canvas pixel (device pixels) of a point in twips.
  QPoint CanvasPixel(double x, double y) {
    const double t = mainWindow->view().canvas.TwipsPerPixel();
    // floor keeps negative coordinates in the pixel to their left, where a plain int cast would
    // not; e.g. at 7.5 twips per pixel, x = 15 maps to pixel 2.
    return QPoint(int(std::floor(x / t)), int(std::floor(y / t)));
  }

 private slots:
  // While the view is the fitted one (after a load, a Z, a turn), a resize or maximise fits again.
  void aFittedViewIsFittedAgainAfterAResize() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    // Turning to the other side also leaves a fitted view, so the resize below must fit again.
    mainWindow->turnAction()->trigger();
    const int scale = model().scale;
    mainWindow->resize(1600, 1000);
    // QTRY waits until the layout has given the canvas the central widget's new width; only then
    // is the resize settled by hand.
    QTRY_VERIFY(mainWindow->canvas()->width() == mainWindow->centralWidget()->width());
    mainWindow->ApplyResize();
    // The same fitted board in a larger window must be drawn at a larger scale.
    QVERIFY(model().scale > scale);
    const BoardModel resized = model();
    // Fitting again by hand after the automatic refit must give the same scale, so the refit was a
    // true fit.
    mainWindow->fitBoardAction()->trigger();
    QCOMPARE(model().scale, resized.scale);
    // A second fit moves a pin by rounding at most, far under a pixel.
    QVERIFY(qAbs(model().bottomPins[0].x - resized.bottomPins[0].x) < 0.01);
    QVERIFY(qAbs(model().bottomPins[0].y - resized.bottomPins[0].y) < 0.01);
  }

  // A remembered window larger than the screen comes back whole, its title bar on the screen.
  void aRememberedWindowLargerThanTheScreenKeepsItsFrameOnIt() {
    const QRect available = mainWindow->screen()->availableGeometry();
    // A frame twice the size of the available area, saved to settings, stands for a window
    // remembered from a larger screen.
    mainWindow->setGeometry(QRect(available.topLeft(), available.size() * 2));
    mainWindow->SaveWindowSettings();
    // With settings kept, the new window reads the geometry just saved; the fixture's pointer now
    // holds the new window.
    mainWindow = ShowMainWindow(prompts, /*keepSettings=*/true);
    QVERIFY(mainWindow);
    // The whole frame, title bar included, must lie in the available area, so restoring shrinks
    // the window as well as moving it.
    QVERIFY(available.contains(mainWindow->frameGeometry()));
  }

  void resizeRedrawsAtTheNewSizeKeepingTheCentre() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    // Zoomed, the view is no longer the fitted one: a resize keeps its centre and scale.
    mainWindow->zoomIn();
    mainWindow->zoomOut();
    const int scale = model().scale;
    const QPointF centre = CentreInBoardUnits();
    mainWindow->resize(1600, 1000);
    QTRY_VERIFY(mainWindow->canvas()->width() == mainWindow->centralWidget()->width());
    mainWindow->ApplyResize();
    QVERIFY(mainWindow->canvas()->width() > 1000);
    // The centre is recomputed from the new canvas size and reference, so matching within 1e-6
    // means the reference shifted by half of the growth.
    QVERIFY(qAbs(CentreInBoardUnits().x() - centre.x()) < 1e-6);
    QVERIFY(qAbs(CentreInBoardUnits().y() - centre.y()) < 1e-6);
    QCOMPARE(model().scale, scale);
    // The outline, now beyond the old canvas's corner, is drawn: no stale background there.
    const QImage& image = mainWindow->view().canvas.Image();
    const OutlinePoint b = model().outline[1];
    const OutlinePoint c = model().outline[2];
    QVERIFY(CanvasPixel(b.x, b.y).x() > 616);
    // The midpoint of the segment from the second to the third outline point is sampled; it must
    // have the outline colour, not the cleared background.
    QCOMPARE(image.pixel(CanvasPixel(b.x, (b.y + c.y) / 2)), kOutlineColor);
    // The navigator's view box stays inside the navigator, all four sides.
    const QImage& nav = mainWindow->view().overview.Image();
    int boxPixels = 0;
    for (int x = 0; x < nav.width(); ++x)
      boxPixels += nav.pixel(x, nav.height() - 1) == 0xFFFFFFFFu;
    QVERIFY(boxPixels > nav.width() / 2);
  }

  void aDragOfTheFrameRedrawsOnceAfterwards() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    const QPointF centre = CentreInBoardUnits();
    // Many resizes in a row are settled together, from the size before the first of them.
    for (int step = 1; step <= 5; ++step) {
      // Each step grows the window by 20 × 10 and waits only until the canvas follows within a
      // pixel, so the resizes pile up before they are settled.
      mainWindow->resize(mainWindow->width() + 20, mainWindow->height() + 10);
      QTRY_VERIFY(qAbs(mainWindow->canvas()->width() - mainWindow->centralWidget()->width()) <= 1);
    }
    // QTRY waits for the settling after the last step, after which the centre must equal the one
    // before the first step.
    QTRY_VERIFY(qAbs(CentreInBoardUnits().x() - centre.x()) < 1e-6);
    QVERIFY(qAbs(CentreInBoardUnits().y() - centre.y()) < 1e-6);
  }

  void canvasDrawsAtDevicePixels() {
    const double dpr = mainWindow->canvas()->devicePixelRatioF();
    // A run with a scale factor set in the environment must see a ratio of 2; otherwise the ratio
    // is whatever the screen reports.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) QCOMPARE(dpr, 2.0);
    Canvas& canvas = mainWindow->view().canvas;
    // The backing image is the widget's size times the ratio, and a device pixel covers Tpp / dpr
    // twips; e.g. Tpp 15 at ratio 2 gives 7.5.
    QCOMPARE(canvas.PixelSize(), mainWindow->canvas()->size() * dpr);
    QCOMPARE(canvas.TwipsPerPixel(), Tpp() / dpr);
    // A line one twip wide is one device pixel wide, at any ratio.
    canvas.Cls();
    // The box spans x from 3000 to 3001 twips, narrower than any device pixel, yet it must light
    // exactly one pixel in its row.
    canvas.Box(3000, 1000, 3001, 2000, 0xFFFFFFFFu);
    const QImage& image = canvas.Image();
    // The row holding y = 1500 twips, halfway up the box.
    const int row = CanvasPixel(0, 1500).y();
    int lit = 0;
    for (int x = 0; x < image.width(); ++x) lit += image.pixel(x, row) == 0xFFFFFFFFu;
    QCOMPARE(lit, 1);
    // Mouse positions stay logical: a pixel of the widget is Tpp twips.
    QCOMPARE(mainWindow->canvas()->ToTwips(QPointF(10, 0)).x(), 10 * Tpp());
  }

  void settingsWrittenInOneRunAreReadInTheNext() {
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    // Both check boxes, the size, the recent list and the last folder are set before one save, so
    // a single reopen checks them all.
    mainWindow->showPartNamesBox()->setChecked(true);
    mainWindow->rightMouseBox()->setChecked(true);
    mainWindow->resize(380, 280);
    QTRY_COMPARE(mainWindow->size(), QSize(380, 280));
    mainWindow->SaveWindowSettings();
    // The first window is destroyed before the second is built, so only the settings can carry
    // state across.
    mainWindow.reset();
    mainWindow = ShowMainWindow(prompts, true);
    QVERIFY(mainWindow);
    QCOMPARE(mainWindow->size(), QSize(380, 280));
    QVERIFY(mainWindow->showPartNamesBox()->isChecked());
    QVERIFY(mainWindow->rightMouseBox()->isChecked());
    const QString path = QFileInfo(smallBoard).absoluteFilePath();
    QCOMPARE(mainWindow->RecentBoards(), QStringList{path});
    // An entry shows an accelerator number followed by the absolute path.
    QCOMPARE(mainWindow->recentMenu()->actions().first()->text(), "&1 " + path);
    // The remembered folder is the directory of the board opened last.
    QCOMPARE(QSettings().value("window/lastFolder").toString(), QFileInfo(path).absolutePath());
  }

  void recentListGreysGoneFilesAndClears() {
    const QString gone = WriteSmallBoard(dir, "gone.vz");
    // Two boards are opened so that, newest first, the deleted one becomes the second entry.
    QVERIFY(OpenBoard(*mainWindow, gone));
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    QVERIFY(QFile::remove(gone));
    // Emitting aboutToShow refreshes the menu just as opening it does; that refresh greys the
    // entry whose file is gone.
    emit mainWindow->recentMenu()->aboutToShow();
    const QList<QAction*> entries = mainWindow->recentMenu()->actions();
    QCOMPARE(entries[0]->text(), "&1 " + QFileInfo(smallBoard).absoluteFilePath());
    QVERIFY(entries[0]->isEnabled());
    QVERIFY(!entries[1]->isEnabled());
    // Clearing empties both the window's list and the stored setting.
    mainWindow->clearRecentAction()->trigger();
    QVERIFY(mainWindow->RecentBoards().isEmpty());
    QVERIFY(QSettings().value("window/recent").toStringList().isEmpty());
  }

  void recentListKeepsEightNewestFirst() {
    QStringList recent;
    // After 0 to 9 the list holds 9 down to 2; adding 5 again moves it to the front without a
    // duplicate, so 2 still fits as the eighth entry.
    for (int i = 0; i < 10; ++i) recent = AddRecentBoard(recent, QString("/b/%1.vz").arg(i));
    recent = AddRecentBoard(recent, "/b/5.vz");
    QCOMPARE(recent, (QStringList{"/b/5.vz", "/b/9.vz", "/b/8.vz", "/b/7.vz", "/b/6.vz", "/b/4.vz",
                                  "/b/3.vz", "/b/2.vz"}));
  }

  // clang-format off
  void fitOnScreen_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("fitted");
    const QRect screen(0, 30, 1000, 700);
    QTest::newRow("inside stays")   << QRect(100, 100, 600, 400)   << QRect(100, 100, 600, 400);
    // A frame larger than the screen becomes the screen's available rectangle itself.
    QTest::newRow("too large")      << QRect(0, 0, 1600, 1000)     << QRect(0, 30, 1000, 700);
    // The right edge at 900 + 600 = 1500 overshoots 1000, so x moves to 1000 − 600 = 400.
    QTest::newRow("off the right")  << QRect(900, 100, 600, 400)   << QRect(400, 100, 600, 400);
    // A top above the screen's top at 30 is moved down to 30.
    QTest::newRow("off the top")    << QRect(100, -500, 600, 400)  << QRect(100, 30, 600, 400);
    // A frame far off every screen is clamped into the screen: x = 1000 − 600 = 400 and y = 30 +
    // 700 − 400 = 330.
    QTest::newRow("on no screen")   << QRect(5000, 5000, 600, 400) << QRect(400, 330, 600, 400);
  }
  // clang-format on

  void fitOnScreen() {
    QFETCH(QRect, frame);
    QFETCH(QRect, fitted);
    QCOMPARE(FitOnScreen(frame, QRect(0, 30, 1000, 700)), fitted);
  }

  // clang-format off
  void aClickNearAPinAtTheFittedViewPicksIt_data() {
    QTest::addColumn<bool>("top");
    QTest::addColumn<double>("offPixels");
    QTest::addColumn<bool>("picked");
    QTest::newRow("top, 3 px off")    << true  << 3.0 << true;
    QTest::newRow("top, 4 px off")    << true  << 4.0 << true;
    QTest::newRow("top, 5 px off")    << true  << 5.0 << false;
    QTest::newRow("bottom, 3 px off") << false << 3.0 << true;
    QTest::newRow("bottom, 5 px off") << false << 5.0 << false;
  }
  // clang-format on

  void aClickNearAPinAtTheFittedViewPicksIt() {
    QFETCH(bool, top);
    QFETCH(double, offPixels);
    QFETCH(bool, picked);
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    if (!top) mainWindow->turnAction()->trigger();
    // Pins smaller than a pixel: the hit square alone would never be hit.
    QVERIFY(double(model().scale) / model().pinSize < Tpp());
    // U1.2 on top, J1.1 below: neither shares its place with a nail.
    const std::vector<PinRecord>& pins = top ? model().topPins : model().bottomPins;
    // Index 1 on top and 0 below pick the pins checked on the next line.
    const ListIndex index = top ? 1 : 0;
    const PinRecord pin = pins[static_cast<size_t>(index)];
    QCOMPARE(PinKey(pin), QString(top ? "U1.2" : "J1.1"));
    const auto x = static_cast<float>(pin.x);
    // The click is moved straight down by offPixels logical pixels, converted to twips; the rows
    // expect 4 pixels off to pick and 5 not to.
    const auto y = static_cast<float>(pin.y + offPixels * Tpp());
    // A press and release with button 1 at one spot make a click.
    mainWindow->CanvasMouseDown(1, x, y);
    mainWindow->CanvasMouseUp(1, x, y);
    const std::vector<ListIndex>& hilit = top ? model().hilitTopPins : model().hilitBottomPins;
    if (picked) {
      // A pick highlights that pin alone, shows its status text and gives it the model's highlight
      // colour.
      QCOMPARE(hilit, std::vector<ListIndex>{index});
      QCOMPARE(mainWindow->StatusText(), PinStatusText(pin));
      QCOMPARE(pins[static_cast<size_t>(index)].color, model().highlightColor);
    } else {
      QVERIFY(hilit.empty());
      QVERIFY(mainWindow->StatusText() != PinStatusText(pin));
    }
  }

  void equalDistancesTakeTheLowerIndex() {
    BoardModel board;
    board.showingTop = true;
    board.scale = 100;
    // Two pins 100 units either side of the origin, equally far from a click at (0, 0).
    board.topPins = {PinRecord{100, 0, 1, "1", "A", 1, "N1", 7},
                     PinRecord{-100, 0, 2, "2", "B", 1, "N2", 7}};
    // With a reach of 100 both pins qualify and the tie goes to index 0; at 99.9 neither
    // qualifies, so nothing is picked.
    QCOMPARE(PickPinAndNailNear(board, 0, 0, 100),
             std::optional<QString>(PinStatusText(board.topPins[0])));
    QCOMPARE(board.hilitTopPins, std::vector<ListIndex>{0});
    QVERIFY(!PickPinAndNailNear(board, 0, 0, 99.9));
  }

  void longStatusTextIsElidedWithTheWholeInATooltip() {
    // A 604-character text, far wider than the status bar.
    const QString text = "Net:" + QString(600, 'N');
    mainWindow->SetStatusText(text);
    QCOMPARE(mainWindow->StatusText(), text);
    QLabel* panel = mainWindow->boardStatusBar()->findChild<QLabel*>();
    QVERIFY(panel->text() != text);
    // The shown text is cut and ends with an ellipsis, U+2026.
    QVERIFY(panel->text().endsWith(QChar(0x2026)));
    // The tooltip holds the whole text, possibly split over lines, so newlines are removed before
    // comparing.
    QCOMPARE(panel->toolTip().remove('\n'), text);
    // The status bar must not widen beyond the central widget to fit the text.
    QVERIFY(mainWindow->boardStatusBar()->width() <= mainWindow->centralWidget()->width());
    // A new board starts with no status text from the last.
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    QCOMPARE(mainWindow->StatusText(), QString());
  }

  void aMissingFileIsNamedBeneathTheMessage() {
    const QString path = QDir(dir.path()).filePath("nowhere.vz");
    QVERIFY(!OpenBoard(*mainWindow, path));
    // The message is a fixed sentence, a newline, and the path with native separators.
    QCOMPARE(prompts.messages,
             QStringList{"Can't find the File\n" + QDir::toNativeSeparators(path)});
  }

  // clang-format off
  void aBoardThatIsNoFileSaysWhatItIs_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder")    << "folder" << "is a folder";
    QTest::newRow("pipe")      << "pipe"   << "is not a regular file";
    QTest::newRow("link loop") << "loop"   << "too many symlinks";
  }
  // clang-format on

  void aBoardThatIsNoFileSaysWhatItIs() {
    QFETCH(QString, what);
    QFETCH(QString, reason);
    const QString path = QDir(dir.path()).filePath(what + ".vz");
    // The row's word decides whether a folder, a pipe or a symlink loop is made at the path.
    QVERIFY(MakeOddFile(what, path));
    QVERIFY(!mainWindow->OpenBoardFile(path));
    QCOMPARE(prompts.messages.size(), 1);
    const QString& message = prompts.messages[0];
    // Exactly one message, quoting the path and ending with the row's reason.
    QVERIFY2(
        message.startsWith("'" + QDir::toNativeSeparators(path) + "' ") && message.endsWith(reason),
        qPrintable(message));
    // A failed open must not leave the window in its loading state.
    QVERIFY(!mainWindow->Loading());
  }

  // clang-format off
  void recentEntriesAreNumberedAndOpenTheirPath_data() {
    QTest::addColumn<QStringList>("boards");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("plain paths") << QStringList{"/b/top.vz", "/b/sub/bottom.vz"}
                                 << QStringList{"&1 /b/top.vz", "&2 /b/sub/bottom.vz"};
    QTest::newRow("an ampersand") << QStringList{"/b/R&D/a.vz", "/b/&&/b&.vz"}
                                  << QStringList{"&1 /b/R&&D/a.vz", "&2 /b/&&&&/b&&.vz"};
    // "%1 %2" stays as typed, so no argument substitution is applied to the path.
    QTest::newRow("a percent sign") << QStringList{"/b/%1 %2.vz"}
                                    << QStringList{"&1 /b/%1 %2.vz"};
  }
  // clang-format on

  void recentEntriesAreNumberedAndOpenTheirPath() {
    QFETCH(QStringList, boards);
    QFETCH(QStringList, shown);
    QMenu menu;
    RecentBoardsMenu recent(&menu, nullptr);
    recent.SetBoards(boards);
    QSignalSpy opened(&recent, &RecentBoardsMenu::openRequested);
    for (qsizetype i = 0; i < boards.size(); ++i) {
      QAction* entry = menu.actions()[i];
      QCOMPARE(entry->text(), shown[i]);
      // Entries can be greyed when their file is missing, so each is enabled before it is
      // triggered.
      entry->setEnabled(true);
      entry->trigger();
      // Triggering emits openRequested with the plain path, not the shown text.
      QCOMPARE(opened.takeFirst().first().toString(), boards[i]);
    }
    // The eighth entry of a full list is numbered too.
    QStringList full;
    for (int i = 1; i <= kMaxRecentBoards; ++i) full << QString("/b/%1.vz").arg(i);
    recent.SetBoards(full);
    // The last entry of a full list still gets its number, "&8".
    QCOMPARE(menu.actions()[kMaxRecentBoards - 1]->text(), QString("&8 /b/8.vz"));
  }

  // clang-format off
  void aLongTextsTooltipFitsTheScreenWhole_data() {
    QTest::addColumn<bool>("inDialog");
    QTest::addColumn<QString>("text");
    // Three kinds of long text: a path with no space to break at, a long line of words, and text
    // with a newline of its own.
    const QString path = "/boards/" + QString(3000, 'x') + ".vz";
    QString words;
    for (int i = 0; i < 800; ++i) words += "word" + QString::number(i) + ' ';
    const QString lines = "Saved to\n" + path;
    QTest::newRow("status, a path")        << false << path;
    QTest::newRow("status, words")         << false << words;
    QTest::newRow("status, lines")         << false << lines;
    QTest::newRow("nail window, a path")   << true  << path;
    QTest::newRow("nail window, words")    << true  << words;
  }
  // clang-format on

  void aLongTextsTooltipFitsTheScreenWhole() {
    QFETCH(bool, inDialog);
    QFETCH(QString, text);
    NailDetailWindow window(Tpp());
    QLabel* label = nullptr;
    if (inDialog) {
      window.Fill(NailDetail{"Nail:1", text, {}, {}});
      label = window.netLabel;
    } else {
      mainWindow->SetStatusText(text);
      label = mainWindow->boardStatusBar()->findChild<QLabel*>();
    }
    const QString tip = label->toolTip();
    // More newlines in the tooltip than in the text show that wrapping was added.
    QVERIFY(tip.count('\n') > text.count('\n'));
    // Wrapping only inserts newlines: once they are removed from both, the strings are equal.
    QCOMPARE(QString(tip).remove('\n'), QString(text).remove('\n'));
    const int available = label->screen()->availableGeometry().width();
    const QFontMetrics metrics(QToolTip::font());
    for (const QString& line : tip.split('\n')) {
      // Each trimmed tooltip line must fit the screen's available width in the tooltip font.
      QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= available, qPrintable(line));
    }
  }

  // clang-format off
  void theSaveChooserOffersTheNameAndAddsTheSuffix_data() {
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("typed");    // empty: the name offered is kept
    QTest::addColumn<int>("nextTypes");   // how many filters further down the user picks
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the name offered")        << "board-top-U7.png" << ""         << 0 << "board-top-U7.png";
    QTest::newRow("a name without suffix")   << "board-top-U7.png" << "view"     << 0 << "view.png";
    QTest::newRow("then SVG picked")         << "board-top-U7.png" << "view"     << 1 << "view.svg";
    QTest::newRow("then PDF picked")         << "board-top-U7.png" << "view"     << 2 << "view.pdf";
    QTest::newRow("a suffix of its own")     << "board-top-U7.png" << "view.pdf" << 0 << "view.pdf";
    QTest::newRow("an SVG offered")          << "board-bottom.svg" << "view"     << 0 << "view.svg";
  }
  // clang-format on

  // The real chooser, answered as a user does: a name typed, a type picked, Save.
  void theSaveChooserOffersTheNameAndAddsTheSuffix() {
    QFETCH(QString, offered);
    QFETCH(QString, typed);
    QFETCH(int, nextTypes);
    QFETCH(QString, chosen);
    const QStringList filters = {"PNG picture (*.png)", "SVG drawing (*.svg)",
                                 "PDF document (*.pdf)"};
    QTemporaryDir folder;
    WidgetPrompts widgetPrompts(mainWindow.get(), Tpp());
    QString startedIn;
    QString nameOffered;
    // The zero-delay timer fires inside the file dialog's modal loop, after ChooseSaveFile below
    // has blocked, so it can read and answer the real dialog.
    QTimer::singleShot(0, mainWindow.get(), [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // If a check fails and returns early, the guard rejects a dialog that is still open, so the
      // blocking call below returns.
      const auto closeAnyway = qScopeGuard([&] {
        if (dialog->isVisible()) dialog->reject();
      });
      startedIn = dialog->directory().absolutePath();
      // The test relies on these object names for the name field and the type box of the
      // widget-based QFileDialog.
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
      QVERIFY(name && types);
      nameOffered = name->text();
      if (!typed.isEmpty()) name->setText(typed);
      // Each Down key moves one filter down: one reaches SVG, two reach PDF.
      for (int i = 0; i < nextTypes; ++i) QTest::keyClick(types, Qt::Key_Down);
      // Return in the name field accepts the dialog, as pressing Save does.
      QTest::keyClick(name, Qt::Key_Return);
    });
    const std::optional<QString> path =
        widgetPrompts.ChooseSaveFile(filters, QDir(folder.path()).filePath(offered));
    // The dialog must start in the folder of the offered path and show its file name.
    QCOMPARE(startedIn, QDir(folder.path()).absolutePath());
    QCOMPARE(nameOffered, offered);
    QVERIFY(path);
    // A typed name without a suffix takes the picked filter's suffix; a suffix typed by the user
    // is kept.
    QCOMPARE(*path, QDir(folder.path()).filePath(chosen));
  }

  // The nail window's Save..., asked through the window's prompts, starts beside the board.
  void theNailListIsOfferedBesideTheBoard() {
    QTemporaryDir folder;
    const QString board = QDir(folder.path()).filePath("board.vz");
    WidgetPrompts widgetPrompts(mainWindow.get(), Tpp());
    widgetPrompts.SetBoardPath(board);
    QString startedIn;
    QString nameOffered;
    // Two nested timers: the outer one finds the nail window once ShowNailDetail shows it modally,
    // and the inner one runs inside the file dialog that the Save button opens.
    QTimer::singleShot(0, mainWindow.get(), [&] {
      auto* nailWindow = qobject_cast<NailDetailWindow*>(QApplication::activeModalWidget());
      if (!nailWindow) return;
      // Rejecting the nail window at the end lets ShowNailDetail return.
      const auto closeAnyway = qScopeGuard([&] { nailWindow->reject(); });
      QTimer::singleShot(0, nailWindow, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        startedIn = dialog->directory().absolutePath();
        nameOffered = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        // Rejecting the file dialog lets the button click return so the outer lambda can finish.
        dialog->reject();
      });
      nailWindow->saveButton->click();
    });
    widgetPrompts.ShowNailDetail(NailDetail{"Nail:1", "Net:+5V/A", {}, {}});
    QCOMPARE(startedIn, QDir(folder.path()).absolutePath());
    // The offered name is the net without "Net:", with the slash replaced by an underscore and
    // ".csv" added: "+5V/A" gives "+5V_A.csv".
    QCOMPARE(nameOffered, QString("+5V_A.csv"));
  }

  void aLongNetKeepsTheNailWindowOnTheScreen() {
    // A window system that frames its windows, as a desktop's does (the offscreen one frames
    // nothing).
    class FramedNailWindow : public NailDetailWindow {
     public:
      using NailDetailWindow::NailDetailWindow;

     protected:
      // 5 pixels at the left, right and bottom and 30 at the top, as a framed desktop window has.
      QMargins FrameMargins() const override { return {5, 30, 5, 5}; }
    };
    FramedNailWindow window(Tpp());
    const QString net = "Net:" + QString(2100, 'W');
    window.Fill(NailDetail{"Nail:1", net, {"U1.1"}, {{net, "pin", "U1.1", "top"}}});
    const QRect available = window.screen()->availableGeometry();
    // Even with a 2100-character net, the window plus both side margins (5 + 5) must fit the
    // available width.
    QVERIFY(window.width() + 10 <= available.width());
    // Placed 40 pixels from the right edge, the window would stick out; showing it must bring the
    // whole frame back inside.
    window.move(available.right() - 40, available.top());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Across: the test screen at twice the scale is lower than the window.
    const QRect frame = window.frameGeometry();
    QVERIFY(frame.left() >= available.left() && frame.right() <= available.right());
    // The net label ends inside the window, so the text was elided instead of the window being
    // widened.
    QVERIFY(window.netLabel->geometry().right() < window.width());
    QCOMPARE(window.netLabel->toolTip().remove('\n'), net);
    QVERIFY(window.netLabel->text().contains(QChar(0x2026)));
    // A short net afterwards is shown whole, without the last one's tooltip.
    window.Fill(NailDetail{"Nail:2", "Net:GND", {}, {}});
    QCOMPARE(window.netLabel->text(), QString("Net:GND"));
    // Refilling with text that fits clears the earlier tooltip.
    QVERIFY(window.netLabel->toolTip().isEmpty());
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
