#include <unistd.h>

#include <QCryptographicHash>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include "tests/support/board_fixtures.h"
#include "tests/support/run_velmora.h"

using namespace velmora;
using namespace velmora::test;

// The viewer's command-line uses, run as a user runs them.
class CommandLineTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir;
  QString board;

 private slots:
  void initTestCase() { board = WriteSmallBoard(dir); }

  void exportsTheFittedBoardTopAndBottom() {
    const QString top = dir.filePath("top.png");
    const QString bottom = dir.filePath("bottom.png");
    QCOMPARE(Velmora({"--export-png", top, "--size", "400x300", board}).exitCode, 0);
    QCOMPARE(Velmora({"--export-png", bottom, "--bottom", "--size", "400x300", board}).exitCode, 0);
    const QImage topImage(top);
    const QImage bottomImage(bottom);
    QCOMPARE(topImage.size(), QSize(400, 300));
    // The outline spans 90 % of the height, centred: red at the middle of its bottom edge.
    const int edge = 150 + qRound(0.45 * 300) - 1;
    bool red = false;
    for (int y = edge - 2; y <= edge + 2; ++y) red |= topImage.pixel(200, y) == 0xFFFF0000u;
    QVERIFY(red);
    // The two sides show different pins.
    QVERIFY(topImage != bottomImage);
  }

  // clang-format off
  void failuresExitWithTwoAndSayWhy_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing board") << QStringList{"--export-png", "x.png", "nowhere.vz"}
                                   << "nowhere.vz";
    QTest::newRow("bad size") << QStringList{"--export-png", "x.png", "--size", "big", "b.vz"}
                              << "--size";
    QTest::newRow("dump of an unknown table") << QStringList{"--dump-table", "BOARD", "nothing"}
                                              << "nothing";
  }
  // clang-format on

  void failuresExitWithTwoAndSayWhy() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    arguments.replaceInStrings("BOARD", board);
    const Run run = Velmora(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
  }

  // clang-format off
  void exportOverItsInputIsRefused_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("same name")     << "same";
    QTest::newRow("through ..")    << "dotdot";
    QTest::newRow("hard link")     << "hard";
    QTest::newRow("symbolic link") << "symbolic";
  }
  // clang-format on

  // However the output names the board file, the export leaves it as it was.
  void exportOverItsInputIsRefused() {
    QFETCH(QString, how);
    const QString input = WriteSmallBoard(dir, how + ".vz");
    QString output = input;
    if (how == "dotdot") {
      QVERIFY(QDir(dir.path()).mkdir("sub"));
      output = dir.path() + "/sub/../" + how + ".vz";
    } else if (how == "hard") {
      output = dir.filePath("hard.png");
      QVERIFY(::link(QFile::encodeName(input).constData(), QFile::encodeName(output).constData()) ==
              0);
    } else if (how == "symbolic") {
      output = dir.filePath("symbolic.png");
      QVERIFY(QFile::link(input, output));
    }
    const auto checksum = [&input] {
      QFile file(input);
      return file.open(QIODevice::ReadOnly)
                 ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                 : QByteArray();
    };
    const QByteArray before = checksum();
    const Run run = Velmora({"--export-png", output, "--size", "100x100", input});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("would overwrite the board file"), qPrintable(run.err));
    QCOMPARE(checksum(), before);
    QVERIFY(!before.isEmpty());
  }

  // A failed write leaves what was there: the picture goes through a file beside it.
  void exportIntoAMissingFolderLeavesNothing() {
    const QString output = dir.filePath("absent/top.png");
    const Run run = Velmora({"--export-png", output, "--size", "100x100", board});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("could not be written"), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(output));
  }

  void dumpsATable() {
    const Run run = Velmora({"--dump-table", board, "Nail"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("X,Y,Nail,Type,Grid,NetName,tb"), qPrintable(run.out));
    QCOMPARE(run.out.trimmed().split('\n').size(), 4);
  }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
