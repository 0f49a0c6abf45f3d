#include <QApplication>
#include <QTextStream>
#include <QTimer>

#include "app/board_export.h"
#include "app/check_command.h"
#include "app/main_window.h"
#include "app/table_dump.h"
#include "app/usage.h"
#include "jet/file_names.h"

namespace {

// Who the program is to the desktop: the settings land in ~/.config/Velmora/velmora.conf, and the
// desktop matches the windows to the installed entry and its icon. The window caption stays
// VELMORA_TITLE: no display name is set, as Qt would append it to every caption.
void IdentifyApplication() {
  QCoreApplication::setOrganizationName(VELMORA_TITLE);
  QCoreApplication::setOrganizationDomain("velmora.org");
  QCoreApplication::setApplicationName("velmora");
  QCoreApplication::setApplicationVersion(VELMORA_VERSION);
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QGuiApplication::setDesktopFileName(VELMORA_DESKTOP_ID);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const QStringList arguments = [&] {
    QStringList list;
    // File names are bytes, not always UTF-8: kept so that they reach the same files.
    for (int i = 1; i < argc; ++i) list << velmora::FileNameFromBytes(QByteArray(argv[i]));
    return list;
  }();
  QTextStream out(stdout);
  QTextStream err(stderr);

  if (arguments == QStringList{"--help"} || arguments == QStringList{"-h"}) {
    out << velmora::UsageText();
    return 0;
  }
  if (arguments == QStringList{"--version"} || arguments == QStringList{"-v"}) {
    out << velmora::VersionText() << "\n";
    return 0;
  }

  if (arguments.value(0) == "--dump-table") {
    QCoreApplication app(argc, argv);
    IdentifyApplication();
    if (arguments.size() != 3) {
      err << "usage: velmora --dump-table FILE TABLE\n";
      return 2;
    }
    return velmora::RunDumpTable(arguments[1], arguments[2], out, err);
  }

  if (arguments.value(0) == "--check") {
    QCoreApplication app(argc, argv);
    IdentifyApplication();
    return velmora::RunCheckCommand(arguments, out, err);
  }

  if (arguments.contains("--export") || arguments.contains("--export-png")) {
    // Drawing needs no screen: the export works on a machine without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    IdentifyApplication();
    velmora::ExportRequest request;
    QString usage;
    if (!velmora::ParseExportArguments(arguments, request, usage)) {
      err << usage << "\n";
      return 2;
    }
    return velmora::ExportBoard(request, err);
  }

  // Checked before the window system is reached, so bad usage is told even without a display.
  QString path;
  const QString bad = velmora::BadWindowArguments(arguments, &path);
  if (!bad.isEmpty()) {
    err << "velmora: " << bad << "\n" << velmora::UsageText();
    return 2;
  }
  QApplication app(argc, argv);
  IdentifyApplication();

  velmora::MainWindow window;
  window.show();
  if (!path.isEmpty()) {
    // Once the window is laid out, the file opens as File > Open would open it.
    QTimer::singleShot(0, &window, [&window, path] { window.OpenBoardFile(path); });
  }
  return app.exec();
}
