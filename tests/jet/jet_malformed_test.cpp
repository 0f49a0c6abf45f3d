// Damaged and hostile files: each must end in one JetError that names the file and the fault,
// never in a crash, a hang or a silent short read. The cases start from small writer-made files
// and break one structure each; the fuzzer's findings join this table. Last, one patched file
// that is not damaged at all: a row older than the table's last columns.
#include <QtTest>
#include <cstring>
#include <functional>
#include <limits>

#include "jet/jet_reader.h"
#include "model/board_writer.h"

using namespace velmora;

namespace {

std::uint32_t Get16(const QByteArray& b, qsizetype at) {
  return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}
void Set16(QByteArray& b, qsizetype at, std::uint32_t v) {
  b[at] = static_cast<char>(v);
  b[at + 1] = static_cast<char>(v >> 8);
}
void Set32(QByteArray& b, qsizetype at, std::uint32_t v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}

// Knows where the writer puts things: page 2 is the catalog's definition, then one definition
// page per table in order (pin is the second table, page 4), then rows and maps.
struct File {
  QByteArray bytes;
  int version = 4;

  qsizetype pageSize() const { return version == 3 ? 2048 : 4096; }
  qsizetype Page(std::uint32_t n) const { return static_cast<qsizetype>(n) * pageSize(); }
  qsizetype tableBlock() const { return version == 3 ? 20 : 40; }  // offset of the table type
  qsizetype rowTable() const { return version == 3 ? 10 : 14; }
  std::uint32_t FirstDataPage(std::uint32_t owner) const {
    for (std::uint32_t p = 3; Page(p) < bytes.size(); ++p) {
      if (bytes[Page(p)] == 1 &&
          Get16(bytes, Page(p) + 4) + (Get16(bytes, Page(p) + 6) << 16) == owner) {
        return p;
      }
    }
    return 0;
  }
  // Absolute offset of row i's first byte on page p, and its length.
  qsizetype RowStart(std::uint32_t p, int i) const {
    return Page(p) + (Get16(bytes, Page(p) + rowTable() + 2 * i) & 0x1FFF);
  }
};

constexpr std::uint32_t kPinDef = 4;
constexpr std::uint32_t kLval = 0x4C41564C;

File Board(int version) {
  std::vector<BoardPinRow> pins;
  for (int i = 0; i < 20; ++i) {
    pins.push_back({i * 1.0, i * 2.0, i, 1, QStringLiteral("P%1").arg(i), QStringLiteral("N"),
                    QStringLiteral("U1"), QStringLiteral("(T)")});
  }
  const std::vector<JetWriterTable> tables{LayoutTable({{0, 0, 0}, {1, 1, 0}}), PinTable(pins),
                                           NailTable({})};
  return {WriteJetDatabase(tables, {version, 1252}), version};
}

// Table "memo" (page 3): Id Long, Body Memo; one row whose memo chains over several pages.
File Memo(int version) {
  JetWriterTable t;
  t.name = QStringLiteral("memo");
  t.columns = {{QStringLiteral("Id"), JetType::kInt32, 0},
               {QStringLiteral("Body"), JetType::kMemo, 0}};
  t.rows = {{std::int32_t{1}, QString(5000, u'm')}};
  return {WriteJetDatabase({t}, {version, 1252}), version};
}

// Table "memo" again, with 40 rows whose memo values are short, after one row whose memo chains
// over 200 pages.
File ManyMemos() {
  JetWriterTable t;
  t.name = QStringLiteral("memo");
  t.columns = {{QStringLiteral("Id"), JetType::kInt32, 0},
               {QStringLiteral("Body"), JetType::kMemo, 0}};
  t.rows.push_back({std::int32_t{0}, QString(400000, u'\u03a9')});
  for (int i = 1; i <= 40; ++i) t.rows.push_back({std::int32_t{i}, QString(100, u'x')});
  return {WriteJetDatabase({t}, {4, 1252}), 4};
}

// Table "wide" (page 3): 200 Long columns and no rows yet.
File Wide() {
  JetWriterTable t;
  t.name = QStringLiteral("wide");
  for (int c = 0; c < 200; ++c)
    t.columns.push_back({QStringLiteral("c%1").arg(c), JetType::kInt32, 0});
  return {WriteJetDatabase({t}, {4, 1252}), 4};
}

// Table "memo" again: rows rows, each with a short memo stored in the row.
File ShortMemos(int rows) {
  JetWriterTable t;
  t.name = QStringLiteral("memo");
  t.columns = {{QStringLiteral("Id"), JetType::kInt32, 0},
               {QStringLiteral("Body"), JetType::kMemo, 0}};
  for (int i = 0; i < rows; ++i) t.rows.push_back({std::int32_t{i}, QString(20, u'x')});
  return {WriteJetDatabase({t}, {4, 1252}), 4};
}

// Calls visit with the offset of every row of every data page that owner owns.
void ForEachRow(const File& f, std::uint32_t owner, const std::function<void(qsizetype)>& visit) {
  for (std::uint32_t p = 3; f.Page(p) < f.bytes.size(); ++p) {
    if (f.bytes[f.Page(p)] != 1 ||
        (Get16(f.bytes, f.Page(p) + 4) | (Get16(f.bytes, f.Page(p) + 6) << 16)) != owner) {
      continue;
    }
    const int rows = static_cast<int>(Get16(f.bytes, f.Page(p) + f.rowTable() - 2));
    for (int i = 0; i < rows; ++i) visit(f.RowStart(p, i));
  }
}

// Rows on all data pages of the file: what a read may look up, each a few times at most.
std::uint64_t RowsInFile(const File& f) {
  std::uint64_t rows = 0;
  for (std::uint32_t p = 1; f.Page(p) < f.bytes.size(); ++p) {
    if (f.bytes[f.Page(p)] == 1) rows += Get16(f.bytes, f.Page(p) + f.rowTable() - 2);
  }
  return rows;
}

// Appends (Jet 4) pages of long-value rows forming one chain of empty rows, each holding only
// the pointer to the next, but the last, which holds "z" in UTF-16. Returns the pointers to the
// chain's rows in order.
std::vector<std::uint32_t> AppendEmptyChain(File& f, int pages) {
  constexpr int kPerPage = 255;
  const auto first = static_cast<std::uint32_t>(f.bytes.size() / f.pageSize());
  std::vector<std::uint32_t> chain;
  for (int n = 0; n < pages; ++n) {
    for (int i = 0; i < kPerPage; ++i) chain.push_back(((first + n) << 8) | i);
  }
  for (int n = 0; n < pages; ++n) {
    QByteArray page(f.pageSize(), '\0');
    page[0] = 1;
    page[1] = 1;
    Set32(page, 4, kLval);
    Set16(page, f.rowTable() - 2, kPerPage);
    int end = static_cast<int>(f.pageSize());
    for (int i = 0; i < kPerPage; ++i) {
      const std::size_t k = static_cast<std::size_t>(n) * kPerPage + i;
      const bool last = k + 1 == chain.size();
      const int start = end - (last ? 6 : 4);
      Set16(page, f.rowTable() + 2 * i, start);
      Set32(page, start, last ? 0 : chain[k + 1]);
      if (last) page[start + 4] = 'z';
      end = start;
    }
    f.bytes.append(page);
  }
  return chain;
}

// Appends pages of 2-byte rows (column count 0: every column NULL) to table "wide" (page 3),
// lists them in its inline usage map, and pads the file with empty pages.
void AppendNullRows(File& f, int pages, int rowsPerPage, int padPages) {
  const std::uint32_t first = static_cast<std::uint32_t>(f.bytes.size() / f.pageSize());
  for (int n = 0; n < pages; ++n) {
    QByteArray page(f.pageSize(), '\0');
    page[0] = 1;
    page[1] = 1;
    Set32(page, 4, 3);
    Set16(page, 12, rowsPerPage);
    for (int i = 0; i < rowsPerPage; ++i) Set16(page, 14 + 2 * i, 4096 - 2 * (i + 1));
    f.bytes.append(page);
  }
  f.bytes.append(QByteArray(padPages * f.pageSize(), '\0'));
  const std::uint32_t map = Get16(f.bytes, f.Page(3) + 55) | (Get16(f.bytes, f.Page(3) + 57) << 16);
  const qsizetype at = f.RowStart(map >> 8, map & 0xFF);
  Set32(f.bytes, at + 1, first);
  Set16(f.bytes, at + 5, (1u << pages) - 1);
}

// Sets the catalog's column to a Single holding value in every catalog row.
void RetypeCatalogColumn(File& f, const QString& column, float value) {
  const qsizetype def = f.Page(2);
  const int columns = static_cast<int>(Get16(f.bytes, def + 45));
  qsizetype name = def + 63 + 25 * columns;
  int index = 0;
  for (; index < columns; ++index) {
    const int length = static_cast<int>(Get16(f.bytes, name));
    if (QString::fromUtf16(reinterpret_cast<const char16_t*>(f.bytes.constData() + name + 2),
                           length / 2) == column) {
      break;
    }
    name += 2 + length;
  }
  QVERIFY(index < columns);
  const qsizetype entry = def + 63 + 25 * index;
  QCOMPARE(static_cast<int>(f.bytes[entry]), 4);  // Long
  f.bytes[entry] = 6;                             // Single, of the same size
  const qsizetype offset = Get16(f.bytes, entry + 21);
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  ForEachRow(f, 2, [&](qsizetype row) { Set32(f.bytes, row + 2 + offset, bits); });
}

File MakeFile(const QString& name, int version) {
  if (name == QLatin1String("memo")) return Memo(version);
  if (name == QLatin1String("many memos")) return ManyMemos();
  if (name == QLatin1String("wide")) return Wide();
  if (name == QLatin1String("short memos")) return ShortMemos(40);
  return Board(version);
}

using Damage = std::function<void(File&)>;

}  // namespace

