/*
 * Builds a complete Jet 3 or Jet 4 database file in memory from a list of tables, then optionally
 * saves it. WriteJetDatabase allocates the header page, an empty page 1 and the catalog page, then
 * creates one TableWriter per user table, each reserving its definition pages at once so the
 * catalog rows can name them. The catalog, written as a system table, then each user table, write
 * their data pages, long-value pages and usage maps, and finally their definitions. PageFile holds
 * the pages as page-sized buffers numbered in allocation order, and MapStore packs usage maps as
 * rows on shared owner-0 pages. The joined pages are masked page by page when a database key is
 * set, and WriteJetFile saves the result through QSaveFile.
 */
#include "jet/writer/jet_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "jet/jet_format.h"

namespace velmora {

namespace {

// Every failure of the writer is a JetError whose message starts with "cannot write Jet file: ",
// so callers handle it like a read error.
[[noreturn]] void Refuse(const QString& what) {
  throw JetError(QStringLiteral("cannot write Jet file: ") + what);
}

// Stores the low 16 bits of v little-endian at a fixed offset; b must already hold at + 2 bytes,
// since indexing does not grow it.
void Put16(QByteArray& b, std::size_t at, std::uint32_t v) {
  b[static_cast<qsizetype>(at)] = static_cast<char>(v & 0xFF);
  b[static_cast<qsizetype>(at + 1)] = static_cast<char>((v >> 8) & 0xFF);
}
// Low half first, so all multi-byte values go out least significant byte first, as Jet stores
// them.
void Put32(QByteArray& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}
// The Append forms grow the array; they build rows and definitions front to back.
void Append8(QByteArray& b, std::uint32_t v) { b.append(static_cast<char>(v & 0xFF)); }
void Append16(QByteArray& b, std::uint32_t v) {
  Append8(b, v);
  Append8(b, v >> 8);
}
void Append32(QByteArray& b, std::uint32_t v) {
  Append16(b, v & 0xFFFF);
  Append16(b, v >> 16);
}
// Used for 8-byte fields (currency, double, date): the low 32 bits are written first.
void Append64(QByteArray& b, std::uint64_t v) {
  Append32(b, static_cast<std::uint32_t>(v));
  Append32(b, static_cast<std::uint32_t>(v >> 32));
}

// A type is fixed-size exactly when jet::FixedSizeOf knows its size; FixedBytes gives 0 for the
// rest, so variable columns take no room in a row's fixed area.
bool IsFixed(JetType type) { return jet::FixedSizeOf(type).has_value(); }
std::size_t FixedBytes(JetType type) { return jet::FixedSizeOf(type).value_or(0); }

// Memo and OLE values go through LongValue: a 12-byte header in the row, with the data inline or
// on separate pages.
bool IsLong(JetType type) { return type == JetType::kMemo || type == JetType::kOle; }

constexpr std::uint32_t kLvalOwner = 0x4C41564C;  // "LVAL"
// Deleted rows carry both flags, as Access leaves them.
constexpr std::uint16_t kDeletedRow = jet::kRowDeleted | jet::kRowOverflow;

// Pages of the file under construction, allocated in order.
class PageFile {
 public:
  // The layout is held by reference and must outlive this object.
  explicit PageFile(const jet::Layout& layout)
      : layout_(layout), jet3_(layout.version == 3), pageSize_(layout.pageSize) {}

  // Appends a zero-filled page; its number is its index, so the joined file places page n at byte
  // n * pageSize.
  std::uint32_t Allocate() {
    pages_.emplace_back(static_cast<qsizetype>(pageSize_), '\0');
    return static_cast<std::uint32_t>(pages_.size() - 1);
  }
  // The reference stays valid only until the next Allocate, which may move the stored pages.
  QByteArray& operator[](std::uint32_t page) { return pages_[page]; }
  std::uint32_t pageSize() const { return pageSize_; }
  bool jet3() const { return jet3_; }
  const jet::Layout& layout() const { return layout_; }
  std::size_t rowTableStart() const { return layout_.rowTableStart; }
  // The largest row that fits an otherwise empty data page.
  std::size_t maxRow() const { return pageSize_ - rowTableStart() - 2; }

