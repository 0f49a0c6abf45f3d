#pragma once
// The find dialog: up to three names in one go. It holds no search logic; Enter moves to the next
// field as Tab does (and presses OK when that has the focus), and a field entered keeps its text
// with the caret at its end.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "interaction/fixed_dialog.h"

namespace velmora {

// A one-line field that, when it takes the focus, puts the caret after its text and selects
// nothing, so that text placed there beforehand stays and typing goes after it; a lone "$" is
// selected instead, whether the field is entered from the keyboard or clicked, so that typing
// replaces it.
class FindField : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

class FindDialog : public FixedDialog {
  Q_OBJECT

 public:
  explicit FindDialog(double twipsPerPixel, QWidget* parent = nullptr);

  // The three fields as the caller reads them: the typed texts after OK, three empty strings
  // when the dialog was closed from its title bar or with Esc.
  std::array<QString, 3> Fields() const;

  // The prompt line above the fields.
  void SetPrompt(const QString& prompt);

  QLabel* promptLabel = nullptr;
  QLabel* firstLabel = nullptr;
  QLabel* secondLabel = nullptr;
  QLabel* thirdLabel = nullptr;
  FindField* firstField = nullptr;
  FindField* secondField = nullptr;
  FindField* thirdField = nullptr;
  QPushButton* okButton = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace velmora
