#pragma once
// Base of the tests that drive the main window on the small board: a fresh window for every test
// function, its questions answered by FakePrompts.

#include <QObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/form1.h"
#include "tests/support/board_fixtures.h"
#include "tests/support/form_fixture.h"

namespace velmora::test {

class BoardWindowFixture : public QObject {
  Q_OBJECT

 protected:
  QTemporaryDir dir;
  QString smallBoard;
  std::unique_ptr<Form1> form;
  FakePrompts prompts;

  BoardModel& model() { return form->model(); }

 protected slots:
  void initTestCase() { smallBoard = WriteSmallBoard(dir); }

  void init() {
    prompts = FakePrompts();
    form = ShowForm(prompts);
    QVERIFY(form);
  }

  void cleanup() { form.reset(); }
};

}  // namespace velmora::test
