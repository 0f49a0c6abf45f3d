#pragma once
// The key help page: every key and mouse gesture, on a fixed dialog.

#include <QLabel>
#include <QPushButton>
#include <vector>

#include "interaction/fixed_dialog.h"

namespace velmora {

class frmHelp : public FixedDialog {
  Q_OBJECT

 public:
  explicit frmHelp(double twipsPerPixel, QWidget* parent = nullptr);

  // The thirteen captions from top to bottom.
  std::vector<QLabel*> labels;
  QPushButton* cmdClose = nullptr;

 private slots:
  void cmdClose_Click();
};

}  // namespace velmora
