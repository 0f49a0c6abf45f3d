#include "jet/jet_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "jet/file_names.h"
#include "jet/jet_format.h"

namespace velmora {

JetError::JetError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

namespace {

// A fault found inside the file. It gets the file name (and table name) prepended where it
// leaves the public interface.
struct Damage {
  QString message;
};

[[noreturn]] void Fail(const QString& message) { throw Damage{message}; }

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t Le64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(Le32(p)) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}

// A checked window onto bytes of the file; every read outside it is a Damage.
struct Span {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;

  void Need(std::size_t offset, std::size_t count, const char* what) const {
    if (offset > size || count > size - offset) {
      Fail(QStringLiteral("%1 runs past the end of its record").arg(QLatin1String(what)));
    }
  }
  std::uint8_t U8(std::size_t offset, const char* what) const {
    Need(offset, 1, what);
    return data[offset];
  }
  std::uint16_t U16(std::size_t offset, const char* what) const {
    Need(offset, 2, what);
    return Le16(data + offset);
  }
  std::uint32_t U32(std::size_t offset, const char* what) const {
    Need(offset, 4, what);
    return Le32(data + offset);
  }
  Span Sub(std::size_t offset, std::size_t count, const char* what) const {
    Need(offset, count, what);
    return Span{data + offset, count};
  }
};

// Limits that keep a hostile file from making us loop or allocate without end.
constexpr int kMaxTableDefPages = 512;
constexpr int kMaxOverflowHops = 16;
constexpr int kMaxColumns = 4096;
// Values one table may produce per byte of the file (plus a constant): a board row of eight
// columns takes some 50 bytes, so real tables stay near 0.2. At 32 bytes a value this bounds a
// table's values to 32 times the file.
constexpr std::size_t kValuesPerFileByte = 1;
constexpr std::size_t kValueAllowance = std::size_t{1} << 20;

QString ShortestDouble(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

QString ShortestFloat(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

QString CurrencyText(std::int64_t units) {
  const bool negative = units < 0;
  // Magnitude in unsigned arithmetic so that the most negative value has one too.
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(units) + 1 : static_cast<std::uint64_t>(units);
  QString text = QString::number(magnitude / 10000);
  std::uint64_t fraction = magnitude % 10000;
  if (fraction != 0) {
    QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
    while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    text += QLatin1Char('.') + digits;
  }
  return negative ? QLatin1Char('-') + text : text;
}

// Canonical text of a Jet decimal: sign byte, then a 128-bit magnitude as four little-endian
// 32-bit words, most significant word first.
QString DecimalText(const std::uint8_t* p, int scale) {
  std::array<std::uint32_t, 4> words{Le32(p + 1), Le32(p + 5), Le32(p + 9), Le32(p + 13)};
  QString digits;
  const auto isZero = [&] {
    return words[0] == 0 && words[1] == 0 && words[2] == 0 && words[3] == 0;
  };
  while (!isZero()) {
    std::uint64_t remainder = 0;
    for (auto& word : words) {
      const std::uint64_t current = (remainder << 32) | word;
      word = static_cast<std::uint32_t>(current / 10);
      remainder = current % 10;
    }
    digits.prepend(QChar(static_cast<char16_t>(u'0' + remainder)));
  }
  if (digits.isEmpty()) digits = QStringLiteral("0");
  scale = std::clamp(scale, 0, 38);
  if (scale > 0) {
    while (digits.size() <= scale) digits.prepend(QLatin1Char('0'));
    digits.insert(digits.size() - scale, QLatin1Char('.'));
  }
  const bool nonZero =
      std::any_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
  const bool negative = p[0] != 0 && nonZero;
  return negative ? QLatin1Char('-') + digits : digits;
}

// UTF-16LE code units from bytes that need not be aligned.
QString Utf16Of(const std::uint8_t* data, std::size_t units) {
  QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
  std::memcpy(text.data(), data, units * 2);
  return text;
}

// Types without a size of their own (and codes we do not know) take the declared length.
std::size_t FixedSize(JetType type, int declaredLength) {
  return jet::FixedSizeOf(type).value_or(static_cast<std::size_t>(std::max(declaredLength, 0)));
}

// Jet 3 text: the Windows code page named in the header (1252 Western, 936 Simplified Chinese...),
// through Qt's ICU converters; Western when the code page is unknown.
QStringDecoder CodePageDecoder(int codePage) {
  QStringDecoder decoder(("windows-" + QByteArray::number(codePage)).constData(),
                         QStringConverter::Flag::Stateless);
  if (decoder.isValid()) return decoder;
  return QStringDecoder("windows-1252", QStringConverter::Flag::Stateless);
}

struct TableDef {
  QString name;
  std::uint32_t page = 0;
  int numVarColumns = 0;
  std::uint32_t rowCount = 0;
  std::uint32_t ownedMap = 0;
  std::vector<JetColumn> columns;  // sorted by column number
};

struct CatalogEntry {
  QString name;
  std::uint32_t tdefPage = 0;
};

// Copies of pages, a run of consecutive ones at a time, owned by the code that reads them: no
// page it looks at can change or go away under it, whatever happens to the file.
struct Pages {
  std::vector<std::uint8_t> bytes;
  std::uint32_t first = 0;
  std::uint32_t count = 0;

  bool Holds(std::uint32_t page) const { return page >= first && page - first < count; }
};

// What one table's long values have cost so far. Jet stores each long value once, so a chain is
// followed once: a header seen before takes the bytes already read, and a chain that runs into a
// row of another chain is damage. Every long-value row is thus visited at most once a table.
struct LongValueWalk {
  std::unordered_map<std::uint64_t, QByteArray> values;      // by header word and first pointer
  std::unordered_map<std::uint32_t, std::size_t> chainRows;  // row pointer -> chain number
  std::size_t chains = 0;
  Pages pages;  // the page of the row read last
};

}  // namespace

struct JetDatabaseImpl {
  JetDatabaseImpl() = default;
  JetDatabaseImpl(const JetDatabaseImpl&) = delete;
  JetDatabaseImpl& operator=(const JetDatabaseImpl&) = delete;
  ~JetDatabaseImpl() {
    if (fd >= 0) ::close(fd);
  }

  // The file's bytes: read at offsets from the open file (Open), never mapped, so that a file
  // that shrinks or is rewritten under a read ends it with a message rather than a signal; or
  // bytes handed over (FromBytes).
  int fd = -1;
  std::int64_t modified = 0;  // the file's modification time at open, in nanoseconds
  QByteArray bytes;
  std::size_t size = 0;
  std::uint32_t databaseKey = 0;  // non-zero: every page but the first is masked
  mutable std::atomic<std::uint64_t> rowLookups{0};
  mutable std::atomic<std::uint64_t> pagesRead{0};
  mutable std::atomic<std::uint64_t> reads{0};
  const std::atomic<bool>* stop = nullptr;
  QString displayName;
  const jet::Layout* layout = &jet::kJet4;
  int version = 4;
  std::uint32_t pageSize = 4096;
  std::uint32_t pageCount = 0;
  int codePage = 1252;
  std::vector<CatalogEntry> tables;

  QString Prefix() const { return QLatin1Char('\'') + displayName + QLatin1Char('\''); }
  [[noreturn]] void Throw(const QString& what) const {
    throw JetError(Prefix() + QStringLiteral(": ") + what);
  }
  [[noreturn]] void ThrowChanged() const {
    throw JetError(Prefix() + QStringLiteral(" changed while it was read"));
  }

  bool jet3() const { return version == 3; }

  void CheckStop() const {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
      throw JetStopped(Prefix() + QStringLiteral(": the read was stopped"));
    }
  }
  // Ends the read if the file is no longer the one opened: another size or another time.
  void CheckUnchanged() const;
  // Copies bytes [offset, offset + count) of the file, which were there when it was opened.
  void ReadBytes(std::uint64_t offset, std::size_t count, std::uint8_t* out) const;
  // Reads pages [first, first + count) into pages, unmasked.
  void ReadPages(std::uint32_t first, std::uint32_t count, Pages& pages) const;
  // The page, from pages if they hold it, else read into them.
  Span PageSpan(std::uint32_t page, Pages& pages) const {
    if (page >= pageCount) {
      Fail(QStringLiteral("page %1 lies beyond the end of the file").arg(page));
    }
    if (!pages.Holds(page)) ReadPages(page, 1, pages);
    return Span{pages.bytes.data() + static_cast<std::size_t>(page - pages.first) * pageSize,
                pageSize};
  }
  // Pages of the file that hold anything: all but the holes of a sparse file, which are zeros.
  std::vector<std::uint32_t> PagesWithData() const;

  void ParseHeader();
  // Runs a read of the file's structures, turning what goes wrong into one JetError that names
  // the file and the place ("table 'pin'", "the table catalog"), or that says the file changed
  // under the read, which is then the likelier cause.
  template <typename Body>
  auto Guard(const QString& place, Body&& read) const -> decltype(read());
  void ReadCatalog();
  TableDef LoadTableDef(std::uint32_t page, const QString& name) const;
  // The pages the table's usage map lists, in increasing order: stale ones too, which the row
  // walk passes over.
  std::vector<std::uint32_t> TablePages(const TableDef& def) const;
  Span RowOnPage(std::uint32_t pointer, bool forLongValue, Pages& pages) const;
  QString DecodeText(const std::uint8_t* data, std::size_t size, QStringDecoder* decoder) const;
  QByteArray LongValue(Span header, LongValueWalk& walk) const;
  JetTable Read(const CatalogEntry& entry, const QStringList* columnNames) const;
  void Visit(const CatalogEntry& entry, const QStringList* columnNames,
             JetRowVisitor& visitor) const;
  // Indexes into def's columns of the named columns, in the order named; all of them in column
  // order for no names.
  std::vector<int> Select(const TableDef& def, const CatalogEntry& entry,
                          const QStringList* columnNames) const;
  void ReadRows(const TableDef& def, const std::vector<int>& selected, JetRows& rows) const;
  // Calls onRow(bytes) for every live row of the table's pages, in stored order, within the
  // value budget.
  template <typename OnRow>
  void ForEachRow(const TableDef& def, const std::vector<std::uint32_t>& pages, std::size_t width,
                  OnRow&& onRow) const;
  Span RowAt(std::uint32_t pageNumber, std::size_t rowIndex, bool forLongValue, Pages& pages) const;
  const CatalogEntry& Find(const QString& table) const;
};

namespace {

// Texts of one column already decoded, keyed by their bytes in the file: board tables repeat the
// same side, part, pin and net names, and a shared QString costs no allocation. The text met
// last is kept apart, so that runs of equal values (the rows of one part) look nothing up. The
// table holds at most maxEntries texts; its slots are eight bytes (part of the hash and an entry
// number) so that a look-up that finds nothing stays in the processor's cache. A column whose
// texts rarely repeat once the table is full (nail names, grid places) stops looking up: there
// it only costs time.
class TextCache {
 public:
  explicit TextCache(std::size_t maxEntries) : maxEntries_(maxEntries) {}
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  const QString* Find(std::string_view key) {
    if (last_ != nullptr && last_->Key() == key) return &last_->text;
    if (!lookingUp_ || entries_.empty()) return nullptr;
    const std::uint64_t hash = Hash(key);
    const std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32);
    const QString* found = nullptr;
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const std::uint64_t slot = slots_[i];
      if (slot == 0) break;
      if (static_cast<std::uint32_t>(slot >> 32) != tag) continue;
      const Entry& entry = entries_[static_cast<std::uint32_t>(slot) - 1];
      if (entry.Key() == key) {
        last_ = &entry;
        found = &entry.text;
        break;
      }
    }
    if (entries_.size() >= maxEntries_) Count(found != nullptr);
    return found;
  }

