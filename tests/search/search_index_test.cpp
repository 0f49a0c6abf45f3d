/*
 * Builds SearchIndex objects from small and large BoardModel fixtures and checks what Find lists
 * for a folded query: entries ranked as exact, then prefix, then other substring matches, each
 * group in natural name order, with the display text from EntryText and a total that counts past
 * the limit. A brute-force reference, Plainly, and a plain natural-order key, NaturalKey, are used
 * to check a randomly generated board of over 50000 entries. SearchSession is checked to list the
 * same as a fresh Find while the query grows and shrinks. GoToEntry is checked for the view,
 * status text and highlight colours it gives lower-case names.
 */
#include "search/search_index.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "interaction/picking.h"
#include "search/search_go.h"
#include "tests/support/board_records.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Each pin sits at x = 10 * number, y = 10; the pin number and layer are then overwritten. The
// fixtures use layer 1 for top, 2 for bottom, and 0 for a through-hole pin listed in both pin
// lists.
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

// Pins that an index keeps as numbers into shared tables: an accented part (Straße) in two runs,
// the second going on into the bottom list; a pin with no part box and no name; names equal but
// in buffers of their own; a through-hole pin in both lists.
BoardModel PinTables() {
  BoardModel model;
  model.showingTop = true;
  const QString shared = "A";
  model.topPins = {Pin("Straße", 1, "Ä1", "N1", 1), Pin("Straße", 2, "2", "N1", 1),
                   Pin("X9", 1, "", "N2", 1),       Pin("U3", 1, shared, "", 1),
                   Pin("U3", 2, shared, "", 1),     Pin("U3", 3, QString("a").toUpper(), "", 1),
                   Pin("J2", 1, "1", "N2", 0),      Pin("Straße", 3, "ÄB", "", 1)};
  model.bottomPins = {Pin("Straße", 4, "4", "N1", 2), Pin("J2", 1, "1", "N2", 0)};
  model.topParts = {BoxAt(0, 0, 5, 5, "Straße"), BoxAt(0, 0, 5, 5, "U3"), BoxAt(0, 0, 5, 5, "J2")};
  model.bottomParts = {BoxAt(0, 0, 5, 5, "Straße"), BoxAt(0, 0, 5, 5, "J2")};
  return model;
}

// A board big enough to be indexed on two threads, of names made from pieces that test the
// folding and the natural order: cases, leading zeros, long digit runs, dots, accents, Chinese.
// Pin keys are unique, so that the whole order is set by the names.
BoardModel ManyNames() {
  const QStringList pieces = {"U",
                              "u",
                              "R",
                              "1",
                              "0",
                              "01",
                              "001",
                              "9",
                              "10",
                              ".",
                              "_",
                              "é",
                              "É",
                              "阻",
                              "a",
                              "B",
                              "1234567890123456789012345678901234"};
  // A fixed seed makes every run build the same board, so a failure can be repeated.
  QRandomGenerator random(5);
  const auto name = [&] {
    QString text;
    // Each name joins one to four random pieces, so names repeat and often mix digits with
    // letters.
    for (int n = 1 + random.bounded(4); n > 0; --n) text += pieces[random.bounded(pieces.size())];
    return text;
  };
  BoardModel model;
  QSet<QString> keys;
  for (int i = 0; i < 20000; ++i) {
    const QString part = name();
    model.topParts.push_back(BoxAt(0, 0, 1, 1, part));
    for (int number = 1; number <= 4; ++number) {
      // A part name drawn twice adds a second box but no pins, which keeps every part.number key
      // unique.
      if (keys.contains(part + "." + QString::number(number))) continue;
      keys.insert(part + "." + QString::number(number));
      // Only pin 1 gets a random name; pins 2 to 4 are named by their number.
      const QString pinName = number == 1 ? name() : QString::number(number);
      model.topPins.push_back(Pin(part, number, pinName, name(), std::int16_t(1 + i % 2)));
    }
  }
  // 6000 bottom nails with random names and nets add nail and net entries to the same index.
  for (int i = 0; i < 6000; ++i) model.bottomNails.push_back(NailAt(0, 0, name(), name()));
  return model;
}

