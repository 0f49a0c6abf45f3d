/*
 * Builds the three board tables for the generic Jet writer from row structures and writes them
 * together as one file. Table and column names, types and text lengths all come from the schema
 * arrays.
 */
#include "model/board_writer.h"

#include <span>

namespace velmora {

namespace {

// Makes the columns in the spec's stored order and adds no rows; each table function then appends
// its values in that same order.
JetWriterTable EmptyTable(const char* name, std::span<const board::ColumnSpec> columns) {
  JetWriterTable table;
  table.name = QString::fromLatin1(name);
  for (const board::ColumnSpec& column : columns) {
    table.columns.push_back({QString::fromLatin1(column.name), column.type, column.maxLength});
  }
  return table;
}

}  // namespace

JetWriterTable LayoutTable(const std::vector<BoardOutlineRow>& rows) {
  JetWriterTable table = EmptyTable(board::kLayoutTable, board::kLayoutColumns);
  for (const BoardOutlineRow& row : rows) table.rows.push_back({row.x, row.y, row.r});
  return table;
}

JetWriterTable PinTable(const std::vector<BoardPinRow>& rows) {
  JetWriterTable table = EmptyTable(board::kPinTable, board::kPinColumns);
  table.rows.reserve(rows.size());
  for (const BoardPinRow& row : rows) {
    // A value survives the round trip through std::int16_t only within -32768..32767, so 40000
    // fails here and is refused rather than wrapped.
    if (row.pin != static_cast<std::int16_t>(row.pin) ||
        row.layer != static_cast<std::int16_t>(row.layer)) {
      // Worded as the writer's own refusals, since to the caller it is one.
      throw JetError(QStringLiteral("cannot write Jet file: pin %1 or layer %2 does not fit an "
                                    "Integer column")
                         .arg(row.pin)
                         .arg(row.layer));
    }
    // The values follow kPinColumns order: X, Y, Pin, Layer, Name, Net, Part, tb.
    table.rows.push_back({row.x, row.y, static_cast<std::int16_t>(row.pin),
                          static_cast<std::int16_t>(row.layer), row.name, row.net, row.part,
                          row.tb});
  }
  return table;
}

JetWriterTable NailTable(const std::vector<BoardNailRow>& rows) {
  JetWriterTable table = EmptyTable(board::kNailTable, board::kNailColumns);
  table.rows.reserve(rows.size());
  for (const BoardNailRow& row : rows) {
    table.rows.push_back({row.x, row.y, row.nail, row.type, row.grid, row.netName, row.tb});
  }
  return table;
}

void WriteBoardFile(const QString& path, const std::vector<BoardOutlineRow>& outline,
                    const std::vector<BoardPinRow>& pins, const std::vector<BoardNailRow>& nails,
                    const JetWriterOptions& options) {
  // All three tables are built before WriteJetFile is called, so a refused pin row throws before
  // WriteJetFile is reached.
  WriteJetFile(path, {LayoutTable(outline), PinTable(pins), NailTable(nails)}, options);
}

}  // namespace velmora
