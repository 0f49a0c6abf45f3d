#include "search/frm_find.h"

#include <QKeyEvent>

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

frmFind::frmFind(double twipsPerPixel, QWidget* parent)
    : FixedDialog(twipsPerPixel, 4680, 3195, "Find Nail", parent) {
  lblEg = new QLabel(this);
  Place(lblEg, 120, 120, 3975, 255);
  Label1 = new QLabel("1's", this);
  Place(Label1, 120, 600, 975, 255);
  Text1 = new FindField(this);
  Place(Text1, 1200, 600, 3255, 285);
  Label2 = new QLabel("2's", this);
  Place(Label2, 120, 1080, 975, 255);
  Text2 = new FindField(this);
  Place(Text2, 1200, 1080, 3255, 285);
  Label3 = new QLabel("3's", this);
  Place(Label3, 120, 1560, 975, 255);
  Text3 = new FindField(this);
  Place(Text3, 1200, 1560, 3255, 285);
  Command1 = new QPushButton("&OK", this);
  Place(Command1, 1680, 2640, 1335, 375);
  // Enter in a field moves on; it must never press a default button.
  Command1->setAutoDefault(false);
  Command1->setDefault(false);
  setTabOrder(Text1, Text2);
  setTabOrder(Text2, Text3);
  setTabOrder(Text3, Command1);
  for (QLineEdit* field : {Text1, Text2, Text3}) field->installEventFilter(this);
  Command1->installEventFilter(this);
  connect(Command1, &QPushButton::clicked, this, &frmFind::Command1_Click);
  Text1->setFocus();
}

bool frmFind::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // On the button Enter presses it, as Space does; in a field it moves on.
      if (watched == Command1) {
        Command1->click();
        return true;
      }
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmFind::SetPrompt(const QString& prompt) {
  lblEg->setText(prompt);
  FitToText(lblEg);
}

std::array<QString, 3> frmFind::Fields() const {
  if (result() != QDialog::Accepted) return {};
  return {Text1->text(), Text2->text(), Text3->text()};
}

void frmFind::Command1_Click() { accept(); }

}  // namespace velmora
