#pragma once
// Base of the tests that drive the main window on the small board: a fresh window for every test
// function, its questions answered by FakePrompts.

#include <QObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "tests/support/board_fixtures.h"
#include "tests/support/main_window_fixture.h"

namespace velmora::test {

class BoardWindowFixture : public QObject {
  Q_OBJECT

 protected:
  QTemporaryDir dir;
  QString smallBoard;
  std::unique_ptr<MainWindow> mainWindow;
  FakePrompts prompts;

  BoardModel& model() { return mainWindow->model(); }

 protected slots:
  void initTestCase() { smallBoard = WriteSmallBoard(dir); }

  void init() {
    prompts = FakePrompts();
    mainWindow = ShowMainWindow(prompts);
    QVERIFY(mainWindow);
  }

  void cleanup() { mainWindow.reset(); }
};

}  // namespace velmora::test
