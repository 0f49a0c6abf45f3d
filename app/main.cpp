#include <QApplication>
#include <QTextStream>
#include <QTimer>

#include "app/board_export.h"
#include "app/form1.h"
#include "app/table_dump.h"

int main(int argc, char** argv) {
  const QStringList arguments = [&] {
    QStringList list;
    for (int i = 1; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
    return list;
  }();
  QTextStream out(stdout);
  QTextStream err(stderr);

  if (arguments.value(0) == "--dump-table") {
    QCoreApplication app(argc, argv);
    if (arguments.size() != 3) {
      err << "usage: velmora --dump-table FILE TABLE\n";
      return 2;
    }
    return velmora::RunDumpTable(arguments[1], arguments[2], out, err);
  }

  if (arguments.value(0) == "--export-png") {
    // Drawing needs no screen: the export works on a machine without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    velmora::ExportRequest request;
    QString usage;
    if (!velmora::ParseExportArguments(arguments.mid(1), request, usage)) {
      err << usage << "\n";
      return 2;
    }
    return velmora::ExportPng(request, err);
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(VELMORA_TITLE);
  QApplication::setApplicationVersion(VELMORA_VERSION);
  if (arguments.size() > 1 || arguments.value(0).startsWith("--")) {
    err << "usage: velmora [FILE]\n"
           "       velmora --export-png OUT.png [--bottom] [--size WxH] FILE\n"
           "       velmora --dump-table FILE TABLE\n";
    return 2;
  }

  velmora::Form1 form;
  form.show();
  if (!arguments.isEmpty()) {
    // Once the window is laid out, the file opens as File > Open would open it.
    const QString path = arguments.front();
    QTimer::singleShot(0, &form, [&form, path] { form.OpenBoardFile(path); });
  }
  return app.exec();
}
