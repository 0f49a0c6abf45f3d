/*
 * Runs the velmora executable with --check, as a user would, against boards written once into a
 * temporary directory, and checks the exit status, standard error, the printed report and the CSV
 * file. The data rows name the boards with the words SOUND, WARNED, ERRORED and NOTABOARD and the
 * folder with DIR, and each run replaces these words with real paths. The rows show the exit
 * codes: 0 for a passing board, 1 for error findings or for warnings under --strict, and 2 for a
 * usage or file problem. The CSV is parsed back with the local reader and compared field by field,
 * and a SHA-256 digest shows the board is untouched when --csv names it.
 */
#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

#include "checks/board_checks.h"
#include "tests/checks/fixture_boards.h"
#include "tests/support/run_velmora.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// A reader of RFC 4180 as a spreadsheet reads it: quoted fields may hold commas, quotes (doubled)
// and line breaks. Empty when the text breaks the rules.
std::vector<QStringList> ReadCsv(const QString& text) {
  std::vector<QStringList> rows;
  QStringList row;
  QString field;
  bool quoted = false;
  bool wasQuoted = false;
  // quoted means the scan is inside quotes; wasQuoted means the current field began with a quote,
  // so after its closing quote only a comma or a line break may follow.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        // A lone quote closes the field without adding a character.
        quoted = false;
      }
    } else if (c == '"') {
      // A quote may only open a field: one after unquoted text, or a second quoted section in the
      // same field, makes the whole text invalid.
      if (!field.isEmpty() || wasQuoted) return {};
      quoted = wasQuoted = true;
    } else if (c == ',' || c == '\n') {
      row << field;
      field.clear();
      wasQuoted = false;
      if (c == '\n') rows.push_back(std::exchange(row, {}));
    } else if (c != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') {
      // Text after a closing quote, as in "a"b, is refused.
      if (wasQuoted) return {};
      field += c;
    }
  }
  // Empty text also gives no rows, which the caller treats as a failure because it requires rows
  // to be non-empty.
  if (quoted || !field.isEmpty() || !row.isEmpty()) return {};  // the last line is ended
  return rows;
}

