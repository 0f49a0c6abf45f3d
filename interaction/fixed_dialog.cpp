/*
 * Builds fixed-size modal dialogs whose sizes and positions are given in twips and turned into
 * pixels by Px. When the dialog is shown, it is moved, never resized, so that its frame lies
 * within the available screen area; this uses FitOnScreen and the frame margins of the dialog or
 * of its owner. FitToText widens a label, and the dialog with it, to fit the label's text, up to
 * the screen's width.
 */
#include "interaction/fixed_dialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "interaction/wrapped_tool_tip.h"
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
  // At 15 twips a pixel, a width of 3975 twips becomes 265 pixels.
  return static_cast<int>(RoundHalfEven(twips / twipsPerPixel_));
}

void FixedDialog::Place(QWidget* widget, int left, int top, int width, int height) const {
  widget->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

QMargins FixedDialog::FrameMargins() const {
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  // The dialog's own frame is tried first, then the owner window's frame if the dialog is not yet
  // framed; the result is zero margins when neither reports any.
  for (const QWidget* framed : {static_cast<const QWidget*>(this), owner}) {
    if (framed == nullptr || !framed->isVisible() || framed->windowHandle() == nullptr) continue;
    const QMargins margins = framed->windowHandle()->frameMargins();
    if (!margins.isNull()) return margins;
  }
  return {};
}

QRect FitOnScreen(const QRect& frame, const QRect& available) {
  if (available.isEmpty()) return frame;
  // The size is bounded first, so the moves below can always bring both edges inside. For example,
  // a 300-wide frame at x 1900 on a 1920-wide area has its right edge at 2199; moving that edge to
  // 1919 puts the left edge at 1620.
  QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
  if (fitted.right() > available.right()) fitted.moveRight(available.right());
  if (fitted.bottom() > available.bottom()) fitted.moveBottom(available.bottom());
  if (fitted.left() < available.left()) fitted.moveLeft(available.left());
  if (fitted.top() < available.top()) fitted.moveTop(available.top());
  return fitted;
}

void FixedDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  if (shown == nullptr) return;
  const QRect available = shown->availableGeometry();
  const QMargins frame = FrameMargins();
  const QRect outer = geometry().marginsAdded(frame);
  if (available.contains(outer)) return;
  // Moved only: the dialog keeps its size. move() places what the window system calls the
  // frame, which is nothing where it frames nothing yet: the client area is placed instead.
  const QPoint corner = FitOnScreen(outer, available).topLeft();
  // This is the frame offset Qt already applies between pos() and the client area. It is zero
  // while nothing is framed, and the frame is then added by hand.
  const QPoint frameKnown = geometry().topLeft() - pos();
  move(corner + QPoint(frame.left(), frame.top()) - frameKnown);
}

void FixedDialog::FitToText(QLabel* label) {
  // Never wider than the screen, frame included: a longer text is elided in the middle and shown
  // whole as a tooltip, in lines that fit the screen too.
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  const int screenWidth = shown ? shown->availableGeometry().width() : 1024;
  const QMargins margins = FrameMargins();
  const int frame = margins.left() + margins.right();
  // 120 twips are kept free at the right; a label that is already wider keeps its width.
  const int room = std::max(label->width(), screenWidth - frame - label->x() - Px(120));
  const QString text = label->text();
  // The tooltip is cleared first, so a text that now fits loses the tooltip left by a longer one.
  label->setToolTip(QString());
  int wanted = label->sizeHint().width();
  if (wanted > room) {
    // This is the label's own padding around its text, kept out of the width given to the elided
    // text.
    const int margins = wanted - label->fontMetrics().horizontalAdvance(text);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, room - margins));
    label->setToolTip(WrappedToolTip(text, *label));
    wanted = room;
  }
  if (wanted > label->width()) label->resize(wanted, label->height());
  const int right = label->x() + label->width() + Px(120);
  // The dialog only grows, to the label's right edge plus 120 twips.
  if (right > width()) setFixedSize(right, height());
}

}  // namespace velmora