  // The owner word is the table definition's first page for table rows, 0 for map pages, or
  // kLvalOwner for long-value pages. The row count stays 0 from the zero fill, and all bytes after
  // the row table start are free.
  std::uint32_t NewDataPage(std::uint32_t owner) {
    const std::uint32_t page = Allocate();
    QByteArray& p = pages_[page];
    p[0] = jet::kPageData;
    p[1] = 0x01;
    Put32(p, jet::kPageOwnerOffset, owner);
    Put16(p, jet::kPageFreeSpaceOffset, static_cast<std::uint32_t>(pageSize_ - rowTableStart()));
    return page;
  }
  // The row count is the 16-bit word just before the row table.
  std::size_t RowCount(std::uint32_t page) {
    const QByteArray& p = pages_[page];
    const std::size_t at = rowTableStart() - 2;
    return static_cast<std::uint8_t>(p[static_cast<qsizetype>(at)]) |
           (static_cast<std::uint8_t>(p[static_cast<qsizetype>(at + 1)]) << 8);
  }
  std::size_t FreeBytes(std::uint32_t page) {
    const QByteArray& p = pages_[page];
    const auto at = static_cast<qsizetype>(jet::kPageFreeSpaceOffset);
    return static_cast<std::uint8_t>(p[at]) | (static_cast<std::uint8_t>(p[at + 1]) << 8);
  }
  // A row costs its bytes plus a 2-byte pointer; a page takes at most 255 rows because a row
  // pointer keeps the row index in its low 8 bits.
  bool Fits(std::uint32_t page, std::size_t rowLength) {
    return RowCount(page) < 255 && FreeBytes(page) >= rowLength + 2;
  }
  // Appends a row below the page's lowest row; returns its row pointer.
  std::uint32_t AddRow(std::uint32_t page, const QByteArray& row, std::uint16_t flags = 0) {
    // Rows fill from the page end downward: the first ends at the page end, and each later one
    // ends where the previous one began. Nothing here checks space, so callers test Fits first.
    QByteArray& p = pages_[page];
    const std::size_t count = RowCount(page);
    const std::size_t lowest = count == 0 ? pageSize_ : LowestRow(page);
    const std::size_t start = lowest - static_cast<std::size_t>(row.size());
    std::memcpy(p.data() + start, row.constData(), static_cast<std::size_t>(row.size()));
    // Flags share the pointer word with the offset; kRowOffsetMask strips them when the offset is
    // read back.
    Put16(p, rowTableStart() + 2 * count, static_cast<std::uint32_t>(start) | flags);
    Put16(p, rowTableStart() - 2, static_cast<std::uint32_t>(count + 1));
    Put16(p, jet::kPageFreeSpaceOffset,
          static_cast<std::uint32_t>(FreeBytes(page) - row.size() - 2));
    // Row pointer: page number shifted left 8, row index in the low byte; the third row (index 2)
    // on page 7 gives 0x702.
    return (page << 8) | static_cast<std::uint32_t>(count);
  }
  // The stored offset of one row with its flag bits removed; used to find an overflow stub written
  // earlier.
  std::size_t RowStart(std::uint32_t page, std::size_t index) {
    const QByteArray& p = pages_[page];
    const std::size_t at = rowTableStart() + 2 * index;
    return (static_cast<std::uint8_t>(p[static_cast<qsizetype>(at)]) |
            (static_cast<std::uint8_t>(p[static_cast<qsizetype>(at + 1)]) << 8)) &
           jet::kRowOffsetMask;
  }
  // Pages are concatenated in number order.
  QByteArray Join() const {
    QByteArray all;
    all.reserve(static_cast<qsizetype>(pages_.size() * pageSize_));
    for (const QByteArray& p : pages_) all.append(p);
    return all;
  }

 private:
  // Needs at least one row on the page; AddRow calls it only then.
  std::size_t LowestRow(std::uint32_t page) {
    const QByteArray& p = pages_[page];
    const std::size_t at = rowTableStart() + 2 * (RowCount(page) - 1);
    return (static_cast<std::uint8_t>(p[static_cast<qsizetype>(at)]) |
            (static_cast<std::uint8_t>(p[static_cast<qsizetype>(at + 1)]) << 8)) &
           jet::kRowOffsetMask;
  }

  const jet::Layout& layout_;
  bool jet3_;
  std::uint32_t pageSize_;
  std::vector<QByteArray> pages_;
};

// Rows of usage maps live on shared data pages whose owner is 0.
class MapStore {
 public:
  // page_ is the current shared map page; 0 means none yet, since page 0 is always the header.
  explicit MapStore(PageFile& file) : file_(file) {}

  // A map of exactly the given pages (sorted); inline while small, by reference otherwise.
  std::uint32_t Add(const std::vector<std::uint32_t>& pages) {
    // Inline form: a kind byte, the base page, then 64 bytes of bits covering 512 pages from base,
    // bit k standing for page base + k. Pages {10, 12} give base 10 with bits 0 and 2 of the first
    // byte set. An empty list gives base 0 and no bits.
    QByteArray row;
    const std::uint32_t base = pages.empty() ? 0 : pages.front();
    const std::uint32_t span = pages.empty() ? 0 : pages.back() - base + 1;
    if (span <= 512) {
      Append8(row, jet::kMapInline);
      Append32(row, base);
      QByteArray bits(64, '\0');
      for (std::uint32_t p : pages) {
        const std::uint32_t k = p - base;
        bits[k / 8] = static_cast<char>(bits[k / 8] | (1 << (k % 8)));
      }
      row.append(bits);
    } else {
      // Reference form: one new usage-bitmap page per perBitmap pages counted from page 0, bitmap
      // j covering pages j*perBitmap up to (j+1)*perBitmap - 1, including bitmaps with no bit set.
      // The row lists the bitmap page numbers.
      const std::uint32_t perBitmap = (file_.pageSize() - jet::kBitmapPageBitsOffset) * 8;
      const std::uint32_t bitmaps = pages.back() / perBitmap + 1;
      Append8(row, jet::kMapReference);
      for (std::uint32_t j = 0; j < bitmaps; ++j) {
        // Bitmap pages are allocated while the table is written, so they follow its data pages in
        // the file.
        const std::uint32_t bitmapPage = file_.Allocate();
        QByteArray& b = file_[bitmapPage];
        b[0] = jet::kPageUsageBitmap;
        b[1] = 0x01;
        for (std::uint32_t p : pages) {
          if (p / perBitmap != j) continue;
          const std::uint32_t k = p % perBitmap;
          const auto at = static_cast<qsizetype>(jet::kBitmapPageBitsOffset + k / 8);
          b[at] = static_cast<char>(b[at] | (1 << (k % 8)));
        }
        Append32(row, bitmapPage);
      }
    }
    // Map rows share one owner-0 data page until it is full, then start a new one.
    if (page_ == 0 || !file_.Fits(page_, static_cast<std::size_t>(row.size()))) {
      page_ = file_.NewDataPage(0);
    }
    // The returned row pointer is what a definition stores for a map.
    return file_.AddRow(page_, row);
  }

