/*
 * Runs the main window. It builds the controls, the canvases, the menus and the search panel, then
 * routes menu commands, canvas mouse signals and keys caught by an application-wide event filter
 * into board_, which asks for repaints through the callback it receives at construction. Loading
 * goes through loadJob_: LoadBoard starts the job, EndLoad takes its result, and ShowLoadedBoard
 * presents the board and enables every control. A resize of client_ lays the controls out at once
 * but adjusts the board view only in ApplyResize, at most once every kResizeRedrawMs. Settings are
 * read on construction and written on close and whenever the recent list changes.
 */
#include "app/main_window.h"

#include <sys/stat.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <cmath>

#include "app/about_dialog.h"
#include "app/board_print.h"
#include "app/board_tool_bar.h"
#include "app/client_layout.h"
#include "app/follow_find.h"
#include "app/keys_window.h"
#include "app/load_progress.h"
#include "app/mark_pulse.h"
#include "app/recent_boards_menu.h"
#include "app/status_line.h"
#include "app/widget_prompts.h"
#include "app/window_settings.h"
#include "interaction/key_map.h"
#include "interaction/picking.h"
#include "interaction/suggested_file_name.h"
#include "jet/file_names.h"
#include "jet/jet_reader.h"
#include "model/numbers.h"
#include "search/scripted_find.h"
#include "search/search_go.h"

