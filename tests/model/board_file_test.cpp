/*
 * Tests board-file loading from end to end. Fixture helpers write Jet databases into a temporary
 * directory, ReadBoardFile reads them into BoardFileData, and FitBoard scales that data to a
 * canvas. The tests check how pins, parts and nails split by side, how part boxes group, the
 * fitting arithmetic, value conversions and the text of each BoardFileError. Data-driven tests
 * number their file names with a static counter, because every row writes into the same directory.
 * sys/resource.h supplies getrusage for the peak-memory check on a 5 GB sparse file.
 */
#include <sys/resource.h>

#include <QtTest>
#include <limits>

#include "model/board_loader.h"
#include "tests/support/board_fixtures.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Every column built here carries 50 as its third member.
JetWriterColumn Column(const QString& name, JetType type) { return {name, type, 50}; }

// A table whose columns are given by name and type, rows of values.
JetWriterTable Table(const QString& name, std::vector<JetWriterColumn> columns,
                     std::vector<std::vector<JetValue>> rows) {
  JetWriterTable table;
  table.name = name;
  table.columns = std::move(columns);
  table.rows = std::move(rows);
  return table;
}

// Gives "PART.NAME" for each pin, in list order, so that whole pin lists compare as strings.
QStringList Names(const std::vector<PinRow>& pins) {
  QStringList names;
  for (const PinRow& p : pins) names << p.part + "." + p.name;
  return names;
}

// "NAME x1..x2 y1..y2" of each group.
QStringList Boxes(const std::vector<PartGroup>& groups) {
  QStringList boxes;
  for (const PartGroup& g : groups) {
    boxes << QString("%1 %2..%3 %4..%5").arg(g.name).arg(g.x1).arg(g.x2).arg(g.y1).arg(g.y2);
  }
  return boxes;
}

using Tables = std::vector<JetWriterTable>;

}  // namespace

// Registers both types so that they can serve as test data columns and be fetched with QFETCH.
Q_DECLARE_METATYPE(Tables)
Q_DECLARE_METATYPE(velmora::JetValue)

class BoardFileTest : public QObject {
  Q_OBJECT

 private:
  // One temporary directory is shared by every test in this object, and files written earlier stay
  // there until it is removed.
  QTemporaryDir dir;

 private slots:
  // clang-format off
  void resultSetsOfACompleteBoard_data() {
    // The value is passed to WriteBoard as the Jet version: 4 for an Access 2000 file and 3 for an
    // Access 97 file.
    QTest::addColumn<int>("jetVersion");
    QTest::newRow("Access 2000 file") << 4;
    QTest::newRow("Access 97 file") << 3;
  }
  // clang-format on

  void resultSetsOfACompleteBoard() {
    QFETCH(int, jetVersion);
    const BoardFileData data = ReadBoardFile(WriteBoard(
        dir, QString("small%1.vz").arg(jetVersion),
        {LayoutTable(SmallOutline()), PinTable(SmallPins()), NailTable(SmallNails())}, jetVersion));
    QCOMPARE(data.xmin, 0.0);
    QCOMPARE(data.xmax, 10.0);
    QCOMPARE(data.ymin, -8.0);  // of the negated y
    QCOMPARE(data.ymax, 0.0);
    QCOMPARE(data.layout.size(), size_t{5});
    QCOMPARE(data.layout[0].r, 0.5);
    // Layer 0 on both sides, Layer 3 on neither.
    QCOMPARE(Names(data.topPins), (QStringList{"U1.1", "U1.2", "J1.1"}));
    QCOMPARE(Names(data.bottomPins), (QStringList{"J1.1", "R7.1", "R7.2"}));
    QCOMPARE(data.bottomPins[0].layer, std::int16_t{0});
    // The Layer 3 pin still makes its part's box; a single pin gives a point box.
    QCOMPARE(data.topParts.size(), size_t{3});
    // Parts come out in name order here: J1, U1, then X9.
    QCOMPARE(data.topParts[0].name, QString("J1"));
    QCOMPARE(data.topParts[1].name, QString("U1"));
    QCOMPARE(data.topParts[1].x1, 2.0);
    QCOMPARE(data.topParts[1].x2, 3.0);
    QCOMPARE(data.topParts[1].y1, -6.0);
    QCOMPARE(data.topParts[1].y2, -6.0);
    QCOMPARE(data.topParts[2].name, QString("X9"));
    QCOMPARE(data.topParts[2].x1, data.topParts[2].x2);
    QCOMPARE(data.bottomParts.size(), size_t{1});
    QCOMPARE(data.bottomParts[0].x2, 7.5);
    QCOMPARE(data.topNails.size(), size_t{1});
    QCOMPARE(data.bottomNails.size(), size_t{2});
    QCOMPARE(data.bottomNails[1].nail, QString("3"));
    QCOMPARE(data.bottomNails[1].grid, QString("B5"));
  }