 private:
  PageFile& file_;
  std::uint32_t page_ = 0;
};

// number is the column's index in table order and its null-mask bit; varIndex counts only variable
// columns; fixedOffset counts the bytes of earlier fixed columns.
struct ColumnLayout {
  JetWriterColumn column;
  int number = 0;
  int varIndex = 0;
  int fixedOffset = 0;
};

// Writes one table. The constructor lays out columns, ReserveDefinition fixes the definition's
// pages, and WriteRowsAndDefinition writes rows, long values, maps and finally the definition.
class TableWriter {
 public:
  TableWriter(PageFile& file, MapStore& maps, const JetWriterOptions& options,
              const JetWriterTable& table, bool system)
      : file_(file), maps_(maps), options_(options), table_(table), system_(system) {
    // Fixed columns are packed in column order: columns Int32, Text, Int16 give fixed offsets 0
    // and 4, Text gets varIndex 0, and the fixed area is 6 bytes.
    int fixedOffset = 0;
    int varIndex = 0;
    // The column count must fit a Jet 3 row's one-byte count prefix.
    if (table.columns.empty() || table.columns.size() > 255) {
      Refuse(QStringLiteral("table '%1' must have 1 to 255 columns").arg(table.name));
    }
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      ColumnLayout layout{table.columns[i], static_cast<int>(i), 0, 0};
      if (IsFixed(layout.column.type)) {
        layout.fixedOffset = fixedOffset;
        fixedOffset += static_cast<int>(FixedBytes(layout.column.type));
      } else {
        layout.varIndex = varIndex++;
      }
      if (layout.column.type == JetType::kText &&
          (layout.column.maxLength < 1 || layout.column.maxLength > 255)) {
        Refuse(QStringLiteral("text column '%1' must hold 1 to 255 characters")
                   .arg(layout.column.name));
      }
      columns_.push_back(layout);
    }
    fixedSize_ = static_cast<std::size_t>(fixedOffset);
    varCount_ = static_cast<std::size_t>(varIndex);
    // Jet 3 text is encoded with a windows-<codePage> encoder; an encoding unknown to Qt is
    // refused here. Jet 4 builds no encoder, so Encode is reached only for Jet 3.
    if (file_.jet3()) {
      encoder_.emplace(("windows-" + QByteArray::number(options.codePage)).constData());
      if (!encoder_->isValid()) {
        Refuse(QStringLiteral("code page %1 is not available").arg(options.codePage));
      }
    }
  }

  // Reserves the definition's pages; call before anything else of this table is written.
  void ReserveDefinition(std::uint32_t firstPage) {
    // Sized from a definition with no maps. The first page holds a whole page of it and each later
    // page loses kTableDefPageHeaderSize to its header; with a 2048-byte page, an 8-byte header
    // and size 3000, later is 2040 and (952 + 2039) / 2040 gives one more page.
    const std::size_t size = static_cast<std::size_t>(Definition(0, 0, {}).size());
    // The caller allocates the first page before any rows, so data pages can name it as their
    // owner and the catalog can list it.
    defPages_.push_back(firstPage);
    const std::size_t ps = file_.pageSize();
    const std::size_t later = ps - jet::kTableDefPageHeaderSize;  // bytes a later page carries
    if (size > ps) {
      const std::size_t more = (size - ps + later - 1) / later;
      for (std::size_t i = 0; i < more; ++i) defPages_.push_back(file_.Allocate());
    }
  }

