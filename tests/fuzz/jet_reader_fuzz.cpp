// Opens the input as a Jet database and reads every table and value. Any outcome but a value or
// a JetError (a crash, a hang, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>

#include "jet/jet_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const velmora::JetDatabase database = velmora::JetDatabase::FromBytes(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
        QStringLiteral("fuzz.vz"));
    for (const QString& name : database.TableNames()) {
      try {
        const velmora::JetTable table = database.ReadTable(name);
        for (const auto& row : table.rows) {
          for (const velmora::JetValue& value : row) {
            (void)velmora::TextOf(value);
            (void)velmora::NumberOf(value);
          }
        }
      } catch (const velmora::JetError&) {
        // A damaged table does not stop the others from being read.
      }
    }
  } catch (const velmora::JetError&) {
  }
  return 0;
}
