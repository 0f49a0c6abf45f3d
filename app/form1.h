#pragma once
// The main window: owns the board model and the view surfaces, lays out the controls in twips and
// wires menus, keys and mouse to the procedures of the subsystems. Handlers stay a few lines.

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>

#include "app/canvas_widget.h"
#include "app/view_export.h"
#include "interaction/mouse_gestures.h"
#include "interaction/pick_index.h"
#include "interaction/prompts.h"
#include "model/board_model.h"
#include "search/find_commands.h"
#include "search/search_panel.h"
#include "view/board_view.h"

namespace velmora {

class Form1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);
  ~Form1() override;

  BoardModel& model() { return Model(); }
  BoardView& view() { return view_; }

  // Where modal questions go; tests put their own answers here. The window keeps ownership of
  // its own dialogs; a replacement is borrowed.
  void SetPrompts(Prompts* prompts) { prompts_ = prompts; }
  Prompts& prompts() { return *prompts_; }

  // Twips per pixel of the screen the window was made on.
  double TwipsPerPixel() const { return twipsPerPixel_; }

  // The first panel of the status bar, where every detail text goes.
  QString StatusText() const;
  void SetStatusText(const QString& text);

  bool BoardLoaded() const { return boardLoaded_; }
  const MouseState& mouse() const { return mouse_; }

  // Opens a board file as File > Open does once a file is chosen: a missing file is reported,
  // a file that fails to load is reported and changes nothing. True when the board was loaded.
  bool OpenBoardFile(const QString& path);
  // Reads, fits and shows the board; an empty path means Nt1.vz beside the program. On a
  // failure the message names the file and the reason, and the board shown stays as it was.
  // The read and fit run off the user-interface thread: the window keeps repainting, and a load
  // that takes longer than LoadProgressDelay() shows a progress bar with a Cancel button in the
  // status bar. A cancelled load changes nothing and says nothing.
  bool LoadBoard(const QString& path);
  // Asks the load in progress to stop; it ends leaving the board shown as it was.
  void CancelLoad();
  bool Loading() const { return loading_; }
  int LoadProgressDelay() const { return loadProgressDelay_; }
  void SetLoadProgressDelay(int milliseconds) { loadProgressDelay_ = milliseconds; }
  QWidget* loadProgress() const { return loadProgress_; }
  QPushButton* cmdCancelLoad() const { return cmdCancelLoad_; }

 signals:
  // A load is about to start reading path; its progress is not shown yet.
  void loadStarting(const QString& path);

 public:
  void RedrawBoard();
  void EnableAllControls();
  void Form_Resize();

  // View procedures: they change every coordinate and redraw where the name says so.
  void TranslateAll(float dx, float dy);
  // Zooms about the canvas centre and redraws, also when the zoom is refused.
  void ZoomAboutCentre(float factor);
  void ZoomIn();
  void ZoomOut();
  void ZoomPerfect();
  void TurnBoard();
  void BringIntoView(const FindTarget& target);

  // Geometry of the two picture boxes, in twips.
  const TwipsRect& picture1Rect() const { return picture1Rect_; }
  const TwipsRect& picNavigateRect() const { return picNavigateRect_; }

  // Controls, named as the window's designer named them; tests drive them through these.
  CanvasWidget* Picture1() const { return Picture1_; }
  CanvasWidget* picNavigate() const { return picNavigate_; }
  QCheckBox* chkShowPartName() const { return chkShowPartName_; }
  QCheckBox* chkEnableRightMouse() const { return chkEnableRightMouse_; }
  QLabel* Label1() const { return Label1_; }
  QLabel* lblTB() const { return lblTB_; }
  QLabel* Image1() const { return Image1_; }
  QStatusBar* stbBar() const { return stbBar_; }
  QMenu* mnuFile() const { return mnuFile_; }
  QAction* mnuFileOpen() const { return mnuFileOpen_; }
  QAction* mnuFileExit() const { return mnuFileExit_; }
  QAction* mnuFileExportView() const { return mnuFileExportView_; }
  QAction* mnuFilePrint() const { return mnuFilePrint_; }
  QAction* mnuFindComponet() const { return mnuFindComponet_; }
  QAction* mnuFindNail() const { return mnuFindNail_; }
  QAction* mnuFindPin() const { return mnuFindPin_; }
  QAction* mnuFindNet() const { return mnuFindNet_; }
  QAction* mnuZoomin() const { return mnuZoomin_; }
  QAction* mnuZoomout() const { return mnuZoomout_; }
  QAction* mnuZoomPerfect() const { return mnuZoomPerfect_; }
  QAction* mnuTurn() const { return mnuTurn_; }
  QMenu* mnuFileRecent() const { return mnuFileRecent_; }
  QAction* mnuFileRecentClear() const { return mnuFileRecentClear_; }
  QMenu* mnuHelp() const { return mnuHelp_; }
  QAction* mnuHelpContents() const { return mnuHelpContents_; }
  QAction* mnuHelpAbout() const { return mnuHelpAbout_; }
  QMenu* mnuView() const { return mnuView_; }
  QAction* mnuViewSearch() const { return mnuViewSearch_; }
  SearchPanel* searchPanel() const { return searchPanel_; }

 public:
  // Canvas mouse handlers; positions in twips, buttons 1 left, 2 right, 4 middle.
  void Picture1_MouseDown(int button, float x, float y);
  void Picture1_MouseMove(int buttons, float x, float y);
  void Picture1_MouseUp(int button, float x, float y);
  void Picture1_DblClick();
  void Picture1_Wheel(int angleDelta, float x, float y);

  // Window behaviour: resizing, remembering and the recent-boards list.
  // Redraws once after a burst of resizes, keeping the board point at the canvas centre; the
  // resize events only lay out and ask for this.
  void ApplyResize();
  // Size, place, maximised state, last folder, check boxes and recent boards, under "window/"
  // in the program's settings; the search panel's place under "searchPanel/".
  void SaveWindowSettings();
  void RestoreWindowSettings();
  const QStringList& RecentBoards() const { return recent_; }

 public slots:
  void chkShowPartName_Click();
  void chkEnableRightMouse_Click();
  void mnuFileOpen_Click();
  void mnuFileExit_Click();
  void mnuFileExportView_Click();
  void mnuFilePrint_Click();
  void mnuHelpContents_Click();
  void mnuHelpAbout_Click();
  void mnuFindComponet_Click();
  void mnuFindNail_Click();
  void mnuFindPin_Click();
  void mnuFindNet_Click();
  void mnuZoomin_Click();
  void mnuZoomout_Click();
  void mnuZoomPerfect_Click();
  void mnuTurn_Click();
  void mnuViewSearch_Click();
  void SearchPanel_Activated(const velmora::SearchEntry& entry);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Key preview: sees every key press in the window before the control with the focus. Returns
  // true when the key was used.
  virtual bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

  // Shows the key help window modally; throws std::exception when it cannot.
  virtual void ShowHelpWindow();

 public:
  // Export and print: the canvas as it is on show, the navigator with it while shown.
  ShownView ShownNow();
  // Writes the view to path in the format its suffix names; a failure is told and leaves no file.
  bool ExportView(const QString& path);
  // The print preview of the side shown, modal; printing starts from it.
  virtual void ShowPrintPreview();

 private:
  BoardModel& Model();
  // Applies the pending pans and redraws, keeping the layer: RedrawBoard for a drag's end, which
  // changed nothing but where the board lies.
  void DrawBoard();
  void BuildControls();
  void BuildMenus();
  void BuildExportMenus();
  void BuildSearchPanel();
  int Px(float twips) const;
  void PlaceTwips(QWidget* widget, const TwipsRect& rect);
  void RefreshCanvases();
  void ApplyFindOutcome(const FindOutcome& outcome);
  void PlaceLogo(float formWidth);
  void RememberBoard(const QString& path);
  void RebuildRecentMenu();
  void ShowStatusElided();
  // True when a load runs and this input must wait for it.
  bool HeldBackWhileLoading(QObject* watched, QEvent* event);

  // Controls.
  CanvasWidget* Picture1_ = nullptr;
  CanvasWidget* picNavigate_ = nullptr;
  QCheckBox* chkShowPartName_ = nullptr;
  QCheckBox* chkEnableRightMouse_ = nullptr;
  QLabel* Label1_ = nullptr;
  QLabel* lblTB_ = nullptr;
  QLabel* Image1_ = nullptr;
  QStatusBar* stbBar_ = nullptr;
  QMenu* mnuFile_ = nullptr;
  QAction* mnuFileOpen_ = nullptr;
  QAction* mnuFileExit_ = nullptr;
  QAction* mnuFileExportView_ = nullptr;
  QAction* mnuFilePrint_ = nullptr;
  QAction* mnuFindComponet_ = nullptr;
  QAction* mnuFindNail_ = nullptr;
  QAction* mnuFindPin_ = nullptr;
  QAction* mnuFindNet_ = nullptr;
  QAction* mnuZoomin_ = nullptr;
  QAction* mnuZoomout_ = nullptr;
  QAction* mnuZoomPerfect_ = nullptr;
  QAction* mnuTurn_ = nullptr;
  QMenu* mnuFileRecent_ = nullptr;
  QAction* mnuFileRecentClear_ = nullptr;
  QMenu* mnuHelp_ = nullptr;
  QAction* mnuHelpContents_ = nullptr;
  QAction* mnuHelpAbout_ = nullptr;
  QMenu* mnuView_ = nullptr;
  QAction* mnuViewSearch_ = nullptr;
  SearchPanel* searchPanel_ = nullptr;

  // Read and changed through Model(), which first applies the pans a drag left pending; only the
  // drag's own frames use the field directly.
  BoardModel model_;
  DeferredPan pan_;
  quint64 loads_ = 0;  // boards presented so far
  BoardView view_;
  MouseState mouse_;
  PickIndex pickIndex_;
  bool boardLoaded_ = false;
  double twipsPerPixel_ = 15.0;
  QWidget* client_ = nullptr;
  QLabel* statusPanel1_ = nullptr;
  QImage logo_;
  // Made on first use and kept for the rest of the run.
  std::unique_ptr<class frmHelp> helpWindow_;
  std::unique_ptr<class frmAbout> aboutWindow_;
  std::unique_ptr<Prompts> ownPrompts_;
  Prompts* prompts_ = nullptr;
  int wheelRemainder_ = 0;
  TwipsRect picture1Rect_{120, 600, 8895, 6135};
  TwipsRect picNavigateRect_{1320, 720, 1815, 1455};
  TwipsRect stbBarRect_{0, 6885, 9240, 375};

  // Window behaviour.
  QTimer resizeTimer_;
  std::optional<QSizeF> resizeFrom_;
  // The load in progress, if any.
  bool loading_ = false;
  std::atomic<bool> stopLoad_{false};
  bool closeAfterLoad_ = false;
  int loadProgressDelay_ = 333;
  QWidget* loadProgress_ = nullptr;
  QProgressBar* loadBar_ = nullptr;
  QPushButton* cmdCancelLoad_ = nullptr;  // canvas size in twips before the pending resizes
  QString statusText_;                    // the whole status text; the panel may show it elided
  QStringList recent_;
  QString lastFolder_;
};

}  // namespace velmora