  // Row pointers are taken from AddRow, so rows must be written before the maps and definition
  // that refer to their pages.
  void WriteRowsAndDefinition() {
    std::vector<std::uint32_t> dataPages;
    std::uint32_t page = 0;
    std::uint32_t liveRows = 0;
    // A moved row keeps a 4-byte stub at its stored position; header is the stub's row pointer and
    // body the full encoded row placed later.
    struct Moved {
      std::uint32_t header;
      QByteArray body;
      bool deleted;
    };
    std::vector<Moved> moved;
    for (std::size_t r = 0; r < table_.rows.size(); ++r) {
      const QByteArray row = EncodeRow(table_.rows[r], r);
      // A row must fit an empty page, since rows are never split across pages.
      if (static_cast<std::size_t>(row.size()) > file_.maxRow()) {
        Refuse(QStringLiteral("row %1 of table '%2' is %3 bytes, more than a page holds")
                   .arg(r)
                   .arg(table_.name)
                   .arg(row.size()));
      }
      // page 0 means no current data page yet.
      if (page == 0 || !file_.Fits(page, static_cast<std::size_t>(row.size()))) {
        page = file_.NewDataPage(defPages_.front());
        dataPages.push_back(page);
      }
      // Deleted rows are still written, flagged, and left out of the live row count.
      const bool deleted = table_.deletedRows.count(r) != 0;
      if (!deleted) ++liveRows;
      if (table_.movedRows.count(r) != 0) {
        // Leave a 4-byte overflow header here; the body goes to a later page.
        moved.push_back(
            {file_.AddRow(page, QByteArray(4, '\0'), deleted ? kDeletedRow : jet::kRowOverflow),
             row, deleted});
        continue;
      }
      file_.AddRow(page, row, deleted ? kDeletedRow : 0);
    }
    // Bodies go on fresh pages after all ordinary rows, so each lies on a later page than its
    // stub.
    page = 0;
    for (const auto& [header, body, deleted] : moved) {
      if (page == 0 || !file_.Fits(page, static_cast<std::size_t>(body.size()))) {
        page = file_.NewDataPage(defPages_.front());
        dataPages.push_back(page);
      }
      // The body is flagged like a deleted row so that a page scan does not return it twice.
      const std::uint32_t target =
          file_.AddRow(page, body, deleted ? kDeletedRow : jet::kRowDeleted);
      // The stub's first 4 bytes become the body's row pointer.
      QByteArray& headerPage = file_[header >> 8];
      Put32(headerPage, file_.RowStart(header >> 8, header & jet::kRowIndexMask), target);
    }
    // Maps are added after the rows because EncodeRow fills lvalPages_. The owned map lists every
    // data page, moved bodies' pages included; the free map is empty. Each memo or OLE column gets
    // its own pair of map rows, and its owned map lists every long-value page of this table.
    const std::uint32_t owned = maps_.Add(dataPages);
    const std::uint32_t free = maps_.Add({});
    std::vector<std::pair<int, std::pair<std::uint32_t, std::uint32_t>>> longMaps;
    for (const ColumnLayout& c : columns_) {
      if (!IsLong(c.column.type)) continue;
      longMaps.push_back({c.number, {maps_.Add(lvalPages_), maps_.Add({})}});
    }
    QByteArray def = Definition(owned, free, longMaps);
    // The row count is patched in after the definition is built and counts live rows only.
    Put32(def, file_.layout().tableDefRowCount, liveRows);
    // Split over the reserved pages: the first takes a whole page, later ones carry a header of
    // their own.
    const std::size_t ps = file_.pageSize();
    // offset walks through def; each page takes what fits after its header.
    std::size_t offset = 0;
    for (std::size_t i = 0; i < defPages_.size(); ++i) {
      QByteArray& p = file_[defPages_[i]];
      const std::size_t headerSize = i == 0 ? 0 : jet::kTableDefPageHeaderSize;
      const std::size_t take =
          std::min(ps - headerSize, static_cast<std::size_t>(def.size()) - offset);
      std::memcpy(p.data() + headerSize, def.constData() + offset, take);
      offset += take;
      p[0] = jet::kPageTableDef;
      p[1] = 0x01;
      if (file_.jet3()) {
        p[2] = 'V';
        p[3] = 'C';
      } else {
        // Jet 4 pages record the bytes left free; Jet 3 pages get two fixed letters at bytes 2 and
        // 3 instead.
        Put16(p, jet::kPageFreeSpaceOffset, static_cast<std::uint32_t>(ps - headerSize - take));
      }
      // Each definition page links to the next; the last link is 0.
      Put32(p, jet::kPageNextOffset, i + 1 < defPages_.size() ? defPages_[i + 1] : 0);
    }
  }

  // Valid only after ReserveDefinition.
  std::uint32_t firstPage() const { return defPages_.front(); }

