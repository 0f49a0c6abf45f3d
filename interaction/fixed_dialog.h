#pragma once
// A small modal window of fixed size whose controls are placed in twips, like every secondary
// window of the program.

#include <QDialog>
#include <QLabel>

namespace velmora {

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

 private:
  double twipsPerPixel_;
};

}  // namespace velmora
