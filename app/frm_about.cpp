#include "app/frm_about.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>

#include "app/sys_info.h"
#include "model/numbers.h"

namespace velmora {

frmAbout::frmAbout(double twipsPerPixel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  const auto px = [twipsPerPixel](double twips) {
    return static_cast<int>(RoundHalfEven(twips / twipsPerPixel));
  };
  const auto place = [&px](QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(px(left), px(top), px(width), px(height));
  };
  const QString title = VELMORA_TITLE;
  setWindowTitle("About " + title);
  setModal(true);
  setFixedSize(px(5730), px(3705));

  picIcon = new QLabel(this);
  picIcon->setPixmap(QIcon(":/velmora/icon.png").pixmap(px(540), px(540)));
  place(picIcon, 240, 240, 540, 540);
  lblTitle = new QLabel(title, this);
  QFont titleFont = lblTitle->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
  titleFont.setBold(true);
  lblTitle->setFont(titleFont);
  place(lblTitle, 1050, 240, 3885, 480);
  lblVersion = new QLabel("Version " + QString(VELMORA_VERSION), this);
  place(lblVersion, 1050, 780, 3885, 225);
  lblDescription = new QLabel("App Description", this);
  lblDescription->setWordWrap(true);
  place(lblDescription, 1050, 1125, 3885, 1170);
  for (const int top : {2310, 2325}) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, 84, top, 5562, 15);
  }
  lblDisclaimer = new QLabel("Warning: ...", this);
  lblDisclaimer->setWordWrap(true);
  place(lblDisclaimer, 255, 2625, 3870, 825);
  cmdOK = new QPushButton("OK", this);
  place(cmdOK, 4245, 2625, 1260, 345);
  cmdOK->setDefault(true);
  cmdSysInfo = new QPushButton("&System Info...", this);
  place(cmdSysInfo, 4260, 3075, 1245, 345);
  cmdSysInfo->setAutoDefault(false);
  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::cmdOK_Click() { accept(); }

void frmAbout::cmdSysInfo_Click() {
  if (!StartSysInfo()) emit sysInfoUnavailable();
}

}  // namespace velmora
