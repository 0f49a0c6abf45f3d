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

// Windows made by tests keep their settings in a temporary folder, never the user's. A fixture
// empties it before each test (ClearSettings) so that nothing carries from one test to the next.
inline void UseTemporarySettings() {
  static QTemporaryDir dir;
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

inline void ClearSettings() {
  UseTemporarySettings();
  QSettings().clear();
}

// Null when the window never came up on the screen.
inline std::unique_ptr<Form1> ShowForm(FakePrompts& prompts) {
  UseTemporarySettings();
  auto form = std::make_unique<Form1>();
  form->SetPrompts(&prompts);
  form->show();
  if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
  form->activateWindow();
  return form;
}

}  // namespace velmora::test
