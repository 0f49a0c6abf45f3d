/*
 * Answers the prompt interface with modal Qt dialogs over the owner widget. The open and save
 * choosers share lastFile_: the open chooser records each path chosen, and the save chooser starts
 * beside it when no name is offered. Before the first open in a run, the open chooser starts at
 * the folder kept in the settings. Save choosers take a default suffix from the selected name
 * filter and add it to a name typed without one. The nail detail window is made once, wired to
 * report its saves and to choose files over itself, and refilled on each call.
 */
#include "app/widget_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>

#include "app/window_settings.h"
#include "interaction/nail_detail_window.h"
#include "search/find_dialog.h"

namespace velmora {

WidgetPrompts::WidgetPrompts(QWidget* owner, double twipsPerPixel,
                             std::function<void(const QString&)> report)
    : owner_(owner), twipsPerPixel_(twipsPerPixel), report_(std::move(report)) {}

WidgetPrompts::~WidgetPrompts() = default;

std::optional<QString> WidgetPrompts::ChooseOpenFile(const QStringList& filters) {
  // The chooser starts where the last file was chosen, in this run or the one before.
  QSettings settings;
  // lastFile_ is a file path, not a folder; the settings' folder is used only until the first file
  // is chosen in this run.
  const QString start = lastFile_.isEmpty() ? ReadWindowSettings(settings).lastFolder : lastFile_;
  const QString path = QFileDialog::getOpenFileName(owner_, QString(), start, filters.join(";;"));
  // A cancelled chooser returns an empty path and leaves lastFile_ as it was.
  if (path.isEmpty()) return std::nullopt;
  lastFile_ = path;
  return path;
}

namespace {

// "png" of "PNG picture (*.png)": the first pattern's suffix, empty when it names none.
QString FilterSuffix(const QString& filter) {
  // Takes what follows "*." up to a space, ';', ')', '*' or '?'. So "PNG picture (*.png *.PNG)"
  // gives "png", while "All files (*)" and "(*.*)" give an empty text.
  static const QRegularExpression kPattern(R"(\*\.([^\s;)*?]+))");
  return kPattern.match(filter).captured(1);
}

}  // namespace

std::optional<QString> WidgetPrompts::ChooseSaveFile(const QStringList& filters,
                                                     const QString& suggestedPath) {
  return ChooseSaveFileOver(owner_, filters, suggestedPath);
}

std::optional<QString> WidgetPrompts::ChooseSaveFileOver(QWidget* parent,
                                                         const QStringList& filters,
                                                         const QString& suggestedPath) {
  // The chooser asks before it replaces a file, and starts at the name offered or else beside the
  // board last chosen.
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  if (suggestedPath.isEmpty()) {
    dialog.setDirectory(QFileInfo(lastFile_).path());
  } else {
    const QFileInfo suggested(suggestedPath);
    dialog.setDirectory(suggested.absolutePath());
    // Selects the first filter whose suffix matches the offered name, compared without regard to
    // case: "board.PDF" selects "PDF (*.pdf)". When none matches, the dialog's current filter
    // stays.
    for (const QString& filter : filters) {
      if (FilterSuffix(filter).compare(suggested.suffix(), Qt::CaseInsensitive) == 0) {
        dialog.selectNameFilter(filter);
        break;
      }
    }
    dialog.selectFile(suggested.fileName());
  }
  // Set before exec and again on every filter change, so the default suffix always follows the
  // filter on show.
  dialog.setDefaultSuffix(FilterSuffix(dialog.selectedNameFilter()));
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
  // Rejection and an empty selection both give nullopt.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  QString path = dialog.selectedFiles().first();
  // A chooser of the desktop's own may leave the suffix to us.
  const QString suffix = FilterSuffix(dialog.selectedNameFilter());
  // "net list" typed under "CSV (*.csv)" becomes "net list.csv". A name that already has any
  // suffix keeps it, even one that differs from the filter's.
  if (QFileInfo(path).suffix().isEmpty() && !suffix.isEmpty()) path += '.' + suffix;
  return path;
}

void WidgetPrompts::ShowMessage(const QString& text, Icon icon) {
  // Only Critical maps to the critical icon; any other Icon shows as information.
  QMessageBox box(icon == Icon::Critical ? QMessageBox::Critical : QMessageBox::Information,
                  VELMORA_TITLE, text, QMessageBox::Ok, owner_);
  box.exec();
}

QString WidgetPrompts::InputBox(const QString& prompt, const QString& title) {
  bool ok = false;
  // A label breaks lines at a line feed; the carriage return before it would show as a glyph.
  QString shown = prompt;
  shown.replace("\r\n", "\n");
  const QString text =
      QInputDialog::getText(owner_, title, shown, QLineEdit::Normal, QString(), &ok);
  // Cancel returns an empty text, the same as an empty answer.
  return ok ? text : QString();
}

std::array<QString, 3> WidgetPrompts::FindFields(const QString& caption, const QString& prompt,
                                                 const QString& initialText) {
  FindDialog dialog(twipsPerPixel_, owner_);
  dialog.setWindowTitle(caption);
  dialog.SetPrompt(prompt);
  // All three fields start with the same text.
  for (QLineEdit* field : {dialog.firstField, dialog.secondField, dialog.thirdField}) {
    field->setText(initialText);
  }
  dialog.exec();
  return dialog.Fields();
}

std::optional<std::size_t> WidgetPrompts::ShowNailDetail(const NailDetail& detail) {
  // Built and connected only on first use, so later calls neither duplicate the connections nor
  // lose the window's state.
  if (!nailDetailWindow_) {
    nailDetailWindow_ = std::make_unique<NailDetailWindow>(twipsPerPixel_, owner_);
    QObject::connect(nailDetailWindow_.get(), &NailDetailWindow::listSaved, owner_,
                     [this](const QString& path) {
                       if (report_) report_("Saved to " + QDir::toNativeSeparators(path));
                     });
    nailDetailWindow_->SetSaveChooser(
        [this](const QStringList& filters, const QString& suggestedPath) {
          // Over the nail window, which is modal itself.
          return ChooseSaveFileOver(nailDetailWindow_.get(), filters, suggestedPath);
        });
  }
  // Recomputed on each call so the folder follows the latest SetBoardPath; it is empty when no
  // board path is set.
  nailDetailWindow_->SetFolder(boardPath_.isEmpty() ? QString()
                                                    : QFileInfo(boardPath_).absolutePath());
  nailDetailWindow_->Fill(detail);
  nailDetailWindow_->exec();
  // Read after exec returns, when the user has closed the window.
  return nailDetailWindow_->Chosen();
}

}  // namespace velmora
