#pragma once
// The prompt interface answered with real dialogs over the main window.

#include <QWidget>
#include <functional>
#include <memory>

#include "interaction/prompts.h"

namespace velmora {

class NailDetailWindow;

class WidgetPrompts : public Prompts {
 public:
  // report takes a line for the status bar about what a window of ours wrote.
  WidgetPrompts(QWidget* owner, double twipsPerPixel,
                std::function<void(const QString&)> report = {});
  ~WidgetPrompts() override;

  // The board on show: the nail detail window offers to save its list beside it.
  void SetBoardPath(const QString& path) { boardPath_ = path; }

  std::optional<QString> ChooseOpenFile(const QStringList& filters) override;
  // Adds the chosen filter's suffix to a name typed without one.
  std::optional<QString> ChooseSaveFile(const QStringList& filters,
                                        const QString& suggestedPath) override;
  void ShowMessage(const QString& text, Icon icon) override;
  QString InputBox(const QString& prompt, const QString& title) override;
  std::array<QString, 3> FindFields(const QString& caption, const QString& prompt,
                                    const QString& initialText) override;
  std::optional<std::size_t> ShowNailDetail(const NailDetail& detail) override;

 private:
  std::optional<QString> ChooseSaveFileOver(QWidget* parent, const QStringList& filters,
                                            const QString& suggestedPath);

  QWidget* owner_;
  double twipsPerPixel_;
  QString lastFile_;
  QString boardPath_;
  std::function<void(const QString&)> report_;
  // Made on first use and kept for the rest of the run.
  std::unique_ptr<NailDetailWindow> nailDetailWindow_;
};

}  // namespace velmora
