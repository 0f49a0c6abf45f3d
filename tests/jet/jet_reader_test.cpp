// Our Jet reader against the values our writer stored and against mdb-export, on writer-made
// files of both Jet versions and on real files made by Access and other programs.
#include "jet/jet_reader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

#include "mdb_export_oracle.h"
#include "model/board_writer.h"

// Registering JetValue as a metatype lets textForms_data and kinds_data hold values of it in QTest
// data columns.
Q_DECLARE_METATYPE(velmora::JetValue)

using namespace velmora;

namespace {

// One writer-test case: the tables and options handed to WriteJetFile, plus whether CompareTable
// must compare mdb-export's rows as a set rather than in order.
struct Fixture {
  std::vector<JetWriterTable> tables;
  JetWriterOptions options;
  // mdb-export returns a moved row where its body lies, not where the row was first stored, so
  // only the set of rows can be compared with it.
  bool movedRows = false;
};

// Puts each fixed-size type at or near its extremes: byte 255 and 0, int16 and int32 minimum and
// maximum, 3.4e38f near the float maximum, and 1e-40f below the smallest normal float. The text
// and binary columns carry a quote, a comma, a line break, a zero byte and empty values.
JetWriterTable TypesTable() {
  JetWriterTable t;
  t.name = QStringLiteral("Types");
  t.columns = {{QStringLiteral("Flag"), JetType::kBoolean, 0},
               {QStringLiteral("Small"), JetType::kByte, 0},
               {QStringLiteral("Short"), JetType::kInt16, 0},
               {QStringLiteral("Long"), JetType::kInt32, 0},
               {QStringLiteral("Money"), JetType::kCurrency, 0},
               {QStringLiteral("Single"), JetType::kSingle, 0},
               {QStringLiteral("Double"), JetType::kDouble, 0},
               {QStringLiteral("When"), JetType::kDateTime, 0},
               {QStringLiteral("Text"), JetType::kText, 40},
               {QStringLiteral("Raw"), JetType::kBinary, 0}};
  // The second row stores an empty QString and an empty QByteArray rather than nulls, so any
  // reader that turns empty into null fails the comparison.
  t.rows = {
      {true, std::uint8_t{255}, std::int16_t{-32768}, std::numeric_limits<std::int32_t>::min(),
       JetCurrency{-123456789}, 0.1f, 1.0 / 3, JetDateTime{45000.5}, QStringLiteral("a\"b,c"),
       QByteArray("\x00\xFF\x10", 3)},
      {false, std::uint8_t{0}, std::int16_t{32767}, std::numeric_limits<std::int32_t>::max(),
       JetCurrency{5}, 3.4e38f, 1e300, JetDateTime{2.75}, QString(), QByteArray()},
      {true, std::uint8_t{1}, std::int16_t{0}, std::int32_t{7}, JetCurrency{0}, 1e-40f, -2.5e-300,
       JetDateTime{36526.0}, QStringLiteral("line\nbreak"), QByteArray("x", 1)},
  };
  return t;
}

// Separates null from empty. The first row is all null. The second stores empty text in B and in
// memo E beside a null double. The last row leaves every column null after A.
JetWriterTable NullsTable() {
  JetWriterTable t;
  t.name = QStringLiteral("Nulls");
  t.columns = {{QStringLiteral("A"), JetType::kInt32, 0},
               {QStringLiteral("B"), JetType::kText, 10},
               {QStringLiteral("C"), JetType::kDouble, 0},
               {QStringLiteral("D"), JetType::kText, 10},
               {QStringLiteral("E"), JetType::kMemo, 0}};
  // A default-constructed JetValue is the null value; kinds_data expects it to report kNull.
  const JetValue null;
  t.rows = {{null, null, null, null, null},
            {std::int32_t{1}, QString(), null, QStringLiteral("x"), QString()},
            {null, QStringLiteral("only B"), 2.5, null, QStringLiteral("memo")},
            {std::int32_t{3}, null, null, null, null}};
  return t;
}

// Row i gets Id i, the text itself in Word, and the text written twice in the memo Note. So an
// empty input yields both an empty Word and an empty Note.
JetWriterTable TextTable(const QStringList& values) {
  JetWriterTable t;
  t.name = QStringLiteral("Words");
  t.columns = {{QStringLiteral("Id"), JetType::kInt32, 0},
               {QStringLiteral("Word"), JetType::kText, 100},
               {QStringLiteral("Note"), JetType::kMemo, 0}};
  for (int i = 0; i < values.size(); ++i) {
    // For "ab" this gives the row {i, "ab", "abab"}.
    t.rows.push_back({std::int32_t{i}, values[i], values[i] + values[i]});
  }
  return t;
}

// Covers the memo and OLE storage sizes that the trailing remarks name. Row 1 is short. Row 2 has
// 1500 characters and 1000 bytes. Row 3 has 9000 characters and a 9000-byte blob. Row 4 has 2500
// characters mixing one- and two-byte text, with a null OLE value.
JetWriterTable MemoTable() {
  JetWriterTable t;
  t.name = QStringLiteral("Memos");
  t.columns = {{QStringLiteral("Id"), JetType::kInt16, 0},
               {QStringLiteral("Body"), JetType::kMemo, 0},
               {QStringLiteral("Blob"), JetType::kOle, 0}};
  QString mixed;
  // Every third character is Ω, the rest cycle through letters. Positions 0, 1, 2, 3 and 4 give Ω,
  // b, c, Ω, e, so 834 of the 2500 characters lie outside Latin-1.
  for (int i = 0; i < 2500; ++i) mixed += QChar(i % 3 == 0 ? u'Ω' : u'a' + i % 26);
  QByteArray blob;
  // Only the low byte of i*7 is kept, so the pattern wraps: i = 37 gives 259, stored as 3.
  for (int i = 0; i < 9000; ++i) blob.append(static_cast<char>(i * 7));
  t.rows = {{std::int16_t{1}, QStringLiteral("inline"), QByteArray("\x01\x02", 2)},
            {std::int16_t{2}, QString(1500, u'L'), blob.left(1000)},  // one long-value row
            {std::int16_t{3}, QString(9000, u'C'), blob},             // chains over pages
            {std::int16_t{4}, mixed, JetValue()}};
  return t;
}

// More than 32,767 rows: many data pages and, past 512 pages, a reference usage map.
JetWriterTable ManyRows(int count) {
  JetWriterTable t;
  t.name = QStringLiteral("Many");
  t.columns = {{QStringLiteral("N"), JetType::kInt32, 0},
               {QStringLiteral("Label"), JetType::kText, 30}};
  // Reserving avoids repeated reallocation for the 40000-row fixture.
  t.rows.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    t.rows.push_back({std::int32_t{i}, QStringLiteral("row %1").arg(i)});
  return t;
}

// More distinct texts than the reader shares in one column, in every pattern it treats apart:
// a column that repeats its first texts after the many, one that never repeats, one of long
// texts met again out of order, and one whose equal texts come in runs.
JetWriterTable ManyTexts() {
  // Builds 90000 rows of four text columns. Again holds A0..A69999, then revisits earlier ones.
  // Unique holds U0..U89999. Long has 5003 distinct values. Runs repeats each value in three
  // consecutive rows.
  JetWriterTable t;
  t.name = QStringLiteral("Texts");
  t.columns = {{QStringLiteral("Again"), JetType::kText, 20},
               {QStringLiteral("Unique"), JetType::kText, 20},
               {QStringLiteral("Long"), JetType::kText, 60},
               {QStringLiteral("Runs"), JetType::kText, 20}};
  const int count = 90000;
  t.rows.reserve(count);
  for (int i = 0; i < count; ++i) {
    // In Again, row 70000 gives (70000*7) % 70000 = 0, so "A0" again; row 70001 gives "A7". In
    // Long, 13 and 5003 share no factor, so (i*13) % 5003 visits all 5003 numbers out of order
    // before repeating. In Runs, i/3 gives R0 for rows 0, 1 and 2.
    t.rows.push_back({QStringLiteral("A%1").arg(i < 70000 ? i : (i * 7) % 70000),
                      QStringLiteral("U%1").arg(i),
                      QStringLiteral("a longer net name, number %1").arg((i * 13) % 5003),
                      QStringLiteral("R%1").arg(i / 3)});
  }
  return t;
}

// Enough columns with long names that the definition spans several pages.
JetWriterTable WideTable() {
  // Builds 120 columns alternating Int16 (even c) and Text (odd c), each with a name of about 35
  // characters. It adds three rows.
  JetWriterTable t;
  t.name = QStringLiteral("Wide");
  for (int c = 0; c < 120; ++c) {
    // Length 8 is enough for the longest text written here, "2.119".
    t.columns.push_back({QStringLiteral("a_rather_long_column_name_number_%1").arg(c),
                         c % 2 ? JetType::kText : JetType::kInt16, 8});
  }
  for (int r = 0; r < 3; ++r) {
    std::vector<JetValue> row;
    for (int c = 0; c < 120; ++c) {
      // Text cells read "r.c", for example "1.7". Int16 cells hold r*1000+c, at most 2118.
      if (c % 2)
        row.emplace_back(QStringLiteral("%1.%2").arg(r).arg(c));
      else
        row.emplace_back(static_cast<std::int16_t>(r * 1000 + c));
    }
    t.rows.push_back(row);
  }
  return t;
}

// Jet 3 rows longer than 256 bytes need jump bytes in their offset table.
JetWriterTable LongRows() {
  // The first row's texts alone come to 250+250+250+5 characters. Stored one byte per character
  // under Jet 3, that puts the row well past 256 bytes. The other rows mix a 255-character maximum
  // with an empty text and a null.
  JetWriterTable t;
  t.name = QStringLiteral("LongRows");
  t.columns = {{QStringLiteral("A"), JetType::kText, 255},
               {QStringLiteral("N"), JetType::kInt32, 0},
               {QStringLiteral("B"), JetType::kText, 255},
               {QStringLiteral("C"), JetType::kText, 255},
               {QStringLiteral("D"), JetType::kText, 255}};
  t.rows = {
      {QString(250, u'a'), std::int32_t{1}, QString(250, u'b'), QString(250, u'c'),
       QString(5, u'd')},
      {QString(10, u'a'), std::int32_t{2}, QString(), QString(255, u'c'), QString(255, u'd')},
      {QString(255, u'a'), std::int32_t{3}, JetValue(), QString(1, u'c'), QString(200, u'd')}};
  return t;
}

// Pin i lies at x = i*0.5 and y = -i*0.25, with layer i%3. Its net is N(i%701), and its part
// U(i/16) changes every 16 pins. The side alternates between (B) and (T). For i = 7 that gives x
// 3.5, layer 1 and net N7, which selectedColumns checks.
std::vector<BoardPinRow> Pins(int count) {
  std::vector<BoardPinRow> pins;
  pins.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // i%16+1 and its string form both run from 1 to 16 within each part.
    pins.push_back({i * 0.5, -i * 0.25, i % 16 + 1, i % 3, QString::number(i % 16 + 1),
                    QStringLiteral("N%1").arg(i % 701), QStringLiteral("U%1").arg(i / 16),
                    i % 2 ? QStringLiteral("(T)") : QStringLiteral("(B)")});
  }
  return pins;
}

