/*
 * Keeps the main window's remembered values under fixed "window/" keys and places the window on
 * its screen. Reading and writing use the same seven keys, with defaults on read for a first run.
 * The recent list is cut to kMaxRecentBoards both when it is read and on every add. Placement
 * works within the screen's available area, and the frame check falls back to the style's metrics
 * until the window system reports a frame.
 */
#include "app/window_settings.h"

#include <QDir>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace velmora {

WindowSettings ReadWindowSettings(QSettings& settings) {
  WindowSettings values;
  values.geometry = settings.value("window/geometry").toByteArray();
  values.maximized = settings.value("window/maximized", false).toBool();
  values.lastFolder = settings.value("window/lastFolder").toString();
  values.showPartName = settings.value("window/showPartName", false).toBool();
  values.rightMouse = settings.value("window/rightMouse", false).toBool();
  values.dimOthers = settings.value("window/dimOthers", true).toBool();
  // The cut applies on read too, so a list written by hand or with a larger limit still yields at
  // most kMaxRecentBoards entries.
  values.recent = settings.value("window/recent").toStringList().mid(0, kMaxRecentBoards);
  return values;
}

void WriteWindowSettings(QSettings& settings, const WindowSettings& values) {
  settings.setValue("window/geometry", values.geometry);
  settings.setValue("window/maximized", values.maximized);
  settings.setValue("window/lastFolder", values.lastFolder);
  settings.setValue("window/showPartName", values.showPartName);
  settings.setValue("window/rightMouse", values.rightMouse);
  settings.setValue("window/dimOthers", values.dimOthers);
  settings.setValue("window/recent", values.recent);
}

QStringList AddRecentBoard(QStringList recent, const QString& path) {
  // Cleaning first makes "a//b/../c.vz" and "a/c.vz" one entry; removeAll and then prepend keep it
  // once, at the front.
  const QString clean = QDir::cleanPath(path);
  recent.removeAll(clean);
  recent.prepend(clean);
  return recent.mid(0, kMaxRecentBoards);
}

void PlaceOnFirstRun(QWidget& window, QSize least) {
  const QScreen* shown = window.screen();
  // With no screen, the area is taken as least itself, so the window gets exactly least at (0, 0).
  const QRect available = shown ? shown->availableGeometry() : QRect(QPoint(0, 0), least);
  // An area of 1920x1040 with least 800x600 gives 1280x693; the result never exceeds the available
  // area, even when least does.
  const QSize size = (available.size() * 2 / 3).expandedTo(least).boundedTo(available.size());
  window.resize(size);
  window.move(available.center() - QRect(QPoint(0, 0), size).center());
}

void KeepFrameOnScreen(QWidget& window) {
  const QScreen* shown = window.screen();
  if (shown == nullptr) return;
  QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
  if (frame.isNull()) {
    QStyle* style = window.style();
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    frame = QMargins(border, title + border, border, border);
  }
  const QRect outer =
      FitOnScreen(window.geometry().marginsAdded(frame), shown->availableGeometry());
  // The frame is fitted to the screen and then taken off again, because setGeometry places the
  // inner area.
  window.setGeometry(outer.marginsRemoved(frame));
}

}  // namespace velmora
