#pragma once
// Hand edits of writer-made Jet 4 files, for what our writer never makes: little-endian fields,
// where a table's owned usage map lies, and data pages of rows that are nothing but a column
// count of 0 (every column NULL). A table's definition page is its Id, 3 for the first table.

#include <QByteArray>
#include <cstdint>

namespace velmora::test {

inline constexpr qsizetype kJet4PageSize = 4096;
inline constexpr qsizetype kJet4RowTable = 14;  // the row count just before

inline std::uint32_t Get16(const QByteArray& b, qsizetype at) {
  return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}
inline std::uint32_t Get32(const QByteArray& b, qsizetype at) {
  return Get16(b, at) | (Get16(b, at + 2) << 16);
}
inline void Set16(QByteArray& b, qsizetype at, std::uint32_t v) {
  b[at] = static_cast<char>(v);
  b[at + 1] = static_cast<char>(v >> 8);
}
inline void Set32(QByteArray& b, qsizetype at, std::uint32_t v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}

inline qsizetype PageStart(std::uint32_t page) { return page * kJet4PageSize; }

// Where row `row` of data page `page` begins.
inline qsizetype RowStart(const QByteArray& b, std::uint32_t page, std::uint32_t row) {
  return PageStart(page) + (Get16(b, PageStart(page) + kJet4RowTable + 2 * row) & 0x1FFF);
}

// Where it ends: the start of the row before, or the end of the page.
inline qsizetype RowEnd(const QByteArray& b, std::uint32_t page, std::uint32_t row) {
  return row == 0 ? PageStart(page + 1) : RowStart(b, page, row - 1);
}

// The row pointer (page << 8 | row) of the owned usage map of the table defined on tableDef.
inline std::uint32_t UsageMapPointer(const QByteArray& b, std::uint32_t tableDef) {
  return Get32(b, PageStart(tableDef) + 55);
}

// Where that usage map row begins: its kind byte.
inline qsizetype UsageMapStart(const QByteArray& b, std::uint32_t tableDef) {
  const std::uint32_t map = UsageMapPointer(b, tableDef);
  return RowStart(b, map >> 8, map & 0xFF);
}

// Appends `pages` data pages of the table defined on tableDef, each of rowsPerPage rows of two
// bytes (column count 0), and lists them, and only them, in the table's inline usage map.
inline void AppendNullRows(QByteArray& b, std::uint32_t tableDef, int pages, int rowsPerPage) {
  const auto first = static_cast<std::uint32_t>(b.size() / kJet4PageSize);
  for (int n = 0; n < pages; ++n) {
    QByteArray page(kJet4PageSize, '\0');
    page[0] = 1;
    page[1] = 1;
    Set32(page, 4, tableDef);
    Set16(page, kJet4RowTable - 2, rowsPerPage);
    for (int i = 0; i < rowsPerPage; ++i) {
      Set16(page, kJet4RowTable + 2 * i, kJet4PageSize - 2 * (i + 1));
    }
    b.append(page);
  }
  const std::uint32_t pointer = UsageMapPointer(b, tableDef);
  const qsizetype map = RowStart(b, pointer >> 8, pointer & 0xFF);
  const qsizetype bits = map + 5;
  const qsizetype end = RowEnd(b, pointer >> 8, pointer & 0xFF);
  Q_ASSERT(bits + (pages + 7) / 8 <= end);
  Set32(b, map + 1, first);
  for (qsizetype at = bits; at < end; ++at) b[at] = 0;
  for (int n = 0; n < pages; ++n) {
    b[bits + n / 8] = static_cast<char>(b[bits + n / 8] | (1 << (n % 8)));
  }
}

}  // namespace velmora::test
