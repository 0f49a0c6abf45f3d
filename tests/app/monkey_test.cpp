// A monkey at the main window: a seeded random run of what hands do (clicks, drags, double clicks,
// wheel turns, keys of the key map, finds answered with real and made-up names, opens of good and
// bad boards, resizes), checking after every step what must always hold. A failure names the seed
// and the step, so the run can be repeated:
//   VELMORA_MONKEY_SEED=N VELMORA_MONKEY_STEPS=M monkey_test
// The long run by hand sets many steps and lifts QtTest's five-minute watchdog:
//   QTEST_FUNCTION_TIMEOUT=1500000 VELMORA_MONKEY_STEPS=200000 monkey_test

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

#include "app/main_window.h"
#include "tests/support/board_window_fixture.h"

using namespace velmora;
using namespace velmora::test;

// Builds on BoardWindowFixture, which supplies the mainWindow, prompts, dir, smallBoard and
// model() used below; every test function here runs on that fixture's window.
class MonkeyTest : public BoardWindowFixture {
  Q_OBJECT

 private:
  // Path of a board holding the small pins plus 400 more, written once in initTestCase.
  QString bigBoard;
  // Path of a board written with layout and pin tables but no nail table.
  QString badBoard;
  // Seeded once in randomHandsBreakNothing; every choice in Step and AnyName draws from it in
  // turn, so the same seed and step count replay the same sequence of actions.
  QRandomGenerator random;

  // Returns a value in [0, n); n must be positive, which holds for every caller below.
  int Pick(int n) { return static_cast<int>(random.bounded(n)); }

  // Spans 20 pixels past each edge: for a canvas 800 wide, x runs from -20 to 819.
  QPoint AnyPoint() {
    const QWidget* canvas = mainWindow->canvas();
    // Mostly on the canvas, now and then just outside it.
    return QPoint(Pick(canvas->width() + 40) - 20, Pick(canvas->height() + 40) - 20);
  }

  // A name the board holds, or one it does not.
  QString AnyName(int kind) {
    const BoardModel& m = model();
    // One time in three, and always when there are no top pins, the name comes from the made-up
    // list instead of the board.
    if (Pick(3) == 0 || m.topPins.empty()) {
      static const QStringList made = {
          "",     " ",   "U99", "u1",  "GND",
          "$",    "$28", "..",  "U1.", QString::fromUtf8("\xe7\x94\xb5\xe9\x98\xbb"),
          "1 2 3"};
      return made[Pick(made.size())];
    }
    // The side for pins and the side for nails are picked independently.
    const auto& pins = Pick(2) ? m.topPins : m.bottomPins;
    const auto& nails = Pick(2) ? m.topNails : m.bottomNails;
    // Kind 1, the nail find, gives a nail name when the chosen side has nails; otherwise it falls
    // through to the pin names below and ends in the default case.
    if (kind == 1 && !nails.empty()) return nails[Pick(int(nails.size()))].nail;
    // The chosen side can have no pins even when the top side has some.
    if (pins.empty()) return "X";
    const PinRecord& pin = pins[Pick(int(pins.size()))];
    switch (kind) {
      case 0: return pin.part;
      case 2: return pin.net;
      // Kind 3, and kind 1 without nails, give part and pin number, for example "U1.2".
      default: return pin.part + "." + QString::number(pin.pin);
    }
  }

