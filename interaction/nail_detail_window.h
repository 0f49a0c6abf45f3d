#pragma once
// The nail detail window: the nail, its net and everything on that net, in a modal dialog that is
// refilled at every showing.

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <optional>

#include "interaction/fixed_dialog.h"
#include "interaction/nail_detail.h"

namespace velmora {

class NailDetailWindow : public FixedDialog {
  Q_OBJECT

 public:
  explicit NailDetailWindow(double twipsPerPixel, QWidget* parent = nullptr);

  // Replaces both captions and the whole list, and empties the filter.
  void Fill(const NailDetail& detail);
  // The row of the detail the user went to (double click or Enter on a line), which closed the
  // window; none when it was closed otherwise.
  std::optional<std::size_t> Chosen() const { return chosen_; }

  QLabel* nailLabel = nullptr;
  QLabel* netLabel = nullptr;
  // Shows only the lines holding its text, letter case aside.
  QLineEdit* filterField = nullptr;
  QListWidget* detailList = nullptr;
  QPushButton* closeButton = nullptr;

  // Taking the list away: the lines as text and the rows as CSV, in the list's order.
  QPushButton* copyButton = nullptr;
  QPushButton* saveButton = nullptr;
  // Puts the list on the clipboard as plain text (the lines) and as text/csv.
  void CopyList(QClipboard& clipboard) const;
  // Writes the CSV to path through a temporary file; false with the reason in error.
  bool SaveList(const QString& path, QString& error) const;

  // What Save... asks for a file with: the filters and the path offered, as
  // Prompts::ChooseSaveFile takes them. Unset, a plain file dialog asks.
  using SaveChooser = std::function<std::optional<QString>(const QStringList& filters,
                                                           const QString& suggestedPath)>;
  void SetSaveChooser(SaveChooser chooser) { chooseSaveFile_ = std::move(chooser); }
  // The folder Save... offers "<net>.csv" in, the board's; empty for the chooser's own.
  void SetFolder(const QString& folder) { folder_ = folder; }
  // The path Save... offers for the list shown.
  QString SuggestedPath() const;

 signals:
  // The list was saved to path from the Save... button.
  void listSaved(const QString& path);

 private slots:
  void copyToClipboard();
  void saveToFile();

 private:
  void BuildCopyAndSave();
  void ApplyFilter(const QString& text);
  NailDetail detail_;
  std::optional<std::size_t> chosen_;
  SaveChooser chooseSaveFile_;
  QString folder_;
};

}  // namespace velmora
