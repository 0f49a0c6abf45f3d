/*
 * Builds the nail detail dialog: the captions, a filter field over the list, Close, and a row of
 * Copy and Save buttons. Fill loads a NailDetail and keeps a copy, which Copy, Save and the chosen
 * row all use. The filter hides lines rather than removing them, so each list row stays the index
 * of its detail row. Activating a line records its row in chosen_ and accepts the dialog; the
 * caller reads that row through Chosen() after the dialog closes.
 */
#include "interaction/nail_detail_window.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>

#include "interaction/suggested_file_name.h"
#include "jet/file_names.h"

namespace velmora {

NailDetailWindow::NailDetailWindow(double twipsPerPixel, QWidget* parent)
    : FixedDialog(twipsPerPixel, 3975, 5520, "Nail Detail", parent) {
  nailLabel = new QLabel("Label1", this);
  Place(nailLabel, 120, 120, 1095, 255);
  netLabel = new QLabel("Label2", this);
  Place(netLabel, 1440, 120, 2055, 255);
  filterField = new QLineEdit(this);
  filterField->setPlaceholderText("Filter");
  filterField->setClearButtonEnabled(true);
  Place(filterField, 120, 480, 3615, 315);
  detailList = new QListWidget(this);
  detailList->setSortingEnabled(false);
  // The list ends at 840 + 3915 = 4755 twips, above Close at 4920.
  Place(detailList, 120, 840, 3615, 3915);
  connect(filterField, &QLineEdit::textChanged, this, &NailDetailWindow::ApplyFilter);
  // Going to a line closes the window; the board then shows what it names.
  const auto goTo = [this](QListWidgetItem* item) {
    // row() counts hidden lines too, so this row is the index into detail_.rows.
    chosen_ = static_cast<std::size_t>(detailList->row(item));
    accept();
  };
  // Activation is Enter, and a click or a double click as the style has it: a double click always.
  connect(detailList, &QListWidget::itemActivated, this, goTo);
  connect(detailList, &QListWidget::itemDoubleClicked, this, goTo);
  closeButton = new QPushButton("&Close", this);
  Place(closeButton, 720, 4920, 2055, 495);
  // Default button: Enter presses it. Esc rejects the dialog, which closes it the same way.
  closeButton->setDefault(true);
  closeButton->setAutoDefault(true);
  // Close accepts without recording a row, so Chosen() stays empty.
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  BuildCopyAndSave();
}

void NailDetailWindow::BuildCopyAndSave() {
  // A row of its own under Close, which keeps its place; the window grows by that row.
  constexpr int kRowTop = 5520;
  constexpr int kClientHeight = 6135;
  // 5520 + 495 + 120 twips: the new row's top, its height and a margin.
  setFixedHeight(Px(kClientHeight));
  copyButton = new QPushButton("&Copy", this);
  Place(copyButton, 120, kRowTop, 1815, 495);
  saveButton = new QPushButton("Save...", this);
  Place(saveButton, 2040, kRowTop, 1815, 495);
  // Enter stays with Close.
  for (QPushButton* button : {copyButton, saveButton}) button->setAutoDefault(false);
  auto* copyKey = new QAction(this);
  copyKey->setShortcut(QKeySequence::Copy);
  addAction(copyKey);
  connect(copyKey, &QAction::triggered, this, &NailDetailWindow::copyToClipboard);
  connect(copyButton, &QPushButton::clicked, this, &NailDetailWindow::copyToClipboard);
  connect(saveButton, &QPushButton::clicked, this, &NailDetailWindow::saveToFile);
}

void NailDetailWindow::Fill(const NailDetail& detail) {
  nailLabel->setText(detail.nailCaption);
  netLabel->setText(detail.netCaption);
  FitToText(netLabel);
  detailList->clear();
  detailList->addItems(detail.lines);
  detail_ = detail;
  // A pick from an earlier showing must not carry over to the new list.
  chosen_.reset();
  // This is done after the list is filled, and an emptied filter shows every line.
  filterField->clear();
}

void NailDetailWindow::ApplyFilter(const QString& text) {
  const QString wanted = text.trimmed();
  for (int row = 0; row < detailList->count(); ++row) {
    QListWidgetItem* item = detailList->item(row);
    // An empty or blank filter hides nothing.
    item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive));
  }
}

void NailDetailWindow::CopyList(QClipboard& clipboard) const {
  auto* data = new QMimeData;
  data->setText(NailDetailText(detail_));
  data->setData("text/csv", NailDetailCsv(detail_).toUtf8());
  clipboard.setMimeData(data);
}

bool NailDetailWindow::SaveList(const QString& path, QString& error) const {
  QString reason;
  if (ReplaceFile(path, NailDetailCsv(detail_).toUtf8(), reason)) return true;
  error = "'" + path + "': the list could not be written (" + reason + ")";
  return false;
}

void NailDetailWindow::copyToClipboard() { CopyList(*QGuiApplication::clipboard()); }

QString NailDetailWindow::SuggestedPath() const {
  // mid(4) drops "Net:"; when no folder is set, the bare file name is offered.
  const QString name = SafeFileName(detail_.netCaption.mid(4)) + ".csv";
  return folder_.isEmpty() ? name : QDir(folder_).filePath(name);
}

void NailDetailWindow::saveToFile() {
  const QString filter = "CSV (*.csv)";
  const QString path = chooseSaveFile_
                           ? chooseSaveFile_({filter}, SuggestedPath()).value_or(QString())
                           : QFileDialog::getSaveFileName(this, QString(), SuggestedPath(), filter);
  if (path.isEmpty()) return;
  QString error;
  if (!SaveList(path, error)) {
    QMessageBox::critical(this, windowTitle(), error);
    return;
  }
  // Emitted only after a successful write.
  emit listSaved(path);
}

}  // namespace velmora
