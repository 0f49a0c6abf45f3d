#pragma once
// The About window: title, version, the program's icon, and a way to the desktop's
// system-information tool.

#include <QLabel>
#include <QPushButton>

#include "interaction/fixed_dialog.h"

namespace velmora {

// What the About window says the program is, and on what terms it is used.
extern const char* const kAboutDescription;
extern const char* const kAboutLicence;

class AboutDialog : public FixedDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(double twipsPerPixel, QWidget* parent = nullptr);

  QLabel* titleLabel = nullptr;
  QLabel* versionLabel = nullptr;
  QLabel* descriptionLabel = nullptr;
  QLabel* disclaimerLabel = nullptr;
  QLabel* iconLabel = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* systemInfoButton = nullptr;

 signals:
  // No system-information tool could be started; the window says so through its owner.
  void systemInfoUnavailable();

 private slots:
  void showSystemInfo();
};

}  // namespace velmora
