/*
 * Checks the main form as it is before any board is loaded: captions and defaults, the order of
 * the menu bar and its drop-down menus, which commands start disabled, the layout of canvas and
 * navigator, the logo drawn on the black canvas, and where the focus goes after a check box is
 * clicked. Settings are moved into a temporary folder once for the whole run and cleared before
 * each test. Each test gets a new, shown and exposed form, which is destroyed afterwards, so no
 * state passes from one test to the next.
 */
#include "app/form1.h"

#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/form_fixture.h"

using namespace velmora;

class Form1Test : public QObject {
  Q_OBJECT

 private:
  // A new form is made for each test in init and destroyed in cleanup.
  std::unique_ptr<Form1> form;
  // Holds the native user-scope settings for the whole run.
  QTemporaryDir settingsDir;

  // Matches a menu-bar caption exactly, including its & mnemonic, and returns the first match or
  // nullptr.
  QAction* MenuBarEntry(const QString& caption) {
    for (QAction* action : form->menuBar()->actions()) {
      if (action->text() == caption) return action;
    }
    return nullptr;
  }

 private slots:
  // Exit saves the window's settings: never into the user's.
  void initTestCase() {
    // Test mode sends QStandardPaths locations into test folders, and setPath moves native user
    // settings into the temporary folder, so saving on Exit never touches real settings.
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  }

  void init() {
    velmora::test::UseTemporarySettings();
    // Clearing the settings first makes every form start from the defaults, not from values saved
    // by an earlier test.
    QSettings().clear();
    form = std::make_unique<Form1>();
    form->show();
    // Geometry and focus checks need the window to be mapped on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }

  void cleanup() { form.reset(); }

  void startsWithNoImageAndTheDefaults() {
    QCOMPARE(form->windowTitle(), QString("No Image"));
    QCOMPARE(form->lblTB()->text(), QString("No image"));
    QCOMPARE(form->Label1()->text(), QString("View"));
    QCOMPARE(form->chkShowPartName()->text(), QString("&Show part Name"));
    QCOMPARE(form->chkEnableRightMouse()->text(), QString("&Enable Right Mouse Function"));
    QVERIFY(!form->chkShowPartName()->isChecked());
    QVERIFY(!form->chkEnableRightMouse()->isChecked());
    QVERIFY(!form->picNavigate()->isVisible());
    QCOMPARE(form->picNavigate()->toolTip(), QString("Press \"F3\" to show or hide it "));
    QCOMPARE(form->StatusText(), QString());
    const BoardModel& model = form->model();
    QCOMPARE(model.scale, 250);
    QCOMPARE(model.pinSize, std::int16_t{130});
    QCOMPARE(model.partBoxFactor, 1.1f);
    QCOMPARE(model.findScale, 4000);
    QVERIFY(!model.showingTop);
    QVERIFY(model.topPins.empty() && model.outline.empty() && model.bottomNails.empty());
    // These values are the model's defaults, compared exactly.
    QCOMPARE(model.netColors, (std::array<std::int16_t, 4>{12, 11, 10, 13}));
  }

  // clang-format off
  void menuTreeWithCommandEntriesDisabled_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("File") << "&File" << true;
    // Captions are compared as they stand, including their spelling and mnemonics.
    QTest::newRow("Componet") << "&Componet(Part)" << false;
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
    // No board is loaded, so the commands wait for one.
    QVERIFY(!form->BoardLoaded());
  }

