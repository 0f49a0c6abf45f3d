#pragma once
// "velmora --dump-table FILE TABLE": one table of any Jet file as CSV, for engineers who pull pin
// and nail lists out of a board file and for comparing our reader with other tools.

#include <QString>
#include <QTextStream>

namespace velmora {

// Writes the table as CSV to out: a header row of column names, then one line per row; fields
// quoted as RFC 4180 requires, numbers in their shortest exact form, dates in ISO 8601, NULL as
// an empty field and the empty string as "". Rows are written as they are read, one held at a
// time. Returns 0 once every row is written; on an unreadable file, an unknown table or output
// that refuses a write (a full disk, a closed stream), writes the reason to err and returns 2.
int RunDumpTable(const QString& path, const QString& table, QTextStream& out, QTextStream& err);

// One CSV field as RunDumpTable writes it.
QString CsvField(const QString& text, bool quoteEmpty);

}  // namespace velmora
