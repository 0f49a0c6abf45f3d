#pragma once
// mdbtools' mdb-export as an independent reader to check ours against. It runs as a child
// process with a time limit, since it hangs or crashes on some damaged files.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "jet/jet_reader.h"

namespace velmora::test {

struct CsvField {
  QString text;
  bool quoted = false;
};
using CsvRow = std::vector<CsvField>;

bool MdbExportAvailable();
// The table as mdb-export prints it (header first); nullopt with a reason in error on failure.
std::optional<std::vector<CsvRow>> MdbExport(const QString& path, const QString& table,
                                             int jet3CodePage, QString* error);
QStringList MdbTables(const QString& path);
// Empty when the mdb-export field shows the same value as ours; else a description.
QString CompareField(const JetValue& ours, const JetColumn& column, const CsvField& theirs);
// Compares a whole table, rows in order or (inAnyOrder) as a multiset of rows. Returns the
// first difference, or an empty string.
QString CompareTable(const JetTable& ours, const std::vector<CsvRow>& theirs, bool inAnyOrder);

}  // namespace velmora::test
