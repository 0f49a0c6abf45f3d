#include "interaction/fixed_dialog.h"

#include "model/numbers.h"

namespace velmora {

FixedDialog::FixedDialog(double twipsPerPixel, int clientWidth, int clientHeight,
                         const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      twipsPerPixel_(twipsPerPixel) {
  setWindowTitle(caption);
  setModal(true);
  setFixedSize(Px(clientWidth), Px(clientHeight));
}

int FixedDialog::Px(double twips) const {
  return static_cast<int>(RoundHalfEven(twips / twipsPerPixel_));
}

void FixedDialog::Place(QWidget* widget, int left, int top, int width, int height) const {
  widget->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

void FixedDialog::FitToText(QWidget* label) {
  const int wanted = label->sizeHint().width();
  if (wanted > label->width()) label->resize(wanted, label->height());
  const int right = label->x() + label->width() + Px(120);
  if (right > width()) setFixedSize(right, height());
}

}  // namespace velmora
