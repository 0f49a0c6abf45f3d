#pragma once
// The About window: title, version, the program's icon, and a way to the desktop's
// system-information tool.

#include <QLabel>
#include <QPushButton>

#include "interaction/fixed_dialog.h"

namespace velmora {

class frmAbout : public FixedDialog {
  Q_OBJECT

 public:
  explicit frmAbout(double twipsPerPixel, QWidget* parent = nullptr);

  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblDescription = nullptr;
  QLabel* lblDisclaimer = nullptr;
  QLabel* picIcon = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdSysInfo = nullptr;

 signals:
  // No system-information tool could be started; the window says so through its owner.
  void sysInfoUnavailable();

 private slots:
  void cmdOK_Click();
  void cmdSysInfo_Click();
};

}  // namespace velmora
