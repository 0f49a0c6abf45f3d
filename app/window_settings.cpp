#include "app/window_settings.h"

#include <QDir>

namespace velmora {

WindowSettings ReadWindowSettings(QSettings& settings) {
  WindowSettings values;
  values.geometry = settings.value("window/geometry").toByteArray();
  values.maximized = settings.value("window/maximized", false).toBool();
  values.lastFolder = settings.value("window/lastFolder").toString();
  values.showPartName = settings.value("window/showPartName", false).toBool();
  values.rightMouse = settings.value("window/rightMouse", false).toBool();
  values.recent = settings.value("window/recent").toStringList().mid(0, kMaxRecentBoards);
  return values;
}

void WriteWindowSettings(QSettings& settings, const WindowSettings& values) {
  settings.setValue("window/geometry", values.geometry);
  settings.setValue("window/maximized", values.maximized);
  settings.setValue("window/lastFolder", values.lastFolder);
  settings.setValue("window/showPartName", values.showPartName);
  settings.setValue("window/rightMouse", values.rightMouse);
  settings.setValue("window/recent", values.recent);
}

QStringList AddRecentBoard(QStringList recent, const QString& path) {
  const QString clean = QDir::cleanPath(path);
  recent.removeAll(clean);
  recent.prepend(clean);
  return recent.mid(0, kMaxRecentBoards);
}

QRect FitOnScreen(const QRect& frame, const QRect& available) {
  if (available.isEmpty()) return frame;
  QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
  if (fitted.right() > available.right()) fitted.moveRight(available.right());
  if (fitted.bottom() > available.bottom()) fitted.moveBottom(available.bottom());
  if (fitted.left() < available.left()) fitted.moveLeft(available.left());
  if (fitted.top() < available.top()) fitted.moveTop(available.top());
  return fitted;
}

}  // namespace velmora
