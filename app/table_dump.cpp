#include "app/table_dump.h"

#include <QFileInfo>
#include <new>

#include "jet/jet_reader.h"

namespace velmora {

QString CsvField(const QString& text, bool quoteEmpty) {
  const bool quote = (quoteEmpty && text.isEmpty()) || text.contains(QLatin1Char(',')) ||
                     text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
                     text.contains(QLatin1Char('\r'));
  if (!quote) return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

int RunDumpTable(const QString& path, const QString& table, QTextStream& out, QTextStream& err) {
  try {
    const JetDatabase database = JetDatabase::Open(path);
    const JetTable data = database.ReadTable(table);
    out.setEncoding(QStringConverter::Utf8);
    QStringList fields;
    for (const JetColumn& column : data.columns) fields << CsvField(column.name, true);
    out << fields.join(QLatin1Char(',')) << '\n';
    for (const auto& row : data.rows) {
      fields.clear();
      for (const JetValue& value : row) {
        // An empty string is quoted so that it stays distinct from NULL.
        fields << CsvField(TextOf(value), KindOf(value) == JetValueKind::kText);
      }
      out << fields.join(QLatin1Char(',')) << '\n';
    }
    out.flush();
    return 0;
  } catch (const JetError& error) {
    err << error.message() << '\n';
    err.flush();
    return 2;
  } catch (const std::bad_alloc&) {
    // Rows already written stay written; the message says the dump is not whole.
    out.flush();
    err << "'" << QFileInfo(path).fileName() << "': table '" << table
        << "' needs more memory than is available\n";
    err.flush();
    return 2;
  } catch (const std::exception& error) {
    out.flush();
    err << "'" << QFileInfo(path).fileName() << "': table '" << table
        << "' cannot be dumped: " << error.what() << '\n';
    err.flush();
    return 2;
  }
}

}  // namespace velmora