 private:
  // Layout: a fixed block sized by the layout, one entry per column, the names, one entry per
  // long-value column, a 0xFFFF end word, and the total length at offset 8. Jet 4 definitions also
  // get fixed values at bytes 12 and 24.
  QByteArray Definition(
      std::uint32_t owned, std::uint32_t free,
      const std::vector<std::pair<int, std::pair<std::uint32_t, std::uint32_t>>>& longMaps) {
    const bool j3 = file_.jet3();
    const jet::Layout& l = file_.layout();
    QByteArray d(static_cast<qsizetype>(l.tableDefSize), '\0');
    d[0] = jet::kPageTableDef;
    d[1] = 0x01;
    const std::size_t base = l.tableDefBlock;
    if (!j3) {
      Put32(d, 12, 1625);
      d[24] = 1;
    }
    // The catalog is written as a system table, every other table as a user table.
    d[static_cast<qsizetype>(base)] =
        static_cast<char>(system_ ? jet::kTableTypeSystem : jet::kTableTypeUser);
    // Both counts equal the number of columns because column numbers run 0..n-1 with none skipped.
    Put16(d, base + jet::kTableDefMaxColumns, static_cast<std::uint32_t>(columns_.size()));
    Put16(d, base + jet::kTableDefVarColumns, static_cast<std::uint32_t>(varCount_));
    Put16(d, base + jet::kTableDefColumnCount, static_cast<std::uint32_t>(columns_.size()));
    Put32(d, base + jet::kTableDefOwnedMap, owned);
    Put32(d, base + jet::kTableDefFreeMap, free);
    for (const ColumnLayout& c : columns_) {
      const JetType type = c.column.type;
      const bool text = type == JetType::kText || type == JetType::kMemo;
      const bool fixed = IsFixed(type);
      // Declared length: the fixed size, 1 for Boolean, text characters times 1 (Jet 3) or 2 (Jet
      // 4), 255 for binary; memo and OLE stay 0. Text(50) gets 50 in Jet 3 and 100 in Jet 4.
      std::uint32_t length = static_cast<std::uint32_t>(FixedBytes(type));
      if (type == JetType::kBoolean) length = 1;
      if (type == JetType::kText)
        length = static_cast<std::uint32_t>(c.column.maxLength * (j3 ? 1 : 2));
      if (type == JetType::kBinary) length = 255;
      // Every column may be NULL; only fixed-size types carry the fixed flag.
      const std::uint8_t flags =
          static_cast<std::uint8_t>(jet::kColumnCanBeNull | (fixed ? jet::kColumnFixed : 0));
      QByteArray entry(static_cast<qsizetype>(l.columnEntrySize), '\0');
      entry[0] = static_cast<char>(type);
      Put16(entry, l.columnNumber, static_cast<std::uint32_t>(c.number));
      Put16(entry, l.columnVarIndex, static_cast<std::uint32_t>(c.varIndex));
      entry[static_cast<qsizetype>(l.columnFlags)] = static_cast<char>(flags);
      Put16(entry, l.columnFixedOffset, static_cast<std::uint32_t>(fixed ? c.fixedOffset : 0));
      Put16(entry, l.columnLength, length);
      // What the reader does not need but Access and mdbtools expect: the column number again,
      // and the sort order (and in Jet 3 the code page) of text.
      if (j3) {
        Put16(entry, 5, static_cast<std::uint32_t>(c.number));
        if (text) {
          // The sort value depends only on whether the code page is 936, matching the choice
          // WriteHeader makes.
          Put16(entry, 9, options_.codePage == 936 ? 0x0804u : 0x0409u);
          Put16(entry, 11, static_cast<std::uint32_t>(options_.codePage));
        }
      } else {
        Put32(entry, 1, 1625);
        Put16(entry, 9, static_cast<std::uint32_t>(c.number));
        if (text) {
          Put16(entry, 11, 0x0409u);
          entry[16] = 0x01;
        }
      }
      d.append(entry);
    }
    // Jet 3 names are code-page bytes after a one-byte length, refused above 64 bytes; Jet 4 names
    // are UTF-16 after a 16-bit byte count, so "Id" gets 4.
    for (const ColumnLayout& c : columns_) {
      if (j3) {
        const QByteArray name = Encode(c.column.name);
        if (name.size() > 64)
          Refuse(QStringLiteral("column name '%1' is too long").arg(c.column.name));
        Append8(d, static_cast<std::uint32_t>(name.size()));
        d.append(name);
      } else {
        Append16(d, static_cast<std::uint32_t>(c.column.name.size() * 2));
        d.append(reinterpret_cast<const char*>(c.column.name.utf16()), c.column.name.size() * 2);
      }
    }
    // Each entry: column number, the long-value owned map and free map row pointers.
    for (const auto& [number, maps] : longMaps) {
      Append16(d, static_cast<std::uint32_t>(number));
      Append32(d, maps.first);
      Append32(d, maps.second);
    }
    Append16(d, 0xFFFF);
    // Written last so it covers everything appended above.
    Put32(d, 8, static_cast<std::uint32_t>(d.size()));
    return d;
  }

  // Clears the encoder's error state before refusing the text.
  QByteArray Encode(const QString& text) {
    QByteArray bytes = encoder_->encode(text);
    if (encoder_->hasError()) {
      encoder_->resetState();
      Refuse(QStringLiteral("'%1' has characters outside code page %2")
                 .arg(text)
                 .arg(options_.codePage));
    }
    return bytes;
  }

  // Jet 4 text is stored compressed when it has more than 2 characters, all in 1..0xFF, and a memo
  // has at most 1024: the marker then one byte per character, so "abc" takes marker + 3 bytes
  // instead of 6. Otherwise it is two bytes per character.
  QByteArray TextBytes(const QString& text, bool memo) {
    if (file_.jet3()) return Encode(text);
    const bool compressible = text.size() > 2 && (!memo || text.size() <= 1024) &&
                              std::all_of(text.begin(), text.end(), [](QChar c) {
                                return c.unicode() >= 1 && c.unicode() <= 0xFF;
                              });
    if (compressible) {
      QByteArray bytes(reinterpret_cast<const char*>(jet::kCompressedText),
                       sizeof jet::kCompressedText);
      bytes.append(text.toLatin1());
      return bytes;
    }
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  }

  [[noreturn]] void WrongValue(const ColumnLayout& c, std::size_t row) {
    Refuse(QStringLiteral("row %1 of table '%2': value does not suit column '%3'")
               .arg(row)
               .arg(table_.name, c.column.name));
  }