  void Add(std::string_view key, const QString& text) {
    if (!lookingUp_ || entries_.size() >= maxEntries_) {
      outsideKey_.assign(key);
      outside_ = Entry(outsideKey_, text);
      last_ = &outside_;
      return;
    }
    if (2 * (entries_.size() + 1) > slots_.size())
      Resize(std::max<std::size_t>(64, 2 * slots_.size()));
    const std::uint64_t hash = Hash(key);
    std::size_t i = hash & mask_;
    while (slots_[i] != 0) i = (i + 1) & mask_;
    entries_.emplace_back(key.size() <= Entry::kInline ? key : Keep(key), text);
    slots_[i] = (hash >> 32 << 32) | entries_.size();
    last_ = &entries_.back();
  }

 private:
  // A short key (most names) is held in the entry; a longer one points to a copy kept by the
  // cache, as the page it was read from does not stay.
  struct Entry {
    static constexpr std::size_t kInline = 12;
    QString text;
    std::uint32_t size = 0;
    char bytes[kInline] = {};

    Entry() = default;
    Entry(std::string_view key, const QString& value)
        : text(value), size(static_cast<std::uint32_t>(key.size())) {
      if (key.size() <= kInline) {
        std::memcpy(bytes, key.data(), key.size());
      } else {
        const char* data = key.data();
        std::memcpy(bytes, &data, sizeof data);
      }
    }
    std::string_view Key() const {
      if (size <= kInline) return {bytes, size};
      const char* data;
      std::memcpy(&data, bytes, sizeof data);
      return {data, size};
    }
  };

  // Eight bytes a step: this runs for most texts of most rows.
  static std::uint64_t Hash(std::string_view key) {
    std::uint64_t h = key.size() * 0x9E3779B97F4A7C15ull;
    const char* p = key.data();
    std::size_t n = key.size();
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    }
    if (n > 0) {
      std::uint64_t word = 0;
      std::memcpy(&word, p, n);
      h = (h ^ word) * 0x94D049BB133111EBull;
    }
    h ^= h >> 32;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 29);
  }

  // Over each window of look-ups of a full table, fewer than one in eight finding its text ends
  // the looking up.
  void Count(bool found) {
    hits_ += found ? 1 : 0;
    if (++lookups_ < kWindow) return;
    if (hits_ * 8 < lookups_) {
      // The entries stay: the text met last may be one of them.
      lookingUp_ = false;
      slots_ = {};
    }
    lookups_ = 0;
    hits_ = 0;
  }

  void Resize(std::size_t size) {
    slots_.assign(size, 0);
    mask_ = size - 1;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      const std::uint64_t hash = Hash(entries_[e].Key());
      std::size_t i = hash & mask_;
      while (slots_[i] != 0) i = (i + 1) & mask_;
      slots_[i] = (hash >> 32 << 32) | (e + 1);
    }
  }

  std::string_view Keep(std::string_view key) {
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    if (keys_.empty() || keyBlockUsed_ + key.size() > keyBlockSize_) {
      keyBlockSize_ = std::max(kBlock, key.size());
      keys_.push_back(std::make_unique<char[]>(keyBlockSize_));
      keyBlockUsed_ = 0;
    }
    char* copy = keys_.back().get() + keyBlockUsed_;
    std::memcpy(copy, key.data(), key.size());
    keyBlockUsed_ += key.size();
    return {copy, key.size()};
  }

  static constexpr std::size_t kWindow = 4096;
  std::size_t maxEntries_;
  std::vector<std::unique_ptr<char[]>> keys_;  // the long keys of entries_, in blocks
  std::size_t keyBlockSize_ = 0;
  std::size_t keyBlockUsed_ = 0;
  std::string outsideKey_;
  std::vector<std::uint64_t> slots_;
  std::size_t mask_ = 0;
  std::vector<Entry> entries_;
  Entry outside_;  // the text met last when the table does not hold it
  const Entry* last_ = nullptr;
  bool lookingUp_ = true;
  std::size_t lookups_ = 0;
  std::size_t hits_ = 0;
};

