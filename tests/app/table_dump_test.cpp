// The CSV table dump: exact output for a small table, exit code 2 with the reader's message for
// every way the file or the table can be wrong and with the reason for every way the output can
// refuse the rows, and one row held at a time whatever the table.
#include "app/table_dump.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "jet/writer/jet_writer.h"
#include "tests/support/jet_pages.h"

using namespace velmora;

namespace {

// Takes `room` bytes, then refuses every write as a full disk does.
class FillingDevice : public QIODevice {
 public:
  explicit FillingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
  QByteArray written;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (written.size() + size > room_) {
      setErrorString(QStringLiteral("Disk quota exceeded"));
      return -1;
    }
    written.append(data, size);
    return size;
  }

 private:
  qint64 room_;
};

// Counts what it is given and keeps none of it.
class CountingDevice : public QIODevice {
 public:
  CountingDevice() { open(QIODevice::WriteOnly); }
  qint64 bytes = 0;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 size) override {
    bytes += size;
    return size;
  }
};

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Where the dump's rows go: the output as the shell hands it over, or a device of the test's.
enum class Output { kDevFullByName, kDevFullAsCStream, kNeverOpened, kFillsAfter64k };

}  // namespace

Q_DECLARE_METATYPE(Output)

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
    JetWriterTable many;
    many.name = QStringLiteral("Many");
    many.columns = {{QStringLiteral("N"), JetType::kInt32, 0},
                    {QStringLiteral("Label"), JetType::kText, 40}};
    for (int i = 0; i < 10000; ++i) {
      many.rows.push_back({std::int32_t{i}, QStringLiteral("row number %1").arg(i)});
    }
    WriteJetFile(dir_.filePath(QStringLiteral("many.vz")), {many});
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

  // clang-format off
  void outputRefused_data() {
    QTest::addColumn<Output>("output");
    QTest::addColumn<QString>("reason");
    QTest::newRow("/dev/full by name")      << Output::kDevFullByName   << "No space left on device";
    QTest::newRow("/dev/full as stdout is") << Output::kDevFullAsCStream << "No space left on device";
    QTest::newRow("an output never opened") << Output::kNeverOpened     << "it is not open";
    QTest::newRow("full after 64 kB")       << Output::kFillsAfter64k   << "Disk quota exceeded";
  }
  // clang-format on

  // Rows the output refuses are not a dump: exit code 2 with the reason, never 0 with a cut
  // table. The table's CSV is some 200 kB, so that the output refuses it partway.
  void outputRefused() {
    QFETCH(Output, output);
    QFETCH(QString, reason);
    QFile file(QStringLiteral("/dev/full"));
    std::unique_ptr<FILE, int (*)(FILE*)> stream(nullptr, &std::fclose);
    FillingDevice filling(64 * 1024);
    std::unique_ptr<QTextStream> out;
    switch (output) {
      case Output::kDevFullByName:
        QVERIFY(file.open(QIODevice::WriteOnly));
        out = std::make_unique<QTextStream>(&file);
        break;
      case Output::kDevFullAsCStream:
        stream.reset(std::fopen("/dev/full", "w"));
        QVERIFY(stream != nullptr);
        out = std::make_unique<QTextStream>(stream.get(), QIODevice::WriteOnly);
        break;
      case Output::kNeverOpened:
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("device not open"));
        out = std::make_unique<QTextStream>(&file);
        break;
      case Output::kFillsAfter64k: out = std::make_unique<QTextStream>(&filling); break;
    }
    QByteArray errBytes;
    QTextStream err(&errBytes);
    QCOMPARE(
        RunDumpTable(dir_.filePath(QStringLiteral("many.vz")), QStringLiteral("Many"), *out, err),
        2);
    QCOMPARE(QString::fromUtf8(errBytes),
             "'many.vz': table 'Many': the output cannot be written: " + reason + "\n");
    if (output == Output::kFillsAfter64k) {
      QVERIFY(filling.written.startsWith("N,Label\n0,row number 0\n"));
      QVERIFY(filling.written.size() <= 64 * 1024);
    }
  }

  // The rows go out as they are read: a table of 8 million NULL values (32,000 rows of 250
  // columns) in a file of 8 MB takes a row's memory, where holding its values takes 256 MB.
  void oneRowAtATime() {
    JetWriterTable t;
    t.name = QStringLiteral("Wide");
    for (int c = 0; c < 250; ++c) {
      t.columns.push_back({QStringLiteral("c%1").arg(c), JetType::kInt32, 0});
    }
    QByteArray bytes = WriteJetDatabase({t});
    test::AppendNullRows(bytes, 3, 32, 1000);
    const QString path = dir_.filePath(QStringLiteral("wide.vz"));
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QCOMPARE(file.write(bytes), bytes.size());
      QVERIFY(file.resize(qint64{8} << 20));
    }
    const long before = PeakKilobytes();
    CountingDevice counting;
    QTextStream out(&counting);
    QByteArray errBytes;
    QTextStream err(&errBytes);
    QCOMPARE(RunDumpTable(path, QStringLiteral("Wide"), out, err), 0);
    QCOMPARE(QString::fromUtf8(errBytes), QString());
    // The header, then 32,000 lines of 249 commas; a name's comma stands for the header's end.
    qint64 header = 0;
    for (int c = 0; c < 250; ++c) header += QStringLiteral("c%1,").arg(c).size();
    QCOMPARE(counting.bytes, header + 32000 * 250);
    // A sanitized build holds freed memory for a while: some 80 MB of the output's buffers here.
    const long grown = PeakKilobytes() - before;
    QVERIFY2(grown < 128 * 1024, qPrintable(QStringLiteral("the peak grew by %1 kB").arg(grown)));
  }

 private:
  QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TableDumpTest)
#include "table_dump_test.moc"