Q_DECLARE_METATYPE(Damage)

class JetMalformedTest : public QObject {
  Q_OBJECT

 private slots:
  // clang-format off
  void damaged_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("table");  // read after opening; empty: the open itself fails
    QTest::addColumn<QString>("message");

    const auto row = [](const char* name, int version, bool memo, Damage damage,
                        const QString& table, const QString& message) {
      QTest::newRow(name) << version << QString::fromLatin1(memo ? "memo" : "board") << damage
                          << table << message;
    };
    const auto special = [](const char* name, const char* fixture, Damage damage,
                            const QString& table, const QString& message) {
      QTest::newRow(name) << 4 << QString::fromLatin1(fixture) << damage << table << message;
    };
    const QString pin = QStringLiteral("pin");
    const QString memo = QStringLiteral("memo");

    // The file as a whole.
    row(
        "empty file", 4, false, [](File& f) { f.bytes.clear(); }, {},
        "'bad.vz' is not a Jet database");
    row(
        "text file", 4, false, [](File& f) { f.bytes = QByteArray(5000, 'a'); }, {},
        "'bad.vz' is not a Jet database");
    row(
        "wrong magic", 4, false, [](File& f) { f.bytes[4] = 'X'; }, {},
        "'bad.vz' is not a Jet database");
    row(
        "access 2007 file", 4, false,
        [](File& f) {
          f.bytes.replace(4, 15, "Standard ACE DB");
          f.bytes[0x14] = 2;
        },
        {}, "'bad.vz' is an Access 2007 or later database, which is not supported");
    row(
        "unknown version", 4, false, [](File& f) { f.bytes[0x14] = 7; }, {},
        "'bad.vz' has an unsupported Jet version (7)");
    row(
        "only the header page", 4, false, [](File& f) { f.bytes.truncate(4096); }, {},
        "'bad.vz' is truncated (4096 bytes)");
    row(
        "jet3 truncated header", 3, false, [](File& f) { f.bytes.truncate(100); }, {},
        "'bad.vz' is not a Jet database");
    row(
        "truncated after definitions", 4, false, [](File& f) { f.bytes.truncate(f.Page(6)); }, {},
        "lies beyond the end of the file");
    row(
        "jet3 truncated before the rows", 3, false,
        [](File& f) { f.bytes.truncate(f.Page(f.FirstDataPage(kPinDef))); }, pin,
        "'bad.vz': table 'pin' is damaged: page");