// Decodes the rows of one table into the selected columns.
class RowDecoder {
 public:
  RowDecoder(const JetDatabaseImpl& db, const TableDef& def, std::vector<int> selected)
      : db_(db), def_(def), selected_(std::move(selected)) {
    if (db_.jet3()) decoder_.emplace(CodePageDecoder(db_.codePage));
    // Each distinct text takes a row of the file, but a table of more than 65,536 texts costs
    // more time in look-ups than its sharing saves.
    for (std::size_t i = 0; i < selected_.size(); ++i) texts_.emplace_back(std::size_t{1} << 16);
  }

  void Decode(Span row, std::vector<JetValue>& out);
  std::size_t width() const { return selected_.size(); }

 private:
  JetValue Fixed(std::size_t slot, const JetColumn& column, Span row, std::size_t fixedStart,
                 std::size_t fixedLimit);
  JetValue Variable(std::size_t slot, const JetColumn& column, Span value);
  QString Text(std::size_t slot, const std::uint8_t* data, std::size_t size);

  const JetDatabaseImpl& db_;
  const TableDef& def_;
  std::vector<int> selected_;  // indexes into def_.columns
  std::optional<QStringDecoder> decoder_;
  std::vector<std::size_t> offsets_;
  std::size_t longValueBytes_ = 0;
  LongValueWalk longValues_;
  // Per selected column, texts already decoded, keyed by their bytes in the file: board tables
  // repeat the same few side, part and pin names, and shared strings cost no allocation.
  std::deque<TextCache> texts_;  // a cache never moves: its entries point into it
};

void RowDecoder::Decode(Span row, std::vector<JetValue>& out) {
  const bool jet3 = db_.jet3();
  const std::size_t length = row.size;
  const std::size_t columnCount =
      jet3 ? row.U8(0, "row column count") : row.U16(0, "row column count");
  const std::size_t maskSize = (columnCount + 7) / 8;
  const std::size_t countSize = db_.layout->countSize;
  if (maskSize + countSize > length) Fail(QStringLiteral("a row is shorter than its null mask"));
  const std::size_t maskStart = length - maskSize;
  const std::size_t fixedStart = countSize;

  // Variable-offset table: offsets_[k] is where variable column k starts, offsets_[V] the end.
  offsets_.clear();
  std::size_t varCount = 0;
  std::size_t fixedLimit = maskStart;
  if (def_.numVarColumns > 0) {
    if (jet3) {
      if (maskStart < 1 + fixedStart) Fail(QStringLiteral("a row is too short"));
      varCount = row.data[maskStart - 1];
      const std::size_t jumps = (length - 1) / 256;
      // maskStart - 1 is V; jump bytes below it, then the V+1 offset entries.
      if (maskStart < 1 + jumps + varCount + 1 + fixedStart) {
        Fail(QStringLiteral("a row's variable-offset table does not fit the row"));
      }
      const std::size_t tableTop = maskStart - 2 - jumps;  // entry 0
      std::size_t counted = jumps;
      if (jumps > 0 && (tableTop - varCount) / 256 < jumps) counted = jumps - 1;
      fixedLimit = tableTop - varCount;
      for (std::size_t k = 0; k <= varCount; ++k) {
        std::size_t high = 0;
        for (std::size_t j = 0; j < counted; ++j) {
          if (row.data[maskStart - 2 - j] <= k) ++high;
        }
        offsets_.push_back(row.data[tableTop - k] + 256 * high);
      }
    } else {
      if (maskStart < 2 + fixedStart) Fail(QStringLiteral("a row is too short"));
      varCount = Le16(row.data + maskStart - 2);
      if (maskStart < 2 + 2 * (varCount + 1) + fixedStart) {
        Fail(QStringLiteral("a row's variable-offset table does not fit the row"));
      }
      fixedLimit = maskStart - 2 - 2 * (varCount + 1);
      for (std::size_t k = 0; k <= varCount; ++k) {
        offsets_.push_back(Le16(row.data + maskStart - 4 - 2 * k));
      }
    }
  }

  for (std::size_t slot = 0; slot < selected_.size(); ++slot) {
    const JetColumn& column = def_.columns[static_cast<std::size_t>(selected_[slot])];
    const std::size_t number = static_cast<std::size_t>(column.number);
    const bool bit =
        number < columnCount && ((row.data[maskStart + number / 8] >> (number % 8)) & 1);
    if (column.type == JetType::kBoolean) {
      out.emplace_back(bit);
      continue;
    }
    if (!bit) {
      out.emplace_back(std::monostate{});
      continue;
    }
    if (column.fixed) {
      out.push_back(Fixed(slot, column, row, fixedStart, fixedLimit));
      continue;
    }
    const std::size_t k = static_cast<std::size_t>(column.varIndex);
    if (k >= varCount) {
      out.emplace_back(std::monostate{});
      continue;
    }
    const std::size_t begin = offsets_[k];
    const std::size_t end = offsets_[k + 1];
    if (begin > end || end > fixedLimit || begin < fixedStart) {
      Fail(QStringLiteral("column '%1' has a bad offset in a row (%2..%3 of %4 bytes)")
               .arg(column.name)
               .arg(begin)
               .arg(end)
               .arg(length));
    }
    out.push_back(Variable(slot, column, Span{row.data + begin, end - begin}));
  }
}

JetValue RowDecoder::Fixed(std::size_t slot, const JetColumn& column, Span row,
                           std::size_t fixedStart, std::size_t fixedLimit) {
  const std::size_t size = FixedSize(column.type, column.length);
  const std::size_t offset = fixedStart + static_cast<std::size_t>(column.fixedOffset);
  if (offset + size > fixedLimit) {
    Fail(QStringLiteral("column '%1' lies outside the row").arg(column.name));
  }
  const std::uint8_t* p = row.data + offset;
  switch (column.type) {
    case JetType::kByte: return JetValue(std::uint8_t{p[0]});
    case JetType::kInt16: return JetValue(static_cast<std::int16_t>(Le16(p)));
    case JetType::kInt32: return JetValue(static_cast<std::int32_t>(Le32(p)));
    case JetType::kCurrency: return JetValue(JetCurrency{static_cast<std::int64_t>(Le64(p))});
    case JetType::kSingle: {
      const std::uint32_t bits = Le32(p);
      float value;
      std::memcpy(&value, &bits, sizeof value);
      return JetValue(value);
    }
    case JetType::kDouble:
    case JetType::kDateTime: {
      const std::uint64_t bits = Le64(p);
      double value;
      std::memcpy(&value, &bits, sizeof value);
      if (column.type == JetType::kDateTime) return JetValue(JetDateTime{value});
      return JetValue(value);
    }
    case JetType::kDecimal: return JetValue(JetDecimal{DecimalText(p, column.scale)});
    case JetType::kText: return JetValue(Text(slot, p, size));
    case JetType::kMemo: return JetValue(db_.DecodeText(p, size, decoder_ ? &*decoder_ : nullptr));
    default: return JetValue(QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(size)));
  }
}