// Returns the SHA-256 of the file's bytes, so a before-and-after comparison shows whether the file
// changed.
QByteArray Digest(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

// "velmora --check", run as a user runs it.
class CheckCommandTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir;
  QString sound;    // no finding
  QString warned;   // a net without a nail
  QString errored;  // two nails too close, with names a CSV must quote

  // The added pin on net D has no nail on its net, which is only a warning: the rows show it fails
  // only under --strict.
  static FixtureBoard Warned() {
    FixtureBoard board;
    board.pins.push_back({800, 800, 1, 1, "1", "D", "U9", "(T)"});
    return board;
  }

  // The nail N,"4" (GND, top) sits 90 mil from fixture nail 1 at (200, 200), and nail 5 at (700,
  // 830.5) is 30.5 from Ü6 at (700, 800), both SIG on the bottom. Ü6 has an empty net, which gives
  // the no-net warning. Commas, quotes and non-ASCII names force CSV quoting and UTF-8.
  static FixtureBoard Errored() {
    FixtureBoard board;
    board.pins.push_back({290, 200, 1, 1, "1", "NET, \"D\"", "U9", "(T)"});
    board.nails.push_back({290, 200, "N,\"4\"", "GND", "B1", "NET, \"D\"", "(T)"});
    board.pins.push_back({700, 800, 1, 2, "1", "Ü", "U8", "(B)"});
    board.nails.push_back({700, 830.5, "5", "SIG", "B2", "Ü", "(B)"});
    board.nails.push_back({700, 800, "Ü6", "SIG", "B3", "", "(B)"});
    return board;
  }

 private slots:
  // Runs once before all test functions, so every row and test uses the same three files.
  void initTestCase() {
    sound = FixtureBoard().Write(dir, "sound.vz");
    warned = Warned().Write(dir, "warned.vz");
    errored = Errored().Write(dir, "errored.vz");
  }

  // clang-format off
  void exitStatusTellsTheVerdict_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");  // on standard error
    QTest::newRow("sound board")           << QStringList{"--check", "SOUND", "--units", "mil"} << 0 << "";
    QTest::newRow("sound, strict")         << QStringList{"--check", "SOUND", "--units", "mil", "--strict"} << 0 << "";
    QTest::newRow("a warning")             << QStringList{"--check", "WARNED", "--units", "mil"} << 0 << "";
    QTest::newRow("a warning, --strict")   << QStringList{"--check", "WARNED", "--strict"} << 1 << "";
    QTest::newRow("an error")              << QStringList{"--check", "ERRORED", "--units", "mil"} << 1 << "";
    // Both close pairs, 90 and 30.5 apart, are at least 30, so the board passes.
    QTest::newRow("looser spacing passes") << QStringList{"--check", "ERRORED", "--units", "mil", "--min-spacing", "30"} << 0 << "";
    // The SIG/GND pair (90) clears GND,SIG,80 and the SIG/SIG pair (30.5) clears 25, so a rule
    // matches its type pair in either order.
    QTest::newRow("a type rule passes")    << QStringList{"--check", "ERRORED", "--units", "mil", "--rule", "GND,SIG,80", "--rule", "SIG,SIG,25"} << 0 << "";
    // With 0.0254 mm per unit, rules are read in mm: 90 units is 2.286 mm, which passes 2.28 but
    // fails 2.29 in the next row, and 30.5 units is 0.7747 mm, which passes 0.77.
    QTest::newRow("rules in mm for a factor") << QStringList{"--check", "ERRORED", "--units", "0.0254", "--rule", "SIG,GND,2.28", "--rule", "SIG,SIG,0.77"} << 0 << "";
    QTest::newRow("rules in mm, one broken") << QStringList{"--check", "ERRORED", "--units", "0.0254", "--rule", "SIG,GND,2.29", "--rule", "SIG,SIG,0.77"} << 1 << "";
    // With no --units the scale is unknown and this board passes, but the next row shows that a
    // limit given in board units still applies: 90 is under 95.
    QTest::newRow("unknown units: no rule") << QStringList{"--check", "ERRORED"} << 0 << "";
    QTest::newRow("unknown units, a rule in board units") << QStringList{"--check", "ERRORED", "--min-spacing", "95"} << 1 << "";
    QTest::newRow("missing board")         << QStringList{"--check", "nowhere.vz"} << 2 << "nowhere.vz' cannot be opened: no such file";
    QTest::newRow("not a board")           << QStringList{"--check", "NOTABOARD"} << 2 << "notaboard.vz";
    QTest::newRow("no board")              << QStringList{"--check"} << 2 << "--check wants the board FILE";
    QTest::newRow("bad units")             << QStringList{"--check", "SOUND", "--units", "cm"} << 2 << "'cm' is not a unit";
    QTest::newRow("units twice")           << QStringList{"--check", "SOUND", "--units", "mm", "--units", "mm"} << 2 << "--units is given twice";
    QTest::newRow("negative spacing")      << QStringList{"--check", "SOUND", "--min-spacing", "-1"} << 2 << "--min-spacing wants a distance";
    QTest::newRow("bad rule")              << QStringList{"--check", "SOUND", "--rule", "SIG,1.5"} << 2 << "--rule wants TYPEA,TYPEB,D";
    QTest::newRow("missing value")         << QStringList{"--check", "SOUND", "--min-edge"} << 2 << "--min-edge wants a value";
    QTest::newRow("unknown option")        << QStringList{"--check", "SOUND", "--fast"} << 2 << "unknown option '--fast'";
    QTest::newRow("two boards")            << QStringList{"--check", "SOUND", "WARNED"} << 2 << "one board FILE only";
    QTest::newRow("CSV into a folder")     << QStringList{"--check", "SOUND", "--csv", "DIR"} << 2 << "is a folder";
    QTest::newRow("CSV in a missing folder") << QStringList{"--check", "SOUND", "--csv", "DIR/no/such/x.csv"} << 2 << "could not be written";
  }
  // clang-format on

  void exitStatusTellsTheVerdict() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // The non-board file is rewritten for every row, with a few bytes that are not a Jet file.
    QFile notABoard(dir.filePath("notaboard.vz"));
    QVERIFY(notABoard.open(QIODevice::WriteOnly) && notABoard.write("not a Jet file") > 0);
    notABoard.close();
    // Replacement runs on substrings of every argument, so "DIR/no/such/x.csv" becomes a path
    // under the temporary folder.
    arguments.replaceInStrings("SOUND", sound)
        .replaceInStrings("WARNED", warned)
        .replaceInStrings("ERRORED", errored)
        .replaceInStrings("NOTABOARD", notABoard.fileName())
        .replaceInStrings("DIR", dir.path());
    const Run run = Velmora(arguments);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    if (message.isEmpty()) {
      // A row with no message expects standard error to be completely empty.
      QCOMPARE(run.err, QString());
    } else {
      QVERIFY2(run.err.contains(message), qPrintable(run.err));
      // A usage or file error prints nothing on standard output.
      if (exitCode == 2) QCOMPARE(run.out, QString());
    }
  }

  // The printed report: the counts, then a line a finding with distances in the chosen unit.
  void printsCountsAndFindings() {
    const Run run = Velmora({"--check", errored, "--units", "0.0254"});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.out.split('\n');
    // The fixture's 3 nails plus Errored's 3 make 6: top holds nails 1, 2 and N,"4"; the bottom
    // holds 3, 5 and Ü6. The only GND nail is N,"4" on top.
    QVERIFY2(lines.contains("nails: 6 (top 3, bottom 3)"), qPrintable(run.out));
    QVERIFY2(lines.contains("  type GND: top 1, bottom 0"), qPrintable(run.out));
    QVERIFY2(lines.contains("  type SIG: top 2, bottom 3"), qPrintable(run.out));
    // Two spacing pairs are errors and the nail without a net is the single warning.
    QVERIFY2(lines.contains("findings: 2 errors, 1 warnings"), qPrintable(run.out));
    // Coordinates stay in board units, while distances are shown in mm: 90 × 0.0254 = 2.286 mm
    // against a limit of 100 units, which is 2.54 mm.
    QVERIFY2(lines.contains("error spacing: nails 1 at (200, 200) and N,\"4\" at (290, 200) "
                            "(top, SIG/GND) are 2.286 mm apart, under 2.54 mm"),
             qPrintable(run.out));
    QVERIFY2(lines.contains("warning no-net: nail Ü6 (bottom) at (700, 800) has no net"),
             qPrintable(run.out));
  }

  // The CSV holds what the checks found, read back by an RFC 4180 reader: the file's own
  // coordinates (y as stored), distances in board units, names quoted where they must be.
  void csvRoundTrips() {
    const QString csv = dir.filePath("findings.csv");
    const Run run = Velmora({"--check", errored, "--units", "0.0254", "--csv", csv});
    QCOMPARE(run.exitCode, 1);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The header is checked on the raw bytes, which pins the exact column order and the LF line
    // end.
    QVERIFY(bytes.startsWith("check,severity,name,side,x,y,other,distance,limit,detail\n"));
    const std::vector<QStringList> rows = ReadCsv(QString::fromUtf8(bytes));
    QVERIFY2(!rows.empty(), bytes.constData());

    // Checks the raw encoding as well: the name is quoted and its quotes are doubled.
    QVERIFY2(bytes.contains(",\"N,\"\"4\"\"\","), bytes.constData());
    // Even with --units 0.0254, distances and limits stay in board units (90 and 100, 30.5 and
    // 100), and y is kept as stored, so 830.5 is not flipped.
    const std::vector<QStringList> expected = {
        {"check", "severity", "name", "side", "x", "y", "other", "distance", "limit", "detail"},
        {"no-net", "warning", "Ü6", "bottom", "700", "800", "", "", "", ""},
        {"spacing", "error", "1", "top", "200", "200", "N,\"4\"", "90", "100", "SIG/GND"},
        {"spacing", "error", "5", "bottom", "700", "830.5", "Ü6", "30.5", "100", "SIG/SIG"},
    };
    // Compares every field and the order of the rows.
    QCOMPARE(rows, expected);
  }

  // However the CSV names the board file, the board is left as it was.
  void csvOverTheBoardIsRefused() {
    const QByteArray before = Digest(errored);
    // The path reaches the board through "/./", so the refusal must recognise the file whatever
    // spelling names it.
    const Run run = Velmora({"--check", errored, "--csv", dir.path() + "/./" + "errored.vz"});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("would overwrite the board file"), qPrintable(run.err));
    // An equal digest shows the board's bytes were not touched.
    QCOMPARE(Digest(errored), before);
  }
};

QTEST_GUILESS_MAIN(CheckCommandTest)
#include "check_command_test.moc"
