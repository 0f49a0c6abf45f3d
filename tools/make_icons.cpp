// Draws the installed icons from the program's mark, at the sizes desktops look for:
//   make_icons OUT_DIR APP_ICON_NAME FILE_TYPE_ICON_NAME
// writes OUT_DIR/hicolor/NxN/apps/APP_ICON_NAME.png and .../mimetypes/FILE_TYPE_ICON_NAME.png.

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "tools/logo_mark.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_icons OUT_DIR APP_ICON_NAME FILE_TYPE_ICON_NAME\n");
    return 64;
  }
  // root ends in hicolor/, so each size goes under hicolor/NxN/.
  const QString root = QString::fromLocal8Bit(argv[1]) + "/hicolor/";
  const QString appName = QString::fromLocal8Bit(argv[2]);
  const QString fileTypeName = QString::fromLocal8Bit(argv[3]);
  // Each size gets a freshly drawn app icon and file-type icon, not a resample of another size.
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const QString dir = root + QString("%1x%1/").arg(size);
    // The && chain stops at the first directory or save that fails, so the message names that size
    // and nothing further is written.
    const bool ok =
        QDir().mkpath(dir + "apps") && QDir().mkpath(dir + "mimetypes") &&
        velmora::tools::MakeIcon(size).save(dir + "apps/" + appName + ".png") &&
        velmora::tools::MakeBoardFileIcon(size).save(dir + "mimetypes/" + fileTypeName + ".png");
    if (!ok) {
      std::fprintf(stderr, "make_icons: cannot write the %dx%d icons under %s\n", size, size,
                   qPrintable(root));
      return 1;
    }
  }
  return 0;
}