namespace velmora {

namespace {

// A frame's time: a drag of the window's edge redraws at most this often.
constexpr int kResizeRedrawMs = 16;

// The text uses SansFont at the given size; the colour goes into the WindowText palette role,
// which a QLabel draws its text in.
QLabel* CaptionLabel(const QString& text, double points, QColor color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(SansFont(points, true));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

// When there is no primary screen, 96 dots per inch is assumed.
double ScreenTwipsPerPixel() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return TwipsPerPixel(screen ? screen->logicalDotsPerInchY() : 96.0);
}

}  // namespace

// Both layout_ and board_ are built from twipsPerPixel_. board_'s callback repaints both canvases
// whenever the board asks for it.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      twipsPerPixel_(ScreenTwipsPerPixel()),
      layout_(twipsPerPixel_),
      board_(twipsPerPixel_, [this] { RefreshCanvases(); }) {
  logo_ = QImage(":/velmora/logo.png");

  setWindowTitle("No Image");
  setWindowIcon(QIcon(":/velmora/icon.png"));
  client_ = new QWidget(this);
  client_->setFont(SansFont(8, false));
  setCentralWidget(client_);
  // The order matters: BuildCanvases sets the tab order using the check box made in BuildControls,
  // BuildSearchPanel inserts its menu before findPartAction_ from BuildMenus, and it also hands
  // canvas_ to the panel.
  BuildControls();
  BuildCanvases();
  BuildMenus();
  BuildSearchPanel();
  toolBar_ = new BoardToolBar(*this);
  addToolBar(Qt::TopToolBarArea, toolBar_);

  // Never smaller than the controls' design.
  PlaceOnFirstRun(*this, layout_.DesignSize() + QSize(0, menuBar()->sizeHint().height()));

  // prompts_ is what the rest of the window calls; here it points at the owned WidgetPrompts,
  // whose status messages go to the status line.
  ownPrompts_ = std::make_unique<WidgetPrompts>(
      this, twipsPerPixel_, [this](const QString& text) { statusLine_->Show(text); });
  prompts_ = ownPrompts_.get();

  // This is a single-shot timer of kResizeRedrawMs. LayOutControls starts it only when it is idle,
  // so a burst of resize events produces one ApplyResize per interval.
  resizeTimer_.setSingleShot(true);
  resizeTimer_.setInterval(kResizeRedrawMs);
  connect(&resizeTimer_, &QTimer::timeout, this, &MainWindow::ApplyResize);
  pulse_ = new MarkPulse(this);
  // Each beat repaints only the main canvas, whose overlay draws the find mark with the pulse's
  // current emphasis.
  connect(pulse_, &MarkPulse::beat, canvas_, qOverload<>(&QWidget::update));
  connect(&loadJob_, &BoardLoadJob::finished, this, &MainWindow::EndLoad);
  // This runs after the menus and the search panel exist, because restoring sets dimOthersAction_
  // and the recent list.
  RestoreWindowSettings();

  setAcceptDrops(true);
  // The filter on client_ catches its resizes. The filter on qApp lets eventFilter see every key
  // press before the widget it is aimed at.
  client_->installEventFilter(this);
  qApp->installEventFilter(this);
}

// The application-wide filter is removed so that no event reaches a destroyed window.
MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

void MainWindow::BuildControls() {
  showPartNamesBox_ = new QCheckBox("&Show part Name", client_);
  layout_.Place(showPartNamesBox_, {120, 0, 1695, 255});
  rightMouseBox_ = new QCheckBox("&Enable Right Mouse Function", client_);
  layout_.Place(rightMouseBox_, {120, 360, 2655, 195});
  // toggled also fires for setChecked from the restored settings, so board_ follows the saved
  // choice. clicked fires only for the user, and that alone redraws and refocuses the canvas.
  connect(showPartNamesBox_, &QCheckBox::toggled, this,
          [this](bool show) { board_.SetShowPartName(show); });
  connect(showPartNamesBox_, &QCheckBox::clicked, this, &MainWindow::applyPartNames);
  connect(rightMouseBox_, &QCheckBox::clicked, this, &MainWindow::focusCanvas);

  viewLabel_ = CaptionLabel("View", 9.75, QColor(0, 0, 0), client_);
  layout_.Place(viewLabel_, {3360, 120, 615, 255});
  sideLabel_ = CaptionLabel("No image", 12, QColor(0, 0, 255), client_);
  layout_.Place(sideLabel_, {4080, 120, 1215, 375});
  logoLabel_ = new QLabel(client_);
  logoLabel_->setPixmap(QPixmap::fromImage(logo_));
  logoLabel_->setScaledContents(true);
  layout_.PlaceLogo(logoLabel_, ClientLayout::kDesignWidth);

  statusBar_ = new QStatusBar(client_);
  statusLine_ = new StatusLine(statusBar_);
  statusLine_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  statusBar_->addWidget(statusLine_, 1);
  // The main window is the one whose input waits during a load; the bar and its Cancel button sit
  // at the right of the status bar.
  loadProgress_ = new LoadProgress(loadJob_, this, statusBar_);
  statusBar_->addPermanentWidget(loadProgress_);
  layout_.Place(statusBar_, layout_.StatusBar());
}

void MainWindow::BuildCanvases() {
  canvas_ = new BoardCanvas(board_.View().canvas, client_);
  canvas_->SetTwipsPerPixel(twipsPerPixel_);
  canvas_->setFocusPolicy(Qt::StrongFocus);
  canvas_->SetTwipsGeometry(layout_.Canvas());
  canvas_->setMouseTracking(true);
  // The overlay draws the current find mark, if there is one, over the board picture on each
  // repaint.
  canvas_->SetOverlay([this](QPainter& painter) {
    if (const std::optional<FindMark> mark = board_.Mark()) {
      PaintFindMark(painter, *mark, twipsPerPixel_, pulse_->Emphasis());
    }
  });
  overview_ = new BoardCanvas(board_.View().overview, client_);
  overview_->SetTwipsPerPixel(twipsPerPixel_);
  overview_->setToolTip("Press \"F3\" to show or hide it ");
  overview_->SetTwipsGeometry(layout_.Overview());
  // The overview stays hidden until ShowLoadedBoard shows it for the first board.
  overview_->hide();
  // The canvas comes first in the tab order, then the two options.
  setTabOrder(canvas_, showPartNamesBox_);
  setTabOrder(showPartNamesBox_, rightMouseBox_);

  connect(canvas_, &BoardCanvas::pressedAt, this, &MainWindow::CanvasMouseDown);
  connect(canvas_, &BoardCanvas::movedAt, this, &MainWindow::CanvasMouseMove);
  connect(canvas_, &BoardCanvas::releasedAt, this, &MainWindow::CanvasMouseUp);
  // Qt reports a double click as press, release, double-click, release: the double-click
  // stands in for the second press, and the release after it redraws.
  connect(canvas_, &BoardCanvas::mouseDoubleClicked, this, &MainWindow::CanvasDoubleClick);
  connect(canvas_, &BoardCanvas::wheeledAt, this, &MainWindow::CanvasWheel);
  // The canvases are stacked above the other children of client_, with the overview above the
  // canvas.
  canvas_->raise();
  overview_->raise();
}

void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  // Adds a menu item with an optional shortcut and connects it to a member slot.
  const auto entry = [this](QMenu* menu, const char* caption, auto slot, QKeySequence keys = {}) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  fileMenu_ = bar->addMenu("&File");
  openAction_ = entry(fileMenu_, "&Open", &MainWindow::openBoard, Qt::CTRL | Qt::Key_O);
  recent_ = new RecentBoardsMenu(fileMenu_->addMenu("Open &Recent"), this);
  connect(recent_, &RecentBoardsMenu::openRequested, this, &MainWindow::OpenBoardFile);
  connect(recent_, &RecentBoardsMenu::changed, this, &MainWindow::SaveWindowSettings);
  // Taking the board away; there is nothing to take before a load.
  exportViewAction_ =
      entry(fileMenu_, "Export &View...", &MainWindow::exportView, Qt::CTRL | Qt::Key_E);
  printAction_ = entry(fileMenu_, "&Print...", &MainWindow::printBoard, Qt::CTRL | Qt::Key_P);
  // These stay disabled until EnableAllControls runs after the first load; exportView and
  // printBoard also check BoardLoaded themselves.
  for (QAction* action : {exportViewAction_, printAction_}) action->setEnabled(false);
  fileMenu_->addSeparator();
  exitAction_ = entry(fileMenu_, "E&xit", &MainWindow::exitProgram, Qt::CTRL | Qt::Key_Q);

