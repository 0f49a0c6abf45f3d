/*
 * Checks BoardUnits with Qt Test's data-driven slots: each *_data slot declares typed columns and
 * named rows, and the slot of the same name runs once per row, fetching its values with QFETCH.
 * Parsing is checked both for what it accepts and for the error text it gives back. Conversions go
 * through ConvertDistance, a factor's values are reported in millimetres, and units are stored per
 * board file in an INI-format QSettings inside a temporary directory owned by the test object.
 */
#include "model/board_units.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

// Lets QTest::addColumn<BoardUnits> and QFETCH carry BoardUnits values in data rows; the
// convertsDistances table needs this to build.
Q_DECLARE_METATYPE(BoardUnits)

// What a board's coordinates are in: read from text, converted, kept per board file.
class BoardUnitsTest : public QObject {
  Q_OBJECT

 private:
  // Holds units.ini for the settings test and is removed with its contents when the test object is
  // destroyed.
  QTemporaryDir dir;

 private slots:
  // clang-format off
  void parsesUnitsAndFactors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("mmPerUnit");
    QTest::addColumn<QString>("reported");
    // A named unit is reported under its lowercase name, while a bare number is a millimetre
    // factor and is reported as "mm". The reported column of the invalid rows is never read,
    // because the slot returns before fetching it.
    QTest::newRow("mm")             << "mm"    << true  << 1.0    << "mm";
    QTest::newRow("mil")            << "mil"   << true  << 0.0254 << "mil";
    // Case does not matter: "Inch" parses to 25.4 mm per unit and is reported back as "inch".
    QTest::newRow("inch, any case") << "Inch"  << true  << 25.4   << "inch";
    QTest::newRow("factor")         << "0.001" << true  << 0.001  << "mm";
    QTest::newRow("factor, exponent") << "1e-2" << true << 0.01   << "mm";
    // Only a positive, finite number is accepted as a factor: zero, a negative value, infinity and
    // NaN are refused, just like an unknown word such as "cm" or the empty text.
    QTest::newRow("zero")           << "0"     << false << 0.0    << "";
    QTest::newRow("negative")       << "-1"    << false << 0.0    << "";
    QTest::newRow("infinite")       << "inf"   << false << 0.0    << "";
    QTest::newRow("not a number")   << "nan"   << false << 0.0    << "";
    QTest::newRow("a word")         << "cm"    << false << 0.0    << "";
    QTest::newRow("empty")          << ""      << false << 0.0    << "";
  }
  // clang-format on

  void parsesUnitsAndFactors() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, mmPerUnit);
    QFETCH(QString, reported);
    QString error;
    const std::optional<BoardUnits> units = BoardUnits::Parse(text, &error);
    // The optional's presence is the verdict, so a parse that succeeds on an invalid row fails
    // here before any value is read.
    QCOMPARE(units.has_value(), valid);
    if (!valid) {
      // For "cm" the error must contain "'cm'" and "mm, mil, inch"; on failure the actual message
      // is printed.
      QVERIFY2(error.contains("'" + text + "'") && error.contains("mm, mil, inch"),
               qPrintable(error));
      return;
    }
    // QCOMPARE compares doubles with qFuzzyCompare, so 0.0254 does not have to match to the last
    // bit.
    QCOMPARE(units->millimetresPerUnit(), mmPerUnit);
    QCOMPARE(units->ReportedName(), reported);
    // The text form reads back as the same units.
    QCOMPARE(BoardUnits::Parse(units->ToText()), units);
  }

  // clang-format off
  void convertsDistances_data() {
    QTest::addColumn<BoardUnits>("from");
    QTest::addColumn<BoardUnits>("to");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("converted");
    // 2.54 mm at 0.0254 mm per mil gives 2.54 / 0.0254 = 100 mil.
    QTest::newRow("mm to mil")       << BoardUnits::Millimetres() << BoardUnits::Mils() << 2.54 << 100.0;
    QTest::newRow("mil to mm")       << BoardUnits::Mils() << BoardUnits::Millimetres() << 100.0 << 2.54;
    // 0.1 inch is 0.1 × 25.4 = 2.54 mm, which is 100 mil.
    QTest::newRow("inch to mil")     << BoardUnits::Inches() << BoardUnits::Mils() << 0.1 << 100.0;
    // Factor returns an optional, dereferenced here; 2.54 mm at 0.01 mm per unit gives 254 units.
    QTest::newRow("mm to a factor")  << BoardUnits::Millimetres() << *BoardUnits::Factor(0.01) << 2.54 << 254.0;
    // Board units of unknown scale have no millimetre size, so the number passes unchanged: 7
    // stays 7.
    QTest::newRow("board units stay") << BoardUnits() << BoardUnits::Mils() << 7.0 << 7.0;
  }
  // clang-format on

  void convertsDistances() {
    QFETCH(BoardUnits, from);
    QFETCH(BoardUnits, to);
    QFETCH(double, distance);
    QFETCH(double, converted);
    const std::optional<double> result = ConvertDistance(distance, from, to);
    QVERIFY(result.has_value());
    QCOMPARE(*result, converted);
  }

  // The reverse of the last row: a millimetre distance cannot be placed on a board of unknown
  // scale, so the result is empty rather than a number.
  void aPhysicalDistanceMeansNothingOnABoardOfUnknownScale() {
    QVERIFY(!ConvertDistance(2.54, BoardUnits::Millimetres(), BoardUnits()).has_value());
  }

  void aFactorIsReportedInMillimetres() {
    const BoardUnits units = *BoardUnits::Factor(0.5);
    // At 0.5 mm per unit, 3 units are reported as 1.5 mm, while mils and board units report their
    // own numbers unchanged.
    QCOMPARE(units.ToReported(3), 1.5);
    QCOMPARE(units.ReportedUnits(), BoardUnits::Millimetres());
    QCOMPARE(BoardUnits::Mils().ToReported(3), 3.0);
    QCOMPARE(BoardUnits().ToReported(3), 3.0);
    QCOMPARE(BoardUnits().ReportedName(), QString("board units"));
  }

  void unitsAreKeptPerBoardFile() {
    QSettings settings(dir.filePath("units.ini"), QSettings::IniFormat);
    // A path with non-ASCII letters, spaces and a comma must still get a key of its own.
    const QString first = "/boards/Ünïcode board, 1.vz";
    const QString second = "/boards/other/board.vz";
    QVERIFY(BoardUnitsSettingsKey(first) != BoardUnitsSettingsKey(second));
    // "." and ".." are resolved before the key is made, so two spellings of one file share a
    // single entry.
    QCOMPARE(BoardUnitsSettingsKey("/boards/./x/../board.vz"),
             BoardUnitsSettingsKey("/boards/board.vz"));
    WriteBoardUnits(settings, first, *BoardUnits::Factor(0.001));
    WriteBoardUnits(settings, second, BoardUnits::Mils());
    // Flushes the writes to the file, so the second QSettings object below reads them from disk.
    settings.sync();

    QSettings again(dir.filePath("units.ini"), QSettings::IniFormat);
    QCOMPARE(ReadBoardUnits(again, first), *BoardUnits::Factor(0.001));
    QCOMPARE(ReadBoardUnits(again, second), BoardUnits::Mils());
    // A board that was never written reads back as board units.
    QCOMPARE(ReadBoardUnits(again, "/never/seen.vz"), BoardUnits());
    // Board units are what an unknown board has: keeping them forgets the entry.
    WriteBoardUnits(again, second, BoardUnits());
    QVERIFY(!again.contains(BoardUnitsSettingsKey(second)));
    QCOMPARE(ReadBoardUnits(again, second), BoardUnits());
    // A stored value that does not parse also falls back to board units instead of failing.
    again.setValue(BoardUnitsSettingsKey(second), "furlong");
    QCOMPARE(ReadBoardUnits(again, second), BoardUnits());
  }
};

// Builds main() around a QCoreApplication, so no GUI platform is needed.
QTEST_GUILESS_MAIN(BoardUnitsTest)
#include "board_units_test.moc"
