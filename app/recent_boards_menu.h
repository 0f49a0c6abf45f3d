#pragma once
// File > Open Recent: the boards opened last, newest first, with Clear list. A board deleted
// since it was listed shows greyed the next time the menu opens.

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QStringList>

namespace velmora {

class RecentBoardsMenu : public QObject {
  Q_OBJECT

 public:
  RecentBoardsMenu(QMenu* menu, QObject* parent);

  QMenu* menu() const { return menu_; }
  QAction* clearAction() const { return clearAction_; }
  const QStringList& Boards() const { return boards_; }
  void SetBoards(const QStringList& boards);
  // Puts the board first, once, and cuts the list to its length.
  void Remember(const QString& path);

 signals:
  void openRequested(const QString& path);
  // The list changed by the user's hand or by a load: time to save it.
  void changed();

 private:
  void Rebuild();
  QMenu* menu_;
  QAction* clearAction_;
  QStringList boards_;
};

}  // namespace velmora
