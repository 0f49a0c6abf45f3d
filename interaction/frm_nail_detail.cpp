/*
 * Builds the nail detail dialog at a fixed 3975 by 5520 twips, then adds a row of Copy and Save
 * buttons below Close. Fill shows a NailDetail and keeps a copy in detail_. Copy puts that copy on
 * the clipboard as text and CSV, and Save writes the CSV to a file the user picks.
 */
#include "interaction/frm_nail_detail.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>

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
  BuildCopyAndSave();
}

void frmNailDetail::BuildCopyAndSave() {
  // A row of its own under Close, which keeps its place; the window grows by that row.
  constexpr int kRowTop = 5520;
  // The new row's top plus its 495-twip height plus a 120-twip margin: 5520 + 495 + 120 = 6135.
  constexpr int kClientHeight = 6135;
  setFixedHeight(Px(kClientHeight));
  cmdCopy = new QPushButton("&Copy", this);
  Place(cmdCopy, 120, kRowTop, 1815, 495);
  cmdSave = new QPushButton("Save...", this);
  Place(cmdSave, 2040, kRowTop, 1815, 495);
  // Enter stays with Close.
  for (QPushButton* button : {cmdCopy, cmdSave}) button->setAutoDefault(false);
  // An action on the dialog lets the standard copy keys copy the list, as well as the button.
  auto* copyKey = new QAction(this);
  copyKey->setShortcut(QKeySequence::Copy);
  addAction(copyKey);
  connect(copyKey, &QAction::triggered, this, &frmNailDetail::cmdCopy_Click);
  connect(cmdCopy, &QPushButton::clicked, this, &frmNailDetail::cmdCopy_Click);
  connect(cmdSave, &QPushButton::clicked, this, &frmNailDetail::cmdSave_Click);
}

void frmNailDetail::Fill(const NailDetail& detail) {
  labNail->setText(detail.nailCaption);
  labNet->setText(detail.netCaption);
  // Only the net caption is fitted, and fitting it may widen the dialog.
  FitToText(labNet);
  lstDetail->clear();
  lstDetail->addItems(detail.lines);
  // This copy is kept for Copy and Save, which work from it rather than from the list widget.
  detail_ = detail;
}

void frmNailDetail::CopyList(QClipboard& clipboard) const {
  // The clipboard takes ownership of the mime data.
  auto* data = new QMimeData;
  data->setText(NailDetailText(detail_));
  data->setData("text/csv", NailDetailCsv(detail_).toUtf8());
  clipboard.setMimeData(data);
}

bool frmNailDetail::SaveList(const QString& path, QString& error) const {
  QSaveFile file(path);
  const QByteArray bytes = NailDetailCsv(detail_).toUtf8();
  // QSaveFile writes to a temporary file and replaces the file at path only on commit; a failed
  // open, a short write or a failed commit leaves that file as it was.
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
    return true;
  }
  error = "'" + path + "': the list could not be written (" + file.errorString() + ")";
  return false;
}

void frmNailDetail::cmdCopy_Click() { CopyList(*QGuiApplication::clipboard()); }

void frmNailDetail::cmdSave_Click() {
  // mid(4) drops the "Net:" prefix, so the file offered is the net's name plus .csv; an empty path
  // means the user cancelled the dialog.
  const QString path = QFileDialog::getSaveFileName(
      this, QString(), detail_.netCaption.mid(4) + ".csv", "CSV (*.csv)");
  if (path.isEmpty()) return;
  QString error;
  if (!SaveList(path, error)) QMessageBox::critical(this, windowTitle(), error);
}

void frmNailDetail::cmdClose_Click() { accept(); }

}  // namespace velmora