  void menuOrderAndDropDowns() {
    QStringList bar;
    for (QAction* action : form->menuBar()->actions()) bar << action->text();
    QCOMPARE(bar, (QStringList{"&File", "&View", "&Componet(Part)", "N&ail", "&Pin", "&Net",
                               "Zoom&In", "Zoom&Out", "&ZoomPerfect", "&Turn", "&Help"}));
    QStringList file;
    for (QAction* action : form->mnuFile()->actions())
      file << (action->isSeparator() ? "-" : action->text());
    // Export View and Print take the board away; they wait for a board like the commands.
    QCOMPARE(file,
             (QStringList{"&Open", "Open &Recent", "Export &View...", "&Print...", "-", "E&xit"}));
    QVERIFY(!form->mnuFileExportView()->isEnabled());
    QVERIFY(!form->mnuFilePrint()->isEnabled());
    QStringList recent;
    for (QAction* action : form->mnuFileRecent()->actions())
      recent << (action->isSeparator() ? "-" : action->text());
    QCOMPARE(recent, (QStringList{"-", "&Clear list"}));
    QStringList help;
    for (QAction* action : form->mnuHelp()->actions())
      help << (action->isSeparator() ? "-" : action->text());
    QCOMPARE(help, (QStringList{"&Contents...", "-", "&About Velmora..."}));
    QCOMPARE(form->mnuFileOpen()->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(form->mnuHelpContents()->shortcut(), QKeySequence("F1"));
  }

  void enableAllControlsEnablesTheCommands() {
    form->EnableAllControls();
    for (QAction* entry :
         {form->mnuFindComponet(), form->mnuFindNail(), form->mnuFindPin(), form->mnuFindNet(),
          form->mnuZoomin(), form->mnuZoomout(), form->mnuZoomPerfect(), form->mnuTurn()}) {
      QVERIFY(entry->isEnabled());
    }
    QVERIFY(form->BoardLoaded());
  }

  void firstResizeLaysOutCanvasAndNavigator() {
    // The client area of 9240 x 7260 twips gives a canvas of 6135 twips, and the navigator a
    // quarter of it (r = 4).
    const double t = form->TwipsPerPixel();
    QCOMPARE(form->picture1Rect().top, 600.0f);
    QCOMPARE(form->picture1Rect().left, 0.0f);
    // Sizes are in twips and may be off by up to one pixel, that is t twips.
    QVERIFY(qAbs(form->picture1Rect().height - 6135.0f) <= t);
    QVERIFY(qAbs(form->picture1Rect().width - 9240.0f) <= t);
    QCOMPARE(form->picNavigateRect().left, 10.0f);
    QCOMPARE(form->picNavigateRect().top, 600.0f);
    QCOMPARE(form->picNavigateRect().height, form->picture1Rect().height / 4);
    QCOMPARE(form->picNavigateRect().width, form->picture1Rect().width / 4);
    // The canvas picture's width in twips is the widget's width in pixels times the twips per
    // pixel.
    QCOMPARE(form->view().picture1.Width(), static_cast<float>(form->Picture1()->width() * t));

    // Later resizes move the canvas only.
    const TwipsRect navigator = form->picNavigateRect();
    // The form grows by 100 x 80 pixels. QTRY waits for the resize events to lay out again, until
    // the canvas has gained more than 60 pixels' worth of twips in height.
    form->resize(form->width() + 100, form->height() + 80);
    QTRY_VERIFY(form->picture1Rect().height > 6135.0f + 60 * t);
    QCOMPARE(form->picNavigateRect().width, navigator.width);
    QCOMPARE(form->picNavigateRect().height, navigator.height);
  }

  void topRightLogoInsideTheWindowAtTheDesignWidth() {
    // The logo sits inside the central widget and to the right of the label's left edge.
    QVERIFY(form->Image1()->geometry().right() < form->centralWidget()->width());
    QVERIFY(form->Image1()->geometry().left() > form->lblTB()->geometry().left());
  }

  void logoCentredInTheBlackCanvas() {
    const QImage& image = form->view().picture1.Image();
    const QPoint centre(image.width() / 2, image.height() / 2);
    // Either the centre or the point 20 pixels below it must be logo, since a single pixel of the
    // logo may itself be the background colour.
    QVERIFY(image.pixel(centre) != kCanvasBackColor ||
            image.pixel(centre + QPoint(0, 20)) != kCanvasBackColor);
    // Black above and below the logo, scaled from 900 x 133 pixels to the canvas's width.
    const int height = qRound(133.0 * image.width() / 900);
    const int top = (image.height() - height) / 2;
    // Three pixels outside the logo's band must be background, and three pixels inside it must not
    // be.
    QCOMPARE(image.pixel(centre.x(), top - 3), kCanvasBackColor);
    QCOMPARE(image.pixel(centre.x(), top + height + 3), kCanvasBackColor);
    QVERIFY(image.pixel(centre.x(), top + 3) != kCanvasBackColor);
    // A canvas narrower than 900 pixels shows that the logo was scaled down.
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
    QCheckBox* box = partName ? form->chkShowPartName() : form->chkEnableRightMouse();
    // The window must be active before the focus can move to the canvas.
    form->activateWindow();
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    // QTRY waits because the focus moves through queued events after the click.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Picture1()));
  }

  void showPartNameBeforeALoadKeepsTheLogo() {
    const QImage before = form->view().picture1.Image();
    QTest::mouseClick(form->chkShowPartName(), Qt::LeftButton);
    // Without a board, checking Show part Name leaves the logo picture unchanged.
    QCOMPARE(form->view().picture1.Image(), before);
  }

  void exitClosesTheWindow() {
    form->mnuFileExit()->trigger();
    QVERIFY(!form->isVisible());
  }

  void canvasKeepsItsPictureThroughRepaints() {
    QImage before = form->view().picture1.Image();
    form->Picture1()->repaint();
    // The grabbed widget is converted to RGB32 so that its pixels are compared in the same format
    // as the stored picture.
    const QImage shown = form->Picture1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(shown.width() / 2, shown.height() / 2),
             before.pixel(before.width() / 2, before.height() / 2));
  }
};

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