  // clang-format off
  void partsGroupAsTheDatabaseGroupsText_data() {
    // Each string is split at spaces into part, tb, x and y. Boxes are compared after y is
    // negated, so a pin at y 1 and one at y 2 give y -2..-1.
    QTest::addColumn<QStringList>("pins");  // "PART TB X Y" in stored order
    QTest::addColumn<QStringList>("top");
    QTest::addColumn<QStringList>("bottom");
    QTest::newRow("letter case aside, first spelling names") << QStringList{"U1 (T) 1 1", "u1 (T) 3 2"}
        << QStringList{"U1 1..3 -2..-1"} << QStringList{};
    QTest::newRow("a part's pins apart") << QStringList{"U1 (T) 1 1", "R2 (T) 5 5", "U1 (T) 3 2"}
        << QStringList{"R2 5..5 -5..-5", "U1 1..3 -2..-1"} << QStringList{};
    // This order is the one that names folded to lower case give. '_' sorts after 'A' but before
    // 'a', so "_x" comes before "A1".
    QTest::newRow("in order of folded names") << QStringList{"B1 (T) 1 1", "a2 (T) 2 2", "_x (T) 3 3", "A1 (T) 4 4"}
        << QStringList{"_x 3..3 -3..-3", "A1 4..4 -4..-4", "a2 2..2 -2..-2", "B1 1..1 -1..-1"} << QStringList{};
    QTest::newRow("sides apart, tb in any case") << QStringList{"U1 (t) 1 1", "U1 (B) 2 2", "u1 (b) 3 3", "U1 (T) 4 4"}
        << QStringList{"U1 1..4 -4..-1"} << QStringList{"U1 2..3 -3..-2"};
    QTest::newRow("letters beyond ASCII") << QStringList{"\u00C41 (T) 1 1", "\u00E41 (T) 2 2"}
        << QStringList{"\u00C41 1..2 -2..-1"} << QStringList{};
    // A tb that names neither side puts its pin on no side, and U1 then gets no box at all.
    QTest::newRow("tb naming no side") << QStringList{"U1 (X) 1 1", "U2 (T) 2 2"}
        << QStringList{"U2 2..2 -2..-2"} << QStringList{};
  }
  // clang-format on

  // Part boxes group pins by part name as the database compares text: without regard to case.
  void partsGroupAsTheDatabaseGroupsText() {
    QFETCH(QStringList, pins);
    QFETCH(QStringList, top);
    QFETCH(QStringList, bottom);
    std::vector<BoardPinRow> rows;
    for (const QString& pin : pins) {
      const QStringList f = pin.split(' ');
      // Every pin gets layer 1, pin number 1, name "1" and net "N". Only position, part and tb
      // vary between rows.
      rows.push_back({f[2].toDouble(), f[3].toDouble(), 1, 1, "1", "N", f[0], f[1]});
    }
    // Numbers each data row's file, because the shared directory keeps files from earlier rows.
    static int written = 0;
    const BoardFileData data =
        ReadBoardFile(WriteBoard(dir, QString("parts%1.vz").arg(++written),
                                 {LayoutTable(SmallOutline()), PinTable(rows), NailTable({})}));
    QCOMPARE(Boxes(data.topParts), top);
    QCOMPARE(Boxes(data.bottomParts), bottom);
  }

