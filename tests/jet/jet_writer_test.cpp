// The writer refuses what it cannot store faithfully, with a message naming the table, row and
// column, rather than writing a file that reads back different.
#include "jet/writer/jet_writer.h"

#include <QtTest>
#include <functional>

#include "model/board_writer.h"

using namespace velmora;

namespace {

using Edit = std::function<void(JetWriterTable&, JetWriterOptions&)>;

JetWriterTable Parts() {
  JetWriterTable t;
  t.name = QStringLiteral("Parts");
  t.columns = {{QStringLiteral("Name"), JetType::kText, 10},
               {QStringLiteral("Pins"), JetType::kInt16, 0},
               {QStringLiteral("Note"), JetType::kMemo, 0}};
  t.rows = {{QStringLiteral("U1"), std::int16_t{8}, JetValue()}};
  return t;
}

}  // namespace

Q_DECLARE_METATYPE(Edit)

class JetWriterTest : public QObject {
  Q_OBJECT

 private slots:
  // clang-format off
  void refused_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, Edit edit, const char* message) {
      QTest::newRow(name) << edit << QString::fromUtf8(message);
    };
    // clang-format off
    row("text in a number column", [](JetWriterTable& t, JetWriterOptions&) { t.rows[0][1] = QStringLiteral("8"); }, "row 0 of table 'Parts': value does not suit column 'Pins'");
    row("fraction in an integer",  [](JetWriterTable& t, JetWriterOptions&) { t.rows[0][1] = 2.5; },                "row 0 of table 'Parts': value does not suit column 'Pins'");
    row("integer out of range",    [](JetWriterTable& t, JetWriterOptions&) { t.rows[0][1] = std::int32_t{40000}; }, "row 0 of table 'Parts': value does not suit column 'Pins'");
    row("text too long",           [](JetWriterTable& t, JetWriterOptions&) { t.rows[0][0] = QStringLiteral("U12345678901"); }, "row 0 of table 'Parts': text longer than column 'Name' allows");
    row("too few values",          [](JetWriterTable& t, JetWriterOptions&) { t.rows[0].pop_back(); },              "row 0 of table 'Parts' has 2 values for 3 columns");
    row("outside the code page",   [](JetWriterTable& t, JetWriterOptions& o) { o.jetVersion = 3; t.rows[0][0] = QStringLiteral("电阻"); }, "'电阻' has characters outside code page 1252");
    row("unknown Jet version",     [](JetWriterTable&, JetWriterOptions& o) { o.jetVersion = 5; },                  "Jet version must be 3 or 4");
    // clang-format on
  }
  // clang-format on

  void refused() {
    QFETCH(Edit, edit);
    QFETCH(QString, message);
    JetWriterTable table = Parts();
    JetWriterOptions options;
    QVERIFY(!WriteJetDatabase({table}, options).isEmpty());  // the unedited table is fine
    edit(table, options);
    try {
      WriteJetDatabase({table}, options);
      QFAIL("written without complaint");
    } catch (const JetError& error) {
      QCOMPARE(error.message(), QStringLiteral("cannot write Jet file: ") + message);
    }
  }

  // Numbers convert between numeric column types when exact, so board fixtures can put a
  // fractional pin number into a Double "Pin" column and integers into Double columns.
  void numericConversion() {
    JetWriterTable t = PinTable({{1, 2, 3, 1, "1", "N", "U1", "(T)"}});
    t.columns[2].type = JetType::kDouble;
    t.rows.push_back(t.rows[0]);
    t.rows[1][2] = 2.5;
    const JetDatabase db = JetDatabase::FromBytes(WriteJetDatabase({t}), QStringLiteral("p.vz"));
    const JetTable read = db.ReadTable(QStringLiteral("pin"));
    QCOMPARE(read.rows[0][2], JetValue(3.0));
    QCOMPARE(read.rows[1][2], JetValue(2.5));
  }
};

QTEST_GUILESS_MAIN(JetWriterTest)
#include "jet_writer_test.moc"