QString RowDecoder::Text(std::size_t slot, const std::uint8_t* data, std::size_t size) {
  TextCache& cache = texts_[slot];
  const std::string_view key(reinterpret_cast<const char*>(data), size);
  if (const QString* shared = cache.Find(key)) return *shared;
  QString text = db_.DecodeText(data, size, decoder_ ? &*decoder_ : nullptr);
  cache.Add(key, text);
  return text;
}

JetValue RowDecoder::Variable(std::size_t slot, const JetColumn& column, Span value) {
  switch (column.type) {
    case JetType::kText: return JetValue(Text(slot, value.data, value.size));
    case JetType::kMemo:
    case JetType::kOle: {
      QByteArray data = db_.LongValue(value, longValues_);
      // Jet stores each long value once, so together they cannot outgrow the file; rows that
      // all point at one long chain would otherwise multiply it.
      longValueBytes_ += static_cast<std::size_t>(data.size());
      if (longValueBytes_ > 2 * db_.size + (1u << 20)) {
        Fail(QStringLiteral("the table's memo values add up to more than the file holds"));
      }
      if (column.type == JetType::kOle) return JetValue(std::move(data));
      return JetValue(db_.DecodeText(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                     static_cast<std::size_t>(data.size()),
                                     decoder_ ? &*decoder_ : nullptr));
    }
    default:
      return JetValue(
          QByteArray(reinterpret_cast<const char*>(value.data), static_cast<int>(value.size)));
  }
}

}  // namespace

void JetDatabaseImpl::ParseHeader() {
  // Enough for either version's header; a shorter file is no database.
  std::array<std::uint8_t, jet::kMaskedRegionOffset + 128> header{};
  const std::size_t headerSize = std::min(size, header.size());
  ReadBytes(0, headerSize, header.data());
  const std::uint8_t* data = header.data();
  if (headerSize < header.size() || data[0] != jet::kPageHeader ||
      std::memcmp(data + jet::kMagicOffset, jet::kMagic, sizeof jet::kMagic) != 0) {
    if (headerSize >= jet::kVersionOffset + 1 &&
        std::memcmp(data + jet::kMagicOffset, "Standard ACE DB", 15) == 0) {
      throw JetError(
          Prefix() +
          QStringLiteral(" is an Access 2007 or later database, which is not supported"));
    }
    throw JetError(Prefix() + QStringLiteral(" is not a Jet database"));
  }
  const std::uint8_t versionByte = data[jet::kVersionOffset];
  if (versionByte == jet::kVersionByteJet3) {
    layout = &jet::kJet3;
  } else if (versionByte == jet::kVersionByteJet4) {
    layout = &jet::kJet4;
  } else {
    throw JetError(Prefix() +
                   QStringLiteral(" has an unsupported Jet version (%1)").arg(versionByte));
  }
  version = layout->version;
  pageSize = layout->pageSize;
  pageCount = static_cast<std::uint32_t>(
      std::min<std::size_t>(size / pageSize, std::numeric_limits<std::uint32_t>::max()));
  if (pageCount < 3)
    throw JetError(Prefix() + QStringLiteral(" is truncated (%1 bytes)").arg(size));

  std::array<std::uint8_t, 128> region;
  const std::size_t regionSize = layout->headerMaskedLength;
  std::memcpy(region.data(), data + jet::kMaskedRegionOffset, regionSize);
  jet::Rc4(jet::kHeaderKey, sizeof jet::kHeaderKey, region.data(), regionSize);
  codePage = Le16(region.data() + jet::kCodePageOffset - jet::kMaskedRegionOffset);
  if (codePage == 0) codePage = 1252;
  // Encoded database: every page but the header is RC4-masked with a key of its own, taken off
  // as each page is read.
  databaseKey = Le32(region.data() + jet::kDatabaseKeyOffset - jet::kMaskedRegionOffset);
}

void JetDatabaseImpl::ReadBytes(std::uint64_t offset, std::size_t count, std::uint8_t* out) const {
  if (fd < 0) {
    // Bytes handed over: every page below pageCount lies within them.
    std::memcpy(out, bytes.constData() + offset, count);
    return;
  }
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got == 0) {
      ThrowChanged();  // the file is shorter than when it was opened
    } else if (errno != EINTR) {
      const int error = errno;
      CheckUnchanged();
      Throw(QStringLiteral("cannot be read: ") + QString::fromLocal8Bit(std::strerror(error)));
    }
  }
}

void JetDatabaseImpl::ReadPages(std::uint32_t first, std::uint32_t count, Pages& pages) const {
  const std::size_t length = static_cast<std::size_t>(count) * pageSize;
  pages.count = 0;  // what they held is gone, whatever happens below
  pages.bytes.resize(length);
  ReadBytes(static_cast<std::uint64_t>(first) * pageSize, length, pages.bytes.data());
  if (databaseKey != 0) {
    for (std::uint32_t page = std::max(first, 1u); page < first + count; ++page) {
      jet::MaskPage(databaseKey, page,
                    pages.bytes.data() + static_cast<std::size_t>(page - first) * pageSize,
                    pageSize);
    }
  }
  pages.first = first;
  pages.count = count;
  pagesRead.fetch_add(count, std::memory_order_relaxed);
  // A file rewritten at the same size shows only in its times: look now and then, not only
  // when a read ends.
  if (fd >= 0 && reads.fetch_add(1, std::memory_order_relaxed) % 64 == 63) CheckUnchanged();
}

namespace {

std::int64_t ModifiedNanoseconds(const struct stat& info) {
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

}  // namespace

void JetDatabaseImpl::CheckUnchanged() const {
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) != size ||
      ModifiedNanoseconds(info) != modified) {
    ThrowChanged();
  }
}

std::vector<std::uint32_t> JetDatabaseImpl::PagesWithData() const {
  std::vector<std::uint32_t> pages;
  const auto add = [&](std::uint64_t begin, std::uint64_t end) {
    // Pages that the data touches at all; page 0 is the header.
    const std::uint64_t first = std::max<std::uint64_t>(begin / pageSize, 1);
    const std::uint64_t last = std::min<std::uint64_t>((end + pageSize - 1) / pageSize, pageCount);
    for (std::uint64_t page = std::max<std::uint64_t>(first, pages.empty() ? 0 : pages.back() + 1);
         page < last; ++page) {
      pages.push_back(static_cast<std::uint32_t>(page));
    }
  };
  const std::uint64_t end = static_cast<std::uint64_t>(pageCount) * pageSize;
  if (fd < 0) {
    add(0, end);
    return pages;
  }
  std::uint64_t at = 0;
  while (at < end) {
    CheckStop();
    const off_t data = ::lseek(fd, static_cast<off_t>(at), SEEK_DATA);
    if (data < 0) {
      if (errno == ENXIO) break;  // nothing but a hole from here
      add(at, end);               // a file system that cannot tell: all of it
      break;
    }
    const off_t hole = ::lseek(fd, data, SEEK_HOLE);
    const std::uint64_t dataEnd = hole < 0 ? end : std::min<std::uint64_t>(hole, end);
    if (static_cast<std::uint64_t>(data) >= dataEnd) break;
    add(static_cast<std::uint64_t>(data), dataEnd);
    at = dataEnd;
  }
  return pages;
}

