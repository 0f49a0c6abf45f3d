#pragma once
// Builds small, valid Jet 3 and Jet 4 database files from typed tables: the fixtures of our tests
// and the demo board. The files hold what our reader and mdbtools need (catalog, definitions,
// usage maps, data and long-value pages) and no indexes; Access itself may want to repair them.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <set>
#include <vector>

#include "jet/jet_reader.h"

namespace velmora {

struct JetWriterColumn {
  QString name;
  JetType type = JetType::kText;
  int maxLength = 255;  // text: characters; ignored by other types
};

struct JetWriterTable {
  QString name;
  std::vector<JetWriterColumn> columns;
  // rows[i][c] belongs to columns[c]; monostate is NULL. A value may be any JetValue whose kind
  // suits the column (numbers convert between numeric types when exact).
  std::vector<std::vector<JetValue>> rows;
  // Indexes of rows written to the pages but marked deleted, as Access leaves them.
  std::set<std::size_t> deletedRows;
  // Indexes of rows stored as an overflow pointer to a body on a later page, as Jet leaves rows
  // that grew. The reader returns them in place.
  std::set<std::size_t> movedRows;
};

struct JetWriterOptions {
  int jetVersion = 4;   // 3 (page size 2048) or 4 (page size 4096)
  int codePage = 1252;  // Jet 3 text encoding, e.g. 1252 or 936
  // Non-zero: an "encoded" database, every page after the header RC4-encrypted with a key
  // derived from this one and the page number.
  std::uint32_t databaseKey = 0;
};

// The whole file. Throws JetError when a value does not suit its column or a row is too long.
QByteArray WriteJetDatabase(const std::vector<JetWriterTable>& tables,
                            const JetWriterOptions& options = {});
// Writes it to path; throws JetError if the file cannot be written.
void WriteJetFile(const QString& path, const std::vector<JetWriterTable>& tables,
                  const JetWriterOptions& options = {});

}  // namespace velmora
