// The CSV table dump: exact output for a small table, and exit code 2 with the reader's message
// for every way the file or the table can be wrong.
#include "app/table_dump.h"

#include <sys/stat.h>

#include <QTemporaryDir>
#include <QtTest>

#include "jet/writer/jet_writer.h"

using namespace velmora;

class TableDumpTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    JetWriterTable t;
    t.name = QStringLiteral("Parts");
    t.columns = {{QStringLiteral("Name"), JetType::kText, 50},
                 {QStringLiteral("Value"), JetType::kDouble, 0},
                 {QStringLiteral("Price"), JetType::kCurrency, 0},
                 {QStringLiteral("Placed"), JetType::kDateTime, 0},
                 {QStringLiteral("Fitted"), JetType::kBoolean, 0},
                 {QStringLiteral("Count"), JetType::kInt16, 0}};
    t.rows = {
        {QStringLiteral("R1, 10k"), 0.1, JetCurrency{12500}, JetDateTime{45000.75}, true,
         std::int16_t{-3}},
        {QStringLiteral("say \"hi\""), 1e21, JetCurrency{-1}, JetValue(), false, JetValue()},
        {QStringLiteral("two\nlines"), -0.0, JetValue(), JetDateTime{0}, true, std::int16_t{0}},
        {QString(), JetValue(), JetValue(), JetValue(), false, JetValue()},
        {QStringLiteral("电阻 Ω"), 2.5, JetCurrency{0}, JetValue(), false, std::int16_t{7}}};
    WriteJetFile(dir_.filePath(QStringLiteral("dump.vz")), {t});
    QFile bad(dir_.filePath(QStringLiteral("bad.vz")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(8192, 'x'));
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.vz")));
    QCOMPARE(::mkfifo(qPrintable(dir_.filePath(QStringLiteral("pipe.vz"))), 0600), 0);
  }

  // clang-format off
  void dump_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // clang-format off
    QTest::newRow("table, any letter case") << "dump.vz" << "PARTS" << 0
        << QStringLiteral("Name,Value,Price,Placed,Fitted,Count\n"
                          "\"R1, 10k\",0.1,1.25,2023-03-15T18:00:00,1,-3\n"
                          "\"say \"\"hi\"\"\",1e+21,-0.0001,,0,\n"
                          "\"two\nlines\",-0,,1899-12-30T00:00:00,1,0\n"
                          "\"\",,,,0,\n"
                          "电阻 Ω,2.5,0,,0,7\n")
        << "";
    QTest::newRow("unknown table")  << "dump.vz"    << "Nails" << 2 << "" << "'dump.vz' has no table 'Nails'\n";
    QTest::newRow("not a database") << "bad.vz"     << "pin"   << 2 << "" << "'bad.vz' is not a Jet database\n";
    QTest::newRow("no such file")   << "missing.vz" << "pin"   << 2 << "" << "'missing.vz' cannot be opened: no such file\n";
    QTest::newRow("a folder")       << "folder.vz"  << "pin"   << 2 << "" << "'folder.vz' is a folder\n";
    QTest::newRow("a pipe")         << "pipe.vz"    << "pin"   << 2 << "" << "'pipe.vz' is not a regular file\n";
    // clang-format on
  }
  // clang-format on

  void dump() {
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QByteArray outBytes;
    QByteArray errBytes;
    {
      QTextStream outStream(&outBytes);
      QTextStream errStream(&errBytes);
      QCOMPARE(RunDumpTable(dir_.filePath(file), table, outStream, errStream), exitCode);
    }
    QCOMPARE(QString::fromUtf8(outBytes), out);
    QCOMPARE(QString::fromUtf8(errBytes), err);
  }

 private:
  QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TableDumpTest)
#include "table_dump_test.moc"
