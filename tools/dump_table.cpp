// Prints one table of a Jet file as CSV, the same as "velmora --dump-table" without the viewer.
// Usage: velmora_dump_table FILE TABLE
#include <QCoreApplication>
#include <QTextStream>

#include "model/table_dump.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  QTextStream out(stdout);
  QTextStream err(stderr);
  if (args.size() != 3) {
    err << "usage: velmora_dump_table FILE TABLE\n";
    return 64;
  }
  return velmora::RunDumpTable(args[1], args[2], out, err);
}
