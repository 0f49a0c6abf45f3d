/*
 * Keeps the list of boards and rebuilds the menu from it on every change and each time the menu
 * opens, so an entry's enabled state follows the file on disk. An entry emits openRequested, and
 * Clear list and Remember emit changed so that the list can be saved.
 */
#include "app/recent_boards_menu.h"

#include <QFileInfo>

#include "app/window_settings.h"

namespace velmora {

RecentBoardsMenu::RecentBoardsMenu(QMenu* menu, QObject* parent)
    : QObject(parent), menu_(menu), clearAction_(new QAction("&Clear list", this)) {
  connect(clearAction_, &QAction::triggered, this, [this] {
    boards_.clear();
    Rebuild();
    emit changed();
  });
  connect(menu_, &QMenu::aboutToShow, this, &RecentBoardsMenu::Rebuild);
  Rebuild();
}

void RecentBoardsMenu::SetBoards(const QStringList& boards) {
  boards_ = boards;
  Rebuild();
}

void RecentBoardsMenu::Remember(const QString& path) {
  // The path is made absolute first so that one file reached from different folders compares alike
  // in the list.
  boards_ = AddRecentBoard(boards_, QFileInfo(path).absoluteFilePath());
  Rebuild();
  emit changed();
}

void RecentBoardsMenu::Rebuild() {
  menu_->clear();
  for (qsizetype i = 0; i < boards_.size(); ++i) {
    const QString& path = boards_[i];
    // A "&" of the path would otherwise underline the letter after it and take its key.
    QString shown = path;
    shown.replace('&', "&&");
    // The "&" before the number makes the digit the entry's key: the first entry is "&1
    // /boards/a.vz", shown with the 1 underlined.
    QAction* entry = menu_->addAction(QString("&%1 %2").arg(QString::number(i + 1), shown));
    entry->setEnabled(QFileInfo(path).isFile());
    connect(entry, &QAction::triggered, this, [this, path] { emit openRequested(path); });
  }
  menu_->addSeparator();
  menu_->addAction(clearAction_);
  // An empty list leaves nothing to clear, yet Clear list still shows, greyed.
  clearAction_->setEnabled(!boards_.isEmpty());
  menu_->setEnabled(true);
}

}  // namespace velmora
