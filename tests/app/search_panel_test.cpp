/*
 * Tests the main window's search panel: before each test, settings in a temporary folder are
 * cleared and a fresh window opens with the panel shown and a small board loaded and indexed. Text
 * goes into the field one character at a time, and the listed rows are compared by their entry
 * texts. Activating an entry is checked against the matching find command run in a second window,
 * whose prompts are answered in advance, by comparing colours, highlights, side, zoom, place,
 * status text and the canvas image. Other tests cover focus moving between canvas, field and list,
 * loading another board, and how the panel's width and place are kept in settings.
 */
#include "search/search_panel.h"

#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include "app/main_window.h"
#include "tests/support/board_fixtures.h"
#include "tests/support/main_window_fixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// U1 on top (pins 1 and 2, pin 2 named A0), SIGN1 below on net GND with U1.1, a Chinese part on
// top, R7 below; nail 1 on top (GND), nail 2 below.
QString WriteSearchBoard(const QTemporaryDir& dir) {
  // Each row reads x, y, pin number, a fourth value, pin name, net, part and side, as the comment
  // above traces for U1.
  const std::vector<BoardPinRow> pins = {{2, 6, 1, 1, "1", "GND", "U1", "(T)"},
                                         {3, 6, 2, 1, "A0", "VCC", "U1", "(T)"},
                                         {5, 4, 1, 2, "1", "GND", "SIGN1", "(B)"},
                                         {7, 2, 1, 1, "1", "SIG", "电阻R5", "(T)"},
                                         {8, 3, 1, 2, "1", "NET2", "R7", "(B)"}};
  // Nail 1 sits at U1.1's spot on the top side, on GND; nail 2 sits at R7.1's spot below, on NET2.
  const std::vector<BoardNailRow> nails = {{2, 6, "1", "GND", "A1", "GND", "(T)"},
                                           {8, 3, "2", "NET2", "B4", "NET2", "(B)"}};
  return WriteBoard(dir, "search.vz",
                    {LayoutTable(SmallOutline()), PinTable(pins), NailTable(nails)});
}

// Texts of the panel's rows in list order.
QStringList Listed(const SearchPanel& panel) {
  QStringList texts;
  for (int row = 0; row < panel.rowCount(); ++row) texts << EntryText(*panel.EntryAt(row));
  return texts;
}

// What a find leaves behind: colours, marks, side, zoom, place, status and the canvas.
struct Found {
  std::vector<int> colors;
  // Copied from the model, so the highlight lists survive the window that produced them.
  HighlightLists marks;
  bool showingTop;
  std::int32_t scale;
  double refX, refY;
  QString status, side;
  QImage canvas;
};

Found FoundIn(MainWindow& mainWindow) {
  const BoardModel& m = mainWindow.model();
  // Initialised in field order; colors starts empty and is filled by the loops below.
  Found f{{},
          m,
          m.showingTop,
          m.scale,
          m.boardRefX,
          m.boardRefY,
          mainWindow.StatusText(),
          mainWindow.sideLabel()->text(),
          mainWindow.view().canvas.Image()};
  for (const auto* pins : {&m.topPins, &m.bottomPins})
    for (const PinRecord& p : *pins) f.colors.push_back(p.color);
  for (const auto* parts : {&m.topParts, &m.bottomParts})
    for (const PartBox& p : *parts) f.colors.push_back(p.color);
  for (const auto* nails : {&m.topNails, &m.bottomNails})
    for (const NailRecord& n : *nails) f.colors.push_back(n.color);
  return f;
}

}  // namespace

