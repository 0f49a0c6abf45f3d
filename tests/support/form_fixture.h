#pragma once
// A main window shown for a test, its questions answered by FakePrompts.

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/form1.h"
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
inline std::unique_ptr<Form1> ShowForm(FakePrompts& prompts, bool keepSettings = false) {
  UseTemporarySettings();
  if (!keepSettings) QSettings().clear();
  auto form = std::make_unique<Form1>();
  form->SetPrompts(&prompts);
  form->show();
  if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
  form->activateWindow();
  return form;
}

}  // namespace velmora::test
