/*
 * Runs the velmora executable as a separate process through the Velmora helper, then checks its
 * exit code, its error text and the files it writes or leaves alone. initTestCase writes a small
 * board into a temporary folder once, and the slots reuse it. Some slots write their own boards,
 * links or odd files. The data rows expect exit code 0 on success, 1 for a find that matches
 * nothing, and 2 for a usage or file error. Outputs are checked by reading the written PNG, SVG or
 * PDF, by SHA-256 checksums, by lstat and stat through POSIX calls, and by counting coloured
 * pixels.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include "tests/support/board_fixtures.h"
#include "tests/support/odd_files.h"
#include "tests/support/pixels.h"
#include "tests/support/run_velmora.h"
#include "view/find_mark.h"

using namespace velmora;
using namespace velmora::test;

// The viewer's command-line uses, run as a user runs them.
class CommandLineTest : public QObject {
  Q_OBJECT

 private:
  // The temporary folder holds the shared board and most outputs for the whole run, and is removed
  // with the test object.
  QTemporaryDir dir;
  QString board;

 private slots:
  void initTestCase() { board = WriteSmallBoard(dir); }

  void exportsTheFittedBoardTopAndBottom() {
    const QString top = dir.filePath("top.png");
    const QString bottom = dir.filePath("bottom.png");
    // The same board is exported once as the top and once with --bottom, both at 400 by 300.
    QCOMPARE(Velmora({"--export-png", top, "--size", "400x300", board}).exitCode, 0);
    QCOMPARE(Velmora({"--export-png", bottom, "--bottom", "--size", "400x300", board}).exitCode, 0);
    const QImage topImage(top);
    const QImage bottomImage(bottom);
    QCOMPARE(topImage.size(), QSize(400, 300));
    // The outline spans 90 % of the height, centred: red at the middle of its bottom edge.
    const int edge = 150 + qRound(0.45 * 300) - 1;
    bool red = false;
    // Scans two pixels either side of that edge for opaque red, to allow for rounding.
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
    // The limit is 16384 on each side, so 16385 is refused.
    QTest::newRow("size past the limit") << QStringList{"--export", "x.png", "--size", "16385x100", "BOARD"}
                                         << "at most 16384x16384";
    QTest::newRow("dump of an unknown table") << QStringList{"--dump-table", "BOARD", "nothing"}
                                              << "nothing";
  }
  // clang-format on

  void failuresExitWithTwoAndSayWhy() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // BOARD in a row stands for the shared board's real path.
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
    // The "same" row exports straight onto the input's own name.
    QString output = input;
    if (how == "dotdot") {
      QVERIFY(QDir(dir.path()).mkdir("sub"));
      // The path goes through sub/.., so it names the input by another spelling.
      output = dir.path() + "/sub/../" + how + ".vz";
    } else if (how == "hard") {
      output = dir.filePath("hard.png");
      // A hard link shares the input's inode under another name.
      QVERIFY(::link(QFile::encodeName(input).constData(), QFile::encodeName(output).constData()) ==
              0);
    } else if (how == "symbolic") {
      output = dir.filePath("symbolic.png");
      // A symbolic link points at the input.
      QVERIFY(QFile::link(input, output));
    }
    // SHA-256 of the input, or an empty array if it cannot be opened.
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
    // A non-empty checksum shows that the comparison above was not between two failed reads.
    QVERIFY(!before.isEmpty());
  }

  // clang-format off
  void exportOntoWhatIsNotAFileIsRefused_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder")       << "folder" << "is a folder";
    QTest::newRow("pipe")         << "pipe"   << "is not a regular file";
    QTest::newRow("link to pipe") << "link"   << "is not a regular file";
    QTest::newRow("link loop")    << "loop"   << "too many symlinks";
  }
  // clang-format on

  // The output is written only as a regular file or a new name: a device, pipe or folder stays
  // what it is.
  void exportOntoWhatIsNotAFileIsRefused() {
    QFETCH(QString, what);
    QFETCH(QString, message);
    QTemporaryDir outDir;
    const QString out = outDir.filePath("out.png");
    // MakeOddFile puts a folder, a pipe, a link to a pipe or a link loop at the output name.
    QVERIFY(MakeOddFile(what, out));
    struct stat before {};
    // lstat rather than stat, so a link is checked as itself and not as its target.
    QVERIFY(::lstat(QFile::encodeName(out).constData(), &before) == 0);
    const Run run = Velmora({"--export", out, "--size", "100x100", board});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    struct stat after {};
    QVERIFY(::lstat(QFile::encodeName(out).constData(), &after) == 0);
    // The same inode and mode afterwards, so the entry was neither replaced nor turned into a
    // file.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
  }

  // A failed write leaves what was there: the picture goes through a file beside it.
  void exportIntoAMissingFolderLeavesNothing() {
    // The output's folder does not exist, so the write must fail.
    const QString output = dir.filePath("absent/top.png");
    const Run run = Velmora({"--export-png", output, "--size", "100x100", board});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("could not be written"), qPrintable(run.err));
    // Neither the picture nor a leftover beside it is created.
    QVERIFY(!QFileInfo::exists(output));
  }

  // clang-format off
  void exportFailuresSayWhyAndLeaveNoFile_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--export", "OUT.png", "--frob", "BOARD"}
                                    << 2 << "unknown option '--frob'";
    QTest::newRow("find without a value") << QStringList{"--export", "OUT.png", "BOARD", "--find-part"}
                                          << 2 << "--find-part wants a value";
    QTest::newRow("size without a value") << QStringList{"--export", "OUT.png", "--size", "--bottom", "BOARD"}
                                          << 2 << "--size wants a value";
    QTest::newRow("export without a file") << QStringList{"BOARD", "--export"}
                                           << 2 << "--export wants a value";
    QTest::newRow("two finds") << QStringList{"--export", "OUT.png", "--find-part", "U1", "--find-net", "GND", "BOARD"}
                               << 2 << "one find at a time";
    QTest::newRow("two boards") << QStringList{"--export", "OUT.png", "BOARD", "BOARD"}
                                << 2 << "one board FILE";
    QTest::newRow("unknown format") << QStringList{"--export", "OUT.gif", "BOARD"}
                                    << 2 << ".png, .svg or .pdf";
    QTest::newRow("missing board") << QStringList{"--export", "OUT.png", "nowhere.vz"}
                                   << 2 << "nowhere.vz";
    QTest::newRow("part not found") << QStringList{"--export", "OUT.png", "--find-part", "Q99", "BOARD"}
                                    << 1 << "not found: Q99";
    QTest::newRow("pin not found") << QStringList{"--export", "OUT.svg", "--find-pin", "U1.9", "BOARD"}
                                   << 1 << "not found: U1.9";
    QTest::newRow("nail not found") << QStringList{"--export", "OUT.pdf", "--find-nail", "77", "BOARD"}
                                    << 1 << "not found: 77";
    QTest::newRow("net not found") << QStringList{"--export", "OUT.png", "--find-net", "NONE", "BOARD"}
                                   << 1 << "not found: NONE";
    QTest::newRow("folder missing") << QStringList{"--export", "NOWHERE/x.png", "BOARD"}
                                    << 2 << "could not be written";
  }
  // clang-format on

  void exportFailuresSayWhyAndLeaveNoFile() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir outDir;
    arguments.replaceInStrings("BOARD", board);
    // OUT becomes a name inside a fresh folder, so the check below sees any file the run leaves.
    arguments.replaceInStrings("OUT", outDir.filePath("out"));
    // NOWHERE becomes a folder that does not exist.
    arguments.replaceInStrings("NOWHERE", outDir.filePath("missing"));
    const Run run = Velmora(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Usage errors show how it is used; a miss or a file error says only what went wrong.
    QCOMPARE(run.err.contains("usage: velmora --export"),
             exitCode == 2 && !message.contains("nowhere") && !message.contains("written"));
    // The folder must stay empty. Otherwise the names of the files left in it are printed.
    QVERIFY2(QDir(outDir.path()).isEmpty(), qPrintable(QDir(outDir.path()).entryList().join(' ')));
  }

  // clang-format off
  void exportsEachFormatBySuffix_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    // The well-known signatures of PNG, SVG as XML, and PDF.
    QTest::newRow("png") << "view.png" << QByteArray("\x89PNG");
    QTest::newRow("svg") << "view.svg" << QByteArray("<?xml");
    // An upper-case suffix still selects PDF.
    QTest::newRow("pdf") << "view.PDF" << QByteArray("%PDF-");
  }
  // clang-format on

  void exportsEachFormatBySuffix() {
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    const QString out = dir.filePath(name);
    // The net is given in lower case.
    const Run run = Velmora({"--export", out, "--size", "300x200", "--find-net", "gnd", board});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith(start));
  }

  // clang-format off
  void findsMatchStoredNamesWhateverTheirCase_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("part as stored")        << "--find-part" << "Résistance1" << 0;
    // The case is changed in a non-ASCII letter too.
    QTest::newRow("part in other case")    << "--find-part" << "rÉsistance1" << 0;
    QTest::newRow("pin by number")         << "--find-pin"  << "résistance1.2" << 0;
    QTest::newRow("pin by name")           << "--find-pin"  << "Résistance1.b" << 0;
    QTest::newRow("nail in lower case")    << "--find-nail" << "tp1" << 0;
    QTest::newRow("net in lower case")     << "--find-net"  << "sig_a" << 0;
    QTest::newRow("part.pin.pin as ever")  << "--find-part" << "u1.1.2" << 0;
    // The part has no pin named c, so the find misses and exits with 1.
    QTest::newRow("no such pin name")      << "--find-pin"  << "Résistance1.c" << 1;
  }
  // clang-format on

  void findsMatchStoredNamesWhateverTheirCase() {
    QFETCH(QString, option);
    QFETCH(QString, name);
    QFETCH(int, exitCode);
    const QString mixed = WriteBoard(dir, "mixed.vz",
                                     {LayoutTable(SmallOutline()),
                                      PinTable({{2, 6, 1, 1, "1", "GND", "U1", "(T)"},
                                                {3, 6, 2, 1, "2", "GND", "U1", "(T)"},
                                                {5, 4, 1, 1, "a", "Sig_A", "Résistance1", "(T)"},
                                                {6, 4, 2, 2, "b", "GND", "Résistance1", "(B)"}}),
                                      NailTable({{2, 6, "TP1", "GND", "A1", "GND", "(T)"}})});
    const Run run =
        Velmora({"--export", dir.filePath("found.png"), "--size", "200x150", option, name, mixed});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
  }

  // A board and a picture whose names are not UTF-8 are the files named, byte for byte.
  void namesThatAreNotUtf8ReachTheirFiles() {
    QTemporaryDir names;
    const QByteArray folder = QFile::encodeName(names.path());
    // A hard link to the board whose name contains the byte 0xFF, which is not valid UTF-8.
    QVERIFY(::link(QFile::encodeName(board).constData(), (folder + "/n\xff.vz").constData()) == 0);
    QProcess shell;
    shell.setWorkingDirectory(names.path());
    // The shell hands the program the bytes as they are; QProcess would make them UTF-8.
    shell.start("sh", {"-c",
                       "exec \"$0\" --export \"$(printf 'o\\377.png')\" --size 100x100 "
                       "\"$(printf 'n\\377.vz')\"",
                       VELMORA_EXECUTABLE});
    // Waits up to 60 seconds for the export.
    QVERIFY(shell.waitForFinished(60000));
    QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
    struct stat written {};
    // The picture exists under the exact bytes that were passed.
    QVERIFY(::stat((folder + "/o\xff.png").constData(), &written) == 0);
    // No file was written under the name with 0xFF replaced by U+FFFD's UTF-8 bytes.
    QVERIFY(::stat((folder + "/o\xef\xbf\xbd.png").constData(), &written) != 0);
  }

  // What a find found is ringed in the picture, round its place, unless --no-mark.
  void aFoundNailIsRingedUnlessNoMark() {
    const auto ringPixels = [this](const QStringList& extra) {
      const QString out = dir.filePath("ringed.png");
      // An old picture is removed first, so a run that writes nothing cannot be counted.
      QFile::remove(out);
      const Run run =
          Velmora(QStringList{"--export", out, "--size", "400x300", "--find-nail", "1"} + extra +
                  QStringList{board});
      // −1 on failure makes both checks below fail rather than pass.
      if (run.exitCode != 0) return -1;
      const QImage image = QImage(out).convertToFormat(QImage::Format_RGB32);
      // The nail is centred: the ring lies round the middle of the picture.
      return CountColour(image, QRect(150, 100, 100, 100), kFindMarkColor);
    };
    // More than 20 ring pixels with the mark. With --no-mark there must be none.
    QVERIFY(ringPixels({}) > 20);
    QCOMPARE(ringPixels({"--no-mark"}), 0);
  }

  void dumpsATable() {
    const Run run = Velmora({"--dump-table", board, "Nail"});
    QCOMPARE(run.exitCode, 0);
    // The output starts with the Nail table's header row.
    QVERIFY2(run.out.startsWith("X,Y,Nail,Type,Grid,NetName,tb"), qPrintable(run.out));
    // Four lines once trimmed: the header and three rows.
    QCOMPARE(run.out.trimmed().split('\n').size(), 4);
  }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