// Each test function, and each data row, gets its own window from init, which cleanup destroys.
class SearchPanelTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  // QSettings is pointed here, so saved panel state stays inside the test's folder.
  QTemporaryDir settingsDir;
  QString board;
  FakePrompts prompts;
  // Some tests replace this window to check what a new one reads from settings.
  std::unique_ptr<MainWindow> mainWindow;

  // A window with its panel shown and the board loaded and indexed.
  std::unique_ptr<MainWindow> Open(FakePrompts& answers) {
    auto window = ShowMainWindow(answers);
    if (!window) return nullptr;
    window->searchAction()->trigger();
    if (!OpenBoard(*window, board)) return nullptr;
    if (!QTest::qWaitFor([&] { return window->searchPanel()->Ready(); })) return nullptr;
    return window;
  }

  // A failing QCOMPARE here returns from Type only; the failure is still recorded for the calling
  // test.
  void Type(const QString& text) {
    QLineEdit* field = mainWindow->searchPanel()->field();
    field->clear();
    // One key event per character; QTest's key names cover ASCII only.
    for (const QChar c : text) {
      // Key code 0 with the text alone lets characters such as "阻" through, which have no Qt::Key
      // of their own.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(field, &press);
    }
    QCOMPARE(field->text(), text);
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // Both formats are redirected, whichever one the application's QSettings uses.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    board = WriteSearchBoard(dir);
  }

  void init() {
    // Clearing removes any width or place a previous test saved.
    QSettings().clear();
    // Resets the answers and the recorded prompts, so nothing carries over from the previous test.
    prompts = FakePrompts();
    mainWindow = Open(prompts);
    QVERIFY(mainWindow);
  }

  void cleanup() { mainWindow.reset(); }

  // clang-format off
  void typing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    // "gn" matches net GND and part SIGN1, case-insensitively; nets come first, then parts, then
    // pins.
    QTest::newRow("net before part") << "gn"
        << QStringList{"Net  GND  both  2 pins, 1 nail", "Part  SIGN1  bottom  1 pin",
                       "Pin  SIGN1.1 (name 1)  bottom"};
    // The dot limits the match to U1's pins, each shown with its pin name.
    QTest::newRow("a part's pins") << "u1."
        << QStringList{"Pin  U1.1 (name 1)  top", "Pin  U1.2 (name A0)  top"};
    // Matches in the middle of a part name, not only at its start.
    QTest::newRow("Chinese substring") << "阻"
        << QStringList{"Part  电阻R5  top  1 pin", "Pin  电阻R5.1 (name 1)  top"};
  }
  // clang-format on

  void typing() {
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    Type(typed);
    QCOMPARE(Listed(*mainWindow->searchPanel()), listed);
    // The summary counts the rows, for example "3 matches" for the first data row.
    QCOMPARE(mainWindow->searchPanel()->summary()->text(),
             QString("%1 matches").arg(listed.size()));
    // Clearing the field must empty the list.
    mainWindow->searchPanel()->field()->clear();
    QCOMPARE(mainWindow->searchPanel()->rowCount(), 0);
  }

  // clang-format off
  void activatingDoesWhatTheFindDoes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("answer");
    // Each row gives the text to type, the entry to activate, the find key it should equal, and
    // the answer given to that find.
    QTest::newRow("top part") << "u1" << "Part  U1  top  2 pins" << "C" << "U1";
    // SIGN1 is on the bottom, so both ways must agree on which side ends up shown.
    QTest::newRow("bottom part turns") << "sign" << "Part  SIGN1  bottom  1 pin" << "C" << "SIGN1";
    QTest::newRow("pin by its name") << "a0" << "Pin  U1.2 (name A0)  top" << "P" << "U1.2";
    // Typing "2" can list more than nail 2; indexOf finds the row of the nail entry.
    QTest::newRow("bottom nail") << "2" << "Nail  2  bottom" << "A" << "2";
    QTest::newRow("net") << "gnd" << "Net  GND  both  2 pins, 1 nail" << "N" << "GND";
  }
  // clang-format on

  void activatingDoesWhatTheFindDoes() {
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    QFETCH(QString, find);
    QFETCH(QString, answer);
    Type(typed);
    // indexOf gives -1 when the entry is not listed, which the next check rejects.
    const int row = Listed(*mainWindow->searchPanel()).indexOf(entry);
    QVERIFY(row >= 0);
    QListView* list = mainWindow->searchPanel()->list();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
    // The entry stays current, ready for the next arrow key.
    QCOMPARE(list->currentIndex().row(), row);
    const Found viaPanel = FoundIn(*mainWindow);
    // Something must be coloured, or two windows that both found nothing would compare equal.
    QVERIFY(!viaPanel.colors.empty());

    FakePrompts seedPrompts;
    seedPrompts.inputAnswers = {answer};
    // The nail find gets "$" as its second and third answers; the other finds get empty ones.
    seedPrompts.findAnswer = {answer, find == "A" ? "$" : "", find == "A" ? "$" : ""};
    auto seed = Open(seedPrompts);
    QVERIFY(seed);
    // Both canvases must be the same width for their zoom, place and images to be comparable.
    QCOMPARE(seed->view().canvas.Width(), mainWindow->view().canvas.Width());
    // Only the find named by the row runs.
    if (find == "C") seed->findPart();
    if (find == "P") seed->findPin();
    if (find == "A") seed->findNail();
    if (find == "N") seed->findNet();
    const Found viaFind = FoundIn(*seed);
    QCOMPARE(viaPanel.colors, viaFind.colors);
    QCOMPARE(viaPanel.marks.hilitTopPins, viaFind.marks.hilitTopPins);
    QCOMPARE(viaPanel.marks.hilitBottomPins, viaFind.marks.hilitBottomPins);
    QCOMPARE(viaPanel.marks.hilitTopParts, viaFind.marks.hilitTopParts);
    QCOMPARE(viaPanel.marks.hilitBottomParts, viaFind.marks.hilitBottomParts);
    QCOMPARE(viaPanel.marks.hilitTopNails, viaFind.marks.hilitTopNails);
    QCOMPARE(viaPanel.marks.hilitBottomNails, viaFind.marks.hilitBottomNails);
    QCOMPARE(viaPanel.showingTop, viaFind.showingTop);
    QCOMPARE(viaPanel.scale, viaFind.scale);
    QCOMPARE(viaPanel.refX, viaFind.refX);
    QCOMPARE(viaPanel.refY, viaFind.refY);
    QCOMPARE(viaPanel.status, viaFind.status);
    QCOMPARE(viaPanel.side, viaFind.side);
    // QImage equality compares size, format and every pixel.
    QCOMPARE(viaPanel.canvas, viaFind.canvas);
  }

  // Another board: from the moment it is shown, nothing of the one before is listed, and its own
  // names come once its index is built.
  void anotherBoardReplacesTheIndex() {
    // Before the switch, "u1." lists U1's two pins.
    Type("u1.");
    QCOMPARE(mainWindow->searchPanel()->rowCount(), 2);
    // One top pin, Q9.1 on GND, and an empty nail table.
    const QString other =
        WriteBoard(dir, "other.vz",
                   {LayoutTable(SmallOutline()), PinTable({{4, 4, 1, 1, "1", "GND", "Q9", "(T)"}}),
                    NailTable({})});
    QVERIFY(OpenBoard(*mainWindow, other));
    // Right after opening, the panel is not ready and lists nothing of the old board.
    QVERIFY(!mainWindow->searchPanel()->Ready());
    QCOMPARE(mainWindow->searchPanel()->rowCount(), 0);
    QVERIFY(QTest::qWaitFor([&] { return mainWindow->searchPanel()->Ready(); }));
    // Type clears the field first, so "u1." is gone before "q9" goes in.
    Type("q9");
    QCOMPARE(Listed(*mainWindow->searchPanel()),
             QStringList({"Part  Q9  top  1 pin", "Pin  Q9.1 (name 1)  top"}));
  }

  void typingIsTextAndEscGivesTheKeysBack() {
    mainWindow->canvas()->setFocus();
    // Ctrl+F on the canvas moves focus to the field; QTRY_COMPARE retries until it does or times
    // out.
    QTest::keyClick(mainWindow->canvas(), Qt::Key_F, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::focusWidget(),
                 static_cast<QWidget*>(mainWindow->searchPanel()->field()));
    // C, P, N and arrow keys are the window's commands everywhere else.
    QTest::keyClicks(mainWindow->searchPanel()->field(), "cpn");
    QTest::keyClick(mainWindow->searchPanel()->field(), Qt::Key_Left);
    QCOMPARE(mainWindow->searchPanel()->field()->text(), QString("cpn"));
    // No prompt was shown, so the typed letters were taken as text, not as find commands.
    QVERIFY(prompts.inputPrompts.isEmpty());
    QVERIFY(prompts.findCaptions.isEmpty());
    QTest::keyClick(mainWindow->searchPanel()->field(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(mainWindow->canvas()));
    const double refX = mainWindow->model().boardRefX;
    QTest::keyClick(mainWindow->canvas(), Qt::Key_Left);
    // Left on the canvas pans: boardRefX grows by a tenth of the canvas width, for example by 80
    // on a canvas 800 wide.
    QCOMPARE(mainWindow->model().boardRefX, refX + mainWindow->view().canvas.Width() / 10);
  }

  // clang-format off
  void arrowsWalkFromTheFieldIntoTheListAndBack_data() {
    // Each key string is applied from the field after typing "u1.", which lists two rows.
    QTest::addColumn<QString>("keys");  // D for Down, U for Up
    QTest::addColumn<int>("row");       // the current row, or -1 when the field has the keys
    QTest::newRow("down takes the first match")  << "D"   << 0;
    QTest::newRow("down again takes the next")   << "DD"  << 1;
    QTest::newRow("up walks back in the list")   << "DDU" << 0;
    QTest::newRow("up from the first to field")  << "DU"  << -1;
    QTest::newRow("down again from the field")   << "DUD" << 0;
  }
  // clang-format on

  void arrowsWalkFromTheFieldIntoTheListAndBack() {
    QFETCH(QString, keys);
    QFETCH(int, row);
    SearchPanel* panel = mainWindow->searchPanel();
    Type("u1.");
    QCOMPARE(panel->rowCount(), 2);
    panel->field()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panel->field()));
    for (const QChar key : keys) {
      // Each key goes to whichever widget has focus at that moment, so once Down has moved focus
      // into the list, the following keys go there.
      QTest::keyClick(QApplication::focusWidget(), key == 'D' ? Qt::Key_Down : Qt::Key_Up);
    }
    if (row < 0) {
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panel->field()));
    } else {
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panel->list()));
      QCOMPARE(panel->list()->currentIndex().row(), row);
      // The current row must also be selected, not only focused.
      QVERIFY(panel->list()->selectionModel()->isRowSelected(row));
    }
  }

  // clang-format off
  void ctrlFAndEscMoveTheKeysBetweenBoardAndPanel_data() {
    QTest::addColumn<bool>("floating");
    QTest::newRow("docked")   << false;
    QTest::newRow("floating") << true;
  }
  // clang-format on

  // Keys sent as the window system sends them: to the window that has the focus.
  void ctrlFAndEscMoveTheKeysBetweenBoardAndPanel() {
    QFETCH(bool, floating);
    SearchPanel* panel = mainWindow->searchPanel();
    panel->setFloating(floating);
    // A floating panel is its own top-level window, so it must be exposed before it can take
    // focus.
    if (floating) QVERIFY(QTest::qWaitForWindowExposed(panel));
    mainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow.get()));
    mainWindow->canvas()->setFocus();
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_F, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panel->field()));
    // panel->window() is the main window when docked and the panel itself when floating, so one
    // check covers both rows.
    QCOMPARE(QApplication::activeWindow(), panel->window());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_C);
    QCOMPARE(panel->field()->text(), QString("c"));
    QVERIFY(prompts.inputPrompts.isEmpty());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    // Esc must return the active window to the main one and focus to the canvas, after which Left
    // pans again.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(mainWindow.get()));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(mainWindow->canvas()));
    const double refX = mainWindow->model().boardRefX;
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Left);
    QCOMPARE(mainWindow->model().boardRefX, refX + mainWindow->view().canvas.Width() / 10);
  }

  // clang-format off
  void aReopenedPanelHasAUsableWidth_data() {
    QTest::addColumn<int>("width");        // the width it was left at, docked
    QTest::addColumn<bool>("runBetween");  // a run between that never showed it
    QTest::addColumn<int>("written");      // the width in the settings instead, or 0
    QTest::newRow("the next run")                   << 340 << false << 0;
    QTest::newRow("after a run that never showed")  << 340 << true  << 0;
    QTest::newRow("a narrow width remembered")      << 340 << false << 100;
  }
  // clang-format on

  void aReopenedPanelHasAUsableWidth() {
    QFETCH(int, width);
    QFETCH(bool, runBetween);
    QFETCH(int, written);
    SearchPanel* panel = mainWindow->searchPanel();
    // Sets the docked panel's width, then waits for the layout to apply it.
    mainWindow->resizeDocks({panel}, {width}, Qt::Horizontal);
    QTRY_COMPARE(panel->width(), width);
    // The panel is closed before saving, so the saved state has it hidden.
    panel->close();
    mainWindow->SaveWindowSettings();
    mainWindow.reset();
    if (runBetween) {
      FakePrompts between;
      // A window in which the panel is never shown saves settings again; the width saved before
      // must still come back in the next window.
      auto next = ShowMainWindow(between, true);
      QVERIFY(next);
      QVERIFY(next->searchPanel()->isHidden());
      next->SaveWindowSettings();
    }
    // A remembered width of 100 is written straight into the settings.
    if (written > 0) QSettings().setValue("searchPanel/width", written);
    mainWindow = ShowMainWindow(prompts, true);
    QVERIFY(mainWindow);
    panel = mainWindow->searchPanel();
    QVERIFY(panel->isHidden());
    mainWindow->searchAction()->trigger();
    QTRY_VERIFY(panel->isVisible());
    // With the narrow width written, the panel must open at its size hint's width; otherwise at
    // the width it was left at.
    const int expected = written > 0 ? panel->sizeHint().width() : width;
    QTRY_COMPARE(panel->width(), expected);
  }

  // clang-format off
  void placeIsRemembered_data() {
    QTest::addColumn<int>("area");
    QTest::addColumn<bool>("visible");
    QTest::newRow("shown on the left") << int(Qt::LeftDockWidgetArea) << true;
    QTest::newRow("hidden on the right") << int(Qt::RightDockWidgetArea) << false;
  }
  // clang-format on

  void placeIsRemembered() {
    QFETCH(int, area);
    QFETCH(bool, visible);
    // Moves the panel to the row's area and sets its visibility before saving.
    mainWindow->addDockWidget(Qt::DockWidgetArea(area), mainWindow->searchPanel());
    mainWindow->searchPanel()->setVisible(visible);
    SaveSearchPanelState(*mainWindow, *mainWindow->searchPanel());
    FakePrompts again;
    // A new window reads the saved state while the first one is still open.
    auto next = ShowMainWindow(again, true);
    QVERIFY(next);
    QCOMPARE(int(next->dockWidgetArea(next->searchPanel())), area);
    // isHidden reflects the panel's own shown state, whether or not its window is on screen.
    QCOMPARE(!next->searchPanel()->isHidden(), visible);
  }
};

QTEST_MAIN(SearchPanelTest)
#include "search_panel_test.moc"
