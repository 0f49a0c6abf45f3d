#include "search/frm_find.h"

#include <QKeyEvent>

#include "model/numbers.h"

namespace velmora {

void FindField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  deselect();
  setCursorPosition(static_cast<int>(text().size()));
}

frmFind::frmFind(double twipsPerPixel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  const auto px = [twipsPerPixel](double twips) {
    return static_cast<int>(RoundHalfEven(twips / twipsPerPixel));
  };
  const auto place = [&px](QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(px(left), px(top), px(width), px(height));
  };
  setWindowTitle("Find Nail");
  setModal(true);
  setFixedSize(px(4680), px(3195));
  lblEg = new QLabel(this);
  place(lblEg, 120, 120, 3975, 255);
  lblEg->setMinimumWidth(lblEg->width());
  Label1 = new QLabel("1's", this);
  place(Label1, 120, 600, 975, 255);
  Text1 = new FindField(this);
  place(Text1, 1200, 600, 3255, 285);
  Label2 = new QLabel("2's", this);
  place(Label2, 120, 1080, 975, 255);
  Text2 = new FindField(this);
  place(Text2, 1200, 1080, 3255, 285);
  Label3 = new QLabel("3's", this);
  place(Label3, 120, 1560, 975, 255);
  Text3 = new FindField(this);
  place(Text3, 1200, 1560, 3255, 285);
  Command1 = new QPushButton("&OK", this);
  place(Command1, 1680, 2640, 1335, 375);
  // Enter in a field moves on; it must never press a default button.
  Command1->setAutoDefault(false);
  Command1->setDefault(false);
  setTabOrder(Text1, Text2);
  setTabOrder(Text2, Text3);
  setTabOrder(Text3, Command1);
  for (QLineEdit* field : {Text1, Text2, Text3}) field->installEventFilter(this);
  connect(Command1, &QPushButton::clicked, this, &frmFind::Command1_Click);
  Text1->setFocus();
}

bool frmFind::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::array<QString, 3> frmFind::Fields() const {
  if (result() != QDialog::Accepted) return {};
  return {Text1->text(), Text2->text(), Text3->text()};
}

void frmFind::Command1_Click() { accept(); }

}  // namespace velmora
