#pragma once
// A small modal window of fixed size whose controls are placed in twips, like every secondary
// window of the program.

#include <QDialog>

namespace velmora {

class FixedDialog : public QDialog {
  Q_OBJECT

 public:
  FixedDialog(double twipsPerPixel, int clientWidth, int clientHeight, const QString& caption,
              QWidget* parent);

  int Px(double twips) const;
  void Place(QWidget* widget, int left, int top, int width, int height) const;

 private:
  double twipsPerPixel_;
};

}  // namespace velmora