// What a query lists, worked out plainly from the entries in index order.
SearchMatches Plainly(const SearchIndex& index, const QString& query, std::size_t limit) {
  // Each entry gets a rank: 0 for an exact match, 1 for a prefix, 2 for a match that starts later,
  // 3 for none. For the query "u1", a key "u1" ranks 0, "u10" ranks 1 and "xu1" ranks 2. Groups
  // fill in index order and each keeps at most limit entries. That is enough, because the joined
  // list is cut to limit anyway, while total counts every match.
  std::vector<std::uint32_t> groups[3];
  SearchMatches result;
  const auto rank = [&](const QString& key) {
    // The query is compared as given, so it must already be folded; only the key is case-folded
    // here.
    if (key.startsWith(query)) return key.size() == query.size() ? 0 : 1;
    // Searching from position 1 keeps a match at the start, which is already rank 0 or 1, out of
    // rank 2.
    return key.indexOf(query, 1) >= 0 ? 2 : 3;
  };
  for (std::uint32_t i = 0; i < index.size(); ++i) {
    const SearchEntry& entry = index.entry(i);
    int best = rank(entry.name.toCaseFolded());
    if (entry.kind == SearchEntry::Kind::Pin && !entry.pinName.isEmpty()) {
      // The part is the name up to its last dot, so pin "U1.1" named "A0" also ranks as "u1.a0";
      // the better of the two ranks counts.
      const QString part = entry.name.left(entry.name.lastIndexOf('.'));
      best = std::min(best, rank((part + "." + entry.pinName).toCaseFolded()));
    }
    if (best == 3) continue;
    ++result.total;
    if (groups[best].size() < limit) groups[best].push_back(i);
  }
  for (const auto& group : groups) {
    for (const std::uint32_t i : group) {
      if (result.entries.size() < limit) result.entries.push_back(i);
    }
  }
  return result;
}

