/*
 * Runs mdbtools' mdb-export and mdb-tables as child processes, parses the CSV that mdb-export
 * prints into rows of fields, and compares that output with a table read by our own reader. Run
 * does the process work. It adds environment entries, enforces the time limit and reports the
 * outcome through its error and ok out-parameters. MdbExport fixes the timestamp and binary
 * formats so that CompareField can parse them. CompareTable first checks the header and the row
 * count. It then pairs rows, in order or by their printed text, and hands each cell to
 * CompareField, which applies a rule for each value kind.
 */
#include "mdb_export_oracle.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace velmora::test {

namespace {

// Sixty seconds per child process. Past this, the process is killed and the run counts as failed.
constexpr int kTimeLimitMs = 60000;

// A quote starts a quoted run in which a doubled quote stands for one literal quote, and commas
// and newlines are plain text. A field is marked quoted once any quote opens in it. Outside
// quotes, only '\n' ends a row, so a '\r' stays in the last field's text. The flag "any" stops a
// trailing newline from adding an empty row: "a,b\n" and "a,b" each give the single row [a, b]. A
// bare "\n" still gives a row holding one empty field.
std::vector<CsvRow> ParseCsv(const QString& text) {
  std::vector<CsvRow> rows;
  CsvRow row;
  CsvField field;
  bool inQuotes = false;
  bool any = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (inQuotes) {
      if (c == u'"') {
        if (i + 1 < text.size() && text[i + 1] == u'"') {
          field.text += u'"';
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        field.text += c;
      }
      continue;
    }
    if (c == u'"') {
      inQuotes = true;
      field.quoted = true;
      any = true;
    } else if (c == u',') {
      row.push_back(field);
      field = {};
      any = true;
    } else if (c == u'\n') {
      row.push_back(field);
      rows.push_back(row);
      row.clear();
      field = {};
      any = false;
    } else {
      field.text += c;
      any = true;
    }
  }
  if (any) {
    row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

// The first argument is the program and the rest are its arguments, so the list must not be empty.
// Each environment entry is split at its first '=' into name and value, so "A=b=c" sets A to
// "b=c". Only a normal exit with code zero sets ok and returns stdout decoded as UTF-8. Any other
// outcome leaves ok false, returns an empty string and writes a reason into error.
QString Run(const QStringList& arguments, const QStringList& environment, QString* error,
            bool* ok) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& entry : environment) {
    env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
  }
  process.setProcessEnvironment(env);
  process.start(arguments.first(), arguments.mid(1));
  *ok = false;
  if (!process.waitForFinished(kTimeLimitMs)) {
    process.kill();
    // Waits again after kill() so that the killed process is reaped before QProcess goes out of
    // scope.
    process.waitForFinished();
    *error = arguments.first() + QStringLiteral(" did not finish in time");
    return {};
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    *error = arguments.first() + QStringLiteral(" failed: ") +
             QString::fromUtf8(process.readAllStandardError()).trimmed();
    return {};
  }
  *ok = true;
  return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<double> ParseNumber(const QString& text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

// Joins the field texts with the 0x1F unit separator, so that ["a,b"] and ["a", "b"] give
// different keys. The quoted flag plays no part in the key.
QString RowKey(const CsvRow& row) {
  QStringList parts;
  for (const CsvField& field : row) parts << field.text;
  return parts.join(QChar(0x1F));
}

}  // namespace

// True when an executable named mdb-export is found on the search path.
bool MdbExportAvailable() { return !QStandardPaths::findExecutable("mdb-export").isEmpty(); }

std::optional<std::vector<CsvRow>> MdbExport(const QString& path, const QString& table,
                                             int jet3CodePage, QString* error) {
  bool ok = false;
  // "-T" makes mdb-export print dates as ISO-like text that CompareField parses, and "-b hex"
  // makes it print binary values as hex. The Jet 3 code page goes in through MDB_JET3_CHARSET as
  // "CP" plus the number, so 1252 gives "CP1252".
  const QString out =
      Run({QStringLiteral("mdb-export"), QStringLiteral("-T"), QStringLiteral("%Y-%m-%dT%H:%M:%S"),
           QStringLiteral("-b"), QStringLiteral("hex"), path, table},
          {QStringLiteral("MDB_JET3_CHARSET=CP%1").arg(jet3CodePage)}, error, &ok);
  if (!ok) return std::nullopt;
  return ParseCsv(out);
}

// With "-1", mdb-tables prints one table name per line, and empty lines are dropped. Any failure
// yields an empty list, and the error text is discarded.
QStringList MdbTables(const QString& path) {
  QString error;
  bool ok = false;
  const QString out =
      Run({QStringLiteral("mdb-tables"), QStringLiteral("-1"), path}, {}, &error, &ok);
  return ok ? out.split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

// The mismatch text is built once, with each value cut to 60 characters. Every path returns either
// an empty string or that text.
QString CompareField(const JetValue& ours, const JetColumn& column, const CsvField& theirs) {
  const QString mismatch = QStringLiteral("column '%1': ours '%2', mdb-export '%3'")
                               .arg(column.name, TextOf(ours).left(60), theirs.text.left(60));
  switch (KindOf(ours)) {
    case JetValueKind::kNull:
      // mdb-export prints NULL and the empty string alike.
      return theirs.text.isEmpty() ? QString() : mismatch;
    case JetValueKind::kText: return std::get<QString>(ours) == theirs.text ? QString() : mismatch;
    // A boolean matches when our own text for it equals mdb-export's text exactly.
    case JetValueKind::kBoolean: return TextOf(ours) == theirs.text ? QString() : mismatch;
    case JetValueKind::kBinary: {
      // mdb-export binds a Binary (not OLE) value as a C string: it ends at its first zero.
      const QByteArray bytes = std::get<QByteArray>(ours);
      const qsizetype zero = bytes.indexOf('\0');
      const QByteArray shown =
          column.type == JetType::kBinary && zero >= 0 ? bytes.left(zero) : bytes;
      // Only columns typed Binary are cut at their first zero byte; other columns holding bytes
      // compare in full. The hex digits are compared without regard to case.
      return TextOf(shown).compare(theirs.text, Qt::CaseInsensitive) == 0 ? QString() : mismatch;
    }
    case JetValueKind::kDateTime: {
      // mdb-export prints "1900-01-00" for dates it cannot convert (before 1899-12-30, and far
      // ones such as the year 9999); it also rounds to whole seconds.
      if (theirs.text.startsWith(QStringLiteral("1900-01-00"))) return QString();
      const QDateTime a = QDateTime::fromString(TextOf(ours), Qt::ISODateWithMs);
      const QDateTime b = QDateTime::fromString(theirs.text, Qt::ISODate);
      if (!a.isValid() || !b.isValid()) return mismatch;
      // Up to half a second apart either way is accepted, because rounding to whole seconds moves
      // a value by at most 500 ms. Ours at 12:00:00.400 against mdb-export's 12:00:00 differs by
      // 400 ms and passes.
      return std::llabs(a.msecsTo(b)) <= 500 ? QString() : mismatch;
    }
    case JetValueKind::kNumber: {
      const auto number = ParseNumber(theirs.text);
      if (!number) return mismatch;
      if (const auto* f = std::get_if<float>(&ours)) {
        // mdb-export's number is narrowed to float before the comparison, so its text for a float
        // only has to read back as the same float.
        return static_cast<float>(*number) == *f ? QString() : mismatch;
      }
      if (const auto* c = std::get_if<JetCurrency>(&ours)) {
        // Currency is held in ten-thousandths, so mdb-export's "1.2345" rounds to 12345 units.
        return std::llround(*number * 10000.0) == c->units ? QString() : mismatch;
      }
      // Every other number must equal mdb-export's double exactly.
      return *number == *NumberOf(ours) ? QString() : mismatch;
    }
  }
  // Reached only for a kind that none of the cases above names.
  return mismatch;
}

// The first CSV row is the header. Its names must match our columns in order, and the CSV must
// hold exactly one row per row of ours plus that header. The vector order maps each of our rows to
// its CSV row, and by default row r maps to r + 1, which skips the header. In any-order mode, rows
// pair only when our text for every value equals mdb-export's text exactly. A row whose date
// differs only in rounding therefore fails to pair, even though CompareField would accept it.
QString CompareTable(const JetTable& ours, const std::vector<CsvRow>& theirs, bool inAnyOrder) {
  if (theirs.empty()) return QStringLiteral("mdb-export printed no header");
  const CsvRow& header = theirs.front();
  if (header.size() != ours.columns.size()) {
    return QStringLiteral("%1 columns, mdb-export %2").arg(ours.columns.size()).arg(header.size());
  }
  for (std::size_t c = 0; c < header.size(); ++c) {
    if (header[c].text != ours.columns[c].name) {
      return QStringLiteral("column %1 named '%2', mdb-export '%3'")
          .arg(c)
          .arg(ours.columns[c].name, header[c].text);
    }
  }
  if (ours.rows.size() + 1 != theirs.size()) {
    return QStringLiteral("%1 rows, mdb-export %2").arg(ours.rows.size()).arg(theirs.size() - 1);
  }
  std::vector<std::size_t> order(ours.rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i + 1;
  if (inAnyOrder) {
    // Pair each of our rows with the mdb-export row that prints the same.
    std::vector<std::pair<QString, std::size_t>> keys;
    for (std::size_t i = 1; i < theirs.size(); ++i) keys.push_back({RowKey(theirs[i]), i});
    std::sort(keys.begin(), keys.end());
    for (std::size_t r = 0; r < ours.rows.size(); ++r) {
      CsvRow mine;
      for (const JetValue& value : ours.rows[r]) mine.push_back({TextOf(value), false});
      const auto it = std::lower_bound(keys.begin(), keys.end(),
                                       std::pair<QString, std::size_t>{RowKey(mine), 0});
      if (it == keys.end() || it->first != RowKey(mine)) {
        return QStringLiteral("row %1 is not among mdb-export's rows").arg(r);
      }
      order[r] = it->second;
      // Erasing the matched entry pairs duplicate rows one to one, so two equal rows of ours need
      // two equal CSV rows.
      keys.erase(it);
    }
  }
  for (std::size_t r = 0; r < ours.rows.size(); ++r) {
    const CsvRow& row = theirs[order[r]];
    // Checked before indexing the CSV row, because a CSV row may hold fewer or more fields than
    // the header.
    if (row.size() != ours.columns.size()) {
      return QStringLiteral("mdb-export row %1 has %2 fields").arg(r).arg(row.size());
    }
    for (std::size_t c = 0; c < row.size(); ++c) {
      const QString difference = CompareField(ours.rows[r][c], ours.columns[c], row[c]);
      if (!difference.isEmpty()) return QStringLiteral("row %1: ").arg(r) + difference;
    }
  }
  return {};
}

}  // namespace velmora::test
