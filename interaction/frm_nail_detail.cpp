#include "interaction/frm_nail_detail.h"

#include "model/numbers.h"

namespace velmora {

frmNailDetail::frmNailDetail(double twipsPerPixel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  const auto px = [twipsPerPixel](double twips) {
    return static_cast<int>(RoundHalfEven(twips / twipsPerPixel));
  };
  setWindowTitle("Nail Detail");
  setModal(true);
  setFixedSize(px(3975), px(5520));
  labNail = new QLabel("Label1", this);
  labNail->setGeometry(px(120), px(120), px(1095), px(255));
  labNet = new QLabel("Label2", this);
  labNet->setGeometry(px(1440), px(120), px(2055), px(255));
  lstDetail = new QListWidget(this);
  lstDetail->setSortingEnabled(false);
  lstDetail->setGeometry(px(120), px(600), px(3615), px(4155));
  cmdClose = new QPushButton("&Close", this);
  cmdClose->setGeometry(px(720), px(4920), px(2055), px(495));
  // Default button: Enter presses it. Esc rejects the dialog, which closes it the same way.
  cmdClose->setDefault(true);
  cmdClose->setAutoDefault(true);
  connect(cmdClose, &QPushButton::clicked, this, &frmNailDetail::cmdClose_Click);
}

void frmNailDetail::Fill(const NailDetail& detail) {
  labNail->setText(detail.nailCaption);
  labNet->setText(detail.netCaption);
  lstDetail->clear();
  lstDetail->addItems(detail.lines);
}

void frmNailDetail::cmdClose_Click() { accept(); }

}  // namespace velmora