    // Table definitions.
    row(
        "catalog page is no definition", 4, false, [](File& f) { f.bytes[f.Page(2)] = 1; }, {},
        "'bad.vz': the table catalog is damaged: page 2 is not a table definition page");
    row(
        "definition chain to itself", 4, false,
        [pin](File& f) { Set32(f.bytes, f.Page(kPinDef) + 4, kPinDef); }, pin,
        "'bad.vz': table 'pin' is damaged: the definition's page chain runs in a circle at page 4");
    row(
        "jet3 catalog chain cycle", 3, false, [](File& f) { Set32(f.bytes, f.Page(2) + 4, 2); }, {},
        "'bad.vz': the table catalog is damaged: the definition's page chain runs in a circle at "
        "page 2");
    row(
        "definition chain beyond end", 4, false,
        [](File& f) { Set32(f.bytes, f.Page(kPinDef) + 4, 999999); }, pin,
        "'bad.vz': table 'pin' is damaged: page 999999 lies beyond the end of the file");
    row(
        "definition chain onto data page", 4, false,
        [](File& f) { Set32(f.bytes, f.Page(kPinDef) + 4, f.FirstDataPage(kPinDef)); }, pin,
        "is not a table definition page");
    row(
        "absurd column count", 4, false,
        [](File& f) { Set16(f.bytes, f.Page(kPinDef) + f.tableBlock() + 5, 60000); }, pin,
        "'bad.vz': table 'pin' is damaged: the definition lists 60000 columns");
    row(
        "jet3 columns beyond definition", 3, false,
        [](File& f) { Set16(f.bytes, f.Page(kPinDef) + f.tableBlock() + 5, 2000); }, pin,
        "the definition's 2000 columns and 0 indexes do not fit in it");
    row(
        "absurd index count", 4, false,
        [](File& f) { Set32(f.bytes, f.Page(kPinDef) + f.tableBlock() + 11, 0x7FFFFFFF); }, pin,
        "columns and 2147483647 indexes do not fit in it");
    row(
        "column name past the end", 4, false,
        [](File& f) { Set16(f.bytes, f.Page(kPinDef) + 63 + 8 * 25, 0xFFFF); }, pin,
        "column name runs past the end of its record");
    row(
        "catalog lacks Name", 4, false,
        [](File& f) {
          const qsizetype at = f.bytes.indexOf(QByteArray("N\0a\0m\0e\0", 8), f.Page(2));
          f.bytes[at] = 'X';
        },
        {}, "the catalog lacks one of its columns Id, Name, Type, Flags");

