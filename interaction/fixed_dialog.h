#pragma once
// A small modal window of fixed size whose controls are placed in twips, like every secondary
// window of the program.

#include <QDialog>
#include <QLabel>

namespace velmora {

// A window frame moved and, if need be, shrunk so that it lies wholly inside the available
// screen area: the main window's and every dialog's.
QRect FitOnScreen(const QRect& frame, const QRect& available);

class FixedDialog : public QDialog {
  Q_OBJECT

 public:
  FixedDialog(double twipsPerPixel, int clientWidth, int clientHeight, const QString& caption,
              QWidget* parent);

  int Px(double twips) const;
  void Place(QWidget* widget, int left, int top, int width, int height) const;
  // Our fonts may be wider than the ones the window was laid out for: a label grows to its text,
  // and the window with it, rather than cut the text off, up to the screen's width.
  void FitToText(QLabel* label);

 protected:
  // The window system's frame around the dialog: its own once shown, before that its owner's,
  // which the dialog will get alike.
  virtual QMargins FrameMargins() const;
  // Keeps the whole frame on the screen the dialog opens on.
  void showEvent(QShowEvent* event) override;

 private:
  double twipsPerPixel_;
};

}  // namespace velmora
