#pragma once
// The toolbar: the commands used most, each the same slot as its menu entry or key, with a
// tooltip that names the key.

#include <QToolBar>

namespace velmora {

class MainWindow;

class BoardToolBar : public QToolBar {
  Q_OBJECT

 public:
  explicit BoardToolBar(MainWindow& window);

  QAction* openAction() const { return open_; }
  QAction* fitAction() const { return fit_; }
  QAction* zoomInAction() const { return zoomIn_; }
  QAction* zoomOutAction() const { return zoomOut_; }
  QAction* turnAction() const { return turn_; }
  QAction* searchAction() const { return search_; }

 private:
  QAction* open_;
  QAction* fit_;
  QAction* zoomIn_;
  QAction* zoomOut_;
  QAction* turn_;
  QAction* search_;
};

}  // namespace velmora
