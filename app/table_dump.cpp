#include "app/table_dump.h"

#include <QFileDevice>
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

namespace {

// The output refused what was written to it: the dump is not whole.
struct OutputFailed {};

// Writes each row as the reader hands it over, so that a table of any size holds one row, and
// stops at the first write the output refuses.
class CsvWriter : public JetRowVisitor {
 public:
  explicit CsvWriter(QTextStream& out) : out_(out) {}

  void Header(const std::vector<JetColumn>& columns) {
    for (const JetColumn& column : columns) Append(CsvField(column.name, true));
    End();
  }

  void Begin(const QString&, std::size_t) override {}

  void Row(std::size_t, std::span<JetValue> values) override {
    for (const JetValue& value : values) {
      // An empty string is quoted so that it stays distinct from NULL.
      Append(CsvField(TextOf(value), KindOf(value) == JetValueKind::kText));
    }
    End();
  }

  void Finish() {
    out_.flush();
    Check();
  }

 private:
  void Append(const QString& field) {
    if (!first_) line_ += QLatin1Char(',');
    line_ += field;
    first_ = false;
  }

  void End() {
    line_ += QLatin1Char('\n');
    out_ << line_;
    line_.resize(0);  // keeps its room for the next line
    first_ = true;
    Check();
  }

  void Check() const {
    if (out_.status() != QTextStream::Ok) throw OutputFailed{};
  }

  QTextStream& out_;
  QString line_;
  bool first_ = true;
};

// Why the output refused the rows, as its device tells it.
QString OutputError(const QTextStream& out) {
  const QIODevice* device = out.device();
  if (device == nullptr || !device->isOpen()) return QStringLiteral("it is not open");
  const QString reason = device->errorString();
  // A device that has not said why reports "Unknown error".
  const auto* file = qobject_cast<const QFileDevice*>(device);
  if (reason.isEmpty() || (file != nullptr && file->error() == QFileDevice::NoError)) {
    return QStringLiteral("the write failed");
  }
  return reason;
}

}  // namespace

int RunDumpTable(const QString& path, const QString& table, QTextStream& out, QTextStream& err) {
  const QString place = QStringLiteral("'%1': table '%2'").arg(QFileInfo(path).fileName(), table);
  try {
    const JetDatabase database = JetDatabase::Open(path);
    out.setEncoding(QStringConverter::Utf8);
    CsvWriter writer(out);
    writer.Header(database.Columns(table));
    database.VisitTable(table, writer);
    writer.Finish();
    return 0;
  } catch (const OutputFailed&) {
    err << place << ": the output cannot be written: " << OutputError(out) << '\n';
    err.flush();
    return 2;
  } catch (const JetError& error) {
    // Rows already written stay written; the message says the dump is not whole.
    out.flush();
    err << error.message() << '\n';
    err.flush();
    return 2;
  } catch (const std::bad_alloc&) {
    out.flush();
    err << place << " needs more memory than is available\n";
    err.flush();
    return 2;
  } catch (const std::exception& error) {
    out.flush();
    err << place << " cannot be dumped: " << error.what() << '\n';
    err.flush();
    return 2;
  }
}

}  // namespace velmora