  // clang-format off
  void layerChoosesTheSides_data() {
    QTest::addColumn<JetValue>("layer");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("bottom");
    // Only 0, 1 and 2 name sides. Every other number and a null put the pin on neither side.
    QTest::newRow("0: both sides")    << JetValue(std::int16_t{0})      << true  << true;
    QTest::newRow("1: top")           << JetValue(std::int16_t{1})      << true  << false;
    QTest::newRow("2: bottom")        << JetValue(std::int16_t{2})      << false << true;
    QTest::newRow("3: neither")       << JetValue(std::int16_t{3})      << false << false;
    QTest::newRow("-1: neither")      << JetValue(std::int16_t{-1})     << false << false;
    QTest::newRow("-32768: neither")  << JetValue(std::int16_t{-32768}) << false << false;
    QTest::newRow("null: neither")    << JetValue()                     << false << false;
  }
  // clang-format on

  // A pin shows on the sides its Layer names, as the database compares: a null layer equals no
  // number, so its pin is on neither side and the board loads; its part still has its box.
  void layerChoosesTheSides() {
    QFETCH(JetValue, layer);
    QFETCH(bool, top);
    QFETCH(bool, bottom);
    JetWriterTable pins =
        PinTable({{2, 6, 1, 1, "1", "GND", "U1", "(T)"}, {3, 6, 2, 1, "2", "VCC", "U1", "(T)"}});
    // Index 3 is the Layer column, so this changes only the second pin, U1.2.
    pins.rows[1][3] = layer;
    static int written = 0;
    BoardFileData data;
    // Catches a load error and reports its message as the test failure, instead of letting the
    // exception escape the test.
    try {
      data =
          ReadBoardFile(WriteBoard(dir, QString("layer%1.vz").arg(++written),
                                   {LayoutTable(SmallOutline()), pins, NailTable(SmallNails())}));
    } catch (const BoardFileError& error) {
      QFAIL(qPrintable(error.message()));
    }
    // U1.1 has layer 1, so it is on top in every row. Only U1.2 moves.
    const QStringList onTop = top ? QStringList{"U1.1", "U1.2"} : QStringList{"U1.1"};
    const QStringList onBottom = bottom ? QStringList{"U1.2"} : QStringList{};
    QCOMPARE(Names(data.topPins), onTop);
    QCOMPARE(Names(data.bottomPins), onBottom);
    // The box still spans both pins, x 2..3 at negated y -6, even when U1.2 is on no side.
    QCOMPARE(Boxes(data.topParts), QStringList{"U1 2..3 -6..-6"});
  }

  void fitPutsTheBoardWhereTheFormulaSays() {
    const BoardFileData data = ReadBoardFile(WriteSmallBoard(dir));
    BoardModel settings;
    // Canvas 9000 x 6000: ratios 900 and 750, the height's is smaller.
    const LoadedBoard board = FitBoard(data, 9000, 6000, settings, "small.vz");
    QCOMPARE(board.scale, 675);  // round(0.9 * 750)
    // The extents are the canvas divided by the chosen ratio: 9000 / 750 = 12 and 6000 / 750 = 8.
    QCOMPARE(board.boardExtentX, 12.0);
    QCOMPARE(board.boardExtentY, 8.0);
    // The reference point is the scaled centre of the data, x 5 on 0..10 and negated y -4 on
    // -8..0.
    QCOMPARE(board.boardRefX, 675 * 5.0);
    QCOMPARE(board.boardRefY, 675 * -4.0);
    QCOMPARE(board.topPins[0].x, 2 * 675.0);
    QCOMPARE(board.topPins[0].y, -6 * 675.0);
    QCOMPARE(board.topPins[0].color, settings.pinColor);
    // Part boxes grow by d on each side. d is 1.1, taken as a float, times the scale over 130,
    // about 5.71 at scale 675.
    const double d = static_cast<double>(1.1f) * 675 / 130;
    QCOMPARE(board.topParts[1].x1, 2 * 675.0 - d);
    QCOMPARE(board.topParts[1].y2, -6 * 675.0 + d);
    // A single-pin part is a square of side 2d.
    QCOMPARE(board.topParts[2].x2 - board.topParts[2].x1, 2 * d);
    QCOMPARE(board.outline[0].r, 0.5);
  }