    // Usage maps and data pages.
    row(
        "usage map beyond end", 4, false,
        [](File& f) { Set32(f.bytes, f.Page(kPinDef) + f.tableBlock() + 15, 999999u << 8); }, pin,
        "'bad.vz': table 'pin' is damaged: page 999999 lies beyond the end of the file");
    row(
        "usage map row missing", 4, false,
        [](File& f) { f.bytes[f.Page(kPinDef) + f.tableBlock() + 15] = char(200); }, pin,
        "row 200 of page");
    row(
        "usage map row just past the row table", 4, false,
        [](File& f) {
          // The entry after the last lies in free space, where a stale offset may be: here the
          // last row's own, so that the row past the table would read as an empty map.
          const std::uint32_t map =
              Get16(f.bytes, f.Page(kPinDef) + 55) | (Get16(f.bytes, f.Page(kPinDef) + 57) << 16);
          const std::uint32_t page = map >> 8;
          const std::uint32_t rows = Get16(f.bytes, f.Page(page) + 12);
          Set16(f.bytes, f.Page(page) + 14 + 2 * rows,
                Get16(f.bytes, f.Page(page) + 14 + 2 * (rows - 1)));
          Set32(f.bytes, f.Page(kPinDef) + 55, (page << 8) | rows);
        },
        pin, "does not exist");
    row(
        "usage map on a definition page", 3, false,
        [](File& f) { Set32(f.bytes, f.Page(kPinDef) + f.tableBlock() + 15, kPinDef << 8); }, pin,
        "page 4 should hold a row but is not a data page");
    row(
        "usage map lists page beyond end", 4, false,
        [](File& f) {
          const std::uint32_t map =
              Get16(f.bytes, f.Page(kPinDef) + 55) | (Get16(f.bytes, f.Page(kPinDef) + 57) << 16);
          Set32(f.bytes, f.RowStart(map >> 8, map & 0xFF) + 1, 0x00FFFFF0);
        },
        pin, "page 16777200 lies beyond the end of the file");
    row(
        "absurd row count", 4, false,
        [](File& f) { Set16(f.bytes, f.Page(f.FirstDataPage(kPinDef)) + 12, 5000); }, pin,
        "claims 5000 rows");
    row(
        "row offset inside header", 4, false,
        [](File& f) { Set16(f.bytes, f.Page(f.FirstDataPage(kPinDef)) + 14 + 2, 3); }, pin,
        "row 1 of page");
    row(
        "jet3 row offset inside header", 3, false,
        [](File& f) { Set16(f.bytes, f.Page(f.FirstDataPage(kPinDef)) + 10 + 2, 3); }, pin,
        "has a bad offset");
    row(
        "bad text length", 4, false,
        [](File& f) {
          // Row 0 ends the page: null mask (1 byte), V, then offset entries 0, 1... below it.
          Set16(f.bytes, f.Page(f.FirstDataPage(kPinDef) + 1) - 1 - 2 - 2 * 2, 0x0FFF);
        },
        pin, "column 'Name' has a bad offset in a row (22..4095 of 50 bytes)");
    row(
        "jet3 bad text length", 3, false,
        [](File& f) { f.bytes[f.Page(f.FirstDataPage(kPinDef) + 1) - 1 - 1 - 1 - 2] = char(0xF0); },
        pin, "has a bad offset in a row");
    row(
        "null mask larger than row", 4, false,
        [](File& f) { Set16(f.bytes, f.RowStart(f.FirstDataPage(kPinDef), 3), 0xFFFF); }, pin,
        "a row is shorter than its null mask");
    row(
        "variable count larger than row", 4, false,
        [](File& f) { Set16(f.bytes, f.Page(f.FirstDataPage(kPinDef) + 1) - 1 - 2, 0x0FFF); }, pin,
        "a row's variable-offset table does not fit the row");
    row(
        "overflow row to itself", 4, false,
        [](File& f) {
          const std::uint32_t p = f.FirstDataPage(kPinDef);
          Set32(f.bytes, f.RowStart(p, 0), p << 8);
          Set16(f.bytes, f.Page(p) + 14, Get16(f.bytes, f.Page(p) + 14) | 0x4000);
        },
        pin, "row 0 of page 9 is moved too many times");
    row(
        "overflow row beyond end", 3, false,
        [](File& f) {
          const std::uint32_t p = f.FirstDataPage(kPinDef);
          Set32(f.bytes, f.RowStart(p, 2), 0x7FFFFF00);
          Set16(f.bytes, f.Page(p) + 10 + 4, Get16(f.bytes, f.Page(p) + 10 + 4) | 0x4000);
        },
        pin, "page 8388607 lies beyond the end of the file");