  // Stores a memo/OLE value; returns the 12-byte header (plus inline data).
  QByteArray LongValue(const QByteArray& data) {
    // Three forms by size: up to 64 bytes inline after the header; up to maxRow as one row on a
    // shared long-value page; larger as a chain. The kind flag is ORed into the length word.
    QByteArray header;
    const std::uint32_t n = static_cast<std::uint32_t>(data.size());
    // Each chain row starts with a 4-byte pointer to the next row.
    const std::size_t chunkMax = file_.maxRow() - 4;
    if (data.size() <= 64) {
      Append32(header, n | jet::kLongValueInline);
      Append32(header, 0);
      Append32(header, 0);
      header.append(data);
    } else if (static_cast<std::size_t>(data.size()) <= file_.maxRow()) {
      // One-row values share lvalPage_ until it is full; every new page is recorded for the
      // long-value map.
      if (lvalPage_ == 0 || !file_.Fits(lvalPage_, static_cast<std::size_t>(data.size()))) {
        lvalPage_ = file_.NewDataPage(kLvalOwner);
        lvalPages_.push_back(lvalPage_);
      }
      Append32(header, n | jet::kLongValueOneRow);
      Append32(header, file_.AddRow(lvalPage_, data));
      Append32(header, 0);
    } else {
      // A chain of whole-page rows: 4-byte pointer to the next row, then a chunk.
      const std::size_t chunks = (static_cast<std::size_t>(data.size()) + chunkMax - 1) / chunkMax;
      std::vector<std::uint32_t> pages;
      for (std::size_t i = 0; i < chunks; ++i) {
        pages.push_back(file_.NewDataPage(kLvalOwner));
        lvalPages_.push_back(pages.back());
      }
      for (std::size_t i = 0; i < chunks; ++i) {
        QByteArray row;
        Append32(row, i + 1 < chunks ? pages[i + 1] << 8 : 0);
        row.append(
            data.mid(static_cast<qsizetype>(i * chunkMax), static_cast<qsizetype>(chunkMax)));
        file_.AddRow(pages[i], row);
      }
      Append32(header, n | jet::kLongValueChain);
      Append32(header, pages.front() << 8);
      Append32(header, 0);
    }
    return header;
  }

