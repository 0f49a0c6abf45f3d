#pragma once
// The main window: owns the board and the view surfaces, lays the controls out in twips and wires
// menus, keys and mouse to the procedures of the folders that own them. Handlers stay a few lines.

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <memory>
#include <optional>

#include "app/board_canvas.h"
#include "app/board_session.h"
#include "app/client_layout.h"
#include "interaction/prompts.h"
#include "model/board_load_job.h"
#include "search/search_panel.h"

namespace velmora {

class AboutDialog;
class BoardToolBar;
class MarkPulse;
class StatusLine;
class WidgetPrompts;
class KeysWindow;
class LoadProgress;
class RecentBoardsMenu;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  BoardModel& model() { return board_.Model(); }
  BoardView& view() { return board_.View(); }

  // Where modal questions go; tests put their own answers here. The window keeps ownership of
  // its own dialogs; a replacement is borrowed.
  void SetPrompts(Prompts* prompts) { prompts_ = prompts; }
  Prompts& prompts() { return *prompts_; }

  // Twips per pixel of the screen the window was made on.
  double TwipsPerPixel() const { return twipsPerPixel_; }

  // The status bar's first panel, where every detail text goes, whole (the panel may elide it).
  QString StatusText() const;
  void SetStatusText(const QString& text);

  bool BoardLoaded() const { return boardLoaded_; }
  const MouseState& mouse() const { return board_.Mouse(); }

  // Loading. A load is a job off the user-interface thread: while it runs the window repaints,
  // holds back input but for Cancel and Esc, and after LoadProgressDelay() shows a busy bar with
  // Cancel. Its end is loadFinished. The rules while a load runs: a second open is refused (it
  // returns false and the running load goes on); a close cancels the load and the window closes
  // when the load has stopped.
  //
  // Opens a board as File > Open does once a file is chosen: a missing file is told at once and
  // false returned; otherwise the load starts and true is returned.
  bool OpenBoardFile(const QString& path);
  // Starts reading path (an empty path means Nt1.vz beside the program); false when a load runs.
  // A failure is told by its message and leaves the board shown as it was; a cancelled load
  // changes nothing and says nothing.
  bool LoadBoard(const QString& path);
  void CancelLoad();
  bool Loading() const { return loadJob_.Running(); }
  int LoadProgressDelay() const;
  void SetLoadProgressDelay(int milliseconds);
  QWidget* loadProgress() const;
  QPushButton* cancelLoadButton() const;

 signals:
  // A load of path has started; its result is not in yet.
  void loadStarting(const QString& path);
  // The load ended; shown when its board is now the one on show.
  void loadFinished(bool shown);

 public:
  void RedrawBoard();
  void EnableAllControls();
  void LayOutControls();

  // View procedures: they change every coordinate and redraw where the name says so.
  void TranslateAll(float dx, float dy);
  // Turns the board over without redrawing.
  void TurnOver();

  // Geometry of the canvas and the overview, in twips.
  const TwipsRect& canvasRect() const { return layout_.Canvas(); }
  const TwipsRect& overviewRect() const { return layout_.Overview(); }

  // Controls; tests drive them through these.
  BoardCanvas* canvas() const { return canvas_; }
  BoardCanvas* overview() const { return overview_; }
  QCheckBox* showPartNamesBox() const { return showPartNamesBox_; }
  QCheckBox* rightMouseBox() const { return rightMouseBox_; }
  QLabel* viewLabel() const { return viewLabel_; }
  QLabel* sideLabel() const { return sideLabel_; }
  QLabel* logoLabel() const { return logoLabel_; }
  QStatusBar* boardStatusBar() const { return statusBar_; }
  QMenu* fileMenu() const { return fileMenu_; }
  QAction* openAction() const { return openAction_; }
  QAction* exitAction() const { return exitAction_; }
  QAction* exportViewAction() const { return exportViewAction_; }
  QAction* printAction() const { return printAction_; }
  QAction* findPartAction() const { return findPartAction_; }
  QAction* findNailAction() const { return findNailAction_; }
  QAction* findPinAction() const { return findPinAction_; }
  QAction* findNetAction() const { return findNetAction_; }
  QAction* zoomInAction() const { return zoomInAction_; }
  QAction* zoomOutAction() const { return zoomOutAction_; }
  QAction* fitBoardAction() const { return fitBoardAction_; }
  QAction* turnAction() const { return turnAction_; }
  QMenu* recentMenu() const;
  QAction* clearRecentAction() const;
  QMenu* helpMenu() const { return helpMenu_; }
  QAction* keysAction() const { return keysAction_; }
  QAction* aboutAction() const { return aboutAction_; }
  QMenu* viewMenu() const { return viewMenu_; }
  QAction* searchAction() const { return searchAction_; }
  QAction* dimOthersAction() const { return dimOthersAction_; }
  SearchPanel* searchPanel() const { return searchPanel_; }
  BoardToolBar* toolBar() const { return toolBar_; }