  // clang-format off
  void fittingScale_data() {
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<int>("scale");
    // The expected X extent is the canvas width over the rounded ratio, 125 / 12 in the first row.
    QTest::addColumn<double>("extentX");
    // Outline 10 x 8. Ratio 12.5 rounds to 12 (halves to even), then round(10.8) = 11.
    QTest::newRow("12.5 rounds to even") << 125.0f << 1000.0f << 11 << 125.0 / 12;
    // 9000 / 10 and 7200 / 8 are both 900, and round(0.9 × 900) = 810.
    QTest::newRow("equal ratios take the height") << 9000.0f << 7200.0f << 810 << 10.0;
    // 5000 / 10 = 500 is below 8000 / 8 = 1000, and round(0.9 × 500) = 450.
    QTest::newRow("width limits") << 5000.0f << 8000.0f << 450 << 10.0;
  }
  // clang-format on

  void fittingScale() {
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(int, scale);
    QFETCH(double, extentX);
    const LoadedBoard board =
        FitBoard(ReadBoardFile(WriteSmallBoard(dir)), width, height, BoardModel(), "small.vz");
    QCOMPARE(board.scale, scale);
    QCOMPARE(board.boardExtentX, extentX);
  }

  // clang-format off
  void conversionsOfTheData_data() {
    QTest::addColumn<double>("pinNumber");
    QTest::addColumn<int>("expected");
    // A pin number stored as a double rounds half to even: 2.5 goes to 2 and 3.5 to 4.
    QTest::newRow("2.5 to 2") << 2.5 << 2;
    QTest::newRow("3.5 to 4") << 3.5 << 4;
    // The int16 minimum survives the conversion unchanged.
    QTest::newRow("-32768") << -32768.0 << -32768;
  }
  // clang-format on

  void conversionsOfTheData() {
    QFETCH(double, pinNumber);
    QFETCH(int, expected);
    // Pin held as a double, the nail name as a number, mixed-case and extra columns and tables.
    const JetWriterTable pins =
        Table("PIN",
              {Column("x", JetType::kDouble), Column("Y", JetType::kDouble),
               Column("PIN", JetType::kDouble), Column("layer", JetType::kInt16),
               Column("NAME", JetType::kText), Column("net", JetType::kText),
               Column("part", JetType::kText), Column("TB", JetType::kText),
               Column("Comment", JetType::kText)},
              {{1.0, 1.0, pinNumber, std::int16_t{1}, QString("A"), QString(""), QString("U1"),
                QString("(t)"), JetValue()}});
    // The nail name is stored as an Int32 12 and must come back as the text "12". Side "(B)" puts
    // the nail on the bottom.
    const JetWriterTable nails = Table(
        "nail",
        {Column(board::kNailX, JetType::kDouble), Column(board::kNailY, JetType::kDouble),
         Column(board::kNailName, JetType::kInt32), Column(board::kNailType, JetType::kText),
         Column(board::kNailGrid, JetType::kText), Column(board::kNailNet, JetType::kText),
         Column(board::kNailSide, JetType::kText)},
        {{1.0, 1.0, std::int32_t{12}, QString("T"), QString("A1"), QString(""), QString("(B)")}});
    // An unrelated table written first, which the load must ignore.
    const JetWriterTable extra = Table("notes", {Column("text", JetType::kText)}, {});
    const QString path =
        WriteBoard(dir, "conversions.vz", {extra, LayoutTable(SmallOutline()), pins, nails});
    const BoardFileData data = ReadBoardFile(path);
    QCOMPARE(data.topPins.size(), size_t{1});
    QCOMPARE(int(data.topPins[0].pin), expected);
    // An empty net text loads. A null in a text column is an error, as failures shows.
    QCOMPARE(data.topPins[0].net, QString(""));
    // tb is compared as the database compares text, without regard to case.
    QCOMPARE(data.topParts.size(), size_t{1});
    QCOMPARE(data.bottomNails[0].nail, QString("12"));
    QVERIFY(data.topNails.empty());
  }