  // Row layout: the column count (1 byte in Jet 3, 2 in Jet 4), the fixed area, variable data in
  // column order, then, when there are variable columns, the offset table last entry first, Jet 3
  // jump bytes and the variable count; the null mask always ends the row. Offsets count from the
  // row's first byte.
  QByteArray EncodeRow(const std::vector<JetValue>& values, std::size_t rowIndex) {
    if (values.size() != columns_.size()) {
      Refuse(QStringLiteral("row %1 of table '%2' has %3 values for %4 columns")
                 .arg(rowIndex)
                 .arg(table_.name)
                 .arg(values.size())
                 .arg(columns_.size()));
    }
    const bool j3 = file_.jet3();
    const std::size_t countSize = file_.layout().countSize;
    QByteArray row;
    if (j3)
      Append8(row, static_cast<std::uint32_t>(columns_.size()));
    else
      Append16(row, static_cast<std::uint32_t>(columns_.size()));
    row.append(QByteArray(static_cast<qsizetype>(fixedSize_), '\0'));
    // One bit per column, set when a value is present: 9 columns need 2 bytes.
    QByteArray mask(static_cast<qsizetype>((columns_.size() + 7) / 8), '\0');
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const ColumnLayout& c = columns_[i];
      const JetValue& value = values[i];
      const JetType type = c.column.type;
      bool present = !IsNull(value);
      // A Boolean lives only in its mask bit: true sets it, false and NULL leave it clear; any
      // other non-NULL value is refused.
      if (type == JetType::kBoolean) {
        const bool* b = std::get_if<bool>(&value);
        if (present && b == nullptr) WrongValue(c, rowIndex);
        present = b != nullptr && *b;
      }
      if (present)
        mask[c.number / 8] = static_cast<char>(mask[c.number / 8] | (1 << (c.number % 8)));
      // Every variable column records an offset, NULLs too, so a NULL's entry equals the next one
      // and gives a length of 0.
      if (!IsFixed(type)) offsets.push_back(static_cast<std::size_t>(row.size()));
      if (!present || type == JetType::kBoolean) continue;
      if (IsFixed(type)) {
        QByteArray bytes;
        const std::optional<double> number = NumberOf(value);
        switch (type) {
          case JetType::kByte:
          case JetType::kInt16:
          case JetType::kInt32: {
            // The number must be whole and in range: 300 or -1 is refused for Byte, 2.5 for Int16.
            const double limit = type == JetType::kByte    ? 255
                                 : type == JetType::kInt16 ? 32767
                                                           : 2147483647.0;
            const double low = type == JetType::kByte ? 0 : -limit - 1;
            if (!number || std::trunc(*number) != *number || *number < low || *number > limit) {
              WrongValue(c, rowIndex);
            }
            // Negative values are kept as their low bytes in two's complement: Int16 -1 becomes FF
            // FF.
            const auto v = static_cast<std::int64_t>(*number);
            if (type == JetType::kByte)
              Append8(bytes, static_cast<std::uint32_t>(v));
            else if (type == JetType::kInt16)
              Append16(bytes, static_cast<std::uint32_t>(v));
            else
              Append32(bytes, static_cast<std::uint32_t>(v));
            break;
          }
          case JetType::kCurrency: {
            std::int64_t units;
            // JetCurrency is kept exact; any other number is scaled and rounded to the nearest
            // unit, so 1.23456 becomes 12346.
            if (const auto* cur = std::get_if<JetCurrency>(&value))
              units = cur->units;
            else if (number)
              units = std::llround(*number * 10000.0);
            else
              WrongValue(c, rowIndex);
            Append64(bytes, static_cast<std::uint64_t>(units));
            break;
          }
          case JetType::kSingle: {
            // The double is narrowed to a float, which may lose precision.
            if (!number) WrongValue(c, rowIndex);
            const float f = static_cast<float>(*number);
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            Append32(bytes, bits);
            break;
          }
          case JetType::kDouble:
          case JetType::kDateTime: {
            // A DateTime column takes only JetDateTime; a Double column takes JetDateTime days or
            // any number.
            double d;
            if (const auto* date = std::get_if<JetDateTime>(&value))
              d = date->days;
            else if (number && type == JetType::kDouble)
              d = *number;
            else
              WrongValue(c, rowIndex);
            std::uint64_t bits;
            std::memcpy(&bits, &d, 8);
            Append64(bytes, bits);
            break;
          }
          case JetType::kGuid: {
            // A GUID must be exactly 16 raw bytes.
            const auto* raw = std::get_if<QByteArray>(&value);
            if (raw == nullptr || raw->size() != 16) WrongValue(c, rowIndex);
            bytes = *raw;
            break;
          }
          default: WrongValue(c, rowIndex);
        }
        // Fixed bytes land after the count prefix at the column's fixed offset.
        std::memcpy(row.data() + countSize + c.fixedOffset, bytes.constData(),
                    static_cast<std::size_t>(bytes.size()));
        continue;
      }
      if (type == JetType::kText) {
        const auto* text = std::get_if<QString>(&value);
        if (text == nullptr) WrongValue(c, rowIndex);
        // The limit counts the QString's UTF-16 units.
        if (text->size() > c.column.maxLength) {
          Refuse(QStringLiteral("row %1 of table '%2': text longer than column '%3' allows")
                     .arg(rowIndex)
                     .arg(table_.name, c.column.name));
        }
        row.append(TextBytes(*text, false));
      } else if (type == JetType::kMemo) {
        const auto* text = std::get_if<QString>(&value);
        if (text == nullptr) WrongValue(c, rowIndex);
        row.append(LongValue(TextBytes(*text, true)));
      } else {
        const auto* raw = std::get_if<QByteArray>(&value);
        // Binary values are stored inline and may not pass 255 bytes; OLE values go through
        // LongValue.
        if (raw == nullptr || (type == JetType::kBinary && raw->size() > 255)) {
          WrongValue(c, rowIndex);
        }
        row.append(type == JetType::kOle ? LongValue(*raw) : *raw);
      }
    }
    // With no variable columns the mask follows the fixed area directly, with no offset table or
    // count.
    if (varCount_ == 0) {
      row.append(mask);
      return row;
    }
    // The extra entry at eod marks where variable data ends, giving the last column's length.
    const std::size_t eod = static_cast<std::size_t>(row.size());
    offsets.push_back(eod);  // entry V
    const std::size_t v = varCount_;
    if (!j3) {
      // Two variable columns at offsets 10 and 15 with eod 20 write 20, 15, 10, then the count 2.
      for (std::size_t k = v + 1; k-- > 0;) Append16(row, static_cast<std::uint32_t>(offsets[k]));
      Append16(row, static_cast<std::uint32_t>(v));
      row.append(mask);
      return row;
    }
    // Jet 3: one-byte offsets, plus jump bytes that count the 256-byte boundaries crossed.
    const std::size_t withoutJumps = eod + (v + 1) + 1 + static_cast<std::size_t>(mask.size());
    std::size_t jumps = 0;
    while ((withoutJumps + jumps - 1) / 256 > jumps) ++jumps;
    // Only each offset's low byte is kept; the jump bytes supply the rest.
    for (std::size_t k = v + 1; k-- > 0;)
      Append8(row, static_cast<std::uint32_t>(offsets[k] & 0xFF));
    // Jump bytes are written last first; jump j holds the index of the first entry at or past 256
    // * (j + 1), or 0xFF if there is none.
    for (std::size_t j = jumps; j-- > 0;) {
      std::uint32_t first = 0xFF;
      for (std::size_t k = 0; k <= v; ++k) {
        if (offsets[k] >= 256 * (j + 1)) {
          first = static_cast<std::uint32_t>(k);
          break;
        }
      }
      Append8(row, first);
    }
    Append8(row, static_cast<std::uint32_t>(v));
    row.append(mask);
    return row;
  }

  // The referenced file, maps, options and table must outlive the writer.
  PageFile& file_;
  MapStore& maps_;
  const JetWriterOptions& options_;
  const JetWriterTable& table_;
  bool system_;
  std::vector<ColumnLayout> columns_;
  std::size_t fixedSize_ = 0;
  std::size_t varCount_ = 0;
  // defPages_.front() is the owner of the table's data pages and its id in the catalog.
  std::vector<std::uint32_t> defPages_;
  // 0 means no shared long-value page yet.
  std::uint32_t lvalPage_ = 0;
  std::vector<std::uint32_t> lvalPages_;
  std::optional<QStringEncoder> encoder_;
};

