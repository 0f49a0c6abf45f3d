#include "interaction/fixed_dialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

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

void FixedDialog::FitToText(QLabel* label) {
  // Never wider than the screen: a longer text is elided in the middle and shown whole as a
  // tooltip.
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  const int screenWidth = shown ? shown->availableGeometry().width() : 1024;
  const int frame = frameGeometry().width() - geometry().width();
  const int room = std::max(label->width(), screenWidth - frame - label->x() - Px(120));
  const QString text = label->text();
  label->setToolTip(QString());
  int wanted = label->sizeHint().width();
  if (wanted > room) {
    const int margins = wanted - label->fontMetrics().horizontalAdvance(text);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, room - margins));
    label->setToolTip(text);
    wanted = room;
  }
  if (wanted > label->width()) label->resize(wanted, label->height());
  const int right = label->x() + label->width() + Px(120);
  if (right > width()) setFixedSize(right, height());
}

}  // namespace velmora