// Three board tables made by board_writer's helpers. Only the pin table carries the pin count; the
// layout and nail tables are fixed.
std::vector<JetWriterTable> Board(int pins) {
  return {LayoutTable({{0, 0, 0}, {100, 0, 1.5}, {100, 80, 0}, {0, 0, 0}}), PinTable(Pins(pins)),
          NailTable({{1, 2, QStringLiteral("1"), QStringLiteral("T"), QStringLiteral("A1"),
                      QStringLiteral("N1"), QStringLiteral("(T)")},
                     {3, 4, QStringLiteral("2"), QStringLiteral("S"), QStringLiteral("B7"),
                      QStringLiteral("N2"), QStringLiteral("(B)")}})};
}

// Maps a writerFiles_data fixture name to its tables. An unknown name leaves tables empty, which
// writerFiles rejects. The options take the Jet version and code page in that order.
Fixture MakeFixture(const QString& name, int version, int codePage) {
  Fixture f;
  f.options = {version, codePage};
  if (name == "types") {
    f.tables = {TypesTable()};
  } else if (name == "nulls") {
    f.tables = {NullsTable()};
  } else if (name == "latin") {
    f.tables = {TextTable({QStringLiteral("Müller"), QStringLiteral("é"), QStringLiteral("ab"),
                           QStringLiteral("R1 10kΩ"), QStringLiteral("ÿÿÿ"), QString()})};
  } else if (name == "unicode") {
    f.tables = {TextTable({QStringLiteral("电阻 R1"), QStringLiteral("Ωmega"),
                           QStringLiteral("mixed é 电 x"), QStringLiteral("€5")})};
  } else if (name == "chinese") {
    f.tables = {TextTable({QStringLiteral("电阻"), QStringLiteral("电容C1"),
                           QStringLiteral("测试点 TP7"), QStringLiteral("plain")})};
  } else if (name == "windows1252") {
    f.tables = {TextTable({QStringLiteral("Müller"), QStringLiteral("€5 – “ok”"),
                           QStringLiteral("Œuvre"), QStringLiteral("plain")})};
  } else if (name == "deleted") {
    // Deletes the first two rows, the last row and two rows in between, so LiveRows keeps 595 of
    // 600.
    JetWriterTable t = ManyRows(600);
    t.deletedRows = {0, 1, 17, 299, 599};
    f.tables = {t};
  } else if (name == "moved") {
    // Row 6 is both moved and deleted, so a deleted row that had been moved must stay hidden too.
    JetWriterTable t = ManyRows(500);
    t.movedRows = {0, 5, 6, 250, 499};
    t.deletedRows = {6};
    f.tables = {t};
    // Only this fixture tells CompareTable to compare mdb-export's rows without regard to order.
    f.movedRows = true;
  } else if (name == "memo") {
    f.tables = {MemoTable()};
  } else if (name == "manyTexts") {
    f.tables = {ManyTexts()};
  } else if (name == "manyRows") {
    f.tables = {ManyRows(40000)};
  } else if (name == "wide") {
    f.tables = {WideTable()};
  } else if (name == "longRows") {
    f.tables = {LongRows()};
  } else if (name == "emptyTable") {
    // An empty table placed before another table checks that reading zero rows leaves the
    // following table intact.
    f.tables = {ManyRows(0), TypesTable()};
  } else if (name == "encoded") {
    f.tables = {TypesTable(), MemoTable()};
    // Setting a database key makes the writer produce the encoded-pages case; the key's value has
    // no meaning here.
    f.options.databaseKey = 0x1234ABCD;
  } else if (name == "board") {
    f.tables = Board(100000);
  }
  return f;
}