// The header is masked last, so the code page, database key and other fields written into the
// masked region are masked too.
void WriteHeader(QByteArray& page, const JetWriterOptions& options) {
  const jet::Layout& l = jet::LayoutOf(options.jetVersion);
  page[0] = jet::kPageHeader;
  page[1] = 0x01;
  std::memcpy(page.data() + jet::kMagicOffset, jet::kMagic, sizeof jet::kMagic);
  const bool j3 = l.version == 3;
  page[jet::kVersionOffset] = static_cast<char>(j3 ? jet::kVersionByteJet3 : jet::kVersionByteJet4);
  static constexpr std::uint8_t kConstant[24] = {0, 1, 0, 0, 1, 1, 0, 0, 2, 0, 0, 0,
                                                 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0};
  std::memcpy(page.data() + jet::kMaskedRegionOffset, kConstant, sizeof kConstant);
  const std::uint32_t lcid = options.codePage == 936 ? 0x0804 : 0x0409;
  if (j3) Put16(page, 0x3A, lcid);
  // Jet 3 stores the chosen code page; Jet 4 always stores 1252.
  Put16(page, jet::kCodePageOffset, static_cast<std::uint32_t>(j3 ? options.codePage : 1252));
  Put32(page, jet::kDatabaseKeyOffset, options.databaseKey);
  if (!j3) Put16(page, 0x6E, 0x0409);
  jet::Rc4(jet::kHeaderKey, sizeof jet::kHeaderKey,
           reinterpret_cast<std::uint8_t*>(page.data()) + jet::kMaskedRegionOffset,
           l.headerMaskedLength);
}

}  // namespace

QByteArray WriteJetDatabase(const std::vector<JetWriterTable>& tables,
                            const JetWriterOptions& options) {
  // Checked first, since LayoutOf is looked up by version.
  if (options.jetVersion != 3 && options.jetVersion != 4) {
    Refuse(QStringLiteral("Jet version must be 3 or 4"));
  }
  PageFile file(jet::LayoutOf(options.jetVersion));
  // Page 0 is the header.
  WriteHeader(file[file.Allocate()], options);
  file.NewDataPage(1);  // page 1: the global allocation map page, left empty
  // Must come out as jet::kCatalogPage, so only pages 0 and 1 may be allocated before it.
  const std::uint32_t catalogPage = file.Allocate();  // jet::kCatalogPage, where readers look
  MapStore maps(file);

  std::vector<std::unique_ptr<TableWriter>> writers;
  for (const JetWriterTable& table : tables) {
    // Names are compared case-insensitively, each table against all others.
    for (const JetWriterTable& other : tables) {
      if (&other != &table && other.name.compare(table.name, Qt::CaseInsensitive) == 0) {
        Refuse(QStringLiteral("two tables are named '%1'").arg(table.name));
      }
    }
    // Each definition is reserved right after its writer is created, so all definitions come
    // before any data page.
    writers.push_back(std::make_unique<TableWriter>(file, maps, options, table, false));
    writers.back()->ReserveDefinition(file.Allocate());
  }

  // The catalog: the Tables container, the catalog itself, then one row per user table.
  const std::int32_t kTablesContainer = 0x0F000001;
  const std::int32_t kSystemFlag = static_cast<std::int32_t>(jet::kObjectSystem);
  const std::int16_t kTable = jet::kObjectTypeTable;
  JetWriterTable catalog;
  catalog.name = QLatin1String(jet::kCatalogName);
  // The third field is the text length; only the Name column uses it.
  catalog.columns = {{QStringLiteral("Id"), JetType::kInt32, 0},
                     {QStringLiteral("ParentId"), JetType::kInt32, 0},
                     {QStringLiteral("Name"), JetType::kText, 255},
                     {QStringLiteral("Type"), JetType::kInt16, 0},
                     {QStringLiteral("DateCreate"), JetType::kDateTime, 0},
                     {QStringLiteral("DateUpdate"), JetType::kDateTime, 0},
                     {QStringLiteral("Flags"), JetType::kInt32, 0},
                     {QStringLiteral("LvProp"), JetType::kOle, 0}};
  const JetValue null;
  // Catalog rows: the Tables container, the catalog itself under id jet::kCatalogPage, then each
  // user table whose id is its first definition page and whose flags are 0.
  catalog.rows.push_back({kTablesContainer, std::int32_t{0x0F000000}, QStringLiteral("Tables"),
                          std::int16_t{3}, null, null, kSystemFlag, null});
  catalog.rows.push_back({static_cast<std::int32_t>(jet::kCatalogPage), kTablesContainer,
                          catalog.name, kTable, null, null, kSystemFlag, null});
  for (std::size_t i = 0; i < tables.size(); ++i) {
    catalog.rows.push_back({static_cast<std::int32_t>(writers[i]->firstPage()), kTablesContainer,
                            tables[i].name, kTable, null, null, std::int32_t{0}, null});
  }
  // The catalog writes first, so its data pages come before those of the user tables.
  TableWriter catalogWriter(file, maps, options, catalog, true);
  catalogWriter.ReserveDefinition(catalogPage);
  catalogWriter.WriteRowsAndDefinition();
  for (auto& writer : writers) writer->WriteRowsAndDefinition();
  QByteArray bytes = file.Join();
  // Key 0 leaves pages unmasked; page 0 is skipped because its header was already masked.
  if (options.databaseKey != 0) {
    auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
    const std::size_t pageSize = file.pageSize();
    for (std::size_t page = 1; page * pageSize < static_cast<std::size_t>(bytes.size()); ++page) {
      jet::MaskPage(options.databaseKey, static_cast<std::uint32_t>(page), data + page * pageSize,
                    pageSize);
    }
  }
  return bytes;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves any existing file as it was.
void WriteJetFile(const QString& path, const std::vector<JetWriterTable>& tables,
                  const JetWriterOptions& options) {
  const QByteArray bytes = WriteJetDatabase(tables, options);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw JetError(QStringLiteral("'%1' cannot be written: %2")
                       .arg(QFileInfo(path).fileName(), file.errorString()));
  }
}

}  // namespace velmora
