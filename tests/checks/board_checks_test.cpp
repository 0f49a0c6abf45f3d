/*
 * Tests the board checker on small fixture boards that are written to a temporary folder and read
 * back. Each report is compared by its findings, spelt as text rows, and by its counts, notes,
 * distances and limits. Helpers build nail and pin rows with defaults (top side, SIG type) and mil
 * rules whose spacing and edge minimums default to 100. Data-driven cases cover each kind of
 * finding, spacing at its limit across units, per-type spacing rules, edge distance to outline
 * segments, unknown units, nail counts by type and side, the stop on a too-loose rule, and rules
 * kept in QSettings.
 */
#include "checks/board_checks.h"

#include <QSettings>
#include <QtTest>
#include <cmath>

#include "tests/checks/fixture_boards.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// "check name other side" of each finding, as a table row spells them.
QStringList Described(const CheckReport& report) {
  // Each row joins the check name, name, other name and side with single spaces, so an empty other
  // name gives the double space in rows such as "uncovered D  top".
  QStringList lines;
  for (const Finding& f : report.findings) {
    lines << QStringList{CheckName(f.check), f.name, f.other, SideName(f.sides)}.join(' ');
  }
  return lines;
}

BoardNailRow Nail(double x, double y, const QString& name, const QString& net,
                  const QString& side = "(T)", const QString& type = "SIG") {
  // Nails default to the top side "(T)" and to type SIG; one field is filled with "G" followed by
  // the nail's name.
  return {x, y, name, type, "G" + name, net, side};
}

BoardPinRow Pin(double x, double y, const QString& net, int layer = 1) {
  // Only layer 2 is spelt "(B)"; every other layer, 0 included, is spelt "(T)".
  return {x, y, 1, layer, "1", net, "P" + net, layer == 2 ? "(B)" : "(T)"};
}

// Both minimums default to 100 in mils; passing std::nullopt leaves that minimum unset.
CheckRules MilRules(std::optional<double> spacing = 100, std::optional<double> edge = 100) {
  CheckRules rules;
  rules.unit = BoardUnits::Mils();
  rules.minSpacing = spacing;
  rules.minEdge = edge;
  return rules;
}

}  // namespace

// Registered so these types can serve as columns in QTest data tables.
Q_DECLARE_METATYPE(FixtureBoard)
Q_DECLARE_METATYPE(BoardUnits)
Q_DECLARE_METATYPE(CheckRules)
using TypeRules = std::vector<TypeSpacingRule>;
Q_DECLARE_METATYPE(TypeRules)
using Outline = std::vector<BoardOutlineRow>;
Q_DECLARE_METATYPE(Outline)

class BoardChecksTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir;

  // Every check writes the board to the temporary folder and reads it back, so the file reader is
  // tested along with the checker.
  CheckReport Check(const FixtureBoard& board, const CheckRules& rules = MilRules(),
                    const BoardUnits& units = BoardUnits::Mils()) {
    return CheckBoard(board.Read(dir), rules, units);
  }

 private slots:
  void aSoundBoardHasNoFinding() {
    // The default fixture board produces no finding: three nets carry pins and all three are
    // covered.
    const CheckReport report = Check(FixtureBoard());
    QCOMPARE(Described(report), QStringList());
    QCOMPARE(report.Errors(), 0);
    QCOMPARE(report.Warnings(), 0);
    QCOMPARE(report.netsWithPins, 3);
    QCOMPARE(report.coveredNets, 3);
    QCOMPARE(report.notes, QStringList());
  }

  void findsEachKindOfFinding_data() {
    QTest::addColumn<FixtureBoard>("board");
    QTest::addColumn<QStringList>("expected");
    FixtureBoard b;

    // Each row resets b to the default fixture board and adds one change, so the expected findings
    // come from that change alone.
    b = {};
    b.pins.push_back(Pin(800, 800, "D"));
    QTest::newRow("net without a nail") << b << QStringList{"uncovered D  top"};
    b = {};
    b.pins.push_back(Pin(800, 800, "D", 0));
    // A pin on layer 0 makes the uncovered net count for both sides.
    QTest::newRow("through-hole net without a nail") << b << QStringList{"uncovered D  both"};
    b = {};
    b.pins.push_back(Pin(800, 800, "D", 2));
    b.pins.push_back(Pin(800, 500, "D", 1));
    QTest::newRow("net with pins on both sides") << b << QStringList{"uncovered D  both"};
    b = {};
    b.nails.push_back(Nail(200, 500, "4", "a"));
    // Nail 4 on net "a" gives a second nail to net A; net names compare without letter case.
    QTest::newRow("net with two nails (case aside)") << b << QStringList{"multiple A  top"};
    b = {};
    b.pins.push_back(Pin(800, 800, "POWER_SUPPLY_RAIL_OF_THE_BOARD_1"));
    b.pins.push_back(Pin(800, 700, "POWER_SUPPLY_RAIL_OF_THE_BOARD_2"));
    b.pins.push_back(Pin(800, 600, "ÜBER"));
    b.nails.push_back(Nail(800, 800, "4", "power_supply_rail_of_the_board_1"));
    b.nails.push_back(Nail(800, 600, "5", "über"));
    // Case folding holds for long and accented names too: only the second rail, which has no nail,
    // is uncovered.
    QTest::newRow("long and accented names, case aside")
        << b << QStringList{"uncovered POWER_SUPPLY_RAIL_OF_THE_BOARD_2  top"};
    b = {};
    b.nails.push_back(Nail(500, 500, "4", "Z"));
    QTest::newRow("nail on a net without pins") << b << QStringList{"no-pin 4  top"};
    b = {};
    b.nails.push_back(Nail(500, 500, "4", " "));
    // A net that is a single space counts as no net.
    QTest::newRow("nail without a net") << b << QStringList{"no-net 4  top"};
    b = {};
    b.nails.push_back(Nail(200.5, 200, "4", "A"));
    // Nail 4 lies 0.5 from nail 1 at (200, 200); the pair is reported as doubled, alongside net
    // A's second nail.
    QTest::newRow("doubled nail") << b << QStringList{"multiple A  top", "doubled 1 4 top"};
    b = {};
    b.pins.push_back(Pin(800, 800, "D", 2));
    b.nails.push_back(Nail(800, 800, "1", "D", "(B)"));
    // A bottom nail reuses the name 1, which the fixture already uses; the finding is on the
    // bottom side.
    QTest::newRow("nail name used twice") << b << QStringList{"duplicate 1  bottom"};
    b = {};
    b.pins.push_back(Pin(290, 200, "D"));
    b.nails.push_back(Nail(290, 200, "4", "D"));
    // 90 from nail 1 at (200, 200), which is under the 100-mil minimum.
    QTest::newRow("nails too close") << b << QStringList{"spacing 1 4 top"};
    b = {};
    b.pins.push_back(Pin(290, 200, "D", 2));
    b.nails.push_back(Nail(290, 200, "4", "D", "(B)"));
    // Same distance, but the new nail is on the bottom, so it forms no pair with the top nail.
    QTest::newRow("close but on the other side") << b << QStringList();
    b = {};
    b.pins.push_back(Pin(50, 500, "D"));
    b.nails.push_back(Nail(50, 500, "4", "D"));
    QTest::newRow("nail near the edge") << b << QStringList{"edge 4  top"};
    b = {};
    b.pins.push_back(Pin(1500, 500, "D"));
    b.nails.push_back(Nail(1500, 500, "4", "D", "(B)"));
    // A nail off the board is reported as an edge finding as well.
    QTest::newRow("nail off the board") << b << QStringList{"edge 4  bottom"};
  }

  void findsEachKindOfFinding() {
    QFETCH(FixtureBoard, board);
    QFETCH(QStringList, expected);
    const CheckReport report = Check(board);
    QCOMPARE(Described(report), expected);
    int errors = 0;
    // Severity is looked up per check kind, so errors and warnings together must equal the number
    // of findings.
    for (const Finding& f : report.findings) errors += SeverityOf(f.check) == Severity::Error;
    QCOMPARE(report.Errors(), errors);
    QCOMPARE(report.Warnings(), int(report.findings.size()) - errors);
  }

  // Positions are the file's own, y up as stored; a pair knows both nails.
  void findingsTellWhereAndHowFar() {
    FixtureBoard board;
    board.pins.push_back(Pin(290, 200, "D"));
    board.nails.push_back(Nail(290, 200, "4", "D", "(T)", "GND"));
    board.nails.push_back(Nail(500, 40, "5", "A"));
    const CheckReport report = Check(board);
    QCOMPARE(Described(report), (QStringList{"multiple A  top", "spacing 1 4 top", "edge 5  top"}));
    const Finding& spacing = report.findings[1];
    // at is the pair's first nail (1) and otherAt its second (4).
    QCOMPARE(spacing.at, QPointF(200, 200));
    QCOMPARE(spacing.otherAt, QPointF(290, 200));
    // The distance is 290 − 200 = 90 against a limit of 100; detail names the types of nail 1 and
    // nail 4, SIG and GND.
    QCOMPARE(spacing.distance, 90.0);
    QCOMPARE(spacing.limit, 100.0);
    QCOMPARE(spacing.detail, QString("SIG/GND"));
    const Finding& edge = report.findings[2];
    QCOMPARE(edge.at, QPointF(500, 40));
    QCOMPARE(edge.distance, 40.0);
    // count is the number of nails on net A, two here.
    QCOMPARE(report.findings[0].count, 2);
  }

  // clang-format off
  void spacingAtTheLimitPasses_data() {
    QTest::addColumn<BoardUnits>("units");
    QTest::addColumn<CheckRules>("rules");
    QTest::addColumn<double>("apart");  // in the board's units
    QTest::addColumn<bool>("fails");
    CheckRules mm;
    mm.unit = BoardUnits::Millimetres();
    mm.minSpacing = 2.54;
    const BoardUnits mil = BoardUnits::Mils();
    // A factor of 0.0254 makes one board unit 0.0254 mm, so 100 units equal the 2.54 mm rule
    // exactly.
    const BoardUnits factor = *BoardUnits::Factor(0.0254);
    QTest::newRow("100 mil rule, 100 mil apart")    << mil    << MilRules()  << 100.0 << false;
    // Exactly at the limit passes and 0.01 under fails, so only a distance below the minimum is
    // reported.
    QTest::newRow("100 mil rule, 99.99 mil apart")  << mil    << MilRules()  << 99.99 << true;
    QTest::newRow("2.54 mm rule, 100 mil apart")    << mil    << mm          << 100.0 << false;
    QTest::newRow("2.54 mm rule, 99.99 mil apart")  << mil    << mm          << 99.99 << true;
    QTest::newRow("2.54 mm rule, factor 0.0254")    << factor << mm          << 100.0 << false;
    QTest::newRow("2.54 mm rule, factor, under")    << factor << mm          << 99.99 << true;
    // 0.1 inch equals 100 mil, so the mil rule is converted into the board's inches.
    QTest::newRow("mil rule, board in inch, at")    << BoardUnits::Inches() << MilRules() << 0.1 << false;
    QTest::newRow("mil rule, board in inch, under") << BoardUnits::Inches() << MilRules() << 0.0999 << true;
  }
  // clang-format on

  void spacingAtTheLimitPasses() {
    QFETCH(BoardUnits, units);
    QFETCH(CheckRules, rules);
    QFETCH(double, apart);
    QFETCH(bool, fails);
    // Far from the edge whatever the unit: the board is made large in its own numbers.
    FixtureBoard board;
    // An outline reaching ±1e4 in the board's own numbers keeps every nail far from the edge, even
    // when the board is in inches.
    board.outline = {{-1e4, -1e4, 0}, {1e4, -1e4, 0}, {1e4, 1e4, 0}, {-1e4, 1e4, 0}};
    board.pins = {Pin(0, 0, "A"), Pin(apart, 0, "B")};
    board.nails = {Nail(0, 0, "1", "A"), Nail(apart, 0, "2", "B")};
    const CheckReport report = CheckBoard(board.Read(dir), rules, units);
    QCOMPARE(Described(report), fails ? QStringList{"spacing 1 2 top"} : QStringList());
  }

  // clang-format off
  void typeRulesApplyInBothOrders_data() {
    QTest::addColumn<TypeRules>("typeRules");
    QTest::addColumn<double>("limit");  // 0: the pair passes
    QTest::newRow("no type rule: the default")  << TypeRules{} << 100.0;
    QTest::newRow("SIG,GND looser")             << TypeRules{{"SIG", "GND", 50}} << 0.0;
    QTest::newRow("GND,SIG looser")             << TypeRules{{"GND", "SIG", 50}} << 0.0;
    QTest::newRow("letter case aside")          << TypeRules{{"gnd", "Sig", 50}} << 0.0;
    QTest::newRow("SIG,GND stricter")           << TypeRules{{"SIG", "GND", 90}} << 90.0;
    QTest::newRow("GND,SIG wider than default") << TypeRules{{"GND", "SIG", 150}} << 150.0;
    QTest::newRow("other types' rule")          << TypeRules{{"SIG", "SIG", 10}, {"GND", "GND", 10}} << 100.0;
    // When two rules match the same pair, the later one applies, whichever order it names the
    // types in.
    QTest::newRow("the later rule wins")        << TypeRules{{"SIG", "GND", 10}, {"GND", "SIG", 120}} << 120.0;
  }
  // clang-format on

  void typeRulesApplyInBothOrders() {
    QFETCH(TypeRules, typeRules);
    QFETCH(double, limit);
    FixtureBoard board;
    board.pins = {Pin(300, 500, "A"), Pin(385, 500, "B")};
    board.nails = {Nail(300, 500, "1", "A", "(T)", "SIG"), Nail(385, 500, "2", "B", "(T)", "GND")};
    // 85 apart; a third nail 140 away shows that the widest rule is searched, not the default.
    board.pins.push_back(Pin(525, 500, "C"));
    board.nails.push_back(Nail(525, 500, "3", "C", "(T)", "SIG"));
    CheckRules rules = MilRules();
    rules.typeRules = typeRules;
    const CheckReport report = Check(board, rules);
    QStringList expected;
    // Pair 1–2 (SIG/GND, 85 apart) fails any limit above 85, and pair 2–3 (GND/SIG, 140 apart)
    // only a limit above 140, as the 150 row has; pair 1–3 is SIG/SIG and 225 apart.
    if (limit > 85) expected << "spacing 1 2 top";
    if (limit > 140) expected << "spacing 2 3 top";
    QCOMPARE(Described(report), expected);
    // Every finding reports the limit that applied to its pair.
    for (const Finding& f : report.findings) QCOMPARE(f.limit, limit);
  }

  // clang-format off
  void edgeIsMeasuredToTheOutlinesSegments_data() {
    QTest::addColumn<Outline>("outline");
    QTest::addColumn<QPointF>("nail");
    QTest::addColumn<double>("distance");  // 0: passes
    const std::vector<BoardOutlineRow> square = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    // Stored closed or not, the last point joins the first.
    const std::vector<BoardOutlineRow> closed = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}, {0, 0, 0}};
    const std::vector<BoardOutlineRow> triangle = {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}};
    // A nail at y = 100 is exactly the 100 minimum from the bottom side, so it passes.
    QTest::newRow("mid-edge, at the limit")       << square   << QPointF(500, 100)  << 0.0;
    QTest::newRow("mid-edge, just under")         << square   << QPointF(500, 99.9) << 99.9;
    // x = 40 is nearest the side from (0, 1000) back to (0, 0), which exists only because the last
    // point joins the first.
    QTest::newRow("near the closing segment")     << square   << QPointF(40, 500)   << 40.0;
    QTest::newRow("closed outline, closing side") << closed   << QPointF(40, 500)   << 40.0;
    // The nearest edge is the diagonal x + y = 1000, at (1000 − 900) / √2 ≈ 70.7, while every
    // outline point is over 600 away.
    QTest::newRow("far from every point")         << triangle << QPointF(450, 450)  << 100 / std::sqrt(2.0);
    // (300, 300) lies (1000 − 600) / √2 ≈ 282.8 from the diagonal and 300 from the other two
    // sides.
    QTest::newRow("clear of the diagonal")        << triangle << QPointF(300, 300)  << 0.0;
  }
  // clang-format on

  void edgeIsMeasuredToTheOutlinesSegments() {
    QFETCH(Outline, outline);
    QFETCH(QPointF, nail);
    QFETCH(double, distance);
    FixtureBoard board;
    board.outline = outline;
    board.pins = {Pin(nail.x(), nail.y(), "A")};
    board.nails = {Nail(nail.x(), nail.y(), "1", "A")};
    const CheckReport report = Check(board);
    QCOMPARE(Described(report), distance > 0 ? QStringList{"edge 1  top"} : QStringList());
    if (distance > 0) QCOMPARE(report.findings[0].distance, distance);
  }

  // A board whose scale is unknown has no default minimum; one given in board units applies.
  void unknownUnitsCheckOnlyWhatIsGiven() {
    FixtureBoard board;
    board.pins.push_back(Pin(290, 200, "D"));
    board.nails.push_back(Nail(290, 200, "4", "D"));
    board.nails.push_back(Nail(500, 30, "5", "B"));
    // With unknown units the default rules set no minimum, so only the net finding remains and
    // minSpacing reads 0.
    const CheckReport unknown = Check(board, DefaultCheckRules(BoardUnits()), BoardUnits());
    QCOMPARE(Described(unknown), QStringList{"multiple B  top"});
    QCOMPARE(unknown.minSpacing, 0.0);

    // Rules in mils give no spacing or edge finding on a board of unknown units, only one note.
    const CheckReport milRules = Check(board, MilRules(), BoardUnits());
    QCOMPARE(Described(milRules), QStringList{"multiple B  top"});
    QCOMPARE(milRules.notes.size(), 1);

    CheckRules given = DefaultCheckRules(BoardUnits());
    // A minimum in the board's own units applies: nails 1 and 4, 90 apart, fail 95; no edge
    // minimum is set, so nail 5 passes.
    given.minSpacing = 95;
    const CheckReport boardUnits = Check(board, given, BoardUnits());
    QCOMPARE(Described(boardUnits), (QStringList{"multiple B  top", "spacing 1 4 top"}));
  }

  // Without any rule only nails at one place are doubled.
  void withoutRulesOnlyCoincidentNailsAreDoubled() {
    FixtureBoard board;
    // Nail 4 lies exactly on nail 1 at (200, 200); with no rule, only that coincidence is reported
    // as doubled.
    board.nails.push_back(Nail(200, 200, "4", "A"));
    board.nails.push_back(Nail(400.001, 200, "5", "B"));
    CheckRules none = DefaultCheckRules(BoardUnits());
    const CheckReport report = Check(board, none, BoardUnits());
    QCOMPARE(Described(report),
             (QStringList{"multiple A  top", "multiple B  top", "doubled 1 4 top"}));
  }

  void countsNailsByTypeAndSide() {
    FixtureBoard board;
    board.nails.push_back(Nail(500, 500, "4", "A", "(T)", "gnd"));
    board.nails.push_back(Nail(700, 500, "5", "A", "(B)", "GND"));
    const CheckReport report = Check(board);
    // Types are grouped without letter case and keep the spelling met first; the SIG counts and
    // the totals include the fixture's own nails.
    QCOMPARE(report.nailTypes.size(), size_t(2));
    QCOMPARE(report.nailTypes[0].type, QString("gnd"));  // spelt as first met
    QCOMPARE(report.nailTypes[0].top, 1);
    QCOMPARE(report.nailTypes[0].bottom, 1);
    QCOMPARE(report.nailTypes[1].type, QString("SIG"));
    QCOMPARE(report.nailTypes[1].top, 2);
    QCOMPARE(report.nailTypes[1].bottom, 1);
    QCOMPARE(report.topNails, 3);
    QCOMPARE(report.bottomNails, 2);
  }

  // Rules in the wrong unit make nearly every pair close: the search stops and says so instead of
  // comparing every pair.
  void aLooseRuleStopsTheSpacingSearch() {
    FixtureBoard board;
    board.pins = {Pin(500, 500, "A")};
    board.nails.clear();
    for (int i = 0; i < 400; ++i) {
      // 400 nails on a 20 × 20 grid with 20 between neighbours, all on net A, against a spacing of
      // 1e6 that every pair breaks.
      board.nails.push_back(
          Nail(300 + (i % 20) * 20, 300 + (i / 20) * 20, QString::number(i), "A"));
    }
    const CheckReport report = Check(board, MilRules(1e6, std::nullopt));
    QCOMPARE(report.notes.size(), 1);
    QVERIFY2(report.notes[0].contains("stopped"), qPrintable(report.notes[0]));
    // Fewer findings than the 400 × 399 / 2 = 79800 possible pairs show that the search stopped
    // early.
    QVERIFY(report.Count(CheckKind::Spacing) + report.Count(CheckKind::Doubled) < 400 * 399 / 2);
  }

  void rulesSurviveTheSettings() {
    CheckRules rules;
    rules.unit = BoardUnits::Millimetres();
    rules.minSpacing = 1.905;
    rules.minEdge = std::nullopt;
    // "PWR, big" holds a comma and a space, so type names must survive the ini format intact.
    rules.typeRules = {{"SIG", "GND", 1.27}, {"PWR, big", "SIG", 0.1}};
    {
      QSettings settings(dir.filePath("rules.ini"), QSettings::IniFormat);
      CheckRules older;
      older.typeRules = {{"A", "B", 1}, {"C", "D", 2}, {"E", "F", 3}};
      // Writing a three-rule list and then a two-rule list to one file checks that the second
      // write removes the first's extra entry.
      WriteCheckRules(settings, older);
      WriteCheckRules(settings, rules);
    }
    QSettings settings(dir.filePath("rules.ini"), QSettings::IniFormat);
    QCOMPARE(ReadCheckRules(settings), rules);
    // A longer, older list leaves nothing behind.
    QVERIFY(!settings.contains("checkRules/typeRules/3/typeA"));

    QSettings empty(dir.filePath("empty.ini"), QSettings::IniFormat);
    // An empty file reads back as default-constructed rules.
    QCOMPARE(ReadCheckRules(empty), CheckRules());
  }

  // clang-format off
  void defaultsFollowTheUnits_data() {
    QTest::addColumn<BoardUnits>("units");
    QTest::addColumn<double>("minimum");  // 0: none
    QTest::newRow("mm")        << BoardUnits::Millimetres() << 2.54;
    QTest::newRow("mil")       << BoardUnits::Mils() << 100.0;
    QTest::newRow("inch")      << BoardUnits::Inches() << 0.1;
    // 2.54 mm, 100 mil and 0.1 inch are the same length; a board with a factor gets the millimetre
    // figure, as millimetre boards do.
    QTest::newRow("factor")    << *BoardUnits::Factor(0.001) << 2.54;
    QTest::newRow("unknown")   << BoardUnits() << 0.0;
  }
  // clang-format on

  void defaultsFollowTheUnits() {
    QFETCH(BoardUnits, units);
    QFETCH(double, minimum);
    const CheckRules rules = DefaultCheckRules(units);
    // Unknown units leave both minimums unset, which value_or(0) reads as 0.
    QCOMPARE(rules.minSpacing.value_or(0), minimum);
    QCOMPARE(rules.minEdge.value_or(0), minimum);
  }
};

QTEST_GUILESS_MAIN(BoardChecksTest)
#include "board_checks_test.moc"