    // Long values.
    row(
        "memo chain in a circle", 4, true,
        [](File& f) {
          const std::uint32_t p = f.FirstDataPage(kLval);
          Set32(f.bytes, f.RowStart(p, 0), p << 8);
        },
        memo, "'bad.vz': table 'memo' is damaged: a memo value's page chain runs in a circle");
    row(
        "jet3 memo chain cut short", 3, true,
        [](File& f) { Set32(f.bytes, f.RowStart(f.FirstDataPage(kLval), 0), 0); }, memo,
        "a memo value is shorter than its header says");
    row(
        "memo longer than the file", 4, true,
        [](File& f) { Set32(f.bytes, f.RowStart(f.FirstDataPage(3), 0) + 6, 0x3FFFFFFF); }, memo,
        "a memo value claims 1073741823 bytes, more than the file holds");
    row(
        "memo chain to missing page", 4, true,
        [](File& f) { Set32(f.bytes, f.RowStart(f.FirstDataPage(3), 0) + 6 + 4, 0xABCDEF00); },
        memo, "page 11259375 lies beyond the end of the file");
    row(
        "memo of unknown kind", 4, true,
        [](File& f) { f.bytes[f.RowStart(f.FirstDataPage(3), 0) + 6 + 3] = char(0xC0); }, memo,
        "a memo value has an unknown storage kind");

