#pragma once
// What the main window remembers between runs, kept under "window/" in the program's settings.
// Other parts of the window (a dock's state, say) keep their keys beside these.

#include <QByteArray>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace velmora {

// The most boards the File menu lists.
constexpr int kMaxRecentBoards = 8;

struct WindowSettings {
  QByteArray geometry;  // QWidget::saveGeometry, empty on a first run
  bool maximized = false;
  QString lastFolder;
  bool showPartName = false;
  bool rightMouse = false;
  QStringList recent;  // newest first
};

WindowSettings ReadWindowSettings(QSettings& settings);
void WriteWindowSettings(QSettings& settings, const WindowSettings& values);

// The list with path put first, once, and cut to kMaxRecentBoards.
QStringList AddRecentBoard(QStringList recent, const QString& path);

// A window frame moved and, if need be, shrunk so that it lies wholly inside the available
// screen area.
QRect FitOnScreen(const QRect& frame, const QRect& available);

}  // namespace velmora
