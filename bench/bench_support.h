#pragma once
// What the command-line benchmarks share: the peak memory figure and a main that runs without a
// screen unless told otherwise.

#include <sys/resource.h>

#include <QStringList>
#include <QTextStream>

namespace velmora::bench {

// The most memory the program has held so far.
inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Starts the application (QGuiApplication or QApplication) off screen unless QT_QPA_PLATFORM says
// otherwise, and runs run(arguments, out, err).
template <typename Application, typename Run>
int Main(int argc, char** argv, Run run) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  return run(app.arguments().mid(1), out, err);
}

}  // namespace velmora::bench