    // Amplification: small files that would make the reader allocate without bound.
    special(
        "rows sharing one long memo", "many memos",
        [](File& f) {
          const std::uint32_t p = f.FirstDataPage(3);
          const qsizetype first = f.RowStart(p, 0) + 6;
          for (int i = 1; i <= 40; ++i) {
            const qsizetype header = f.RowStart(p, i) + 6;
            f.bytes.replace(header, 12, f.bytes.mid(first, 12));
          }
        },
        QStringLiteral("memo"), "the table's memo values add up to more than the file holds");
    special(
        "tiny rows standing for many columns", "wide",
        [](File& f) {
          // Append data pages of 2-byte rows (column count 0: every column NULL) and list them in
          // the table's inline usage map.
          const std::uint32_t first = static_cast<std::uint32_t>(f.bytes.size() / f.pageSize());
          for (int n = 0; n < 10; ++n) {
            QByteArray page(f.pageSize(), '\0');
            page[0] = 1;
            page[1] = 1;
            Set32(page, 4, 3);
            const int rows = 1000;
            Set16(page, 12, rows);
            for (int i = 0; i < rows; ++i) Set16(page, 14 + 2 * i, 4096 - 2 * (i + 1));
            f.bytes.append(page);
          }
          const std::uint32_t map =
              Get16(f.bytes, f.Page(3) + 55) | (Get16(f.bytes, f.Page(3) + 57) << 16);
          const qsizetype at = f.RowStart(map >> 8, map & 0xFF);
          Set32(f.bytes, at + 1, first);
          Set16(f.bytes, at + 5, 0x03FF);
        },
        QStringLiteral("wide"), "the table holds more values than a file of this size can");
    special(
        "more null values than bytes in the file", "wide",
        // 200 columns x 10,000 rows in a file of 64 pages: 2 million values from 262 kB.
        [](File& f) { AppendNullRows(f, 10, 1000, 64 - f.bytes.size() / f.pageSize() - 10); },
        QStringLiteral("wide"), "the table holds more values than a file of this size can");
    special(
        "memo values starting along one chain", "short memos",
        [](File& f) {
          const std::vector<std::uint32_t> chain = AppendEmptyChain(f, 4);
          std::size_t k = 0;
          ForEachRow(f, 3, [&](qsizetype row) {
            Set32(f.bytes, row + 6, 2);
            Set32(f.bytes, row + 6 + 4, chain[k++]);
          });
        },
        QStringLiteral("memo"), "two memo values share the long-value row 1 of page");
  }
  // clang-format on

  // Every Body memo points at the first row of one chain of 25,500 empty long-value rows: each
  // value is read, and the chain is walked once, not once a row.
  void sharedMemoChainIsWalkedOnce() {
    File file = ShortMemos(100);
    const std::vector<std::uint32_t> chain = AppendEmptyChain(file, 100);
    int rows = 0;
    ForEachRow(file, 3, [&](qsizetype row) {
      Set32(file.bytes, row + 6, 2);  // two bytes, kept in a chain
      Set32(file.bytes, row + 6 + 4, chain.front());
      ++rows;
    });
    QCOMPARE(rows, 100);
    const JetDatabase db = JetDatabase::FromBytes(file.bytes, QStringLiteral("chain.vz"));
    const std::uint64_t before = db.RowLookups();
    const JetTable table = db.ReadTable(QStringLiteral("memo"));
    QCOMPARE(table.rows.size(), std::size_t{100});
    for (const auto& row : table.rows) QCOMPARE(row[1], JetValue(QStringLiteral("z")));
    const std::uint64_t lookups = db.RowLookups() - before;
    QVERIFY2(lookups <= 2 * RowsInFile(file),
             qPrintable(QStringLiteral("%1 row lookups for %2 rows in the file")
                            .arg(lookups)
                            .arg(RowsInFile(file))));
  }

  // clang-format off
  void catalogNumbersAreChecked_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("message");
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("Id NaN")          << "Id"    << std::numeric_limits<float>::quiet_NaN() << "is nan, not a 32-bit whole number";
    QTest::newRow("Id infinite")     << "Id"    << -inf     << "is -inf, not a 32-bit whole number";
    QTest::newRow("Id too large")    << "Id"    << 1e10f    << "is 1e+10, not a 32-bit whole number";
    QTest::newRow("Id a fraction")   << "Id"    << 2.5f     << "is 2.5, not a 32-bit whole number";
    QTest::newRow("Flags NaN")       << "Flags" << std::numeric_limits<float>::quiet_NaN() << "is nan, not a 32-bit whole number";
    QTest::newRow("Flags too small") << "Flags" << -3e9f    << "is -3e+09, not a 32-bit whole number";
  }
  // clang-format on

  // A catalog whose Id or Flags column holds floating point is read only if its numbers are
  // whole and fit: converting others would be undefined.
  void catalogNumbersAreChecked() {
    QFETCH(QString, column);
    QFETCH(float, value);
    QFETCH(QString, message);
    File file = Board(4);
    RetypeCatalogColumn(file, column, value);
    try {
      JetDatabase::FromBytes(file.bytes, QStringLiteral("bad.vz"));
      QFAIL("the catalog was read");
    } catch (const JetError& error) {
      QVERIFY2(error.message().startsWith(
                   QStringLiteral("'bad.vz': the table catalog is damaged: the %1 of object '")
                       .arg(column)),
               qPrintable(error.message()));
      QVERIFY2(error.message().endsWith(message), qPrintable(error.message()));
    }
  }

  // A row written before columns were added has a smaller column count: the newer columns
  // read as NULL while the older ones keep their values.
  void rowOlderThanItsColumns() {
    File file = Board(4);
    const std::uint32_t page = file.FirstDataPage(kPinDef);
    const qsizetype row = file.RowStart(page, 0);
    QCOMPARE(Get16(file.bytes, row), 8u);
    Set16(file.bytes, row, 6);  // Part and tb (columns 6 and 7) did not exist yet
    const JetDatabase db = JetDatabase::FromBytes(file.bytes, QStringLiteral("old.vz"));
    const JetTable pins = db.ReadTable(QStringLiteral("pin"));
    QCOMPARE(pins.rows[0][5], JetValue(QStringLiteral("N")));
    QVERIFY(IsNull(pins.rows[0][6]));
    QVERIFY(IsNull(pins.rows[0][7]));
    QCOMPARE(pins.rows[1][7], JetValue(QStringLiteral("(T)")));
  }

  void damaged() {
    QFETCH(int, version);
    QFETCH(QString, fixture);
    QFETCH(Damage, damage);
    QFETCH(QString, table);
    QFETCH(QString, message);
    File file = MakeFile(fixture, version);
    // The undamaged file reads, so the error below comes from the damage.
    const JetDatabase intact = JetDatabase::FromBytes(file.bytes, QStringLiteral("bad.vz"));
    if (!table.isEmpty()) QVERIFY(!intact.ReadTable(table).columns.empty());
    damage(file);
    try {
      const JetDatabase db = JetDatabase::FromBytes(file.bytes, QStringLiteral("bad.vz"));
      QVERIFY2(!table.isEmpty(), "the file opened");
      db.ReadTable(table);
      QFAIL("the damaged table was read without an error");
    } catch (const JetError& error) {
      QVERIFY2(error.message().startsWith(QStringLiteral("'bad.vz'")), qPrintable(error.message()));
      QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
  }

  void damagedVisited_data() { damaged_data(); }

  // A table visited row by row meets the damage as a read of the whole table does.
  void damagedVisited() {
    QFETCH(int, version);
    QFETCH(QString, fixture);
    QFETCH(Damage, damage);
    QFETCH(QString, table);
    QFETCH(QString, message);
    if (table.isEmpty()) QSKIP("the damage stops the open, before any table");
    File file = MakeFile(fixture, version);
    QStringList columns;
    const JetDatabase intact = JetDatabase::FromBytes(file.bytes, QStringLiteral("bad.vz"));
    for (const JetColumn& column : intact.Columns(table)) columns << column.name;
    damage(file);
    struct Nothing : JetRowVisitor {
      void Begin(const QString&, std::size_t) override {}
      void Row(std::size_t, std::span<JetValue>) override {}
    } visitor;
    try {
      const JetDatabase db = JetDatabase::FromBytes(file.bytes, QStringLiteral("bad.vz"));
      db.VisitTable(table, columns, visitor);
      QFAIL("the damaged table was visited without an error");
    } catch (const JetError& error) {
      QVERIFY2(error.message().startsWith(QStringLiteral("'bad.vz'")), qPrintable(error.message()));
      QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
  }
};

QTEST_GUILESS_MAIN(JetMalformedTest)
#include "jet_malformed_test.moc"
