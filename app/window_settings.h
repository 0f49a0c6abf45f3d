#pragma once
// What the main window remembers between runs, kept under "window/" in the program's settings.
// Other parts of the window (a dock's state, say) keep their keys beside these.

#include <QByteArray>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>

#include "interaction/fixed_dialog.h"  // FitOnScreen

class QWidget;

namespace velmora {

// The most boards the File menu lists.
constexpr int kMaxRecentBoards = 8;

struct WindowSettings {
  QByteArray geometry;  // QWidget::saveGeometry, empty on a first run
  bool maximized = false;
  QString lastFolder;
  bool showPartName = false;
  bool rightMouse = false;
  bool dimOthers = true;  // View > Dim Others on a Net Find
  QStringList recent;     // newest first
};

WindowSettings ReadWindowSettings(QSettings& settings);
void WriteWindowSettings(QSettings& settings, const WindowSettings& values);

// The list with path put first, once, and cut to kMaxRecentBoards.
QStringList AddRecentBoard(QStringList recent, const QString& path);

// Where a window opens on a first run: about two thirds of its screen, centred, never smaller
// than least.
void PlaceOnFirstRun(QWidget& window, QSize least);

// Moves and, if need be, shrinks the window so that the whole of it, title bar and frame
// included, lies on its screen. Before the window system has framed it, the frame is taken as the
// style draws one.
void KeepFrameOnScreen(QWidget& window);

}  // namespace velmora
