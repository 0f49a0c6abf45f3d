/*
 * Tests the four find commands against one small fixed board. FakePrompts stands in for the
 * dialogs: it supplies the canned answers and records every title, prompt and initial text shown.
 * Each test checks the exact prompt wording, which items the command lists as highlighted, their
 * colours, the status text and the requested view change. Most tests seed a stale highlight in a
 * colour other than 7 and check that the command resets it to 7. Marked items then show as 10 or
 * other colours.
 */
#include "search/find_commands.h"

#include <QtTest>

#include "tests/support/board_records.h"
#include "tests/support/fake_prompts.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The second coordinate is 10 × the pin number, the pin's name is that number as text, and the
// numeric pin field is set to it too.
PinRecord Pin(QString part, int number, QString net, double x = 0) {
  PinRecord pin = PinAt(x, 10 * number, part, QString::number(number), net);
  pin.pin = static_cast<std::int16_t>(number);
  return pin;
}

// Boxes are 100 wide from x1, with 5 as the corner's y, which findComponent checks as the view
// target.
PartBox Part(QString name, double x1) { return BoxAt(x1, 5, x1 + 100, 105, name); }

// Every nail has type SIG and grid C7, which the status texts in findNail show.
NailRecord Nail(QString name, QString net) { return NailAt(0, 0, name, net, "SIG", "C7"); }

// U1 pins 1 to 5 and the through-hole J1.1 on top; J1.1 again, R7.1 and R7.2 below.
BoardModel Board() {
  BoardModel model;
  model.showingTop = true;
  model.topPins = {Pin("U1", 1, "GND"), Pin("U1", 2, "N2"), Pin("U1", 3, "N3"),
                   Pin("U1", 4, "N4"),  Pin("U1", 5, "N5"), Pin("J1", 1, "GND")};
  model.bottomPins = {Pin("J1", 1, "GND"), Pin("R7", 1, "N3"), Pin("R7", 2, "GND")};
  model.topParts = {Part("U1", 0), Part("J1", 200), Part("U5", 400), Part("u6", 600)};
  model.bottomParts = {Part("R7", 800), Part("U5", 900), Part(".5", 1000)};
  model.topNails = {Nail("1", "GND"), Nail("2", "N2")};
  model.bottomNails = {Nail("3", "N3"), Nail("40", "GND")};
  return model;
}

using Indexes = std::vector<ListIndex>;

}  // namespace

class FindCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // clang-format off
  void findComponent_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("top");
    QTest::addColumn<qint64>("part");
    QTest::addColumn<Indexes>("pins");
    using V = FindOutcome::View;
    // The typed text is trimmed and matched without regard to case, so "  u5 " finds U5 at top
    // part index 2.
    QTest::newRow("spaces and lower case") << "  u5 " << int(V::BringIntoView) << true << 2ll
                                           << Indexes{};
    // Every number after the part name marks that pin, so pins 3 and 5 are top pin indexes 2 and
    // 4.
    QTest::newRow("part with two pins") << "U1.3.5" << int(V::BringIntoView) << true << 0ll
                                        << Indexes{2, 4};
    QTest::newRow("leading dot is a part name") << ".5" << int(V::BringIntoView) << false << 2ll
                                                << Indexes{};
    QTest::newRow("trailing dot marks nothing") << "U1." << int(V::BringIntoView) << true << 0ll
                                                << Indexes{};
    QTest::newRow("leading zero is another key") << "U1.03" << int(V::BringIntoView) << true
                                                 << 0ll << Indexes{};
    // The typed text never matches the stored lower-case name u6, and the status names the
    // normalised input.
    QTest::newRow("a lower-case stored name is never found") << "u6" << int(V::Redraw) << true
                                                             << -1ll << Indexes{};
    QTest::newRow("bottom part") << "r7" << int(V::BringIntoView) << false << 0ll << Indexes{};
  }
  // clang-format on

  void findComponent() {
    QFETCH(QString, typed);
    QFETCH(int, view);
    QFETCH(bool, top);
    QFETCH(qint64, part);
    QFETCH(Indexes, pins);
    BoardModel model = Board();
    // A stale highlight on bottom pin 1 in colour 12, which the command must reset to 7.
    model.bottomPins[1].color = 12;
    model.hilitBottomPins = {1};
    FakePrompts prompts;
    prompts.inputAnswers = {typed};
    const FindOutcome outcome = FindComponent(model, prompts);
    // The title and prompt must match exactly, including the \r\n and the full-width colon U+FF1A.
    QCOMPARE(prompts.inputTitles, QStringList{"Find Compon"
                                              "et(Part)"});
    QCOMPARE(prompts.inputPrompts[0], QString("Please Input the Compon"
                                              "et(Part) Name e.g. \uFF1AU1\r\n"
                                              "Or you can input part.pinNumber e.g.:U1.1"));
    QCOMPARE(int(outcome.view), view);
    // A part found is shown, not described; one missing is named in the status bar.
    if (part < 0)
      QCOMPARE(outcome.status, std::optional<QString>("No part \"" + NormaliseInput(typed) + "\""));
    else
      QVERIFY(!outcome.status);
    QCOMPARE(model.bottomPins[1].color, std::int16_t{7});
    QCOMPARE(model.hilitTopPins, pins);
    for (ListIndex i : pins) QCOMPARE(model.topPins[i].color, std::int16_t{10});
    if (part < 0) return;
    QCOMPARE(outcome.target.kind, FindTarget::Kind::Part);
    QCOMPARE(outcome.target.top, top);
    QCOMPARE(outcome.target.index, part);
    QCOMPARE((top ? model.hilitTopParts : model.hilitBottomParts), Indexes{part});
    QCOMPARE((top ? model.topParts : model.bottomParts)[part].color, std::int16_t{10});
    // The view centres on the box's corner.
    const auto [x, y] = TargetPoint(model, outcome.target);
    QCOMPARE(x, (top ? model.topParts : model.bottomParts)[part].x1);
    QCOMPARE(y, 5.0);
  }

  void emptyAnswerChangesNothing() {
    BoardModel model = Board();
    model.topPins[0].color = 12;
    model.hilitTopPins = {0};
    FakePrompts prompts;
    // Whitespace counts as no answer, so neither command changes the view, the highlights or the
    // colours.
    prompts.inputAnswers = {"   "};
    QCOMPARE(int(FindComponent(model, prompts).view), int(FindOutcome::View::Unchanged));
    QCOMPARE(int(FindNet(model, prompts).view), int(FindOutcome::View::Unchanged));
    QCOMPARE(model.hilitTopPins, Indexes{0});
    QCOMPARE(model.topPins[0].color, std::int16_t{12});
  }

  // clang-format off
  void findPin_data() {
    QTest::addColumn<QString>("f1");
    QTest::addColumn<QString>("f2");
    QTest::addColumn<QString>("f3");
    QTest::addColumn<Indexes>("top");
    QTest::addColumn<Indexes>("bottom");
    QTest::addColumn<int>("bottomColor");
    QTest::addColumn<QString>("status");
    QTest::newRow("through-hole key once: only the top copy")
        << "J1.1" << "" << "" << Indexes{5} << Indexes{} << 7
        << "Part:J1  Number:1 Name:1 Net:GND";
    // The J1.1 key typed twice also marks the bottom copy of the through-hole pin, and the copy's
    // colour depends on which fields repeat the key: 10 for fields 1 and 2, 13 for fields 1 and 3.
    QTest::newRow("same key in fields 1 and 2: both, bottom colour 10")
        << "J1.1" << "j1.1" << "" << Indexes{5} << Indexes{0} << 10
        << "Part:J1  Number:1 Name:1 Net:GND";
    QTest::newRow("same key in fields 1 and 3: bottom colour 13")
        << " J1.1 " << "" << "J1.1" << Indexes{5} << Indexes{0} << 13
        << "Part:J1  Number:1 Name:1 Net:GND";
    // The status text must match exactly, and its spacing differs between a top pin ("Part:J1
    // Number") and a bottom pin ("Name:2  Net").
    QTest::newRow("bottom pin only") << "R7.2" << "" << "" << Indexes{} << Indexes{2} << 11
                                     << "Part:R7 Number:2 Name:2  Net:GND";
    // U1.4 in field 2 is described because top pins are scanned before bottom pins, whatever the
    // field order.
    QTest::newRow("first in list order, not field order")
        << "R7.1" << "U1.4" << "" << Indexes{3} << Indexes{1} << 10
        << "Part:U1  Number:4 Name:4 Net:N4";
    QTest::newRow("all empty") << "" << "" << "" << Indexes{} << Indexes{} << 7 << "";
  }
  // clang-format on

  void findPin() {
    QFETCH(QString, f1);
    QFETCH(QString, f2);
    QFETCH(QString, f3);
    QFETCH(Indexes, top);
    QFETCH(Indexes, bottom);
    QFETCH(int, bottomColor);
    QFETCH(QString, status);
    BoardModel model = Board();
    // A stale part highlight in colour 10, which must end at 7.
    model.topParts[0].color = 10;
    model.hilitTopParts = {0};
    FakePrompts prompts;
    prompts.findAnswer = {f1, f2, f3};
    const FindOutcome outcome = FindPin(model, prompts);
    QCOMPARE(prompts.findCaptions, QStringList{"Find Pin"});
    QCOMPARE(prompts.findPrompts[0],
             QString("Please Input PartName and Pin Number e.g. \uFF1AU1.1"));
    // The find dialog opens with empty text.
    QCOMPARE(prompts.findInitialTexts, QStringList{QString()});
    QCOMPARE(model.hilitTopPins, top);
    QCOMPARE(model.hilitBottomPins, bottom);
    for (ListIndex i : top) QCOMPARE(model.topPins[i].color, std::int16_t{10});
    for (ListIndex i : bottom) QCOMPARE(int(model.bottomPins[i].color), bottomColor);
    QCOMPARE(model.topParts[0].color, std::int16_t{7});
    QCOMPARE(outcome.status.value_or(QString()), status);
    QCOMPARE(int(outcome.view),
             int(status.isEmpty() ? FindOutcome::View::Redraw : FindOutcome::View::BringIntoView));
    // A found pin targets the top side whenever any top pin was marked.
    if (!status.isEmpty()) QCOMPARE(outcome.target.top, !top.empty());
  }

  // clang-format off
  void findNail_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<Indexes>("top");
    QTest::addColumn<Indexes>("bottom");
    QTest::addColumn<QList<int>>("colors");  // top nails, then bottom nails
    QTest::addColumn<QString>("status");
    // "$" is the dialog's initial text, so confirming it untouched, or closing the dialog with
    // every field empty, finds nothing.
    QTest::newRow("confirmed without typing") << QStringList{"$", "$", "$"} << Indexes{}
                                              << Indexes{} << QList<int>{7, 7, 7, 7} << "";
    QTest::newRow("closed from the title bar") << QStringList{"", "", ""} << Indexes{}
                                               << Indexes{} << QList<int>{7, 7, 7, 7} << "";
    QTest::newRow("one name") << QStringList{"40", "$", " $ "} << Indexes{} << Indexes{1}
                              << QList<int>{7, 7, 7, 13}
                              << "Nail:40 Net:GND Type:SIG  Grid:C7";
    // Nail 40 is listed twice in the bottom highlights, and the unknown 99 adds nothing.
    QTest::newRow("two names, one exists: matched again in the second pass")
        << QStringList{"40", "99", "$"} << Indexes{} << Indexes{1, 1}
        << QList<int>{7, 7, 7, 13} << "Nail:40 Net:GND Type:SIG  Grid:C7";
    // Nails 40, 1 and 2 end in colours 13, 11 and 10, while nail 3, which is not typed, stays 7.
    // The status describes nail 1.
    QTest::newRow("three names, colours by count in scan order")
        << QStringList{"40", "1", "2"} << Indexes{0, 1} << Indexes{1}
        << QList<int>{11, 10, 7, 13} << "Nail:1 Net:GND Type:SIG  Grid:C7";
  }
  // clang-format on

  void findNail() {
    QFETCH(QStringList, fields);
    QFETCH(Indexes, top);
    QFETCH(Indexes, bottom);
    QFETCH(QList<int>, colors);
    QFETCH(QString, status);
    BoardModel model = Board();
    model.topPins[2].color = 12;
    model.hilitTopPins = {2};
    FakePrompts prompts;
    prompts.findAnswer = {fields[0], fields[1], fields[2]};
    const FindOutcome outcome = FindNail(model, prompts);
    QCOMPARE(prompts.findCaptions, QStringList{"Find Nail"});
    QCOMPARE(prompts.findPrompts[0], QString("Please Input Nail Name e.g. \uFF1A1"));
    QCOMPARE(prompts.findInitialTexts, QStringList{"$"});
    // The stale pin highlight is reset even though the command only finds nails.
    QCOMPARE(model.topPins[2].color, std::int16_t{7});
    QCOMPARE(model.hilitTopNails, top);
    QCOMPARE(model.hilitBottomNails, bottom);
    QCOMPARE((QList<int>{model.topNails[0].color, model.topNails[1].color,
                         model.bottomNails[0].color, model.bottomNails[1].color}),
             colors);
    QCOMPARE(outcome.status.value_or(QString()), status);
    QCOMPARE(int(outcome.view),
             int(status.isEmpty() ? FindOutcome::View::Redraw : FindOutcome::View::BringIntoView));
  }

  // clang-format off
  void findNet_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Indexes>("topPins");
    QTest::addColumn<Indexes>("bottomPins");
    QTest::addColumn<Indexes>("topNails");
    QTest::addColumn<Indexes>("bottomNails");
    QTest::addColumn<QString>("status");
    QTest::newRow("both sides, through-hole pin in both lists")
        << " gnd" << Indexes{0, 5} << Indexes{0, 2} << Indexes{0} << Indexes{1}
        << "Net:GND  2 pins, 2 nails";
    QTest::newRow("only on the bottom") << "n3" << Indexes{2} << Indexes{1} << Indexes{}
                                        << Indexes{0} << "Net:N3  1 pin, 1 nail";
    QTest::newRow("no such net") << "nothing" << Indexes{} << Indexes{} << Indexes{}
                                 << Indexes{} << "Net:NOTHING  0 pins, 0 nails";
  }
  // clang-format on

  void aNetsCountsAreGroupedByThousands() {
    BoardModel model;
    model.topPins.resize(3412);
    model.topNails.resize(12);
    for (ListIndex i = 0; i < 3412; ++i) model.hilitTopPins.push_back(i);
    for (ListIndex i = 0; i < 12; ++i) model.hilitTopNails.push_back(i);
    // Counts are taken from the highlight lists and grouped with commas: 3412 becomes "3,412".
    QCOMPARE(NetStatus(model, "GND"), QString("Net:GND  3,412 pins, 12 nails"));
  }

  void findNet() {
    QFETCH(QString, typed);
    QFETCH(Indexes, topPins);
    QFETCH(Indexes, bottomPins);
    QFETCH(Indexes, topNails);
    QFETCH(Indexes, bottomNails);
    QFETCH(QString, status);
    BoardModel model = Board();
    FakePrompts prompts;
    prompts.inputAnswers = {typed};
    const FindOutcome outcome = FindNet(model, prompts);
    QCOMPARE(prompts.inputTitles, QStringList{"Find Net"});
    QCOMPARE(prompts.inputPrompts[0], QString("Please Input the Net Name e.g. \uFF1AGND"));
    // How much was marked, a through-hole pin once.
    QCOMPARE(outcome.status.value_or(QString()), status);
    // A net search always asks to fit the whole board into view.
    QCOMPARE(int(outcome.view), int(FindOutcome::View::Fit));
    QCOMPARE(model.hilitTopPins, topPins);
    QCOMPARE(model.hilitBottomPins, bottomPins);
    QCOMPARE(model.hilitTopNails, topNails);
    QCOMPARE(model.hilitBottomNails, bottomNails);
    for (ListIndex i : topPins) QCOMPARE(model.topPins[i].color, std::int16_t{10});
    for (ListIndex i : bottomNails) QCOMPARE(model.bottomNails[i].color, std::int16_t{10});
  }

  // With every top list emptied while the top side still shows, each prompt keeps its wording but
  // has nothing after the example colon. None of the three calls is given an answer.
  void promptsWithoutExamplesOnAOneSidedBoard() {
    BoardModel model = Board();
    model.topPins.clear();
    model.topParts.clear();
    model.topNails.clear();
    FakePrompts prompts;
    FindComponent(model, prompts);
    FindNail(model, prompts);
    FindNet(model, prompts);
    QCOMPARE(prompts.inputPrompts[0], QString("Please Input the Compon"
                                              "et(Part) Name e.g. \uFF1A\r\n"
                                              "Or you can input part.pinNumber e.g.:"));
    QCOMPARE(prompts.findPrompts[0], QString("Please Input Nail Name e.g. \uFF1A"));
    QCOMPARE(prompts.inputPrompts[1], QString("Please Input the Net Name e.g. \uFF1A"));
  }
};

QTEST_MAIN(FindCommandsTest)
#include "find_commands_test.moc"
