#pragma once
// Read-only access to Jet 3 (Access 97) and Jet 4 (Access 2000/2003) database files, the
// container of every board file. The file's pages are read as they are needed, into memory the
// reader owns, and its header checked first; every structure read from it is bounds-checked, so
// a damaged or hostile file ends in a JetError, never in a crash or a hang, and so does a file
// that shrinks or is rewritten while it is read. Work and memory follow the file's size: a row of
// the file is looked up a small constant number of times per table read (long-value chains are
// followed once), and one table read holds at most one value (32 bytes) per byte of the file plus a
// million, its memo bytes at most twice the file; past that the read is refused naming the table.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <variant>
#include <vector>

namespace velmora {

// The one error of the Jet reader: a sentence naming the file and what is wrong with it.
class JetError : public std::runtime_error {
 public:
  explicit JetError(const QString& message);
  QString message() const { return message_; }

 private:
  QString message_;
};

// Thrown when a read is asked to stop (see JetDatabase::Open) before it ends.
class JetStopped : public JetError {
 public:
  using JetError::JetError;
};

// Column type codes as stored in a table definition.
enum class JetType : std::uint8_t {
  kBoolean = 0x01,
  kByte = 0x02,
  kInt16 = 0x03,
  kInt32 = 0x04,
  kCurrency = 0x05,
  kSingle = 0x06,
  kDouble = 0x07,
  kDateTime = 0x08,
  kBinary = 0x09,
  kText = 0x0A,
  kOle = 0x0B,
  kMemo = 0x0C,
  kGuid = 0x0F,
  kDecimal = 0x10,
};

// Money: an exact count of 1/10000 units.
struct JetCurrency {
  std::int64_t units = 0;
  bool operator==(const JetCurrency&) const = default;
};

// Days since 1899-12-30 as Jet stores them; the fraction is the time of day.
struct JetDateTime {
  double days = 0;
  bool operator==(const JetDateTime&) const = default;
};

// An exact decimal ("Numeric" column), kept as its canonical text, e.g. "-12.50".
struct JetDecimal {
  QString text;
  bool operator==(const JetDecimal&) const = default;
};

// One field of a row, typed as the file holds it. monostate is NULL. Text and memo values are
// QString; binary, OLE and GUID values are QByteArray.
using JetValue =
    std::variant<std::monostate, bool, std::uint8_t, std::int16_t, std::int32_t, JetCurrency, float,
                 double, JetDateTime, JetDecimal, QString, QByteArray>;

// What a strict converter needs to tell apart.
enum class JetValueKind { kNull, kBoolean, kNumber, kDateTime, kText, kBinary };

JetValueKind KindOf(const JetValue& value);
inline bool IsNull(const JetValue& value) { return value.index() == 0; }
// The value as a double for the numeric kinds (byte, integers, currency, single, double,
// decimal); nullopt for every other kind.
std::optional<double> NumberOf(const JetValue& value);
// Text form: text as is; numbers in their shortest exact round-trip form ("0.1", "1e+20");
// currency and decimal exactly; dates as ISO 8601 ("2024-03-01T08:30:00"); booleans "1"/"0";
// binary as upper-case hex; NULL as the empty string.
QString TextOf(const JetValue& value);
// ISO 8601 text of a Jet date/time value.
QString DateTimeText(double days);

struct JetColumn {
  QString name;
  JetType type = JetType::kText;
  int number = 0;       // the column's bit in the row's null mask
  int varIndex = 0;     // position in the row's variable-offset table (variable columns)
  int fixedOffset = 0;  // position in the row's fixed area (fixed columns)
  int length = 0;       // declared length in bytes
  int scale = 0;        // decimal columns: digits after the point
  bool fixed = false;
};

struct JetDatabaseImpl;

// The rows of a table, in one block of values: rows[i][c] is row i's value of column c.
class JetRows {
 public:
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::span<const JetValue> operator[](std::size_t row) const {
    return {values_.data() + row * width_, width_};
  }

