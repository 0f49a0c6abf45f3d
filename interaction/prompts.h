#pragma once
// Every modal question the program puts to the user goes through this interface: the window
// answers it with real dialogs, tests answer it directly.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "interaction/nail_detail.h"

namespace velmora {

class Prompts {
 public:
  virtual ~Prompts() = default;

  // A file to open, or nullopt when the user cancelled. filters are "Label (patterns)" entries.
  virtual std::optional<QString> ChooseOpenFile(const QStringList& filters) = 0;

  // A file to write, or nullopt when the user cancelled; filters as above. suggestedPath, when
  // given, is the folder to start in and the name to offer. A place that cannot ask (the command
  // line) answers as a cancel.
  virtual std::optional<QString> ChooseSaveFile(const QStringList& filters,
                                                const QString& suggestedPath = QString()) {
    (void)filters;
    (void)suggestedPath;
    return std::nullopt;
  }

  enum class Icon { Information, Critical };
  // A message box with an OK button only, under the application's title.
  virtual void ShowMessage(const QString& text, Icon icon) = 0;

  // A one-line input box; an empty string when the user cancelled.
  virtual QString InputBox(const QString& prompt, const QString& title) = 0;

  // The find dialog: three fields, pre-filled with initialText; three empty strings when the
  // user closed it from its title bar.
  virtual std::array<QString, 3> FindFields(const QString& caption, const QString& prompt,
                                            const QString& initialText) = 0;

  // The nail detail window, modal; returns when the user closed it, with the row of the list the
  // user chose to go to (double click or Enter on it), if any.
  virtual std::optional<std::size_t> ShowNailDetail(const NailDetail& detail) = 0;
};

}  // namespace velmora