QString JetDatabaseImpl::DecodeText(const std::uint8_t* data, std::size_t size,
                                    QStringDecoder* decoder) const {
  if (!jet3()) {
    if (size >= 2 && data[0] == jet::kCompressedText[0] && data[1] == jet::kCompressedText[1]) {
      // Compressed Unicode: single bytes are U+0000..U+00FF; a zero byte toggles to UCS-2.
      if (std::memchr(data + 2, 0, size - 2) == nullptr) {
        return QString::fromLatin1(reinterpret_cast<const char*>(data + 2),
                                   static_cast<qsizetype>(size - 2));
      }
      QString text;
      text.reserve(static_cast<qsizetype>(size));
      bool compressed = true;
      std::size_t i = 2;
      while (i < size) {
        if (data[i] == 0) {
          compressed = !compressed;
          ++i;
        } else if (compressed) {
          text.append(QChar(static_cast<char16_t>(data[i])));
          ++i;
        } else {
          if (i + 1 >= size) break;
          text.append(QChar(static_cast<char16_t>(Le16(data + i))));
          i += 2;
        }
      }
      return text;
    }
    return Utf16Of(data, size / 2);
  }
  bool ascii = true;
  for (std::size_t i = 0; i < size && ascii; ++i) ascii = data[i] < 0x80;
  // Without ICU (a Qt built without it) only Latin-1 is left.
  if (ascii || decoder == nullptr || !decoder->isValid()) {
    return QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  }
  return decoder->decode(QByteArrayView(data, static_cast<qsizetype>(size)));
}

// Bytes of the row a row pointer points to, whatever its flags.
Span JetDatabaseImpl::RowOnPage(std::uint32_t pointer, bool forLongValue, Pages& pages) const {
  return RowAt(pointer >> 8, pointer & jet::kRowIndexMask, forLongValue, pages);
}

Span JetDatabaseImpl::RowAt(std::uint32_t pageNumber, std::size_t rowIndex, bool forLongValue,
                            Pages& pages) const {
  rowLookups.fetch_add(1, std::memory_order_relaxed);
  // Every row of every read passes here: no long read goes on unstopped.
  CheckStop();
  const Span page = PageSpan(pageNumber, pages);
  if (page.data[0] != jet::kPageData) {
    Fail(QStringLiteral("page %1 should hold %2 but is not a data page")
             .arg(pageNumber)
             .arg(forLongValue ? QStringLiteral("a long value") : QStringLiteral("a row")));
  }
  const std::size_t tableStart = layout->rowTableStart;
  const std::size_t rowCount = page.U16(tableStart - 2, "row count");
  if (rowIndex >= rowCount || tableStart + 2 * rowCount > pageSize) {
    Fail(QStringLiteral("row %1 of page %2 does not exist").arg(rowIndex).arg(pageNumber));
  }
  const std::size_t start = Le16(page.data + tableStart + 2 * rowIndex) & jet::kRowOffsetMask;
  const std::size_t end =
      rowIndex == 0 ? pageSize
                    : Le16(page.data + tableStart + 2 * (rowIndex - 1)) & jet::kRowOffsetMask;
  if (start < tableStart + 2 * rowCount || start > end || end > pageSize) {
    Fail(QStringLiteral("row %1 of page %2 has a bad offset").arg(rowIndex).arg(pageNumber));
  }
  return Span{page.data + start, end - start};
}

QByteArray JetDatabaseImpl::LongValue(Span header, LongValueWalk& walk) const {
  const std::uint32_t word = header.U32(0, "long-value header");
  const std::size_t length = word & jet::kLongValueLengthMask;
  const std::uint32_t kind = word & jet::kLongValueKindMask;
  if (length > size) {
    Fail(QStringLiteral("a memo value claims %1 bytes, more than the file holds").arg(length));
  }
  if (kind == jet::kLongValueInline) {
    const Span value = header.Sub(jet::kLongValueHeaderSize, length, "inline memo value");
    return QByteArray(reinterpret_cast<const char*>(value.data), static_cast<qsizetype>(length));
  }
  std::uint32_t pointer = header.U32(4, "long-value pointer");
  const std::uint64_t key = (static_cast<std::uint64_t>(word) << 32) | pointer;
  if (const auto known = walk.values.find(key); known != walk.values.end()) return known->second;
  QByteArray result;
  if (kind == jet::kLongValueOneRow) {
    const Span row = RowOnPage(pointer, true, walk.pages);
    if (row.size < length) Fail(QStringLiteral("a memo value is shorter than its header says"));
    result = QByteArray(reinterpret_cast<const char*>(row.data), static_cast<qsizetype>(length));
  } else if (kind == jet::kLongValueChain) {
    const std::size_t chain = ++walk.chains;
    while (static_cast<std::size_t>(result.size()) < length) {
      if (pointer == 0) Fail(QStringLiteral("a memo value is shorter than its header says"));
      const auto [seen, added] = walk.chainRows.try_emplace(pointer, chain);
      if (!added) {
        Fail(seen->second == chain
                 ? QStringLiteral("a memo value's page chain runs in a circle")
                 : QStringLiteral("two memo values share the long-value row %1 of page %2")
                       .arg(pointer & jet::kRowIndexMask)
                       .arg(pointer >> 8));
      }
      const Span row = RowOnPage(pointer, true, walk.pages);
      const std::uint32_t next = row.U32(0, "long-value chain pointer");
      const std::size_t chunk =
          std::min(row.size - 4, length - static_cast<std::size_t>(result.size()));
      result.append(reinterpret_cast<const char*>(row.data + 4), static_cast<qsizetype>(chunk));
      pointer = next;
    }
  } else {
    Fail(QStringLiteral("a memo value has an unknown storage kind"));
  }
  walk.values.emplace(key, result);
  return result;
}

TableDef JetDatabaseImpl::LoadTableDef(std::uint32_t firstPage, const QString& name) const {
  // Join the definition's pages into one buffer; fields may straddle page boundaries.
  QByteArray buffer;
  std::unordered_set<std::uint32_t> visited;
  Pages pages;
  std::uint32_t page = firstPage;
  while (page != 0) {
    CheckStop();
    if (!visited.insert(page).second) {
      Fail(QStringLiteral("the definition's page chain runs in a circle at page %1").arg(page));
    }
    if (static_cast<int>(visited.size()) > kMaxTableDefPages) {
      Fail(QStringLiteral("the definition spans too many pages"));
    }
    const Span span = PageSpan(page, pages);
    if (span.data[0] != jet::kPageTableDef) {
      Fail(QStringLiteral("page %1 is not a table definition page").arg(page));
    }
    if (buffer.isEmpty()) {
      buffer.append(reinterpret_cast<const char*>(span.data), pageSize);
    } else {
      buffer.append(reinterpret_cast<const char*>(span.data) + jet::kTableDefPageHeaderSize,
                    pageSize - jet::kTableDefPageHeaderSize);
    }
    page = Le32(span.data + jet::kPageNextOffset);
  }
  const Span def{reinterpret_cast<const std::uint8_t*>(buffer.constData()),
                 static_cast<std::size_t>(buffer.size())};
  const bool j3 = jet3();
  const jet::Layout& l = *layout;
  TableDef result;
  result.name = name;
  result.page = firstPage;
  const std::size_t base = l.tableDefBlock;
  result.numVarColumns = def.U16(base + jet::kTableDefVarColumns, "table definition");
  result.rowCount = def.U32(l.tableDefRowCount, "table definition");
  const std::size_t columnCount = def.U16(base + jet::kTableDefColumnCount, "table definition");
  const std::uint64_t realIndexCount = def.U32(base + jet::kTableDefIndexCount, "table definition");
  result.ownedMap = def.U32(base + jet::kTableDefOwnedMap, "table definition");
  if (columnCount > kMaxColumns)
    Fail(QStringLiteral("the definition lists %1 columns").arg(columnCount));
  const std::uint64_t indexEntrySize = l.indexEntrySize;
  const std::uint64_t descriptorSize = l.columnEntrySize;
  const std::uint64_t descriptorStart = l.tableDefSize + indexEntrySize * realIndexCount;
  if (descriptorStart + descriptorSize * columnCount > def.size) {
    Fail(QStringLiteral("the definition's %1 columns and %2 indexes do not fit in it")
             .arg(columnCount)
             .arg(realIndexCount));
  }
  std::size_t offset = static_cast<std::size_t>(descriptorStart);
  result.columns.resize(columnCount);
  for (JetColumn& column : result.columns) {
    const std::uint8_t* d = def.data + offset;
    column.type = static_cast<JetType>(d[0]);
    column.number = Le16(d + l.columnNumber);
    column.varIndex = Le16(d + l.columnVarIndex);
    if (l.columnScale) column.scale = d[*l.columnScale];
    column.fixed = (d[l.columnFlags] & jet::kColumnFixed) != 0;
    column.fixedOffset = Le16(d + l.columnFixedOffset);
    column.length = Le16(d + l.columnLength);
    const std::uint8_t code = d[0];
    if (code == 0 || code > 0x10) {
      // Types of later engines (attachments, big integers...) have no decoding here; their
      // bytes are returned raw.
      column.type = JetType::kBinary;
    }
    offset += static_cast<std::size_t>(descriptorSize);
  }
  QStringDecoder decoder = CodePageDecoder(codePage);
  for (JetColumn& column : result.columns) {
    const std::size_t nameLength =
        j3 ? def.U8(offset, "column name") : def.U16(offset, "column name");
    offset += l.countSize;
    const Span nameBytes = def.Sub(offset, nameLength, "column name");
    if (j3) {
      column.name = DecodeText(nameBytes.data, nameBytes.size, &decoder);
    } else {
      column.name = Utf16Of(nameBytes.data, nameLength / 2);
    }
    offset += nameLength;
  }
  std::stable_sort(result.columns.begin(), result.columns.end(),
                   [](const JetColumn& a, const JetColumn& b) { return a.number < b.number; });
  return result;
}

