#pragma once
// A main window shown for a test, its questions answered by FakePrompts.

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "tests/support/fake_prompts.h"

namespace velmora::test {

// Points the program's settings at a folder of the test run's own, never the user's; the folder
// lives as long as the test program.
inline void UseTemporarySettings() {
  static QTemporaryDir dir;
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

// Null when the window never came up on the screen. The window starts from empty settings
// unless keepSettings, when it reads what the last window wrote.
inline std::unique_ptr<MainWindow> ShowMainWindow(FakePrompts& prompts, bool keepSettings = false) {
  UseTemporarySettings();
  if (!keepSettings) QSettings().clear();
  auto mainWindow = std::make_unique<MainWindow>();
  mainWindow->SetPrompts(&prompts);
  mainWindow->show();
  if (!QTest::qWaitForWindowExposed(mainWindow.get())) return nullptr;
  mainWindow->activateWindow();
  return mainWindow;
}

// Waits for the load in progress, if any, to end: true when it ended.
inline bool WaitForLoad(MainWindow& window) {
  if (!window.Loading()) return true;
  QSignalSpy finished(&window, &MainWindow::loadFinished);
  return finished.wait(120000);
}

// Opens path as File > Open does and waits for the load to end: true when its board is shown.
inline bool OpenBoard(MainWindow& window, const QString& path) {
  QSignalSpy finished(&window, &MainWindow::loadFinished);
  if (!window.OpenBoardFile(path)) return false;
  if (finished.isEmpty() && !finished.wait(120000)) return false;
  return finished.first().first().toBool();
}

}  // namespace velmora::test
