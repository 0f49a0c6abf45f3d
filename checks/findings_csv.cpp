/*
 * Writes findings as CSV in 64 KiB chunks. Row builds the ten fields in header order. Only
 * free-text fields are quoted, and only when needed. Numbers are printed in shortest round-trip
 * form, and non-finite values are left empty.
 */
#include "checks/findings_csv.h"

#include <QLocale>
#include <cmath>

namespace velmora {

namespace {

QString Field(const QString& text) {
  // Only a field containing a comma, quote, CR or LF is quoted, with each quote doubled: a"b
  // becomes "a""b".
  if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r')) {
    return text;
  }
  return '"' + QString(text).replace('"', "\"\"") + '"';
}

QString Number(double value) {
  // The NaN distance of a nail outside the board becomes an empty field.
  return std::isfinite(value) ? QString::number(value, 'g', QLocale::FloatingPointShortest)
                              : QString();
}

bool Measured(CheckKind check) {
  return check == CheckKind::Spacing || check == CheckKind::Doubled || check == CheckKind::Edge;
}

QString Row(const Finding& f) {
  // The last column holds the count for Multiple and Duplicate, and the detail for every other
  // kind.
  const bool counted = f.check == CheckKind::Multiple || f.check == CheckKind::Duplicate;
  const QStringList fields = {
      CheckName(f.check),
      SeverityName(SeverityOf(f.check)),
      Field(f.name),
      SideName(f.sides),
      Number(f.at.x()),
      Number(f.at.y()),
      Field(f.other),
      Measured(f.check) ? Number(f.distance) : QString(),
      Measured(f.check) ? Number(f.limit) : QString(),
      counted ? QString::number(f.count) : Field(f.detail),
  };
  return fields.join(QLatin1Char(',')) + '\n';
}

}  // namespace

bool WriteFindingsCsv(QIODevice& device, const std::vector<Finding>& findings) {
  QByteArray chunk = QByteArray(kFindingsCsvHeader) + '\n';
  // Written a chunk at a time: the whole text of a large report is never held.
  for (const Finding& finding : findings) {
    chunk += Row(finding).toUtf8();
    // Flushes once the buffer reaches 65536 bytes; a short write fails at once.
    if (chunk.size() >= 1 << 16) {
      if (device.write(chunk) != chunk.size()) return false;
      chunk.clear();
    }
  }
  // This last write also covers the header-only output when there are no findings.
  return device.write(chunk) == chunk.size();
}

}  // namespace velmora
