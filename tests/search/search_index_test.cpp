#include "search/search_index.h"

#include <QtTest>

#include "interaction/picking.h"
#include "search/search_go.h"
#include "tests/support/board_records.h"

using namespace velmora;
using namespace velmora::test;

namespace {

PinRecord Pin(QString part, int number, QString name, QString net, std::int16_t layer) {
  PinRecord pin = PinAt(10 * number, 10, part, name, net);
  pin.pin = static_cast<std::int16_t>(number);
  pin.layer = layer;
  return pin;
}

// U1 (pins 1 "A0", 2 "2") and U10, U2 on top, the through-hole J1.1 on both sides, the bottom
// part R7 and the lower-case part u6, a Chinese part and an accented net.
BoardModel Board() {
  BoardModel model;
  model.showingTop = true;
  model.topPins = {Pin("U1", 1, "A0", "GND", 1),   Pin("U1", 2, "2", "VCC", 1),
                   Pin("U10", 1, "1", "GND", 1),   Pin("U2", 1, "1", "N2", 1),
                   Pin("J1", 1, "1", "GND", 0),    Pin("电阻R5", 1, "1", "CAFÉ", 1),
                   Pin("u6", 1, "1", "gnd_low", 1)};
  model.bottomPins = {Pin("J1", 1, "1", "GND", 0), Pin("R7", 1, "1", "SIGN", 2)};
  model.topParts = {BoxAt(0, 0, 5, 5, "U1"),     BoxAt(0, 0, 5, 5, "U10"),
                    BoxAt(0, 0, 5, 5, "U2"),     BoxAt(0, 0, 5, 5, "J1"),
                    BoxAt(0, 0, 5, 5, "电阻R5"), BoxAt(50, 60, 55, 65, "u6")};
  model.bottomParts = {BoxAt(0, 0, 5, 5, "J1"), BoxAt(0, 0, 5, 5, "R7")};
  model.topNails = {NailAt(1, 1, "1", "GND")};
  model.bottomNails = {NailAt(2, 2, "12", "SIGN")};
  return model;
}

QStringList Texts(const SearchIndex& index, const SearchMatches& matches) {
  QStringList texts;
  for (const std::uint32_t i : matches.entries) texts << EntryText(index.entry(i));
  return texts;
}

}  // namespace

class SearchIndexTest : public QObject {
  Q_OBJECT

 private slots:
  // clang-format off
  void find_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("exact, then prefix, then the rest, each in natural order") << "u1"
        << QStringList{"Part  U1  top  2 pins", "Pin  U1.1 (name A0)  top",
                       "Pin  U1.2 (name 2)  top", "Part  U10  top  1 pin",
                       "Pin  U10.1 (name 1)  top"};
    QTest::newRow("pin by name, blanks and case ignored") << "  u1.a0\t"
        << QStringList{"Pin  U1.1 (name A0)  top"};
    QTest::newRow("through-hole pin and part on both sides") << "j1"
        << QStringList{"Part  J1  both  1 pin", "Pin  J1.1 (name 1)  both"};
    QTest::newRow("net counts its pins and nails") << "sign"
        << QStringList{"Net  SIGN  bottom  1 pin, 1 nail"};
    QTest::newRow("Chinese by a substring") << "阻"
        << QStringList{"Part  电阻R5  top  1 pin", "Pin  电阻R5.1 (name 1)  top"};
    QTest::newRow("accented, in any case") << "café"
        << QStringList{"Net  CAFÉ  top  1 pin, 0 nails"};
    QTest::newRow("nails: exact before prefix") << "1"
        << QStringList{"Nail  1  top", "Nail  12  bottom", "Part  J1  both  1 pin",
                       "Pin  J1.1 (name 1)  both", "Pin  R7.1 (name 1)  bottom",
                       "Part  U1  top  2 pins", "Pin  U1.1 (name A0)  top",
                       "Pin  U1.2 (name 2)  top", "Pin  U2.1 (name 1)  top",
                       "Pin  u6.1 (name 1)  top", "Part  U10  top  1 pin",
                       "Pin  U10.1 (name 1)  top", "Pin  电阻R5.1 (name 1)  top"};
    QTest::newRow("blanks only") << "   " << QStringList{};
    QTest::newRow("nothing") << "zz" << QStringList{};
  }
  // clang-format on

  void find() {
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    const SearchIndex index(Board());
    const SearchMatches matches = index.Find(SearchIndex::FoldQuery(typed), 1000);
    QCOMPARE(Texts(index, matches), listed);
    QCOMPARE(matches.total, listed.size());
  }

  void aLimitKeepsTheFirstAndCountsAll() {
    BoardModel model;
    for (int i = 1; i <= 1500; ++i)
      model.topParts.push_back(BoxAt(0, 0, 1, 1, QString("P%1").arg(i)));
    const SearchIndex index(model);
    const SearchMatches matches = index.Find("p", 1000);
    QCOMPARE(matches.total, 1500);
    QCOMPARE(matches.entries.size(), size_t{1000});
    QCOMPARE(index.entry(matches.entries.front()).name, QString("P1"));
    QCOMPARE(index.entry(matches.entries[9]).name, QString("P10"));
    QCOMPARE(index.entry(matches.entries.back()).name, QString("P1000"));
  }

  // Narrowing from earlier queries, backspace included, lists what a fresh search lists.
  void aSessionListsWhatAFreshSearchLists() {
    const SearchIndex index(Board());
    SearchSession session(&index);
    for (const char* typed : {"u", "u1", "u1.", "u1", "u", "", "g", "gn", "gnd", "1", "12"}) {
      const SearchMatches narrowed = session.Find(typed);
      const SearchMatches fresh = index.Find(SearchIndex::FoldQuery(typed), 1000);
      QCOMPARE(Texts(index, narrowed), Texts(index, fresh));
      QCOMPARE(narrowed.total, fresh.total);
    }
  }

  // The seed's finds upper-case what they are given: stored lower-case names are marked
  // directly, with the colours those finds use.
  // clang-format off
  void lowerCaseNamesAreMarkedDirectly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("status");
    using V = FindOutcome::View;
    QTest::newRow("part") << "u6" << int(V::BringIntoView) << QString();
    QTest::newRow("pin") << "u6.1" << int(V::BringIntoView)
                         << QString("Part:u6  Number:1 Name:1 Net:gnd_low");
    QTest::newRow("net") << "gnd_low" << int(V::Fit) << QString("Net:gnd_low");
  }
  // clang-format on

  void lowerCaseNamesAreMarkedDirectly() {
    QFETCH(QString, typed);
    QFETCH(int, view);
    QFETCH(QString, status);
    BoardModel model = Board();
    const SearchIndex index(model);
    const SearchMatches matches = index.Find(typed, 1);
    QCOMPARE(matches.entries.size(), size_t{1});
    const FindOutcome outcome = GoToEntry(model, index.entry(matches.entries[0]));
    QCOMPARE(int(outcome.view), view);
    QCOMPARE(outcome.status.value_or(QString()), status);
    if (typed == "u6") {
      QCOMPARE(model.topParts[5].color, model.partHighlightColor);
      QCOMPARE(model.hilitTopParts, std::vector<ListIndex>{5});
    } else {
      QCOMPARE(model.topPins[6].color, typed == "u6.1" ? model.netColors[2] : model.highlightColor);
      QCOMPARE(model.hilitTopPins, std::vector<ListIndex>{6});
    }
  }
};

QTEST_GUILESS_MAIN(SearchIndexTest)
#include "search_index_test.moc"
