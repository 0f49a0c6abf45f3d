/*
 * Builds the main window's toolbar. A local lambda adds each command as an action with its drawn
 * icon and a tooltip naming its key, connects it to the window's slot and keeps it in a member for
 * the accessors. The recent-boards button shows the window's own recent menu.
 */
#include "app/board_tool_bar.h"

#include <QToolButton>

#include "app/command_icons.h"
#include "app/main_window.h"

namespace velmora {

BoardToolBar::BoardToolBar(MainWindow& window) : QToolBar("Toolbar", &window) {
  setObjectName("boardToolBar");
  setFloatable(false);
  const auto tool = [&](CommandIcon icon, const QString& text, const QString& key, auto slot,
                        bool needsBoard) {
    QAction* action = addAction(MakeCommandIcon(icon), text);
    action->setToolTip(text + " (" + key + ")");
    // Commands that need a board start disabled, while Open and Search are usable at once.
    action->setEnabled(!needsBoard);
    connect(action, &QAction::triggered, &window, slot);
    return action;
  };
  open_ = tool(CommandIcon::Open, "Open", "Ctrl+O", &MainWindow::openBoard, false);
  auto* recent = new QToolButton(this);
  recent->setIcon(MakeCommandIcon(CommandIcon::Recent));
  recent->setToolTip("Open Recent");
  // The button shows the window's menu itself rather than a copy, so its entries stay the same as
  // the File menu's. InstantPopup opens the menu on any click.
  recent->setMenu(window.recentMenu());
  recent->setPopupMode(QToolButton::InstantPopup);
  addWidget(recent);
  addSeparator();
  fit_ = tool(CommandIcon::Fit, "Fit", "Z", &MainWindow::fitBoard, true);
  zoomIn_ = tool(CommandIcon::ZoomIn, "Zoom In", "=", &MainWindow::zoomIn, true);
  zoomOut_ = tool(CommandIcon::ZoomOut, "Zoom Out", "-", &MainWindow::zoomOut, true);
  turn_ = tool(CommandIcon::Turn, "Turn", "Space", &MainWindow::turnBoard, true);
  addSeparator();
  search_ = tool(CommandIcon::Search, "Search", "Ctrl+F", &MainWindow::showSearch, false);
}

}  // namespace velmora
