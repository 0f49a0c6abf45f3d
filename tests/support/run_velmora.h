#pragma once
// Runs the built viewer (VELMORA_EXECUTABLE) as a user runs it from a shell.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace velmora::test {

struct Run {
  int exitCode = -1;
  QString out;
  QString err;
};

inline Run Velmora(const QStringList& arguments) {
  QProcess process;
  process.start(VELMORA_EXECUTABLE, arguments);
  Run run;
  if (!process.waitForFinished(60000)) {
    process.kill();
    return run;
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

}  // namespace velmora::test
