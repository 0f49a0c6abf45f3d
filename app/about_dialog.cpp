/*
 * Builds the About window at fixed places: the icon, an enlarged bold title, the version, the
 * wrapped description, a sunken double rule and the licence text, with OK and System Info buttons.
 * OK accepts the dialog. System Info tries to start the desktop's system-information tool and,
 * when that fails, raises systemInfoUnavailable so that the owner can report it.
 */
#include "app/about_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>

#include "app/sys_info.h"

namespace velmora {

const char* const kAboutDescription =
    "A viewer for printed-circuit-board files of bed-of-nails in-circuit test fixtures: the "
    "outline, every pin, part and nail, one side at a time, with finds by part, pin, nail "
    "and net.";
const char* const kAboutLicence =
    "Proprietary software. Copyright \u00A9 the Velmora developers; used under the licence "
    "that comes with it.";

AboutDialog::AboutDialog(double twipsPerPixel, QWidget* parent)
    : FixedDialog(twipsPerPixel, 5730, 3705, QString("About ") + VELMORA_TITLE, parent) {
  const QString title = VELMORA_TITLE;

  iconLabel = new QLabel(this);
  iconLabel->setPixmap(QIcon(":/velmora/icon.png").pixmap(Px(540), Px(540)));
  Place(iconLabel, 240, 240, 540, 540);
  titleLabel = new QLabel(title, this);
  QFont titleFont = titleLabel->font();
  // Scaled from the label's own font, so the title stays one and a half times the body text
  // whatever the platform's default size.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
  titleFont.setBold(true);
  titleLabel->setFont(titleFont);
  Place(titleLabel, 1050, 240, 3885, 480);
  versionLabel = new QLabel("Version " + QString(VELMORA_VERSION), this);
  Place(versionLabel, 1050, 780, 3885, 225);
  descriptionLabel = new QLabel(QString::fromUtf8(kAboutDescription), this);
  descriptionLabel->setWordWrap(true);
  Place(descriptionLabel, 1050, 1125, 3885, 1170);
  // Two sunken horizontal rules 15 apart draw one etched separator between the description and the
  // licence.
  for (const int top : {2310, 2325}) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    Place(line, 84, top, 5562, 15);
  }
  disclaimerLabel = new QLabel(QString::fromUtf8(kAboutLicence), this);
  disclaimerLabel->setWordWrap(true);
  Place(disclaimerLabel, 255, 2625, 3870, 825);
  okButton = new QPushButton("OK", this);
  Place(okButton, 4245, 2625, 1260, 345);
  okButton->setDefault(true);
  systemInfoButton = new QPushButton("&System Info...", this);
  Place(systemInfoButton, 4260, 3075, 1245, 345);
  // Keeps Enter on OK: an auto-default button becomes the default while it has focus, so System
  // Info would otherwise take Enter.
  systemInfoButton->setAutoDefault(false);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(systemInfoButton, &QPushButton::clicked, this, &AboutDialog::showSystemInfo);
}

void AboutDialog::showSystemInfo() {
  // StartSysInfo reports failure by returning false; the dialog shows no message itself and leaves
  // that to the owner.
  if (!StartSysInfo()) emit systemInfoUnavailable();
}

}  // namespace velmora
