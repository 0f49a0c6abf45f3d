#include "search/find_dialog.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace velmora {

void FindField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // A lone "$" is a hint of the form, not a start: typing replaces it.
  if (text() == "$") {
    selectAll();
    return;
  }
  deselect();
  setCursorPosition(static_cast<int>(text().size()));
}

void FindField::mousePressEvent(QMouseEvent* event) {
  // The press places the caret after focus-in has selected: the "$" is selected again.
  QLineEdit::mousePressEvent(event);
  if (text() == "$" && event->button() == Qt::LeftButton) selectAll();
}

FindDialog::FindDialog(double twipsPerPixel, QWidget* parent)
    : FixedDialog(twipsPerPixel, 4680, 3195, "Find Nail", parent) {
  promptLabel = new QLabel(this);
  Place(promptLabel, 120, 120, 3975, 255);
  firstLabel = new QLabel("1's", this);
  Place(firstLabel, 120, 600, 975, 255);
  firstField = new FindField(this);
  Place(firstField, 1200, 600, 3255, 285);
  secondLabel = new QLabel("2's", this);
  Place(secondLabel, 120, 1080, 975, 255);
  secondField = new FindField(this);
  Place(secondField, 1200, 1080, 3255, 285);
  thirdLabel = new QLabel("3's", this);
  Place(thirdLabel, 120, 1560, 975, 255);
  thirdField = new FindField(this);
  Place(thirdField, 1200, 1560, 3255, 285);
  okButton = new QPushButton("&OK", this);
  Place(okButton, 1680, 2640, 1335, 375);
  // Enter in a field moves on; it must never press a default button.
  okButton->setAutoDefault(false);
  okButton->setDefault(false);
  setTabOrder(firstField, secondField);
  setTabOrder(secondField, thirdField);
  setTabOrder(thirdField, okButton);
  for (QLineEdit* field : {firstField, secondField, thirdField}) field->installEventFilter(this);
  okButton->installEventFilter(this);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  firstField->setFocus();
}

bool FindDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // On the button Enter presses it, as Space does; in a field it moves on.
      if (watched == okButton) {
        okButton->click();
        return true;
      }
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FindDialog::SetPrompt(const QString& prompt) {
  promptLabel->setText(prompt);
  FitToText(promptLabel);
}

std::array<QString, 3> FindDialog::Fields() const {
  if (result() != QDialog::Accepted) return {};
  return {firstField->text(), secondField->text(), thirdField->text()};
}

}  // namespace velmora