// Natural order as a plain comparison: each run of digits as its length, capped at 30, then
// the digits without leading zeros.
QString NaturalKey(const QString& folded) {
  // Each digit run becomes one character of code 1 + its length without leading zeros (at most
  // 30), followed by those digits. "u9" gives "u", code 2, "9" and "u10" gives "u", code 3, "10",
  // so u9 sorts first. "001" and "1" give the same key. Runs of more than 30 digits share code 31
  // and then compare digit by digit.
  static const QRegularExpression digits("[0-9]+");
  QString out;
  qsizetype at = 0;
  for (const QRegularExpressionMatch& run : digits.globalMatch(folded)) {
    out += folded.mid(at, run.capturedStart() - at);
    QString number = run.captured();
    while (number.size() > 1 && number.startsWith('0')) number.remove(0, 1);
    out += QChar(char16_t(1 + std::min<qsizetype>(number.size(), 30))) + number;
    at = run.capturedEnd();
  }
  // The text after the last digit run is kept as it is.
  return out + folded.mid(at);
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
    // "Part U1" is the only exact match. The other four are prefixes, and in natural order U1.1
    // and U1.2 come before U10.
    QTest::newRow("exact, then prefix, then the rest, each in natural order") << "u1"
        << QStringList{"Part  U1  top  2 pins", "Pin  U1.1 (name A0)  top",
                       "Pin  U1.2 (name 2)  top", "Part  U10  top  1 pin",
                       "Pin  U10.1 (name 1)  top"};
    // FoldQuery drops the surrounding blanks and folds the case, and "u1.a0" then matches U1.1
    // through its pin name.
    QTest::newRow("pin by name, blanks and case ignored") << "  u1.a0\t"
        << QStringList{"Pin  U1.1 (name A0)  top"};
    QTest::newRow("through-hole pin and part on both sides") << "j1"
        << QStringList{"Part  J1  both  1 pin", "Pin  J1.1 (name 1)  both"};
    // The net's one pin is R7.1 and its one nail is the bottom nail 12.
    QTest::newRow("net counts its pins and nails") << "sign"
        << QStringList{"Net  SIGN  bottom  1 pin, 1 nail"};
    QTest::newRow("Chinese by a substring") << "阻"
        << QStringList{"Part  电阻R5  top  1 pin", "Pin  电阻R5.1 (name 1)  top"};
    QTest::newRow("accented, in any case") << "café"
        << QStringList{"Net  CAFÉ  top  1 pin, 0 nails"};
    // Nail "1" is the only exact match and nail "12" the only prefix. Everything else contains "1"
    // after its first character, in natural order ignoring case: J1 before R7 before U1, U2, u6
    // and U10, with the Chinese name last.
    QTest::newRow("nails: exact before prefix") << "1"
        << QStringList{"Nail  1  top", "Nail  12  bottom", "Part  J1  both  1 pin",
                       "Pin  J1.1 (name 1)  both", "Pin  R7.1 (name 1)  bottom",
                       "Part  U1  top  2 pins", "Pin  U1.1 (name A0)  top",
                       "Pin  U1.2 (name 2)  top", "Pin  U2.1 (name 1)  top",
                       "Pin  u6.1 (name 1)  top", "Part  U10  top  1 pin",
                       "Pin  U10.1 (name 1)  top", "Pin  电阻R5.1 (name 1)  top"};
    // A query of blanks folds to nothing and lists nothing.
    QTest::newRow("blanks only") << "   " << QStringList{};
    QTest::newRow("nothing") << "zz" << QStringList{};
  }
  // clang-format on

  void find() {
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    const SearchIndex index(Board());
    // The limit of 1000 is above any row's count, so total must equal the number listed.
    const SearchMatches matches = index.Find(SearchIndex::FoldQuery(typed), 1000);
    QCOMPARE(Texts(index, matches), listed);
    QCOMPARE(matches.total, listed.size());
  }

  // clang-format off
  void pinsReportTheirBoard_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    // Pins 1 to 3 are in the top list and pin 4 in the bottom list, so the part is reported on
    // both sides with 4 pins.
    QTest::newRow("accented part, its pins on both sides") << "STRAßE"
        << QStringList{"Part  Straße  both  4 pins", "Pin  Straße.1 (name Ä1)  top",
                       "Pin  Straße.2 (name 2)  top", "Pin  Straße.3 (name ÄB)  top",
                       "Pin  Straße.4 (name 4)  bottom"};
    QTest::newRow("pin by its accented name") << "ße.äb"
        << QStringList{"Pin  Straße.3 (name ÄB)  top"};
    // X9 has no part box and its pin has an empty name, so the text has no "(name …)" and no part
    // entry is listed.
    QTest::newRow("pin of no part box, unnamed") << "x9" << QStringList{"Pin  X9.1  top"};
    QTest::newRow("equal names, shared or not") << "U3.a"
        << QStringList{"Pin  U3.1 (name A)  top", "Pin  U3.2 (name A)  top",
                       "Pin  U3.3 (name A)  top"};
    QTest::newRow("through-hole pin") << "j2.1" << QStringList{"Pin  J2.1 (name 1)  both"};
    // N1 has Straße.1, .2 and .4, so 3 pins on both sides. N2 has X9.1 and J2.1, and J2.1 appears
    // in both pin lists but is counted once, giving 2 pins.
    QTest::newRow("nets of pins on both sides") << "n"
        << QStringList{"Net  N1  both  3 pins, 0 nails", "Net  N2  both  2 pins, 0 nails"};
  }
  // clang-format on

  void pinsReportTheirBoard() {
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    const SearchIndex index(PinTables());
    const SearchMatches matches = index.Find(SearchIndex::FoldQuery(typed), 1000);
    QCOMPARE(Texts(index, matches), listed);
    QCOMPARE(matches.total, listed.size());
  }

  void aLimitKeepsTheFirstAndCountsAll() {
    BoardModel model;
    for (int i = 1; i <= 1500; ++i)
      model.topParts.push_back(BoxAt(0, 0, 1, 1, QString("P%1").arg(i)));
    const SearchIndex index(model);
    // "p" matches no name exactly, so all 1500 parts are prefix matches, listed in natural order:
    // P1 to P9, then P10 at position 9, and the 1000th entry is P1000.
    const SearchMatches matches = index.Find("p", 1000);
    QCOMPARE(matches.total, 1500);
    QCOMPARE(matches.entries.size(), size_t{1000});
    QCOMPARE(index.entry(matches.entries.front()).name, QString("P1"));
    QCOMPARE(index.entry(matches.entries[9]).name, QString("P10"));
    QCOMPARE(index.entry(matches.entries.back()).name, QString("P1000"));
  }

  // Entries stand in natural name order; one name: stored spelling, then kind.
  void aBigBoardIsInNaturalOrder() {
    const SearchIndex index(ManyNames());
    // 20000 parts, up to 80000 pins and 6000 nails, plus their nets, make well over 50000 entries.
    QVERIFY(index.size() > 50000);
    for (std::uint32_t i = 1; i < index.size(); ++i) {
      const SearchEntry& a = index.entry(i - 1);
      const SearchEntry& b = index.entry(i);
      const QString ka = NaturalKey(a.name.toCaseFolded());
      const QString kb = NaturalKey(b.name.toCaseFolded());
      // Names equal after folding and natural keying fall back to their stored spelling, and equal
      // spellings to the entry kind.
      const bool ordered = ka != kb           ? ka < kb
                           : a.name != b.name ? a.name < b.name
                                              : a.kind < b.kind;
      // The failure message names the first pair found out of order.
      if (!ordered) QFAIL(qPrintable(a.name + " before " + b.name));
    }
  }

  // clang-format off
  void aBigBoardListsWhatAPlainSearchLists_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("limit");
    QTest::newRow("a digit") << "1" << 1000;
    // A limit of 7 makes the reference cut inside the first group and checks that Find cuts at the
    // same place.
    QTest::newRow("a digit, a short list") << "0" << 7;
    QTest::newRow("a letter") << "u" << 1000;
    QTest::newRow("the dot") << "." << 1000;
    QTest::newRow("no letter of its own") << "_" << 1000;
    QTest::newRow("accented") << "é" << 1000;
    QTest::newRow("Chinese") << "阻" << 1000;
    QTest::newRow("a pair") << "u1" << 1000;
    QTest::newRow("a pair across a dot") << "1." << 1000;
    // With limit 5000, a common digit can fill more than one group before the cut.
    QTest::newRow("more than a thousand") << "0" << 5000;
    QTest::newRow("longer") << "01.a" << 1000;
    QTest::newRow("a long number") << "45678901" << 1000;
    QTest::newRow("none") << "zz" << 1000;
  }
  // clang-format on

  // The answers made at build, the passing over of blocks and narrowing change no list.
  void aBigBoardListsWhatAPlainSearchLists() {
    QFETCH(QString, query);
    QFETCH(int, limit);
    const SearchIndex index(ManyNames());
    // The reference walks every entry, so it sets the list and total that Find must give.
    const SearchMatches plain = Plainly(index, query, std::size_t(limit));
    const SearchMatches found = index.Find(query, std::size_t(limit));
    QCOMPARE(found.entries, plain.entries);
    QCOMPARE(found.total, plain.total);
    SearchSession session(&index);
    // Feeding each prefix of the query in turn makes the last Find below start from the previous
    // results instead of the whole index.
    for (qsizetype length = 1; length <= query.size(); ++length) {
      session.Find(query.left(length), std::size_t(limit));
    }
    const SearchMatches narrowed = session.Find(query, std::size_t(limit));
    QCOMPARE(narrowed.entries, plain.entries);
    QCOMPARE(narrowed.total, plain.total);
  }

  // Narrowing from earlier queries, backspace included, lists what a fresh search lists.
  void aSessionListsWhatAFreshSearchLists() {
    const SearchIndex index(Board());
    SearchSession session(&index);
    // The sequence grows, shrinks back to an empty query and then grows again, so narrowing has to
    // recover entries that a longer query had dropped.
    for (const char* typed : {"u", "u1", "u1.", "u1", "u", "", "g", "gn", "gnd", "1", "12"}) {
      const SearchMatches narrowed = session.Find(typed);
      // The session gets the raw text; the fresh search gets the FoldQuery form of it.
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
    QTest::newRow("net") << "gnd_low" << int(V::Fit) << QString("Net:gnd_low  1 pin, 0 nails");
  }
  // clang-format on

  void lowerCaseNamesAreMarkedDirectly() {
    QFETCH(QString, typed);
    QFETCH(int, view);
    QFETCH(QString, status);
    BoardModel model = Board();
    const SearchIndex index(model);
    // With a limit of 1, only the first-ranked entry is kept, which for each of these names is the
    // exact match: part u6, pin u6.1 or net gnd_low.
    const SearchMatches matches = index.Find(typed, 1);
    QCOMPARE(matches.entries.size(), size_t{1});
    // GoToEntry changes the model's colours and highlight lists as well as returning the view and
    // status.
    const FindOutcome outcome = GoToEntry(model, index.entry(matches.entries[0]));
    QCOMPARE(int(outcome.view), view);
    QCOMPARE(outcome.status.value_or(QString()), status);
    if (typed == "u6") {
      // u6 is topParts index 5, and the test checks that its box takes partHighlightColor and is
      // the only highlighted top part.
      QCOMPARE(model.topParts[5].color, model.partHighlightColor);
      QCOMPARE(model.hilitTopParts, std::vector<ListIndex>{5});
    } else {
      // u6.1 is topPins index 6. Found as a pin it takes netColors[2]; found through its net it
      // takes highlightColor.
      QCOMPARE(model.topPins[6].color, typed == "u6.1" ? model.netColors[2] : model.highlightColor);
      QCOMPARE(model.hilitTopPins, std::vector<ListIndex>{6});
    }
  }
};

// No widgets are created here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(SearchIndexTest)
#include "search_index_test.moc"