  // clang-format off
  void failures_data() {
    QTest::addColumn<Tables>("tables");
    QTest::addColumn<QString>("message");
    const JetWriterTable layout = LayoutTable(SmallOutline());
    const JetWriterTable pins = PinTable(SmallPins());
    const JetWriterTable nails = NailTable(SmallNails());
    // The three tables with one of them changed.
    const auto changedPins = [&](const auto& change) {
      JetWriterTable changed = pins;
      change(changed);
      return Tables{layout, changed, nails};
    };
    const auto changedLayout = [&](const auto& change) {
      JetWriterTable changed = layout;
      change(changed);
      return Tables{changed, pins, nails};
    };
    // Each expected message only has to appear within the error text. Row numbers in the messages
    // count from 1, so the index 1 changed below shows as "row 2".
    QTest::newRow("missing table") << Tables{layout, pins} << "no table 'Nail'";
    QTest::newRow("missing column") << changedPins([](JetWriterTable& t) {
      // Index 5 is the Net column, removed from the column list and from every row.
      t.columns.erase(t.columns.begin() + 5);
      for (auto& row : t.rows) row.erase(row.begin() + 5);
    }) << "'Net'";
    QTest::newRow("null in a text column") << changedPins([](JetWriterTable& t) { t.rows[1][5] = JetValue(); })
                                           << "table 'pin', row 2, column 'Net': the value is missing";
    QTest::newRow("non-numeric text") << changedLayout([](JetWriterTable& t) {
      // The x column becomes text that holds each number's digits, and then only the first row's x
      // becomes "left".
      t.columns[0] = Column(board::kLayoutX, JetType::kText);
      for (auto& row : t.rows) row[0] = QString::number(std::get<double>(row[0]));
      t.rows[0][0] = QString("left");
    }) << "table 'layout', row 1, column 'x': 'left' is not a number";
    QTest::newRow("pin number out of range") << changedPins([](JetWriterTable& t) {
      // The Pin column widens to Int32 so that it can hold 40000, beyond the int16 range the
      // loader accepts.
      t.columns[2].type = JetType::kInt32;
      for (auto& row : t.rows) row[2] = std::int32_t{std::get<std::int16_t>(row[2])};
      t.rows[0][2] = std::int32_t{40000};
    }) << "column 'Pin': 40000 is out of range";
    QTest::newRow("empty outline") << changedLayout([](JetWriterTable& t) { t.rows.clear(); })
                                   << "the layout table is empty";
    // A layout row is x, y, r here. Both points share x = 3 and so give no width. In the next row
    // both share y = 2 and give no height.
    QTest::newRow("zero width") << Tables{LayoutTable({{3, 0, 0}, {3, 8, 0}}), pins, nails}
                                << "the board outline has no width";
    QTest::newRow("zero height") << Tables{LayoutTable({{0, 2, 0}, {10, 2, 0}}), pins, nails}
                                 << "the board outline has no height";
    QTest::newRow("null r") << changedLayout([](JetWriterTable& t) { t.rows[0][2] = JetValue(); })
                            << "table 'layout', row 1, column 'r'";
    QTest::newRow("not a finite number") << changedPins([](JetWriterTable& t) {
      t.rows[2][1] = std::numeric_limits<double>::quiet_NaN();
    }) << "table 'pin', row 3, column 'Y': 'nan' is not a finite number";
    // 1e307 puts the third pin's x far outside the outline.
    QTest::newRow("a pin too far off the board") << changedPins([](JetWriterTable& t) { t.rows[2][0] = 1e307; })
                                                 << "too far off the board";
  }
  // clang-format on

  void failures() {
    QFETCH(Tables, tables);
    QFETCH(QString, message);
    static int written = 0;
    const QString path = WriteBoard(dir, QString("bad%1.vz").arg(++written), tables);
    try {
      const BoardFileData data = ReadBoardFile(path);
      // FitBoard runs as well, so an error raised while fitting also counts. Reaching the QFAIL
      // means no error was thrown.
      FitBoard(data, 9000, 6000, BoardModel(), QFileInfo(path).fileName());
      QFAIL("the board loaded");
    } catch (const BoardFileError& error) {
      QVERIFY2(error.message().contains(message), qPrintable(error.message()));
      // Every error must also name the file it came from.
      QVERIFY2(error.message().contains(QFileInfo(path).fileName()), qPrintable(error.message()));
    }
  }

