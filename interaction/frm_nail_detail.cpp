#include "interaction/frm_nail_detail.h"

namespace velmora {

frmNailDetail::frmNailDetail(double twipsPerPixel, QWidget* parent)
    : FixedDialog(twipsPerPixel, 3975, 5520, "Nail Detail", parent) {
  labNail = new QLabel("Label1", this);
  Place(labNail, 120, 120, 1095, 255);
  labNet = new QLabel("Label2", this);
  Place(labNet, 1440, 120, 2055, 255);
  lstDetail = new QListWidget(this);
  lstDetail->setSortingEnabled(false);
  Place(lstDetail, 120, 600, 3615, 4155);
  cmdClose = new QPushButton("&Close", this);
  Place(cmdClose, 720, 4920, 2055, 495);
  // Default button: Enter presses it. Esc rejects the dialog, which closes it the same way.
  cmdClose->setDefault(true);
  cmdClose->setAutoDefault(true);
  connect(cmdClose, &QPushButton::clicked, this, &frmNailDetail::cmdClose_Click);
}

void frmNailDetail::Fill(const NailDetail& detail) {
  labNail->setText(detail.nailCaption);
  labNet->setText(detail.netCaption);
  FitToText(labNet);
  lstDetail->clear();
  lstDetail->addItems(detail.lines);
}

void frmNailDetail::cmdClose_Click() { accept(); }

}  // namespace velmora