  // The command entries sit on the bar itself, act when clicked, and wait for a board.
  const auto command = [this, bar](const QString& caption, auto slot) {
    QAction* action = bar->addAction(caption);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  findPartAction_ = command("&" + kPartCaption, &MainWindow::findPart);
  findNailAction_ = command("N&ail", &MainWindow::findNail);
  findPinAction_ = command("&Pin", &MainWindow::findPin);
  findNetAction_ = command("&Net", &MainWindow::findNet);
  zoomInAction_ = command("Zoom&In", &MainWindow::zoomIn);
  zoomOutAction_ = command("Zoom&Out", &MainWindow::zoomOut);
  fitBoardAction_ = command("&ZoomPerfect", &MainWindow::fitBoard);
  turnAction_ = command("&Turn", &MainWindow::turnBoard);

  helpMenu_ = bar->addMenu("&Help");
  keysAction_ = entry(helpMenu_, "&Contents...", &MainWindow::showKeys, Qt::Key_F1);
  helpMenu_->addSeparator();
  aboutAction_ = entry(helpMenu_, "&About Velmora...", &MainWindow::showAbout);
}

void MainWindow::BuildSearchPanel() {
  // The View menu stands between File and the command entries.
  viewMenu_ = new QMenu("&View", this);
  menuBar()->insertMenu(findPartAction_, viewMenu_);
  searchAction_ = viewMenu_->addAction("&Search");
  searchAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(searchAction_, &QAction::triggered, this, &MainWindow::showSearch);
  dimOthersAction_ = viewMenu_->addAction("&Dim Others on a Net Find");
  dimOthersAction_->setCheckable(true);
  // Checked by default; RestoreWindowSettings then applies the saved value.
  dimOthersAction_->setChecked(true);
  connect(dimOthersAction_, &QAction::toggled, this,
          [this](bool dim) { board_.SetDimOthers(dim); });
  searchPanel_ = new SearchPanel(this);
  searchPanel_->SetCanvas(canvas_);
  connect(searchPanel_, &SearchPanel::entryActivated, this, &MainWindow::goToSearchEntry);
  RestoreSearchPanelState(*this, *searchPanel_);
}

QMenu* MainWindow::recentMenu() const { return recent_->menu(); }

QAction* MainWindow::clearRecentAction() const { return recent_->clearAction(); }

const QStringList& MainWindow::RecentBoards() const { return recent_->Boards(); }

QWidget* MainWindow::loadProgress() const { return loadProgress_; }

int MainWindow::LoadProgressDelay() const { return loadProgress_->Delay(); }

void MainWindow::SetLoadProgressDelay(int milliseconds) { loadProgress_->SetDelay(milliseconds); }

QPushButton* MainWindow::cancelLoadButton() const { return loadProgress_->cancelButton(); }

QString MainWindow::StatusText() const { return statusLine_->WholeText(); }

void MainWindow::SetStatusText(const QString& text) { statusLine_->Show(text); }

void MainWindow::BeginCommand() { statusLine_->CommandStarts(); }

void MainWindow::ForgetMark() {
  // The ring stays through zooms, pans and turns, until something else is found or picked.
  board_.ForgetMark();
  // Stopping the pulse and repainting makes the ring disappear at once.
  pulse_->Stop();
  canvas_->update();
}

void MainWindow::RefreshCanvases() {
  canvas_->update();
  overview_->update();
}

void MainWindow::RedrawBoard() { board_.RedrawBoard(); }

// This enables every child widget of client_, every QAction owned by the window, and every entry
// on the menu bar, including the command entries that BuildMenus left disabled.
void MainWindow::EnableAllControls() {
  // Controls are enabled once, by the first load: from then on there is a board.
  boardLoaded_ = true;
  for (QWidget* widget : client_->findChildren<QWidget*>()) widget->setEnabled(true);
  for (QAction* action : findChildren<QAction*>()) action->setEnabled(true);
  for (QAction* action : menuBar()->actions()) action->setEnabled(true);
}

void MainWindow::LayOutControls() {
  // Only the first resize of a burst records the canvas size, so ApplyResize compares the size
  // after the burst with the size before it.
  if (!resizeFrom_)
    resizeFrom_ = QSizeF(board_.View().canvas.Width(), board_.View().canvas.Height());
  // When LayOut reports that it placed the overview just now, the overview is moved and the logo
  // is drawn into the canvas view again.
  const bool overviewPlacedNow = layout_.LayOut(client_->size(), statusBar_, logoLabel_);
  canvas_->SetTwipsGeometry(layout_.Canvas());
  if (overviewPlacedNow) {
    overview_->SetTwipsGeometry(layout_.Overview());
    DrawLogo(board_.View().canvas, logo_);
    canvas_->update();
  }
  // The timer is not restarted while it runs, so it fires kResizeRedrawMs after the first resize
  // of a burst, not after the last one.
  if (!resizeTimer_.isActive()) resizeTimer_.start();
}

// For example, if the canvas was 800 by 600 when the drag began and is 1000 by 600 now, a loaded
// board is recentred from 800 by 600. Without a board, the canvas is cleared and the logo is
// redrawn at the new size. An unchanged size does nothing.
void MainWindow::ApplyResize() {
  resizeTimer_.stop();
  if (!resizeFrom_) return;
  const QSizeF from = *resizeFrom_;
  resizeFrom_.reset();
  const float w = board_.View().canvas.Width();
  const float h = board_.View().canvas.Height();
  if (from == QSizeF(w, h)) return;
  if (BoardLoaded()) {
    board_.KeepCentreAfterResize(from);
  } else {
    board_.View().canvas.Cls();
    DrawLogo(board_.View().canvas, logo_);
    canvas_->update();
  }
}

void MainWindow::SaveWindowSettings() {
  QSettings settings;
  WriteWindowSettings(
      settings, {saveGeometry(), isMaximized(), lastFolder_, showPartNamesBox_->isChecked(),
                 rightMouseBox_->isChecked(), dimOthersAction_->isChecked(), recent_->Boards()});
  // The search panel keeps its own place beside these.
  SaveSearchPanelState(*this, *searchPanel_);
}

void MainWindow::RestoreWindowSettings() {
  QSettings settings;
  const WindowSettings values = ReadWindowSettings(settings);
  // An empty saved geometry, as on a first run, leaves the placement made by PlaceOnFirstRun.
  if (!values.geometry.isEmpty()) restoreGeometry(values.geometry);
  KeepFrameOnScreen(*this);
  // Maximizing after restoreGeometry keeps the restored normal geometry for when the window is
  // un-maximized.
  if (values.maximized) setWindowState(windowState() | Qt::WindowMaximized);
  showPartNamesBox_->setChecked(values.showPartName);
  rightMouseBox_->setChecked(values.rightMouse);
  dimOthersAction_->setChecked(values.dimOthers);
  lastFolder_ = values.lastFolder;
  recent_->SetBoards(values.recent);
}

bool MainWindow::OpenBoardFile(const QString& path) {
  const QString shown = QDir::toNativeSeparators(path);
  struct stat entry {};
  // lstat does not follow links, so a link that leads nowhere still exists here and gets its own
  // reason from FileKindReason. Errors of lstat other than ENOENT also fall through to that check.
  if (::lstat(FileNameToBytes(path).constData(), &entry) != 0 && errno == ENOENT) {
    prompts_->ShowMessage("Can't find the File\n" + shown, Prompts::Icon::Critical);
    return false;
  }
  // A folder, a pipe, a device or a link that leads nowhere: said as what it is.
  if (const QString reason = FileKindReason(path); !reason.isEmpty()) {
    prompts_->ShowMessage("'" + shown + "' " + reason, Prompts::Icon::Critical);
    return false;
  }
  // Returns false when a load is already running; otherwise the board arrives later through
  // EndLoad.
  return LoadBoard(path);
}

bool MainWindow::LoadBoard(const QString& requested) {
  if (Loading()) return false;
  // An empty request loads Nt1.vz from the program's own folder.
  const QString path =
      requested.isEmpty() ? QCoreApplication::applicationDirPath() + "/Nt1.vz" : requested;
  loadJob_.Start(path, board_.CanvasWidth(), board_.CanvasHeight(), board_.Model());
  emit loadStarting(path);
  return true;
}

void MainWindow::CancelLoad() { loadJob_.Cancel(); }

void MainWindow::EndLoad() {
  LoadResult result = loadJob_.TakeResult();
  // A cancelled load shows nothing and no message; a failed load shows its error. loadFinished
  // tells whether a board is now on show.
  const bool shown = result.board.has_value();
  if (shown) {
    ShowLoadedBoard(std::move(result));
  } else if (!result.cancelled) {
    prompts_->ShowMessage(result.error, Prompts::Icon::Critical);
  }
  emit loadFinished(shown);
}

void MainWindow::ShowLoadedBoard(LoadResult&& result) {
  sideLabel_->setText(SideCaption(true));
  setWindowTitle(result.path);
  boardPath_ = result.path;
  ownPrompts_->SetBoardPath(boardPath_);
  // The board is centred on the canvas as it now stands: resizes before this are settled.
  resizeFrom_.reset();
  board_.Present(std::move(*result.board));
  // Nothing of the board before may answer a search.
  searchPanel_->Forget();
  // Once the first picture is on the screen: the search panel's copy of the board, and the grids
  // of the side shown, ready for the first click. A later load does its own.
  QTimer::singleShot(0, this, [this, load = ++loads_] {
    if (load != loads_) return;
    searchPanel_->SetBoard(board_.Model());
    board_.PrepareClicks();
  });
  SetStatusText(QString());
  overview_->show();
  EnableAllControls();
  // After the enabling, which would wake greyed entries of the list too.
  lastFolder_ = QFileInfo(result.path).absolutePath();
  recent_->Remember(result.path);
  canvas_->setFocus();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only a single local file whose name ends in .vz, in any case, is accepted.
  if (urls.size() == 1 && urls.front().isLocalFile() &&
      urls.front().toLocalFile().endsWith(".vz", Qt::CaseInsensitive)) {
    event->acceptProposedAction();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Drops arrive only after dragEnterEvent has accepted them, so the extension is not tested again
  // here.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  OpenBoardFile(urls.front().toLocalFile());
}

void MainWindow::TranslateAll(float dx, float dy) { board_.TranslateAll(dx, dy); }

void MainWindow::ShowSide() { sideLabel_->setText(SideCaption(board_.Model().showingTop)); }

void MainWindow::TurnOver() {
  board_.TurnOver();
  ShowSide();
}

void MainWindow::ApplyFindOutcome(const FindOutcome& outcome) {
  // The old mark goes first. The side label changes only when FollowFind reports that the board
  // turned, and the pulse runs only when the find left a new mark.
  ForgetMark();
  if (board_.FollowFind(outcome)) ShowSide();
  if (board_.Mark()) pulse_->Start();
  // What a find brought into view lies on the side now shown, unless it lies on both.
  if (outcome.status) {
    statusLine_->Show(
        *outcome.status, FindMissed(board_.Model(), outcome),
        outcome.view == FindOutcome::View::BringIntoView ? board_.PickedSide() : std::nullopt);
  }
}

void MainWindow::openBoard() {
  const std::optional<QString> path = prompts_->ChooseOpenFile({"*.vz (*.vz)", "*.* (*)"});
  if (path) OpenBoardFile(*path);
}

ShownView MainWindow::ShownNow() {
  // With the overview hidden, nothing covers the canvas, so no overview offset is passed.
  if (!overview_->isVisible()) return board_.Shown(std::nullopt);
  // Both canvases are drawn at device pixels.
  const double ratio = canvas_->devicePixelRatioF();
  const TwipsRect& canvas = layout_.Canvas();
  const TwipsRect& overview = layout_.Overview();
  // This is the overview's offset from the canvas: the twip difference goes through layout_.Px, is
  // multiplied by the device pixel ratio and is rounded. For example, a value of 150 at a ratio of
  // 1.5 becomes 225.
  return board_.Shown(QPoint(qRound(layout_.Px(overview.left - canvas.left) * ratio),
                             qRound(layout_.Px(overview.top - canvas.top) * ratio)));
}

bool MainWindow::ExportViewTo(const QString& path) {
  QString error;
  if (velmora::ExportViewTo(ShownNow(), path, boardPath_, error)) {
    SetStatusText("Exported to " + QDir::toNativeSeparators(path));
    return true;
  }
  prompts_->ShowMessage(error, Prompts::Icon::Critical);
  return false;
}

void MainWindow::exportView() {
  if (!BoardLoaded()) return;
  // Offered beside the board: its name, the side and what was found.
  const QString name = SuggestedFileName(boardPath_, board_.Model().showingTop ? "top" : "bottom",
                                         board_.FoundName(), "png");
  const std::optional<QString> path = prompts_->ChooseSaveFile(
      {"PNG picture (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)"},
      QFileInfo(boardPath_).dir().filePath(name));
  if (path) ExportViewTo(*path);
}

void MainWindow::printBoard() {
  if (!BoardLoaded()) return;
  // The status changes only when the preview returns a destination.
  if (const std::optional<QString> where = ShowPrintPreview()) {
    SetStatusText("Printed to " + QDir::toNativeSeparators(*where));
  }
}

std::optional<QString> MainWindow::ShowPrintPreview() {
  return velmora::ShowPrintPreview(this, board_.Model(), board_.ShowPartName(), windowTitle());
}

void MainWindow::exitProgram() { close(); }

void MainWindow::findPart() {
  // Each command calls BeginCommand before it acts on the board.
  BeginCommand();
  ApplyFindOutcome(FindComponent(board_.Model(), *prompts_));
}

void MainWindow::findNail() {
  BeginCommand();
  ApplyFindOutcome(FindNail(board_.Model(), *prompts_));
}

void MainWindow::findPin() {
  BeginCommand();
  ApplyFindOutcome(FindPin(board_.Model(), *prompts_));
}

void MainWindow::findNet() {
  BeginCommand();
  ApplyFindOutcome(FindNet(board_.Model(), *prompts_));
}

void MainWindow::zoomIn() {
  BeginCommand();
  // Zooming in doubles the scale about the canvas centre; zooming out, with 0.5, halves it.
  board_.ZoomAboutCentre(2);
}

void MainWindow::zoomOut() {
  BeginCommand();
  board_.ZoomAboutCentre(0.5f);
}

void MainWindow::fitBoard() {
  BeginCommand();
  board_.Fit();
}

void MainWindow::turnBoard() {
  BeginCommand();
  TurnOver();
  // A text naming what lies on the side turned away no longer names anything on show.
  statusLine_->SideShown(board_.Model().showingTop);
  board_.RedrawBoard();
}

void MainWindow::showSearch() { searchPanel_->ShowAndFocus(); }

void MainWindow::goToSearchEntry(const SearchEntry& entry) {
  if (!BoardLoaded()) return;
  BeginCommand();
  ApplyFindOutcome(GoToEntry(board_.Model(), entry));
}

void MainWindow::applyPartNames() {
  // Before a board is loaded there is nothing to redraw, and the logo stays.
  if (BoardLoaded()) RedrawBoard();
  canvas_->setFocus();
}

void MainWindow::focusCanvas() { canvas_->setFocus(); }

void MainWindow::toggleOverview() { overview_->setVisible(!overview_->isVisible()); }

void MainWindow::CanvasMouseDown(int button, float x, float y) {
  if (!BoardLoaded()) return;
  BeginCommand();
  board_.MouseDown(button, x, y);
}

void MainWindow::CanvasMouseMove(int buttons, float x, float y) {
  if (BoardLoaded()) board_.MouseMove(buttons, x, y);
}

void MainWindow::CanvasMouseUp(int button, float x, float y) {
  if (!BoardLoaded()) return;
  // The release reports an optional status text and an optional nail detail; the right-mouse check
  // box is passed through to decide what a right button does.
  const ReleaseOutcome outcome = board_.MouseUp(button, x, y, rightMouseBox_->isChecked());
  if (outcome.status) {
    ForgetMark();
    statusLine_->Show(*outcome.status, false, outcome.statusSide);
  }
  if (!outcome.nailDetail) return;
  // The nail detail dialog blocks. The board is redrawn after it closes, whatever was chosen.
  const std::optional<std::size_t> chosen = prompts_->ShowNailDetail(*outcome.nailDetail);
  board_.RedrawBoard();
  // The chosen index is checked against the rows, so a missing or out-of-range choice finds
  // nothing.
  if (chosen && *chosen < outcome.nailDetail->rows.size()) {
    // A line of the net's list: found as the search panel finds it.
    const NailDetailRow& row = outcome.nailDetail->rows[*chosen];
    if (const std::optional<QString> name = FindableName(board_.Model(), row)) {
      SearchEntry entry;
      // A row of kind "pin" becomes a pin entry, and any other kind becomes a nail entry.
      entry.kind = row.kind == "pin" ? SearchEntry::Kind::Pin : SearchEntry::Kind::Nail;
      entry.name = *name;
      ApplyFindOutcome(GoToEntry(board_.Model(), entry));
    }
  }
}

void MainWindow::CanvasDoubleClick() {
  if (BoardLoaded()) board_.DoubleClick();
}

void MainWindow::CanvasWheel(int angleDelta, float x, float y) {
  if (!BoardLoaded()) return;
  BeginCommand();
  board_.Wheel(angleDelta, x, y);
}

void MainWindow::ShowKeysWindow() {
  // The window is created once, on first use, and reused after that.
  if (!keysWindow_) keysWindow_ = std::make_unique<KeysWindow>(twipsPerPixel_, this);
  keysWindow_->exec();
}

void MainWindow::showKeys() {
  try {
    ShowKeysWindow();
  } catch (const std::exception& error) {
    prompts_->ShowMessage(QString::fromLocal8Bit(error.what()), Prompts::Icon::Information);
  }
}

void MainWindow::showAbout() {
  if (!aboutDialog_) {
    // The dialog and its connection are created once, so the unavailable message cannot be
    // connected twice.
    aboutDialog_ = std::make_unique<AboutDialog>(twipsPerPixel_, this);
    connect(aboutDialog_.get(), &AboutDialog::systemInfoUnavailable, this, [this] {
      prompts_->ShowMessage("System Information Is Unavailable At This Time",
                            Prompts::Icon::Information);
    });
  }
  aboutDialog_->exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (Loading()) {
    // The load stops first; the window closes once it has.
    connect(&loadJob_, &BoardLoadJob::finished, this, &QWidget::close, Qt::SingleShotConnection);
    CancelLoad();
    event->ignore();
    return;
  }
  SaveWindowSettings();
  // Closing the main window ends the program at once, secondary windows included.
  event->accept();
  // Every other window closes and the event loop quits, even if a secondary window is still open.
  QApplication::closeAllWindows();
  QCoreApplication::quit();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    LayOutControls();
    // Returning false lets client_ still receive its resize.
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    // A key goes first to the focus widget (or the window when nothing has the focus) and then
    // up the parent chain; the window sees it once, before anyone else.
    QWidget* first = QApplication::focusWidget();
    if (!first || first->window() != this) first = this;
    // What is typed into the search panel is text, not a command.
    if (searchPanel_->isAncestorOf(first)) return QMainWindow::eventFilter(watched, event);
    // The event reaches this filter once for each widget it passes on the way up. Acting only when
    // watched is the first target handles each key once.
    if (watched == first && isActiveWindow()) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (HandleBoardKey(key->key(), key->modifiers())) return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::HandleBoardKey(int key, Qt::KeyboardModifiers modifiers) {
  // Without a board no key is handled, so keys reach their widgets unchanged.
  if (!BoardLoaded()) return false;
  const float w = board_.CanvasWidth();
  const float h = board_.CanvasHeight();
  const KeyCommand command = CommandForKey(key, modifiers);
  if (command != KeyCommand::None) BeginCommand();
  switch (command) {
    case KeyCommand::None: return false;
    // Panning moves by a tenth of the canvas. For example, on an 800-wide canvas the left key
    // translates everything by +80.
    case KeyCommand::PanLeftKey: TranslateAll(w / 10, 0); break;
    case KeyCommand::PanUpKey: TranslateAll(0, h / 10); break;
    case KeyCommand::PanRightKey: TranslateAll(-w / 10, 0); break;
    case KeyCommand::PanDownKey: TranslateAll(0, -h / 10); break;
    case KeyCommand::ZoomIn: zoomIn(); break;
    case KeyCommand::ZoomOut: zoomOut(); break;
    case KeyCommand::Turn: turnBoard(); break;
    case KeyCommand::FindPin: findPin(); break;
    case KeyCommand::FindComponent: findPart(); break;
    case KeyCommand::FindNet: findNet(); break;
    case KeyCommand::FindNail: findNail(); break;
    case KeyCommand::ZoomPerfect: fitBoard(); break;
    case KeyCommand::ToggleNavigator: toggleOverview(); break;
  }
  // Every recognised key is consumed; None returned false above, so that key goes on to its
  // widget.
  return true;
}

}  // namespace velmora
