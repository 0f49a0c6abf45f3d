#pragma once
// A main window shown for a test, its questions answered by FakePrompts.

#include <QTest>
#include <memory>

#include "app/form1.h"
#include "tests/support/fake_prompts.h"

namespace velmora::test {

// Null when the window never came up on the screen.
inline std::unique_ptr<Form1> ShowForm(FakePrompts& prompts) {
  auto form = std::make_unique<Form1>();
  form->SetPrompts(&prompts);
  form->show();
  if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
  form->activateWindow();
  return form;
}

}  // namespace velmora::test
