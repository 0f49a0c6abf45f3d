/*
 * Checks the main window as it first appears and mostly without a board: the title, labels, check
 * boxes and model defaults, the menu captions and which of them are enabled, the first-run
 * geometry, the twip-based layout of the canvas and the navigator, the logo drawn on the canvas,
 * and where the focus goes after check-box clicks. init builds and shows a fresh window on cleared
 * settings for every test, and cleanup destroys it, so no test sees another's changes.
 * initTestCase redirects standard paths and native user settings before any window exists.
 */
#include "app/main_window.h"

#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "tests/support/main_window_fixture.h"

using namespace velmora;

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Rebuilt for each test; settingsDir lasts for the whole run.
  std::unique_ptr<MainWindow> mainWindow;
  QTemporaryDir settingsDir;

  // Matches the exact caption, including the '&' markers. Returns null when nothing matches, which
  // callers turn into a failure with QVERIFY2.
  QAction* MenuBarEntry(const QString& caption) {
    for (QAction* action : mainWindow->menuBar()->actions()) {
      if (action->text() == caption) return action;
    }
    return nullptr;
  }

 private slots:
  // Exit saves the window's settings: never into the user's.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  }

  void init() {
    velmora::test::UseTemporarySettings();
    // Cleared before the window is built, so every test sees a first run, which the geometry test
    // relies on.
    QSettings().clear();
    mainWindow = std::make_unique<MainWindow>();
    mainWindow->show();
    // Waiting for exposure makes the geometry, focus and grabs below meaningful.
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
  }

  // Destroys the window, including one hidden by the exit test.
  void cleanup() { mainWindow.reset(); }

  void startsWithNoImageAndTheDefaults() {
    QCOMPARE(mainWindow->windowTitle(), QString("No Image"));
    QCOMPARE(mainWindow->sideLabel()->text(), QString("No image"));
    QCOMPARE(mainWindow->viewLabel()->text(), QString("View"));
    QCOMPARE(mainWindow->showPartNamesBox()->text(), QString("&Show part Name"));
    QCOMPARE(mainWindow->rightMouseBox()->text(), QString("&Enable Right Mouse Function"));
    QVERIFY(!mainWindow->showPartNamesBox()->isChecked());
    QVERIFY(!mainWindow->rightMouseBox()->isChecked());
    QVERIFY(!mainWindow->overview()->isVisible());
    QCOMPARE(mainWindow->overview()->toolTip(), QString("Press \"F3\" to show or hide it "));
    QCOMPARE(mainWindow->StatusText(), QString());
    const BoardModel& model = mainWindow->model();
    QCOMPARE(model.scale, 250);
    QCOMPARE(model.pinSize, std::int16_t{130});
    QCOMPARE(model.partBoxFactor, 1.1f);
    QCOMPARE(model.findScale, 4000);
    QVERIFY(!model.showingTop);
    QVERIFY(model.topPins.empty() && model.outline.empty() && model.bottomNails.empty());
    // The four net colours, in order.
    QCOMPARE(model.netColors, (std::array<std::int16_t, 4>{12, 11, 10, 13}));
  }

  // clang-format off
  void menuTreeWithCommandEntriesDisabled_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("File") << "&File" << true;
    // Adjacent literals join into one caption.
    QTest::newRow("part") << "&Compon" "et(Part)" << false;
    QTest::newRow("Nail") << "N&ail" << false;
    QTest::newRow("Pin") << "&Pin" << false;
    QTest::newRow("Net") << "&Net" << false;
    QTest::newRow("ZoomIn") << "Zoom&In" << false;
    QTest::newRow("ZoomOut") << "Zoom&Out" << false;
    QTest::newRow("ZoomPerfect") << "&ZoomPerfect" << false;
    QTest::newRow("Turn") << "&Turn" << false;
    QTest::newRow("Help") << "&Help" << true;
  }
  // clang-format on

  void menuTreeWithCommandEntriesDisabled() {
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QAction* entry = MenuBarEntry(caption);
    QVERIFY2(entry, qPrintable(caption));
    QCOMPARE(entry->isEnabled(), enabled);
    // The disabled entries go with no board being loaded yet.
    QVERIFY(!mainWindow->BoardLoaded());
  }

  void menuOrderAndDropDowns() {
    QStringList bar;
    for (QAction* action : mainWindow->menuBar()->actions()) bar << action->text();
    QCOMPARE(bar, (QStringList{"&File", "&View",
                               "&Compon"
                               "et(Part)",
                               "N&ail", "&Pin", "&Net", "Zoom&In", "Zoom&Out", "&ZoomPerfect",
                               "&Turn", "&Help"}));
    QStringList file;
    // Separators are recorded as "-".
    for (QAction* action : mainWindow->fileMenu()->actions())
      file << (action->isSeparator() ? "-" : action->text());
    // Export View and Print take the board away; they wait for a board like the commands.
    QCOMPARE(file,
             (QStringList{"&Open", "Open &Recent", "Export &View...", "&Print...", "-", "E&xit"}));
    QVERIFY(!mainWindow->exportViewAction()->isEnabled());
    QVERIFY(!mainWindow->printAction()->isEnabled());
    QStringList recent;
    for (QAction* action : mainWindow->recentMenu()->actions())
      recent << (action->isSeparator() ? "-" : action->text());
    // On cleared settings the recent list holds only its separator and the clear entry.
    QCOMPARE(recent, (QStringList{"-", "&Clear list"}));
    QStringList help;
    for (QAction* action : mainWindow->helpMenu()->actions())
      help << (action->isSeparator() ? "-" : action->text());
    QCOMPARE(help, (QStringList{"&Contents...", "-", "&About Velmora..."}));
    QCOMPARE(mainWindow->openAction()->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(mainWindow->keysAction()->shortcut(), QKeySequence("F1"));
  }

  void enableAllControlsEnablesTheCommands() {
    // Marks a board as loaded even though no file was opened.
    mainWindow->EnableAllControls();
    for (QAction* entry :
         {mainWindow->findPartAction(), mainWindow->findNailAction(), mainWindow->findPinAction(),
          mainWindow->findNetAction(), mainWindow->zoomInAction(), mainWindow->zoomOutAction(),
          mainWindow->fitBoardAction(), mainWindow->turnAction()}) {
      QVERIFY(entry->isEnabled());
    }
    QVERIFY(mainWindow->BoardLoaded());
  }

  // A first run opens at about two thirds of the screen, centred, never below the design size.
  void aFirstRunOpensCentredAtTwoThirdsOfTheScreen() {
    const QRect available = mainWindow->screen()->availableGeometry();
    const QRect window = mainWindow->geometry();
    // The -1 allows for rounding: an available width of 1920 gives 1280, so the window needs at
    // least 1279 pixels.
    QVERIFY(window.width() >= available.width() * 2 / 3 - 1);
    QVERIFY(window.height() >= available.height() * 2 / 3 - 1);
    // The design width of 9240 twips in pixels, for example 9240 / 15 = 616 at 15 twips per pixel.
    QVERIFY(window.width() >= 9240 / mainWindow->TwipsPerPixel() - 1);
    QVERIFY(available.contains(mainWindow->frameGeometry()));
    // Only the horizontal centre is checked, to within 4 pixels.
    QVERIFY(qAbs(window.center().x() - available.center().x()) <= 4);
  }

  void firstResizeLaysOutCanvasAndNavigator() {
    // The canvas takes the client area but for 600 twips above and the status bar's 375 and 650
    // below, counting 500 for the title and menu bars (a client area of 9240 x 7260 twips gives
    // 6135); the navigator a whole fraction of it, about 1455 twips high.
    const double t = mainWindow->TwipsPerPixel();
    const double clientWidth = mainWindow->centralWidget()->width() * t;
    const double clientHeight = mainWindow->centralWidget()->height() * t;
    // The top is exact; the height and width below are allowed one pixel's worth of twips.
    QCOMPARE(mainWindow->canvasRect().top, 600.0f);
    QCOMPARE(mainWindow->canvasRect().left, 0.0f);
    QVERIFY(qAbs(mainWindow->canvasRect().height - (clientHeight + 500 - 600 - 375 - 650)) <= t);
    QVERIFY(qAbs(mainWindow->canvasRect().width - clientWidth) <= t);
    // r is the canvas height over 1455, rounded: for a 6135-twip canvas, 6135 / 1455 ≈ 4.22 gives
    // 4, and a navigator 1533.75 twips high.
    const float r = std::nearbyint(mainWindow->canvasRect().height / 1455.0f);
    QCOMPARE(mainWindow->overviewRect().left, 10.0f);
    QCOMPARE(mainWindow->overviewRect().top, 600.0f);
    QCOMPARE(mainWindow->overviewRect().height, mainWindow->canvasRect().height / r);
    QCOMPARE(mainWindow->overviewRect().width, mainWindow->canvasRect().width / r);
    QCOMPARE(mainWindow->view().canvas.Width(),
             static_cast<float>(mainWindow->canvas()->width() * t));

    // Later resizes move the canvas only.
    const TwipsRect navigator = mainWindow->overviewRect();
    mainWindow->resize(mainWindow->width() + 100, mainWindow->height() + 80);
    // QTRY because the resize is handled asynchronously. 80 pixels taller is checked against only
    // 60 pixels' worth of twips, which leaves slack.
    QTRY_VERIFY(mainWindow->canvasRect().height > 6135.0f + 60 * t);
    // The navigator's size is set by the first layout only.
    QCOMPARE(mainWindow->overviewRect().width, navigator.width);
    QCOMPARE(mainWindow->overviewRect().height, navigator.height);
  }

  void topRightLogoInsideTheWindowAtTheDesignWidth() {
    QVERIFY(mainWindow->logoLabel()->geometry().right() < mainWindow->centralWidget()->width());
    QVERIFY(mainWindow->logoLabel()->geometry().left() >
            mainWindow->sideLabel()->geometry().left());
  }

  void logoCentredInTheBlackCanvas() {
    const QImage& image = mainWindow->view().canvas.Image();
    const QPoint centre(image.width() / 2, image.height() / 2);
    // Either the centre pixel or the one 20 pixels below lands on the logo.
    QVERIFY(image.pixel(centre) != kCanvasBackColor ||
            image.pixel(centre + QPoint(0, 20)) != kCanvasBackColor);
    // Black above and below the logo, scaled from 900 x 133 pixels to the canvas's width.
    const int height = qRound(133.0 * image.width() / 900);
    const int top = (image.height() - height) / 2;
    // Three pixels outside each edge must be background, and three pixels inside the top edge must
    // not be.
    QCOMPARE(image.pixel(centre.x(), top - 3), kCanvasBackColor);
    QCOMPARE(image.pixel(centre.x(), top + height + 3), kCanvasBackColor);
    QVERIFY(image.pixel(centre.x(), top + 3) != kCanvasBackColor);
    // The canvas is narrower than the logo's 900 pixels, so the logo is scaled down.
    QVERIFY(image.width() < 900);
  }

  // clang-format off
  void checkBoxesGiveTheFocusBackToTheCanvas_data() {
    QTest::addColumn<bool>("partName");
    QTest::newRow("show part name") << true;
    QTest::newRow("enable right mouse") << false;
  }
  // clang-format on

  void checkBoxesGiveTheFocusBackToTheCanvas() {
    QFETCH(bool, partName);
    QCheckBox* box = partName ? mainWindow->showPartNamesBox() : mainWindow->rightMouseBox();
    // The window must be active for focus changes to take effect.
    mainWindow->activateWindow();
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    // QTRY because the focus moves asynchronously.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(mainWindow->canvas()));
  }

  void showPartNameBeforeALoadKeepsTheLogo() {
    const QImage before = mainWindow->view().canvas.Image();
    QTest::mouseClick(mainWindow->showPartNamesBox(), Qt::LeftButton);
    // Before a load, toggling part names must not redraw over the logo.
    QCOMPARE(mainWindow->view().canvas.Image(), before);
  }

  void exitClosesTheWindow() {
    mainWindow->exitAction()->trigger();
    QVERIFY(!mainWindow->isVisible());
  }

  void canvasKeepsItsPictureThroughRepaints() {
    QImage before = mainWindow->view().canvas.Image();
    // repaint draws at once. The grab is converted to RGB32 so its pixel can be compared with the
    // canvas image; only the centre pixel is compared.
    mainWindow->canvas()->repaint();
    const QImage shown =
        mainWindow->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(shown.width() / 2, shown.height() / 2),
             before.pixel(before.width() / 2, before.height() / 2));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
