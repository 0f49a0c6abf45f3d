#pragma once
// The nail detail window: the nail, its net and everything on that net, in a modal dialog that is
// refilled at every showing.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "interaction/fixed_dialog.h"
#include "interaction/nail_detail.h"

namespace velmora {

class frmNailDetail : public FixedDialog {
  Q_OBJECT

 public:
  explicit frmNailDetail(double twipsPerPixel, QWidget* parent = nullptr);

  // Replaces both captions and the whole list.
  void Fill(const NailDetail& detail);

  QLabel* labNail = nullptr;
  QLabel* labNet = nullptr;
  QListWidget* lstDetail = nullptr;
  QPushButton* cmdClose = nullptr;

 private slots:
  void cmdClose_Click();
};

}  // namespace velmora