// Gives the rows the reader should return, in written order, leaving out each index listed in
// deletedRows.
std::vector<std::vector<JetValue>> LiveRows(const JetWriterTable& table) {
  std::vector<std::vector<JetValue>> rows;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    if (table.deletedRows.count(i) == 0) rows.push_back(table.rows[i]);
  }
  return rows;
}

// Keeps what a visit hands over.
struct Collector : JetRowVisitor {
  QString name;
  std::size_t expected = 0;
  std::vector<std::size_t> indexes;
  std::vector<std::vector<JetValue>> rows;
  void Begin(const QString& tableName, std::size_t expectedRows) override {
    name = tableName;
    expected = expectedRows;
  }
  void Row(std::size_t index, std::span<JetValue> values) override {
    indexes.push_back(index);
    rows.emplace_back(values.begin(), values.end());
  }
};

// Empty when VELMORA_SHARED_DIR is unset; corpus_data treats that as no corpus.
QString SharedDir() { return qEnvironmentVariable("VELMORA_SHARED_DIR"); }

}  // namespace

// Every test writes its files into dir_, which initTestCase checks was created.
class JetReaderTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // clang-format off
  void writerFiles_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("codePage");
    // clang-format off
    QTest::newRow("jet4 types")          << "types"       << 4 << 1252;
    QTest::newRow("jet3 types")          << "types"       << 3 << 1252;
    QTest::newRow("jet4 nulls")          << "nulls"       << 4 << 1252;
    QTest::newRow("jet3 nulls")          << "nulls"       << 3 << 1252;
    QTest::newRow("jet4 latin-1 text")   << "latin"       << 4 << 1252;
    QTest::newRow("jet4 unicode text")   << "unicode"     << 4 << 1252;
    // The writer refuses Jet 3 text outside code page 1252, so Chinese text needs 936 here.
    QTest::newRow("jet3 cp936 text")     << "chinese"     << 3 << 936;
    QTest::newRow("jet3 cp1252 text")    << "windows1252" << 3 << 1252;
    QTest::newRow("jet4 deleted rows")   << "deleted"     << 4 << 1252;
    QTest::newRow("jet3 deleted rows")   << "deleted"     << 3 << 1252;
    QTest::newRow("jet4 moved rows")     << "moved"       << 4 << 1252;
    QTest::newRow("jet3 moved rows")     << "moved"       << 3 << 1252;
    QTest::newRow("jet4 memo and ole")   << "memo"        << 4 << 1252;
    QTest::newRow("jet3 memo and ole")   << "memo"        << 3 << 936;
    QTest::newRow("jet4 40000 rows")     << "manyRows"    << 4 << 1252;
    QTest::newRow("jet3 40000 rows")     << "manyRows"    << 3 << 1252;
    QTest::newRow("jet4 wide definition")<< "wide"        << 4 << 1252;
    QTest::newRow("jet3 wide definition")<< "wide"        << 3 << 1252;
    QTest::newRow("jet3 jump bytes")     << "longRows"    << 3 << 1252;
    QTest::newRow("jet4 long rows")      << "longRows"    << 4 << 1252;
    QTest::newRow("jet4 empty table")    << "emptyTable"  << 4 << 1252;
    QTest::newRow("jet4 encoded pages")  << "encoded"     << 4 << 1252;
    QTest::newRow("jet3 encoded pages")  << "encoded"     << 3 << 936;
    QTest::newRow("jet4 board 100000")   << "board"       << 4 << 1252;
    QTest::newRow("jet4 90000 texts")    << "manyTexts"   << 4 << 1252;
    QTest::newRow("jet3 90000 texts")    << "manyTexts"   << 3 << 1252;
    // clang-format on
  }
  // clang-format on

  // Every value the writer stored comes back, typed, from our reader and from mdb-export.
  void writerFiles() {
    QFETCH(QString, fixture);
    QFETCH(int, version);
    QFETCH(int, codePage);
    // An unknown fixture name would yield no tables and an empty test, hence the check on the next
    // line.
    const Fixture f = MakeFixture(fixture, version, codePage);
    QVERIFY(!f.tables.empty());
    // Fixture, version and code page form the file name, so no two data rows share a file.
    const QString path =
        dir_.filePath(QStringLiteral("%1_%2_%3.vz").arg(fixture).arg(version).arg(codePage));
    WriteJetFile(path, f.tables, f.options);

    const JetDatabase db = JetDatabase::Open(path);
    QCOMPARE(db.jetVersion(), version);
    QStringList expectedNames;
    for (const auto& t : f.tables) expectedNames << t.name;
    // Names must come back in the order the tables were written.
    QCOMPARE(db.TableNames(), expectedNames);

    for (const JetWriterTable& written : f.tables) {
      const JetTable read = db.ReadTable(written.name);
      QCOMPARE(read.columns.size(), written.columns.size());
      for (std::size_t c = 0; c < written.columns.size(); ++c) {
        QCOMPARE(read.columns[c].name, written.columns[c].name);
        QCOMPARE(read.columns[c].type, written.columns[c].type);
      }
      const auto expected = LiveRows(written);
      QCOMPARE(read.rows.size(), expected.size());
      for (std::size_t r = 0; r < expected.size(); ++r) {
        for (std::size_t c = 0; c < expected[r].size(); ++c) {
          // Compares one cell at a time so the failure names the table, row and column. Both
          // values are cut to 50 characters so long memos do not flood the log.
          if (!(read.rows[r][c] == expected[r][c])) {
            QFAIL(qPrintable(
                QStringLiteral("table %1 row %2 column %3: read '%4', wrote '%5'")
                    .arg(written.name)
                    .arg(r)
                    .arg(c)
                    .arg(TextOf(read.rows[r][c]).left(50), TextOf(expected[r][c]).left(50))));
          }
        }
      }
      // Without mdb-export each table is checked only against the writer. The skip after the loop
      // then marks the row as partly checked.
      if (!test::MdbExportAvailable()) continue;
      QString error;
      const auto theirs = test::MdbExport(path, written.name, codePage, &error);
      QVERIFY2(theirs.has_value(), qPrintable(error));
      // movedRows switches CompareTable from ordered comparison to comparing the rows as a set.
      const QString difference = test::CompareTable(read, *theirs, f.movedRows);
      QVERIFY2(difference.isEmpty(), qPrintable(written.name + QStringLiteral(": ") + difference));
    }
    if (!test::MdbExportAvailable())
      QSKIP("mdb-export is not installed; only our reader was checked");
  }

  // Visiting reuses every writerFiles case, so each fixture is checked both ways.
  void visitedRows_data() { writerFiles_data(); }

  // A table visited row by row gives the rows that reading it whole gives, in the same order.
  void visitedRows() {
    QFETCH(QString, fixture);
    QFETCH(int, version);
    QFETCH(int, codePage);
    const Fixture f = MakeFixture(fixture, version, codePage);
    // The visit_ prefix keeps these files apart from the ones writerFiles writes.
    const QString path =
        dir_.filePath(QStringLiteral("visit_%1_%2_%3.vz").arg(fixture).arg(version).arg(codePage));
    WriteJetFile(path, f.tables, f.options);
    const JetDatabase db = JetDatabase::Open(path);
    for (const JetWriterTable& written : f.tables) {
      QStringList columns;
      // The column names are upper-cased and the table name lower-cased. This checks that
      // VisitTable matches names regardless of case, yet Begin reports the table's stored name.
      for (const JetWriterColumn& column : written.columns) columns << column.name.toUpper();
      const JetTable read = db.ReadTable(written.name);
      Collector visited;
      db.VisitTable(written.name.toLower(), columns, visited);
      QCOMPARE(visited.name, written.name);
      // The count passed to Begin must equal the rows actually delivered. For the deleted fixture
      // that is the live count, not the written one.
      QCOMPARE(visited.expected, read.rows.size());
      QCOMPARE(visited.rows.size(), read.rows.size());
      for (std::size_t r = 0; r < read.rows.size(); ++r) {
        // Row indexes must run 0, 1, 2 and so on without gaps, even when deleted rows lie between.
        QCOMPARE(visited.indexes[r], r);
        const std::span<const JetValue> whole = read.rows[r];
        if (!std::equal(whole.begin(), whole.end(), visited.rows[r].begin(),
                        visited.rows[r].end())) {
          QFAIL(qPrintable(QStringLiteral("table %1 row %2 differs").arg(written.name).arg(r)));
        }
      }
    }
  }

  // clang-format off
  void compressedTextSwitchingToUcs2_data() {
    QTest::addColumn<QByteArray>("stored");  // the value's bytes in the row
    QTest::addColumn<QString>("text");
    // A zero byte switches between one byte a character and two (UCS-2, low byte first), as
    // Access stores names that mix Latin letters with Greek or Chinese ones.
    QTest::newRow("Latin, Greek, Latin")  << QByteArray("\xFF\xFE" "ab\0\xA9\x03\xA3\x03\0" "cd", 12) << QStringLiteral("abΩΣcd");
    QTest::newRow("ends in UCS-2")        << QByteArray("\xFF\xFE" "R1\0\x35\x75\x3B\x96", 9)      << QStringLiteral("R1电阻");
    QTest::newRow("begins in UCS-2")      << QByteArray("\xFF\xFE\0\xA9\x03\0" "x10k", 10)         << QStringLiteral("Ωx10k");
    // The low byte 0xAC is above 0x7F, so the pair AC 20 must be read as U+20AC and not as a
    // Latin-1 character.
    QTest::newRow("high byte above 0x7F") << QByteArray("\xFF\xFE" "C\0\xAC\x20\0" "5", 8)          << QStringLiteral("C€5");
  }
  // clang-format on

  // Our writer compresses only Latin-1 texts, so the row's bytes are put in by hand over a
  // placeholder the writer compressed to the same length; mdb-export reads the same texts.
  void compressedTextSwitchingToUcs2() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    // The placeholder has one q for each stored byte after FF FE. Its compressed form is therefore
    // exactly as long as the bytes replacing it, and the row's length is unchanged.
    const QString placeholder(stored.size() - 2, u'q');
    JetWriterTable t;
    t.name = QStringLiteral("Names");
    t.columns = {{QStringLiteral("Name"), JetType::kText, 50}};
    t.rows = {{placeholder}};
    QByteArray bytes = WriteJetDatabase({t});
    const QByteArray written = QByteArray("\xFF\xFE", 2) + placeholder.toLatin1();
    const qsizetype at = bytes.indexOf(written);
    // The placeholder must occur exactly once; a second match would leave it unclear which bytes
    // were replaced.
    QVERIFY(at > 0 && bytes.indexOf(written, at + 1) < 0);
    // The replacement is in place and of equal length, so no other offset in the file moves.
    bytes.replace(at, stored.size(), stored);
    // FromBytes reads straight from memory. The file is written to disk below only for mdb-export.
    const JetTable read = JetDatabase::FromBytes(bytes, QStringLiteral("names.vz"))
                              .ReadTable(QStringLiteral("Names"));
    QCOMPARE(read.rows.size(), std::size_t{1});
    QCOMPARE(read.rows[0][0], JetValue(text));
    if (!test::MdbExportAvailable())
      QSKIP("mdb-export is not installed; only our reader was checked");
    const QString path = dir_.filePath(QStringLiteral("names.vz"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QString error;
    // Code page 1252 matches the writer's default options that WriteJetDatabase used above.
    const auto theirs = test::MdbExport(path, QStringLiteral("Names"), 1252, &error);
    QVERIFY2(theirs.has_value(), qPrintable(error));
    const QString difference = test::CompareTable(read, *theirs, false);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }

  // Equal texts of a column, consecutive or not, come back as one shared string: a board's
  // repeated net, part and pin names cost one allocation each, not one a row.
  void equalTextsShareOneString() {
    const QString path = dir_.filePath(QStringLiteral("shared.vz"));
    WriteJetFile(path, Board(5000));
    const JetTable pins = JetDatabase::Open(path).ReadTable(
        QStringLiteral("pin"), {QStringLiteral("Net"), QStringLiteral("Part")});
    std::map<QString, const QChar*> first;
    for (std::size_t column = 0; column < 2; ++column) {
      for (const auto& row : pins.rows) {
        const auto& text = std::get<QString>(row[column]);
        // try_emplace keeps the first data pointer seen for each text. Every later equal text must
        // point at that same buffer.
        const QChar* data = first.try_emplace(text, text.constData()).first->second;
        QVERIFY2(data == text.constData(), qPrintable(text + QStringLiteral(" is not shared")));
      }
    }
    // With 5000 pins, nets take 701 values (i%701). Parts run U0 to U312 (4999/16 = 312), giving
    // 313. Net and part names never coincide, since one starts with N and the other with U.
    QCOMPARE(first.size(), std::size_t{701 + 313});
  }

  // What the visitor throws reaches the caller as it was thrown, not as a damaged file.
  void visitorErrorsPassThrough() {
    const QString path = dir_.filePath(QStringLiteral("throwing.vz"));
    WriteJetFile(path, Board(50));
    const JetDatabase db = JetDatabase::Open(path);
    struct Throwing : JetRowVisitor {
      void Begin(const QString&, std::size_t) override {}
      void Row(std::size_t index, std::span<JetValue>) override {
        if (index == 3) throw std::logic_error("row 4 refused");
      }
    } visitor;
    try {
      // Column "X" is enough here; only the exception matters.
      db.VisitTable(QStringLiteral("pin"), {QStringLiteral("X")}, visitor);
      QFAIL("the visitor's error was lost");
    } catch (const JetError& error) {
      QFAIL(qPrintable(error.message()));
    } catch (const std::logic_error& error) {
      QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("row 4 refused"));
    }
  }

  // clang-format off
  void corpus_data() {
    QTest::addColumn<QString>("path");
    const QDir corpus(SharedDir() + QStringLiteral("/jet-corpus"));
    if (SharedDir().isEmpty() || !corpus.exists()) {
      QTest::newRow("no corpus") << QString();
      return;
    }
    for (const QString& file :
         corpus.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
      QTest::newRow(qPrintable(file)) << corpus.filePath(file);
    }
  }
  // clang-format on

  // Real files: the same tables and the same values as mdb-export.
  void corpus() {
    QFETCH(QString, path);
    if (path.isEmpty()) QSKIP("the shared jet-corpus folder is absent (VELMORA_SHARED_DIR)");
    if (!test::MdbExportAvailable()) QSKIP("mdb-export is not installed");
    const JetDatabase db = JetDatabase::Open(path);
    // The list from MdbTables is compared to ours in order.
    QCOMPARE(db.TableNames(), test::MdbTables(path));
    for (const QString& table : db.TableNames()) {
      const JetTable read = db.ReadTable(table);
      QString error;
      const auto theirs = test::MdbExport(path, table, 1252, &error);
      QVERIFY2(theirs.has_value(), qPrintable(error));
      // mdb-export returns a moved (overflow) row where its body lies rather than where the row
      // was first stored, so in the overflow test files only the set of rows is compared.
      const bool moved = path.contains(QStringLiteral("overflowTest"));
      const QString difference = test::CompareTable(read, *theirs, moved);
      QVERIFY2(difference.isEmpty(), qPrintable(table + QStringLiteral(": ") + difference));
    }
  }

  // The board loader reads 7 of the pin table's columns by name, in any letter case.
  void selectedColumns() {
    const QString path = dir_.filePath(QStringLiteral("select.vz"));
    WriteJetFile(path, Board(50));
    const JetDatabase db = JetDatabase::Open(path);
    // HasTable matches "PIN" to the stored "pin" but does not accept the near name "pins".
    QVERIFY(db.HasTable(QStringLiteral("PIN")));
    QVERIFY(!db.HasTable(QStringLiteral("pins")));
    // Columns lists all eight pin columns in stored order; index 2 is the Int16 "Pin" and index 7
    // is "tb".
    const std::vector<JetColumn> columns = db.Columns(QStringLiteral("Pin"));
    QCOMPARE(columns.size(), std::size_t{8});
    QCOMPARE(columns[2].name, QStringLiteral("Pin"));
    QCOMPARE(columns[2].type, JetType::kInt16);
    QCOMPARE(columns[7].name, QStringLiteral("tb"));
    const JetTable pins =
        db.ReadTable(QStringLiteral("PIN"),
                     {QStringLiteral("net"), QStringLiteral("x"), QStringLiteral("LAYER")});
    // The requested case "PIN" is not echoed; the stored name "pin" is.
    QCOMPARE(pins.name, QStringLiteral("pin"));
    QCOMPARE(pins.columns.size(), std::size_t{3});
    QCOMPARE(pins.columns[0].name, QStringLiteral("Net"));
    // ColumnIndex looks only among the selected columns, ignoring case. So "layer" is at 2, and
    // "Part", though in the table, gives -1.
    QCOMPARE(pins.ColumnIndex(QStringLiteral("layer")), 2);
    QCOMPARE(pins.ColumnIndex(QStringLiteral("Part")), -1);
    QCOMPARE(pins.rows.size(), std::size_t{50});
    QCOMPARE(pins.rows[7][0], JetValue(QStringLiteral("N7")));
    // Pin 7 has x = 7*0.5 = 3.5 and layer 7%3 = 1, stored as Int16.
    QCOMPARE(pins.rows[7][1], JetValue(3.5));
    QCOMPARE(pins.rows[7][2], JetValue(std::int16_t{1}));
  }

  // clang-format off
  void missingNames_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("table")  << "pins" << QStringList{}                     << "'names.vz' has no table 'pins'";
    // "X" exists, so the error must name "Nett", the column that is missing.
    QTest::newRow("column") << "pin"  << QStringList{"X", "Nett"}          << "'names.vz': table 'pin' has no column 'Nett'";
    // clang-format on
  }
  // clang-format on

  void missingNames() {
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QString, message);
    const QString path = dir_.filePath(QStringLiteral("names.vz"));
    WriteJetFile(path, Board(3));
    const JetDatabase db = JetDatabase::Open(path);
    try {
      // An empty list picks the overload that reads the whole table.
      if (columns.isEmpty())
        db.ReadTable(table);
      else
        db.ReadTable(table, columns);
      QFAIL("no error");
    } catch (const JetError& error) {
      QCOMPARE(error.message(), message);
    }
  }

  // clang-format off
  void textForms_data() {
    QTest::addColumn<JetValue>("value");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("null")             << JetValue()                          << "";
    QTest::newRow("double tenth")     << JetValue(0.1)                       << "0.1";
    QTest::newRow("double third")     << JetValue(1.0 / 3)                   << "0.3333333333333333";
    QTest::newRow("double integral")  << JetValue(-12.0)                     << "-12";
    QTest::newRow("double huge")      << JetValue(1e300)                     << "1e+300";
    QTest::newRow("single tenth")     << JetValue(0.1f)                      << "0.1";
    QTest::newRow("int16")            << JetValue(std::int16_t{-32768})      << "-32768";
    QTest::newRow("byte")             << JetValue(std::uint8_t{200})         << "200";
    QTest::newRow("currency")         << JetValue(JetCurrency{-12345})       << "-1.2345";
    QTest::newRow("currency whole")   << JetValue(JetCurrency{50000})        << "5";
    // The int64 minimum cannot be negated as an int64, yet it must still print as
    // -922337203685477.5808.
    QTest::newRow("currency minimum") << JetValue(JetCurrency{std::numeric_limits<std::int64_t>::min()}) << "-922337203685477.5808";
    QTest::newRow("date")             << JetValue(JetDateTime{45000.25})     << "2023-03-15T06:00:00";
    // For -1.25 the day part moves back one day to 1899-12-29, but the .25 still adds six hours
    // rather than taking them away.
    QTest::newRow("date before 1900") << JetValue(JetDateTime{-1.25})        << "1899-12-29T06:00:00";
    QTest::newRow("time only")        << JetValue(JetDateTime{0.5})          << "1899-12-30T12:00:00";
    QTest::newRow("date milliseconds")<< JetValue(JetDateTime{1.0 + 1.5 / 86400}) << "1899-12-31T00:00:01.500";
    // A day count far outside any date prints as the plain number.
    QTest::newRow("date absurd")      << JetValue(JetDateTime{1e300})        << "1e+300";
    QTest::newRow("boolean")          << JetValue(true)                      << "1";
    QTest::newRow("binary")           << JetValue(QByteArray("\x0a\xff", 2)) << "0AFF";
    QTest::newRow("decimal")          << JetValue(JetDecimal{"-0.50"})       << "-0.50";
    // clang-format on
  }
  // clang-format on

  void textForms() {
    QFETCH(JetValue, value);
    QFETCH(QString, text);
    QCOMPARE(TextOf(value), text);
  }

  // clang-format off
  void kinds_data() {
    QTest::addColumn<JetValue>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("number");  // NaN: no number
    const double none = std::nan("");
    // clang-format off
    QTest::newRow("null")     << JetValue()                     << int(JetValueKind::kNull)     << none;
    QTest::newRow("int32")    << JetValue(std::int32_t{-7})     << int(JetValueKind::kNumber)   << -7.0;
    // Currency converts through its ten-thousandths: 25000 gives 2.5.
    QTest::newRow("currency") << JetValue(JetCurrency{25000})   << int(JetValueKind::kNumber)   << 2.5;
    QTest::newRow("decimal")  << JetValue(JetDecimal{"12.5"})   << int(JetValueKind::kNumber)   << 12.5;
    // Text that looks numeric stays text and gives no number.
    QTest::newRow("text 12")  << JetValue(QStringLiteral("12")) << int(JetValueKind::kText)     << none;
    QTest::newRow("boolean")  << JetValue(true)                 << int(JetValueKind::kBoolean)  << none;
    QTest::newRow("date")     << JetValue(JetDateTime{1})       << int(JetValueKind::kDateTime) << none;
    // clang-format on
  }
  // clang-format on

  // The loader's strict conversion tells null, number and text apart.
  void kinds() {
    QFETCH(JetValue, value);
    QFETCH(int, kind);
    QFETCH(double, number);
    QCOMPARE(int(KindOf(value)), kind);
    const auto n = NumberOf(value);
    QCOMPARE(n.has_value(), !std::isnan(number));
    if (n) QCOMPARE(*n, number);
  }

 private:
  // QTemporaryDir deletes the folder and every test file when the test object is destroyed.
  QTemporaryDir dir_;
};

// Runs the tests under a QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(JetReaderTest)
#include "jet_reader_test.moc"