  void notADatabase() {
    const QString path = QDir(dir.path()).filePath("text.vz");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 5000 bytes of 'x', so the file has content but no Jet header.
    file.write(QByteArray(5000, 'x'));
    file.close();
    try {
      ReadBoardFile(path);
      QFAIL("the file was read");
    } catch (const BoardFileError& error) {
      QVERIFY2(error.message().contains("text.vz"), qPrintable(error.message()));
    }
  }

  // clang-format off
  void largeSparseFiles_data() {
    QTest::addColumn<bool>("board");
    QTest::addColumn<QString>("message");  // empty: the board loads
    QTest::newRow("5 GB of nothing")             << false << "is not a Jet database";
    QTest::newRow("a board followed by 5 GB of nothing") << true << QString();
  }
  // clang-format on

  // The file is read a page at a time, its header first: a 5 GB file costs only the pages
  // a load looks at. Sparse files, so that nothing is written.
  void largeSparseFiles() {
    QFETCH(bool, board);
    QFETCH(QString, message);
    const QString path = QDir(dir.path()).filePath("sparse.vz");
    // Removes the file left by the previous row, so the "nothing" row opens a new, empty file.
    QFile::remove(path);
    if (board) {
      WriteBoard(dir, "sparse.vz",
                 {LayoutTable(SmallOutline()), PinTable(SmallPins()), NailTable(SmallNails())});
    }
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadWrite));
      // Resizing to 5 GiB (5 << 30) extends the file without writing. Where the file system cannot
      // do this, the test is skipped.
      if (!file.resize(qint64{5} << 30)) QSKIP("no sparse 5 GB file here");
    }
    try {
      const BoardFileData data = ReadBoardFile(path);
      QVERIFY2(message.isEmpty(), "the file loaded");
      QCOMPARE(data.layout.size(), SmallOutline().size());
    } catch (const BoardFileError& error) {
      QVERIFY2(!message.isEmpty(), qPrintable(error.message()));
      // The message begins with the quoted file name.
      QVERIFY2(error.message().startsWith("'sparse.vz'"), qPrintable(error.message()));
      QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
    QFile::remove(path);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes, as the message says, so the limit is 1 GiB of peak memory for the
    // whole process.
    QVERIFY2(usage.ru_maxrss < 1024 * 1024, qPrintable(QString("peak %1 kB").arg(usage.ru_maxrss)));
  }

  void oneSidedFixtureLoads() {
    std::vector<BoardNailRow> nailRows = SmallNails();
    // The first nail is the only one on top, as the check below relies on.
    nailRows.erase(nailRows.begin());  // no nail on top
    const QString path =
        WriteBoard(dir, "bottom-probed.vz",
                   {LayoutTable(SmallOutline()), PinTable(SmallPins()), NailTable(nailRows)});
    const BoardFileData data = ReadBoardFile(path);
    QVERIFY(data.topNails.empty());
    QCOMPARE(data.bottomNails.size(), size_t{2});
  }

  void manyPinsLoad() {
    std::vector<BoardPinRow> pinRows;
    for (int i = 0; i < 40000; ++i) {
      // 40000 pins form a 200 × 200 grid, with x from 0.5 to 9.455 and y from 0.5 to 7.465. Each
      // part U0 to U399 gets 100 pins numbered 0 to 99, which gives the 400 parts checked below.
      pinRows.push_back({0.5 + (i % 200) * 0.045, 0.5 + (i / 200) * 0.035, i % 100, 1,
                         QString::number(i % 100), "N", QString("U%1").arg(i / 100), "(T)"});
    }
    const QString path = WriteBoard(
        dir, "large.vz", {LayoutTable(SmallOutline()), PinTable(pinRows), NailTable({})});
    const LoadedBoard board = FitBoard(ReadBoardFile(path), 9000, 6000, BoardModel(), "large.vz");
    QCOMPARE(board.topPins.size(), size_t{40000});
    QCOMPARE(board.topParts.size(), size_t{400});
    QVERIFY(board.topNails.empty() && board.bottomPins.empty());
  }
};

QTEST_MAIN(BoardFileTest)
#include "board_file_test.moc"
