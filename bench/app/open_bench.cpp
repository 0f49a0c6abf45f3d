// Opening a board in the window, as a user does: from the open to the first picture on the screen
// (read, fit, draw, the grids for the first click, the search panel's copy of the board), then on
// to the search index being ready, with the peak memory of the whole program. Settings go to a
// temporary folder, never the user's.
// Usage: open_bench FILE [--size WxH]

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/main_window.h"
#include "bench/bench_support.h"

namespace velmora {
namespace {

// Notes the first paint of the canvas after the open began.
class FirstPaint : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

int Run(const QStringList& args, QTextStream& out, QTextStream& err) {
  QString file;
  QSize size(1920, 1080);
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == "--size") {
      const QStringList wh = args.value(++i).split('x');
      size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
    } else {
      file = args[i];
    }
  }
  if (file.isEmpty() || size.width() < 200 || size.height() < 200) {
    err << "usage: open_bench FILE [--size WxH]\n";
    return 2;
  }
  QTemporaryDir settings;
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

  MainWindow mainWindow;
  mainWindow.resize(size);
  mainWindow.show();
  QApplication::processEvents();
  FirstPaint watch;
  mainWindow.canvas()->installEventFilter(&watch);
  QElapsedTimer clock;
  clock.start();
  if (!mainWindow.OpenBoardFile(file)) {
    err << "could not open " << file << "\n";
    return 2;
  }
  while (!watch.painted) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const double firstPicture = clock.nsecsElapsed() / 1e6;
  QLabel* summary = mainWindow.findChild<QLabel*>("searchSummary");
  while (summary && summary->text() == "indexing...") {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  const double searchReady = clock.nsecsElapsed() / 1e6;
  out << QString("first picture %1 ms\n").arg(firstPicture, 0, 'f', 0);
  out << QString("search ready %1 ms%2\n")
             .arg(searchReady, 0, 'f', 0)
             .arg(summary ? "" : " (no search panel found)");
  out << QString("peak %1 MB\n").arg(bench::PeakMegabytes(), 0, 'f', 0);
  return 0;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  return velmora::bench::Main<QApplication>(argc, argv, velmora::Run);
}