std::vector<std::uint32_t> JetDatabaseImpl::TablePages(const TableDef& def) const {
  // Both kinds of map list each page once, in increasing order.
  std::vector<std::uint32_t> pages;
  const auto list = [&](std::uint64_t page) {
    if (page >= pageCount) {
      Fail(QStringLiteral("page %1 lies beyond the end of the file").arg(page));
    }
    pages.push_back(static_cast<std::uint32_t>(page));
  };
  Pages mapPage;
  const Span map = RowOnPage(def.ownedMap, false, mapPage);
  if (map.size == 0) return {};
  if (map.data[0] == jet::kMapInline) {
    const std::uint32_t base = map.U32(jet::kInlineMapBaseOffset, "usage map");
    for (std::size_t i = jet::kInlineMapBitsOffset; i < map.size; ++i) {
      if (map.data[i] == 0) continue;
      for (int bit = 0; bit < 8; ++bit) {
        if ((map.data[i] >> bit) & 1) {
          list(static_cast<std::uint64_t>(base) + (i - jet::kInlineMapBitsOffset) * 8 + bit);
        }
      }
    }
  } else if (map.data[0] == jet::kMapReference) {
    const std::uint64_t perBitmap =
        static_cast<std::uint64_t>(pageSize - jet::kBitmapPageBitsOffset) * 8;
    const std::size_t entries = (map.size - 1) / 4;
    Pages bitmapPage;
    for (std::size_t j = 0; j < entries; ++j) {
      CheckStop();
      const std::uint32_t bitmapNumber = Le32(map.data + 1 + 4 * j);
      if (bitmapNumber == 0) continue;
      const Span bitmap = PageSpan(bitmapNumber, bitmapPage);
      if (bitmap.data[0] != jet::kPageUsageBitmap) {
        Fail(QStringLiteral("page %1 should be a usage bitmap but is not").arg(bitmapNumber));
      }
      for (std::size_t i = jet::kBitmapPageBitsOffset; i < pageSize; ++i) {
        if (bitmap.data[i] == 0) continue;
        for (int bit = 0; bit < 8; ++bit) {
          if ((bitmap.data[i] >> bit) & 1) {
            list(j * perBitmap + (i - jet::kBitmapPageBitsOffset) * 8 + bit);
          }
        }
      }
    }
  } else {
    // Unknown map kind: any page may be the table's, but not a hole of a sparse file.
    pages = PagesWithData();
  }
  return pages;
}

JetTable JetDatabaseImpl::Read(const CatalogEntry& entry, const QStringList* columnNames) const {
  const TableDef def = LoadTableDef(entry.tdefPage, entry.name);
  JetTable table;
  table.name = entry.name;
  const std::vector<int> selected = Select(def, entry, columnNames);
  for (int index : selected) table.columns.push_back(def.columns[static_cast<std::size_t>(index)]);
  ReadRows(def, selected, table.rows);
  return table;
}

std::vector<int> JetDatabaseImpl::Select(const TableDef& def, const CatalogEntry& entry,
                                         const QStringList* columnNames) const {
  std::vector<int> selected;
  if (columnNames == nullptr) {
    for (std::size_t i = 0; i < def.columns.size(); ++i) selected.push_back(static_cast<int>(i));
    return selected;
  }
  JetTable all;
  all.columns = def.columns;
  for (const QString& name : *columnNames) {
    const int index = all.ColumnIndex(name);
    if (index < 0) {
      throw JetError(Prefix() +
                     QStringLiteral(": table '%1' has no column '%2'").arg(entry.name, name));
    }
    selected.push_back(index);
  }
  return selected;
}

namespace {

// The stored row count may be stale or false, so it only sizes a first allocation: at most 256
// rows a page, and no more than the value budget allows.
std::size_t ExpectedRows(const TableDef& def, std::size_t pages, std::size_t width,
                         std::size_t valueBudget) {
  const std::size_t rows = std::min<std::size_t>(def.rowCount, pages * 256);
  return width == 0 ? rows : std::min(rows, valueBudget / width);
}

// What a row visitor throws, carried through Guard as it is.
struct VisitorThrew {
  std::exception_ptr error;
};

// Pages read in one go when a table's pages follow one another, as they mostly do.
constexpr std::uint32_t kRunPages = 32;

}  // namespace

void JetDatabaseImpl::Visit(const CatalogEntry& entry, const QStringList* columnNames,
                            JetRowVisitor& visitor) const {
  const TableDef def = LoadTableDef(entry.tdefPage, entry.name);
  RowDecoder decoder(*this, def, Select(def, entry, columnNames));
  const std::vector<std::uint32_t> pages = TablePages(def);
  const auto pass = [](auto&& call) {
    try {
      call();
    } catch (...) {
      throw VisitorThrew{std::current_exception()};
    }
  };
  const std::size_t width = decoder.width();
  const std::size_t expected =
      ExpectedRows(def, pages.size(), width, kValuesPerFileByte * size + kValueAllowance);
  pass([&] { visitor.Begin(entry.name, expected); });
  std::vector<JetValue> values;
  values.reserve(width);
  std::size_t index = 0;
  ForEachRow(def, pages, width, [&](Span row) {
    values.clear();
    decoder.Decode(row, values);
    pass([&] { visitor.Row(index, values); });
    ++index;
  });
}

void JetDatabaseImpl::ReadRows(const TableDef& def, const std::vector<int>& selected,
                               JetRows& rows) const {
  RowDecoder decoder(*this, def, selected);
  const std::vector<std::uint32_t> pages = TablePages(def);
  rows.width_ = selected.size();
  rows.values_.reserve(
      std::min<std::size_t>(ExpectedRows(def, pages.size(), selected.size(),
                                         kValuesPerFileByte * size + kValueAllowance) *
                                selected.size(),
                            std::size_t{1} << 22));
  ForEachRow(def, pages, selected.size(), [&](Span row) {
    decoder.Decode(row, rows.values_);
    ++rows.count_;
  });
}

