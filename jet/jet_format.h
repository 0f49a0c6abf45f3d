#pragma once
// The facts of the Jet 3 and Jet 4 file formats that both the reader and the writer depend on:
// page kinds and layouts, the table definition and its column entries, row and long-value flags,
// the catalog, fixed column sizes and the RC4 masking. Kept in one place so that the two cannot
// disagree about a byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "jet/jet_reader.h"

namespace velmora::jet {

// ---- pages ----

// The first byte of every page says what it holds.
inline constexpr std::uint8_t kPageHeader = 0x00;
inline constexpr std::uint8_t kPageData = 0x01;
inline constexpr std::uint8_t kPageTableDef = 0x02;
inline constexpr std::uint8_t kPageUsageBitmap = 0x05;

// Header page (page 0).
inline constexpr char kMagic[] = "Standard Jet DB";  // compared with its terminating zero
inline constexpr std::size_t kMagicOffset = 4;
inline constexpr std::size_t kVersionOffset = 0x14;  // 0: Jet 3, 1: Jet 4
inline constexpr std::uint8_t kVersionByteJet3 = 0;
inline constexpr std::uint8_t kVersionByteJet4 = 1;
// From here the header is RC4-masked with kHeaderKey, over Layout::headerMaskedLength bytes.
inline constexpr std::size_t kMaskedRegionOffset = 0x18;
inline constexpr std::size_t kCodePageOffset = 0x3C;
inline constexpr std::size_t kDatabaseKeyOffset = 0x3E;  // non-zero: every later page is masked
inline constexpr std::uint8_t kHeaderKey[] = {0xC7, 0xDA, 0x39, 0x6B};

// Data and definition pages: free bytes at 2 (Jet 4 definitions too), then the owning
// definition's page of a data page, or the next page of a definition that spans several.
inline constexpr std::size_t kPageFreeSpaceOffset = 2;
inline constexpr std::size_t kPageOwnerOffset = 4;
inline constexpr std::size_t kPageNextOffset = 4;
// A definition's later pages begin with a header of this size before its bytes go on.
inline constexpr std::size_t kTableDefPageHeaderSize = 8;

// A row table entry: the row's offset on the page and two flags.
inline constexpr std::uint16_t kRowOffsetMask = 0x1FFF;
inline constexpr std::uint16_t kRowDeleted = 0x8000;   // also the moved body of an overflow row
inline constexpr std::uint16_t kRowOverflow = 0x4000;  // the row's first 4 bytes point to it
// A row pointer is (page << 8) | row index.
inline constexpr std::uint32_t kRowIndexMask = 0xFF;

// A memo or OLE value's 12-byte header: a length with the storage kind in its top bits, a row
// pointer and four unused bytes. Inline values follow the header; chained rows begin with the
// pointer to the next row.
inline constexpr std::size_t kLongValueHeaderSize = 12;
inline constexpr std::uint32_t kLongValueLengthMask = 0x3FFFFFFF;
inline constexpr std::uint32_t kLongValueKindMask = 0xC0000000;
inline constexpr std::uint32_t kLongValueInline = 0x80000000;
inline constexpr std::uint32_t kLongValueOneRow = 0x40000000;
inline constexpr std::uint32_t kLongValueChain = 0;

// A usage map row: its kind, then an inline bitmap after a base page, or the bitmap pages it
// refers to, each with a bitmap after a 4-byte header.
inline constexpr std::uint8_t kMapInline = 0;
inline constexpr std::uint8_t kMapReference = 1;
inline constexpr std::size_t kInlineMapBaseOffset = 1;
inline constexpr std::size_t kInlineMapBitsOffset = 5;
inline constexpr std::size_t kBitmapPageBitsOffset = 4;

// ---- table definitions ----

// Offsets from Layout::tableDefBlock, the table type byte.
inline constexpr std::size_t kTableDefMaxColumns = 1;
inline constexpr std::size_t kTableDefVarColumns = 3;
inline constexpr std::size_t kTableDefColumnCount = 5;
inline constexpr std::size_t kTableDefIndexCount = 11;
inline constexpr std::size_t kTableDefOwnedMap = 15;
inline constexpr std::size_t kTableDefFreeMap = 19;
inline constexpr std::uint8_t kTableTypeUser = 0x4E;
inline constexpr std::uint8_t kTableTypeSystem = 0x53;

// Column entry flags.
inline constexpr std::uint8_t kColumnFixed = 0x01;
inline constexpr std::uint8_t kColumnCanBeNull = 0x02;

// Where the two versions put things.
struct Layout {
  int version;
  std::uint32_t pageSize;
  std::size_t headerMaskedLength;
  std::size_t rowTableStart;  // first row table entry of a data page; the row count just before
  std::size_t countSize;      // bytes of a row's column count and of a column name's length
  // Table definition.
  std::size_t tableDefRowCount;
  std::size_t tableDefBlock;  // table type byte; see the kTableDef offsets
  std::size_t tableDefSize;   // bytes before the index and column entries
  std::size_t indexEntrySize;
  // Column entry.
  std::size_t columnEntrySize;
  std::size_t columnNumber;
  std::size_t columnVarIndex;
  std::size_t columnFlags;
  std::size_t columnFixedOffset;
  std::size_t columnLength;
  std::optional<std::size_t> columnScale;  // decimal columns, Jet 4 only
};

inline constexpr Layout kJet3{3, 2048, 126, 10, 1, 12, 20, 43, 8, 18, 1, 3, 13, 14, 16, {}};
inline constexpr Layout kJet4{4, 4096, 128, 14, 2, 16, 40, 63, 12, 25, 5, 7, 15, 21, 23, 12};

inline constexpr const Layout& LayoutOf(int version) { return version == 3 ? kJet3 : kJet4; }

// Bytes a value of the type takes in a row's fixed area: none for Boolean, whose value is its
// null-mask bit; nullopt for the types stored in the variable area, whose length is the column's.
constexpr std::optional<std::size_t> FixedSizeOf(JetType type) {
  switch (type) {
    case JetType::kBoolean: return 0;
    case JetType::kByte: return 1;
    case JetType::kInt16: return 2;
    case JetType::kInt32:
    case JetType::kSingle: return 4;
    case JetType::kCurrency:
    case JetType::kDouble:
    case JetType::kDateTime: return 8;
    case JetType::kGuid: return 16;
    case JetType::kDecimal: return 17;
    default: return std::nullopt;
  }
}

// Jet 4 text that fits in single bytes may be stored after this mark, one byte a character.
inline constexpr std::uint8_t kCompressedText[] = {0xFF, 0xFE};

// ---- the catalog ----

// MSysObjects, whose definition is always on this page, lists every object.
inline constexpr std::uint32_t kCatalogPage = 2;
inline constexpr char kCatalogName[] = "MSysObjects";
inline constexpr std::int16_t kObjectTypeTable = 1;
inline constexpr std::uint32_t kObjectSystem = 0x80000000u;
inline constexpr std::uint32_t kObjectHidden = 0x00000002u;
// A table's Id holds its definition's page in the low three bytes.
inline constexpr std::uint32_t kObjectIdPageMask = 0xFFFFFF;

// ---- masking ----

// RC4, which masks the header region and, in encoded databases, every page. Masking and unmasking
// are the same operation.
inline void Rc4(const std::uint8_t* key, std::size_t keyLength, std::uint8_t* data,
                std::size_t length) {
  std::array<std::uint8_t, 256> s;
  for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    j = static_cast<std::uint8_t>(j + s[i] + key[i % keyLength]);
    std::swap(s[i], s[j]);
  }
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  for (std::size_t k = 0; k < length; ++k) {
    x = static_cast<std::uint8_t>(x + 1);
    y = static_cast<std::uint8_t>(y + s[x]);
    std::swap(s[x], s[y]);
    data[k] ^= s[static_cast<std::uint8_t>(s[x] + s[y])];
  }
}

// Masks or unmasks one page of an encoded database: its key is the database key XOR the page
// number, as four little-endian bytes.
inline void MaskPage(std::uint32_t databaseKey, std::uint32_t page, std::uint8_t* data,
                     std::size_t pageSize) {
  const std::uint32_t key = databaseKey ^ page;
  const std::uint8_t keyBytes[4] = {
      static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(key >> 8),
      static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 24)};
  Rc4(keyBytes, 4, data, pageSize);
}

}  // namespace velmora::jet
