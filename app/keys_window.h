#pragma once
// The key help page: every key and mouse gesture, on a fixed dialog.

#include <QLabel>
#include <QPushButton>
#include <vector>

#include "interaction/fixed_dialog.h"

namespace velmora {

class KeysWindow : public FixedDialog {
  Q_OBJECT

 public:
  explicit KeysWindow(double twipsPerPixel, QWidget* parent = nullptr);

  // The thirteen captions from top to bottom.
  std::vector<QLabel*> labels;
  QPushButton* closeButton = nullptr;
};

}  // namespace velmora