template <typename OnRow>
void JetDatabaseImpl::ForEachRow(const TableDef& def, const std::vector<std::uint32_t>& pages,
                                 std::size_t width, OnRow&& onRow) const {
  const std::size_t tableStart = layout->rowTableStart;
  // A hostile file can make tiny rows stand for many NULL columns; bound what one table may
  // produce by the size of the file.
  const std::size_t valueBudget = kValuesPerFileByte * size + kValueAllowance;
  std::size_t values = 0;
  Pages run;    // the table's pages, a run of them at a time
  Pages moved;  // the page of an overflow row's body
  for (std::size_t at = 0; at < pages.size(); ++at) {
    // Every page, the table's or not: a scan of a large file stops at once when asked.
    CheckStop();
    const std::uint32_t pageNumber = pages[at];
    if (!run.Holds(pageNumber) && pageNumber < pageCount) {
      std::uint32_t count = 1;
      while (count < kRunPages && at + count < pages.size() &&
             pages[at + count] == pageNumber + count && pageNumber + count < pageCount) {
        ++count;
      }
      ReadPages(pageNumber, count, run);
    }
    const Span page = PageSpan(pageNumber, run);
    // Maps can list stale pages: only data pages that this table owns hold its rows.
    if (page.data[0] != jet::kPageData || Le32(page.data + jet::kPageOwnerOffset) != def.page) {
      continue;
    }
    const std::size_t rowCount = page.U16(tableStart - 2, "row count");
    if (tableStart + 2 * rowCount > pageSize) {
      Fail(QStringLiteral("page %1 claims %2 rows").arg(pageNumber).arg(rowCount));
    }
    for (std::size_t i = 0; i < rowCount; ++i) {
      const std::uint16_t entryWord = Le16(page.data + tableStart + 2 * i);
      if (entryWord & jet::kRowDeleted) continue;  // or the relocated body of an overflow row
      Span row = RowAt(pageNumber, i, false, run);
      std::uint32_t pointer = 0;
      int hops = 0;
      std::uint16_t flags = entryWord;
      while (flags & jet::kRowOverflow) {
        // Overflow header: the row now lives where its first four bytes point.
        if (++hops > kMaxOverflowHops) {
          Fail(QStringLiteral("row %1 of page %2 is moved too many times").arg(i).arg(pageNumber));
        }
        pointer = row.U32(0, "overflow pointer");
        row = RowOnPage(pointer, false, moved);
        const Span target = PageSpan(pointer >> 8, moved);
        flags = Le16(target.data + tableStart + 2 * (pointer & jet::kRowIndexMask));
      }
      if (row.size == 0) continue;
      values += width;
      if (values > valueBudget) {
        Fail(QStringLiteral("the table holds more values than a file of this size can"));
      }
      onRow(row);
    }
  }
}

void JetDatabaseImpl::ReadCatalog() {
  // Only the columns needed: the catalog's property blobs are never decoded.
  JetTable objects;
  const TableDef def = LoadTableDef(jet::kCatalogPage, QLatin1String(jet::kCatalogName));
  objects.columns = def.columns;
  std::vector<int> selected;
  for (const char* column : {"Id", "Name", "Type", "Flags"}) {
    selected.push_back(objects.ColumnIndex(QLatin1String(column)));
    if (selected.back() < 0) {
      Fail(QStringLiteral("the catalog lacks one of its columns Id, Name, Type, Flags"));
    }
  }
  ReadRows(def, selected, objects.rows);
  const std::size_t id = 0;
  const std::size_t name = 1;
  const std::size_t type = 2;
  const std::size_t flags = 3;
  // Id and Flags are stored as Long; a catalog that holds them otherwise must still hold whole
  // numbers that fit, or converting them would be undefined.
  const auto whole = [](const std::optional<double>& value, const QString& object,
                        const char* column) -> std::int64_t {
    if (!(*value >= std::numeric_limits<std::int32_t>::min() &&
          *value <= std::numeric_limits<std::uint32_t>::max() && std::trunc(*value) == *value)) {
      Fail(QStringLiteral("the %1 of object '%2' is %3, not a 32-bit whole number")
               .arg(QLatin1String(column), object, ShortestDouble(*value)));
    }
    return static_cast<std::int64_t>(*value);
  };
  for (const auto& row : objects.rows) {
    const auto typeValue = NumberOf(row[type]);
    const auto idValue = NumberOf(row[id]);
    const auto flagsValue = NumberOf(row[flags]);
    const auto* tableName = std::get_if<QString>(&row[name]);
    if (!typeValue || !idValue || tableName == nullptr || *typeValue != jet::kObjectTypeTable) {
      continue;
    }
    const std::uint32_t flagBits =
        flagsValue ? static_cast<std::uint32_t>(whole(flagsValue, *tableName, "Flags")) : 0;
    const std::uint32_t page =
        static_cast<std::uint32_t>(whole(idValue, *tableName, "Id")) & jet::kObjectIdPageMask;
    if ((flagBits & (jet::kObjectSystem | jet::kObjectHidden)) != 0 ||
        tableName->startsWith(QLatin1Char('~'))) {
      continue;
    }
    tables.push_back(CatalogEntry{*tableName, page});
  }
}

const CatalogEntry& JetDatabaseImpl::Find(const QString& table) const {
  for (const CatalogEntry& entry : tables) {
    if (entry.name.compare(table, Qt::CaseInsensitive) == 0) return entry;
  }
  throw JetError(Prefix() + QStringLiteral(" has no table '%1'").arg(table));
}

template <typename Body>
auto JetDatabaseImpl::Guard(const QString& place, Body&& read) const -> decltype(read()) {
  try {
    // What was read must all come from the file as it was opened.
    if constexpr (std::is_void_v<decltype(read())>) {
      read();
      CheckUnchanged();
    } else {
      auto result = read();
      CheckUnchanged();
      return result;
    }
  } catch (const JetError&) {
    throw;
  } catch (const VisitorThrew& thrown) {
    std::rethrow_exception(thrown.error);
  } catch (const Damage& damage) {
    CheckUnchanged();
    Throw(place + QStringLiteral(" is damaged: ") + damage.message);
  } catch (const std::bad_alloc&) {
    CheckUnchanged();
    Throw(place + QStringLiteral(" needs more memory than is available"));
  } catch (const std::exception& error) {
    CheckUnchanged();
    Throw(place + QStringLiteral(" cannot be read: ") + QString::fromLocal8Bit(error.what()));
  }
}

// ---- public interface ----

JetDatabase::JetDatabase(std::shared_ptr<const JetDatabaseImpl> impl) : impl_(std::move(impl)) {}

namespace {

// Why the call that named the file could not reach it, in the words FileKindReason uses.
QString OpenFailure(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return QStringLiteral("cannot be opened: no such file");
    case ELOOP: return QStringLiteral("cannot be opened: too many symlinks");
    case EACCES:
    case EPERM: return QStringLiteral("cannot be opened: permission denied");
    case ENAMETOOLONG: return QStringLiteral("cannot be opened: the name is too long");
    default:
      return QStringLiteral("cannot be opened: ") + QString::fromLocal8Bit(std::strerror(error));
  }
}

// What a file of this kind is, if it is not one a database can be read from.
QString KindFailure(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return QStringLiteral("is a folder");
  if (!S_ISREG(info.st_mode)) return QStringLiteral("is not a regular file");
  return {};
}

}  // namespace