  // Runs action 0 to 8 on the canvas or window; the mouse button is the right one in one pick of
  // three.
  void Step(int action) {
    BoardCanvas* canvas = mainWindow->canvas();
    const Qt::MouseButton button = Pick(3) ? Qt::LeftButton : Qt::RightButton;
    switch (action) {
      case 0: QTest::mouseClick(canvas, button, {}, AnyPoint()); break;
      case 1: {
        const QPoint from = AnyPoint();
        QTest::mousePress(canvas, button, {}, from);
        // Sends one to five moves, since i counts down from Pick(5) to 0.
        for (int i = Pick(5); i >= 0; --i) {
          // The pressed button travels in the buttons argument, so each move is a drag with that
          // button held.
          QMouseEvent move(QEvent::MouseMove, AnyPoint(), canvas->mapToGlobal(QPoint()),
                           Qt::NoButton, button, Qt::NoModifier);
          QApplication::sendEvent(canvas, &move);
        }
        QTest::mouseRelease(canvas, button, {}, AnyPoint());
        break;
      }
      case 2: QTest::mouseDClick(canvas, button, {}, AnyPoint()); break;
      case 3: {
        const QPoint at = AnyPoint();
        // The vertical angle delta is (Pick(7) - 3) * 60, one of -180, -120, -60, 0, 60, 120 or
        // 180.
        QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, (Pick(7) - 3) * 60),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
        break;
      }
      case 4: {
        static const Qt::Key keys[] = {Qt::Key_Left,  Qt::Key_Right, Qt::Key_Up,   Qt::Key_Down,
                                       Qt::Key_Equal, Qt::Key_Minus, Qt::Key_Plus, Qt::Key_Space,
                                       Qt::Key_Z,     Qt::Key_F3,    Qt::Key_X,    Qt::Key_Escape};
        QTest::keyClick(canvas, keys[Pick(int(std::size(keys)))]);
        break;
      }
      case 5: {
        // A find by key, its question answered.
        static const Qt::Key finds[] = {Qt::Key_C, Qt::Key_A, Qt::Key_N, Qt::Key_P};
        // The same index picks the key and the name kind: 0 is C with a part, 1 is A with a nail,
        // 2 is N with a net, 3 is P with part.pin.
        const int which = Pick(4);
        // Both prompt kinds get answers, so whichever prompt the find shows has one waiting.
        prompts.inputAnswers = {AnyName(which)};
        prompts.findAnswer = {AnyName(which), Pick(2) ? AnyName(which) : "$", ""};
        QTest::keyClick(canvas, finds[which]);
        break;
      }
      case 6: {
        QCheckBox* box = Pick(2) ? mainWindow->showPartNamesBox() : mainWindow->rightMouseBox();
        box->click();
        break;
      }
      case 7:
        // Width 200 to 1599, height 150 to 1049; processing events lets the resize settle before
        // Broken compares the canvas image with the widget.
        mainWindow->resize(200 + Pick(1400), 150 + Pick(900));
        QCoreApplication::processEvents();
        break;
      case 8: {
        const int which = Pick(4);
        // One pick in four each: the bad board, the big board, a path never written, or the small
        // board.
        mainWindow->OpenBoardFile(which == 0   ? badBoard
                                  : which == 1 ? bigBoard
                                  : which == 2 ? dir.filePath("gone.vz")
                                               : smallBoard);
        break;
      }
    }
  }

  // What must hold after any step; an empty text when it does.
  QString Broken() {
    const BoardModel& m = model();
    // True when every index lies in [0, Count(records)); an empty highlight list passes.
    const auto within = [](const std::vector<ListIndex>& listed, auto& records) {
      for (const ListIndex i : listed) {
        if (i < 0 || i >= Count(records)) return false;
      }
      return true;
    };
    if (!within(m.hilitTopPins, m.topPins) || !within(m.hilitBottomPins, m.bottomPins) ||
        !within(m.hilitTopParts, m.topParts) || !within(m.hilitBottomParts, m.bottomParts) ||
        !within(m.hilitTopNails, m.topNails) || !within(m.hilitBottomNails, m.bottomNails)) {
      return "a highlight index outside its list";
    }
    // View and coordinate checks apply only with a board loaded; the highlight and canvas size
    // checks run in every state.
    if (mainWindow->BoardLoaded()) {
      if (!(m.scale > 0) || !std::isfinite(m.boardRefX) || !std::isfinite(m.boardRefY)) {
        return QString("the view is not finite: scale %1, reference %2, %3")
            .arg(m.scale)
            .arg(m.boardRefX)
            .arg(m.boardRefY);
      }
      bool finite = true;
      // x + y is finite only when both are, so one test covers both coordinates.
      ForEachPoint(m, [&finite](double x, double y) { finite &= std::isfinite(x + y); });
      if (!finite) return "a coordinate is not finite";
      const QString side = m.showingTop ? "TOP" : "Bottom";
      if (mainWindow->sideLabel()->text() != side)
        return "the side label says " + mainWindow->sideLabel()->text();
    }
    const QWidget* canvas = mainWindow->canvas();
    const QSize image = mainWindow->view().canvas.Image().size();
    // The image is in device pixels: a widget 800 x 600 at ratio 2 expects 1600 x 1200.
    const QSize expected = canvas->size() * canvas->devicePixelRatioF();
    if (image != expected) {
      return QString("canvas image %1 x %2, widget %3 x %4")
          .arg(image.width())
          .arg(image.height())
          .arg(expected.width())
          .arg(expected.height());
    }
    return {};
  }

 private slots:
  void initTestCase() {
    BoardWindowFixture::initTestCase();
    std::vector<BoardPinRow> many = SmallPins();
    for (int i = 0; i < 400; ++i) {
      // Lays 400 pins on a 20 by 20 grid, 0.45 apart across and 0.35 down, with pin numbers 1 to
      // 40, nets N0 to N22, parts P0 to P9 and alternating sides.
      many.push_back({0.5 + (i % 20) * 0.45, 0.5 + (i / 20) * 0.35, i % 40 + 1, i % 3,
                      QString::number(i % 40 + 1), QString("N%1").arg(i % 23),
                      QString("P%1").arg(i / 40), i % 2 ? "(T)" : "(B)"});
    }
    bigBoard = WriteBoard(dir, "big.vz",
                          {LayoutTable(SmallOutline()), PinTable(many), NailTable(SmallNails())});
    badBoard = WriteBoard(dir, "bad.vz", {LayoutTable(SmallOutline()), PinTable(SmallPins())});
  }

  void randomHandsBreakNothing() {
    bool ok = false;
    const quint32 seed = qEnvironmentVariableIntValue("VELMORA_MONKEY_SEED", &ok);
    // Falls back to the fixed seed when the variable is unset or not a number.
    random.seed(ok ? seed : 20261212u);
    const int steps = qEnvironmentVariableIsSet("VELMORA_MONKEY_STEPS")
                          ? qEnvironmentVariableIntValue("VELMORA_MONKEY_STEPS")
                          : 3000;
    // Starts from a loaded board so the first steps already act on one.
    QVERIFY(OpenBoard(*mainWindow, smallBoard));
    for (int step = 0; step < steps; ++step) {
      const int action = Pick(9);
      Step(action);
      const QString broken = Broken();
      if (!broken.isEmpty()) {
        // The message carries the seed in use and the zero-based step, the two values needed to
        // repeat the run.
        QFAIL(qPrintable(QString("seed %1, step %2 (action %3): %4")
                             .arg(ok ? seed : 20261212u)
                             .arg(step)
                             .arg(action)
                             .arg(broken)));
      }
    }
  }
};

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