  // Canvas mouse handlers; positions in twips, buttons 1 left, 2 right, 4 middle.
  void CanvasMouseDown(int button, float x, float y);
  void CanvasMouseMove(int buttons, float x, float y);
  void CanvasMouseUp(int button, float x, float y);
  void CanvasDoubleClick();
  void CanvasWheel(int angleDelta, float x, float y);

  // Redraws once after a burst of resizes, keeping the board point at the canvas centre; the
  // resize events only lay out and ask for this.
  void ApplyResize();
  // Size, place, maximised state, last folder, check boxes and recent boards, under "window/"
  // in the program's settings; the search panel's place under "searchPanel/".
  void SaveWindowSettings();
  void RestoreWindowSettings();
  const QStringList& RecentBoards() const;

  // Export and print: the canvas as it is on show, the overview with it while shown.
  ShownView ShownNow();
  // Writes the view to path in the format its suffix names; a failure is told and leaves no file.
  bool ExportViewTo(const QString& path);

 public slots:
  void openBoard();
  void exportView();
  void printBoard();
  void exitProgram();
  void showKeys();
  void showAbout();
  void findPart();
  void findNail();
  void findPin();
  void findNet();
  void zoomIn();
  void zoomOut();
  void fitBoard();
  void turnBoard();
  void showSearch();
  void goToSearchEntry(const velmora::SearchEntry& entry);
  void applyPartNames();
  void focusCanvas();
  void toggleOverview();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Sees every key press in the window before the control with the focus. True when the key
  // was used.
  virtual bool HandleBoardKey(int key, Qt::KeyboardModifiers modifiers);
  // Shows the key list modally; throws std::exception when it cannot.
  virtual void ShowKeysWindow();
  // The print preview of the side shown, modal; printing starts from it. Where it printed to.
  virtual std::optional<QString> ShowPrintPreview();

 private:
  void BuildControls();
  void BuildCanvases();
  void BuildMenus();
  void BuildSearchPanel();
  void RefreshCanvases();
  void ApplyFindOutcome(const FindOutcome& outcome);
  void ShowSide();
  void ShowLoadedBoard(LoadResult&& result);
  // Every command starts here: what the command before left for one command only goes.
  void BeginCommand();
  // The ring round what a find found stays thin after its pulse, until another find or pick.
  void ForgetMark();
  void EndLoad();

  BoardCanvas* canvas_ = nullptr;
  BoardCanvas* overview_ = nullptr;
  QCheckBox* showPartNamesBox_ = nullptr;
  QCheckBox* rightMouseBox_ = nullptr;
  QLabel* viewLabel_ = nullptr;
  QLabel* sideLabel_ = nullptr;
  QLabel* logoLabel_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  StatusLine* statusLine_ = nullptr;
  LoadProgress* loadProgress_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QAction* openAction_ = nullptr;
  QAction* exitAction_ = nullptr;
  QAction* exportViewAction_ = nullptr;
  QAction* printAction_ = nullptr;
  QAction* findPartAction_ = nullptr;
  QAction* findNailAction_ = nullptr;
  QAction* findPinAction_ = nullptr;
  QAction* findNetAction_ = nullptr;
  QAction* zoomInAction_ = nullptr;
  QAction* zoomOutAction_ = nullptr;
  QAction* fitBoardAction_ = nullptr;
  QAction* turnAction_ = nullptr;
  RecentBoardsMenu* recent_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QAction* keysAction_ = nullptr;
  QAction* aboutAction_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QAction* searchAction_ = nullptr;
  QAction* dimOthersAction_ = nullptr;
  SearchPanel* searchPanel_ = nullptr;
  BoardToolBar* toolBar_ = nullptr;

  double twipsPerPixel_;
  ClientLayout layout_;
  BoardSession board_;
  quint64 loads_ = 0;  // boards presented so far
  QString boardPath_;  // the board shown, which nothing the window writes may replace
  bool boardLoaded_ = false;
  QWidget* client_ = nullptr;
  QImage logo_;
  // Made on first use and kept for the rest of the run.
  std::unique_ptr<KeysWindow> keysWindow_;
  std::unique_ptr<AboutDialog> aboutDialog_;
  std::unique_ptr<WidgetPrompts> ownPrompts_;
  Prompts* prompts_ = nullptr;

  QTimer resizeTimer_;
  MarkPulse* pulse_ = nullptr;
  std::optional<QSizeF> resizeFrom_;  // canvas size in twips before the pending resizes
  BoardLoadJob loadJob_;
  QString lastFolder_;
};

}  // namespace velmora