QString FileKindReason(const QString& path) {
  if (path.isEmpty()) return OpenFailure(ENOENT);
  struct stat info {};
  if (::stat(FileNameToBytes(path).constData(), &info) != 0) return OpenFailure(errno);
  return KindFailure(info);
}

JetDatabase JetDatabase::Open(const QString& path, const std::atomic<bool>* stop) {
  auto impl = std::make_shared<JetDatabaseImpl>();
  impl->stop = stop;
  impl->displayName = QFileInfo(path).fileName();
  // A pipe or a device would block the open or the reads, or never end: refused by name first,
  // so that none of them is opened, and again once open in case the path changed meanwhile.
  if (const QString reason = FileKindReason(path); !reason.isEmpty()) {
    throw JetError(impl->Prefix() + QLatin1Char(' ') + reason);
  }
  impl->fd = ::open(FileNameToBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (impl->fd < 0) throw JetError(impl->Prefix() + QLatin1Char(' ') + OpenFailure(errno));
  struct stat info {};
  if (::fstat(impl->fd, &info) != 0) {
    throw JetError(impl->Prefix() + QStringLiteral(" cannot be read: ") +
                   QString::fromLocal8Bit(std::strerror(errno)));
  }
  if (const QString reason = KindFailure(info); !reason.isEmpty()) {
    throw JetError(impl->Prefix() + QLatin1Char(' ') + reason);
  }
  impl->size = static_cast<std::size_t>(info.st_size);
  impl->modified = ModifiedNanoseconds(info);
  impl->Guard(QStringLiteral("the file's header"), [&] { impl->ParseHeader(); });
  impl->Guard(QStringLiteral("the table catalog"), [&] { impl->ReadCatalog(); });
  return JetDatabase(std::move(impl));
}

JetDatabase JetDatabase::FromBytes(QByteArray bytes, const QString& displayName) {
  auto impl = std::make_shared<JetDatabaseImpl>();
  impl->bytes = std::move(bytes);
  impl->size = static_cast<std::size_t>(impl->bytes.size());
  impl->displayName = displayName;
  impl->ParseHeader();
  impl->Guard(QStringLiteral("the table catalog"), [&] { impl->ReadCatalog(); });
  return JetDatabase(std::move(impl));
}

std::uint64_t JetDatabase::RowLookups() const {
  return impl_->rowLookups.load(std::memory_order_relaxed);
}

std::uint64_t JetDatabase::PagesRead() const {
  return impl_->pagesRead.load(std::memory_order_relaxed);
}

int JetDatabase::jetVersion() const { return impl_->version; }
int JetDatabase::codePage() const { return impl_->codePage; }
QString JetDatabase::displayName() const { return impl_->displayName; }

QStringList JetDatabase::TableNames() const {
  QStringList names;
  for (const CatalogEntry& entry : impl_->tables) names << entry.name;
  return names;
}

bool JetDatabase::HasTable(const QString& name) const {
  for (const CatalogEntry& entry : impl_->tables) {
    if (entry.name.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

std::vector<JetColumn> JetDatabase::Columns(const QString& table) const {
  const CatalogEntry& entry = impl_->Find(table);
  return impl_->Guard(QStringLiteral("table '%1'").arg(entry.name),
                      [&] { return impl_->LoadTableDef(entry.tdefPage, entry.name).columns; });
}

JetTable JetDatabase::ReadTable(const QString& table) const {
  const CatalogEntry& entry = impl_->Find(table);
  return impl_->Guard(QStringLiteral("table '%1'").arg(entry.name),
                      [&] { return impl_->Read(entry, nullptr); });
}

JetTable JetDatabase::ReadTable(const QString& table, const QStringList& columns) const {
  const CatalogEntry& entry = impl_->Find(table);
  return impl_->Guard(QStringLiteral("table '%1'").arg(entry.name),
                      [&] { return impl_->Read(entry, &columns); });
}

void JetDatabase::VisitTable(const QString& table, const QStringList& columns,
                             JetRowVisitor& visitor) const {
  const CatalogEntry& entry = impl_->Find(table);
  impl_->Guard(QStringLiteral("table '%1'").arg(entry.name),
               [&] { impl_->Visit(entry, &columns, visitor); });
}

void JetDatabase::VisitTable(const QString& table, JetRowVisitor& visitor) const {
  const CatalogEntry& entry = impl_->Find(table);
  impl_->Guard(QStringLiteral("table '%1'").arg(entry.name),
               [&] { impl_->Visit(entry, nullptr, visitor); });
}

int JetTable::ColumnIndex(const QString& columnName) const {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name.compare(columnName, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

// ---- values ----

JetValueKind KindOf(const JetValue& value) {
  return std::visit(
      [](const auto& v) -> JetValueKind {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return JetValueKind::kNull;
        else if constexpr (std::is_same_v<T, bool>)
          return JetValueKind::kBoolean;
        else if constexpr (std::is_same_v<T, JetDateTime>)
          return JetValueKind::kDateTime;
        else if constexpr (std::is_same_v<T, QString>)
          return JetValueKind::kText;
        else if constexpr (std::is_same_v<T, QByteArray>)
          return JetValueKind::kBinary;
        else
          return JetValueKind::kNumber;
      },
      value);
}

std::optional<double> NumberOf(const JetValue& value) {
  return std::visit(
      [](const auto& v) -> std::optional<double> {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int16_t> ||
                      std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                      std::is_same_v<T, double>) {
          return static_cast<double>(v);
        } else if constexpr (std::is_same_v<T, JetCurrency>) {
          return static_cast<double>(v.units) / 10000.0;
        } else if constexpr (std::is_same_v<T, JetDecimal>) {
          bool ok = false;
          const double d = v.text.toDouble(&ok);
          return ok ? std::optional<double>(d) : std::nullopt;
        } else {
          return std::nullopt;
        }
      },
      value);
}

QString DateTimeText(double days) {
  // Beyond these bounds (years 100 and 9999 in Access) a day count is not a calendar date.
  if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0) return ShortestDouble(days);
  const double whole = std::trunc(days);
  auto milliseconds = static_cast<std::int64_t>(std::llround(std::fabs(days - whole) * 86400000.0));
  std::int64_t dayCount = static_cast<std::int64_t>(whole);
  if (milliseconds >= 86400000) {
    milliseconds -= 86400000;
    ++dayCount;
  }
  const QDate date = QDate(1899, 12, 30).addDays(dayCount);
  const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(milliseconds));
  QString text =
      date.toString(Qt::ISODate) + QLatin1Char('T') + time.toString(QStringLiteral("HH:mm:ss"));
  if (time.msec() != 0) text += QStringLiteral(".%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
  return text;
}

QString TextOf(const JetValue& value) {
  return std::visit(
      [](const auto& v) -> QString {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return QString();
        else if constexpr (std::is_same_v<T, bool>)
          return v ? QStringLiteral("1") : QStringLiteral("0");
        else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int16_t> ||
                           std::is_same_v<T, std::int32_t>)
          return QString::number(v);
        else if constexpr (std::is_same_v<T, float>)
          return ShortestFloat(v);
        else if constexpr (std::is_same_v<T, double>)
          return ShortestDouble(v);
        else if constexpr (std::is_same_v<T, JetCurrency>)
          return CurrencyText(v.units);
        else if constexpr (std::is_same_v<T, JetDateTime>)
          return DateTimeText(v.days);
        else if constexpr (std::is_same_v<T, JetDecimal>)
          return v.text;
        else if constexpr (std::is_same_v<T, QString>)
          return v;
        else
          return QString::fromLatin1(v.toHex().toUpper());
      },
      value);
}

}  // namespace velmora
