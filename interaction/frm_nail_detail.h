#pragma once
// The nail detail window: the nail, its net and everything on that net, in a modal dialog that is
// refilled at every showing.

#include <QClipboard>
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

  // Taking the list away: the lines as text and the rows as CSV, in the list's order.
  QPushButton* cmdCopy = nullptr;
  QPushButton* cmdSave = nullptr;
  // Puts the list on the clipboard as plain text (the lines) and as text/csv.
  void CopyList(QClipboard& clipboard) const;
  // Writes the CSV to path through a temporary file; false with the reason in error.
  bool SaveList(const QString& path, QString& error) const;

 private slots:
  void cmdClose_Click();
  void cmdCopy_Click();
  void cmdSave_Click();

 private:
  void BuildCopyAndSave();
  NailDetail detail_;
};

}  // namespace velmora