  class Iterator {
   public:
    Iterator(const JetRows* rows, std::size_t row) : rows_(rows), row_(row) {}
    std::span<const JetValue> operator*() const { return (*rows_)[row_]; }
    Iterator& operator++() {
      ++row_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return row_ == other.row_; }

   private:
    const JetRows* rows_;
    std::size_t row_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, count_}; }

 private:
  friend struct JetDatabaseImpl;
  std::size_t width_ = 0;
  std::size_t count_ = 0;
  std::vector<JetValue> values_;
};

struct JetTable {
  QString name;
  std::vector<JetColumn> columns;
  JetRows rows;  // in stored order; rows[i][c] belongs to columns[c]

  // Index into columns, matched without regard to letter case; -1 if there is none.
  int ColumnIndex(const QString& columnName) const;
};

// Receives a table's rows one at a time, as JetDatabase::VisitTable decodes them.
class JetRowVisitor {
 public:
  virtual ~JetRowVisitor() = default;
  // Before the first row: the table's name as the file spells it, and its stored row count
  // bounded by what its pages can hold, a size to reserve that the rows may fall short of.
  virtual void Begin(const QString& tableName, std::size_t expectedRows) = 0;
  // Row `index` (from 0, in stored order): the values of the columns asked for, in the order
  // asked, valid during the call only; the visitor may move them out.
  virtual void Row(std::size_t index, std::span<JetValue> values) = 0;
};

// Why the file at path cannot be opened as a database, judged by its kind before anything is
// opened: "is a folder", "is not a regular file" (a pipe, a device, a socket), "cannot be
// opened: no such file", "cannot be opened: too many symlinks"..., the words that follow the
// file's quoted name in a message. Empty for a regular file, which may still fail to read.
QString FileKindReason(const QString& path);

class JetDatabase {
 public:
  // Reads the file and its catalog. Throws JetError if it cannot be read as a Jet database,
  // anything but a regular file among them (see FileKindReason). Every later read needs the file
  // as it was opened: one that changed in size or time since ends in a JetError saying so. A
  // read that finds *stop set (checked for every page and row, from any thread) ends with
  // JetStopped.
  static JetDatabase Open(const QString& path, const std::atomic<bool>* stop = nullptr);
  // As Open, from bytes already in memory; displayName stands for the file in messages.
  static JetDatabase FromBytes(QByteArray bytes, const QString& displayName);

  // Rows looked up in the file's pages since it was opened: the measure of a read's work.
  std::uint64_t RowLookups() const;
  // Pages read from the file since it was opened (a page read twice counts twice).
  std::uint64_t PagesRead() const;

  int jetVersion() const;  // 3 or 4
  int codePage() const;    // used for Jet 3 text
  QString displayName() const;

  // User tables in catalog order.
  QStringList TableNames() const;
  bool HasTable(const QString& name) const;
  // Column definitions in column-number order. Names are matched without regard to case.
  std::vector<JetColumn> Columns(const QString& table) const;
  // All columns and rows of one table.
  JetTable ReadTable(const QString& table) const;
  // Only the named columns, in the order given; faster when a table has more columns than
  // needed. Throws if a column does not exist.
  JetTable ReadTable(const QString& table, const QStringList& columns) const;
  // As ReadTable with columns, but each row goes to the visitor as it is decoded and none is
  // kept: a table of any size costs one row's values. What the visitor throws passes through
  // unchanged; everything else is a JetError as with ReadTable.
  void VisitTable(const QString& table, const QStringList& columns, JetRowVisitor& visitor) const;
  // As VisitTable with every column, in the order of Columns.
  void VisitTable(const QString& table, JetRowVisitor& visitor) const;

 private:
  explicit JetDatabase(std::shared_ptr<const JetDatabaseImpl> impl);
  std::shared_ptr<const JetDatabaseImpl> impl_;
};

}  // namespace velmora
