/*
 * Builds the About dialog as a fixed layout of child widgets: the icon, an enlarged bold title,
 * the version, a description, a pair of horizontal rules, a disclaimer and two buttons. OK closes
 * the dialog through accept. System Info calls StartSysInfo, and if that returns false the dialog
 * emits sysInfoUnavailable, so that its owner can tell the user.
 */
#include "app/frm_about.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>

#include "app/sys_info.h"

namespace velmora {

frmAbout::frmAbout(double twipsPerPixel, QWidget* parent)
    : FixedDialog(twipsPerPixel, 5730, 3705, QString("About ") + VELMORA_TITLE, parent) {
  const QString title = VELMORA_TITLE;

  picIcon = new QLabel(this);
  picIcon->setPixmap(QIcon(":/velmora/icon.png").pixmap(Px(540), Px(540)));
  Place(picIcon, 240, 240, 540, 540);
  lblTitle = new QLabel(title, this);
  QFont titleFont = lblTitle->font();
  // The title is 1.5 times the label's inherited point size and bold; for example, an 8 pt default
  // becomes 12 pt.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
  titleFont.setBold(true);
  lblTitle->setFont(titleFont);
  Place(lblTitle, 1050, 240, 3885, 480);
  lblVersion = new QLabel("Version " + QString(VELMORA_VERSION), this);
  Place(lblVersion, 1050, 780, 3885, 225);
  lblDescription = new QLabel("App Description", this);
  lblDescription->setWordWrap(true);
  Place(lblDescription, 1050, 1125, 3885, 1170);
  // There are two sunken lines, 15 apart and each 15 high, so they sit directly on top of each
  // other.
  for (const int top : {2310, 2325}) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    Place(line, 84, top, 5562, 15);
  }
  lblDisclaimer = new QLabel("Warning: ...", this);
  lblDisclaimer->setWordWrap(true);
  Place(lblDisclaimer, 255, 2625, 3870, 825);
  cmdOK = new QPushButton("OK", this);
  Place(cmdOK, 4245, 2625, 1260, 345);
  // As the default button, OK is the one that Enter presses.
  cmdOK->setDefault(true);
  cmdSysInfo = new QPushButton("&System Info...", this);
  Place(cmdSysInfo, 4260, 3075, 1245, 345);
  // Without this, System Info would become the default while it has focus, and Enter would run it
  // instead of closing the dialog.
  cmdSysInfo->setAutoDefault(false);
  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::cmdOK_Click() { accept(); }

void frmAbout::cmdSysInfo_Click() {
  if (!StartSysInfo()) emit sysInfoUnavailable();
}

}  // namespace velmora
