#include "app/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <system_error>
#include <thread>

#include "app/board_print.h"
#include "app/follow_find.h"
#include "app/frm_about.h"
#include "app/frm_help.h"
#include "app/widget_prompts.h"
#include "app/window_settings.h"
#include "interaction/key_map.h"
#include "interaction/mouse_gestures.h"
#include "interaction/picking.h"
#include "model/board_loader.h"
#include "model/numbers.h"
#include "search/search_go.h"

namespace velmora {

namespace {

// Client area of the window at start, in twips.
constexpr float kClientWidth = 9240;
constexpr float kClientHeight = 7260;
constexpr float kStartLeft = 165;
constexpr float kStartTop = 450;
// The window's height counts its title and menu bars on top of the client area, which the
// canvas's bottom allowance takes into account.
constexpr float kFrameAllowanceHeight = 500;
// The logo at the top right, in twips.
constexpr float kLogoLeft = 6480;
constexpr float kLogoWidth = 3900;
constexpr float kLogoHeight = 555;
// A frame's time: a drag of the window's edge redraws at most this often.
constexpr int kResizeRedrawMs = 16;

void SetTextColor(QWidget* widget, QColor color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  widget->setPalette(palette);
}

}  // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  twipsPerPixel_ = velmora::TwipsPerPixel(screen ? screen->logicalDotsPerInchY() : 96.0);
  view_.picture1.SetFont(CanvasFont());
  logo_ = QImage(":/velmora/logo.png");

  setWindowTitle("No Image");
  setWindowIcon(QIcon(":/velmora/icon.png"));
  client_ = new QWidget(this);
  client_->setFont(SansFont(8, false));
  setCentralWidget(client_);
  BuildControls();
  BuildMenus();
  BuildSearchPanel();

  resize(Px(kClientWidth), Px(kClientHeight) + menuBar()->sizeHint().height());
  move(Px(kStartLeft), Px(kStartTop));

  ownPrompts_ = std::make_unique<WidgetPrompts>(this, twipsPerPixel_);
  prompts_ = ownPrompts_.get();

  resizeTimer_.setSingleShot(true);
  resizeTimer_.setInterval(kResizeRedrawMs);
  connect(&resizeTimer_, &QTimer::timeout, this, &Form1::ApplyResize);
  RestoreWindowSettings();

  setAcceptDrops(true);
  client_->installEventFilter(this);
  qApp->installEventFilter(this);
}

Form1::~Form1() { qApp->removeEventFilter(this); }

void Form1::BuildControls() {
  Picture1_ = new CanvasWidget(view_.picture1, client_);
  Picture1_->SetTwipsPerPixel(twipsPerPixel_);
  Picture1_->setFocusPolicy(Qt::StrongFocus);
  Picture1_->SetTwipsGeometry(picture1Rect_);

  picNavigate_ = new CanvasWidget(view_.picNavigate, client_);
  picNavigate_->SetTwipsPerPixel(twipsPerPixel_);
  picNavigate_->setToolTip("Press \"F3\" to show or hide it ");
  picNavigate_->SetTwipsGeometry(picNavigateRect_);
  picNavigate_->hide();

  chkShowPartName_ = new QCheckBox("&Show part Name", client_);
  PlaceTwips(chkShowPartName_, {120, 0, 1695, 255});
  chkEnableRightMouse_ = new QCheckBox("&Enable Right Mouse Function", client_);
  PlaceTwips(chkEnableRightMouse_, {120, 360, 2655, 195});

  Label1_ = new QLabel("View", client_);
  Label1_->setFont(SansFont(9.75, true));
  SetTextColor(Label1_, QColor(0, 0, 0));
  PlaceTwips(Label1_, {3360, 120, 615, 255});

  lblTB_ = new QLabel("No image", client_);
  lblTB_->setFont(SansFont(12, true));
  SetTextColor(lblTB_, QColor(0, 0, 255));
  PlaceTwips(lblTB_, {4080, 120, 1215, 375});

  Image1_ = new QLabel(client_);
  Image1_->setPixmap(QPixmap::fromImage(logo_));
  Image1_->setScaledContents(true);
  PlaceLogo(kClientWidth);

  stbBar_ = new QStatusBar(client_);
  statusPanel1_ = new QLabel(stbBar_);
  statusPanel1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // A long text is elided to the panel rather than widening it.
  statusPanel1_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusPanel1_->installEventFilter(this);
  stbBar_->addWidget(statusPanel1_, 1);
  // Shown only while a long load runs.
  loadProgress_ = new QWidget(stbBar_);
  auto* progressLayout = new QHBoxLayout(loadProgress_);
  progressLayout->setContentsMargins(0, 0, 0, 0);
  loadBar_ = new QProgressBar(loadProgress_);
  loadBar_->setRange(0, 0);  // a read cannot tell how far it has come: busy
  loadBar_->setMaximumWidth(160);
  cmdCancelLoad_ = new QPushButton("Cancel", loadProgress_);
  cmdCancelLoad_->setAutoDefault(false);
  progressLayout->addWidget(loadBar_);
  progressLayout->addWidget(cmdCancelLoad_);
  stbBar_->addPermanentWidget(loadProgress_);
  loadProgress_->hide();
  connect(cmdCancelLoad_, &QPushButton::clicked, this, &Form1::CancelLoad);
  PlaceTwips(stbBar_, stbBarRect_);

  // The canvas comes first in the tab order, then the two options.
  setTabOrder(Picture1_, chkShowPartName_);
  setTabOrder(chkShowPartName_, chkEnableRightMouse_);

  Picture1_->setMouseTracking(true);
  const auto buttonCode = [](Qt::MouseButtons buttons) { return static_cast<int>(buttons & 7); };
  connect(Picture1_, &CanvasWidget::mousePressed, this,
          [this, buttonCode](Qt::MouseButton button, Qt::KeyboardModifiers, QPointF at) {
            Picture1_MouseDown(buttonCode(button), ToSingle(at.x()), ToSingle(at.y()));
          });
  connect(Picture1_, &CanvasWidget::mouseMoved, this,
          [this, buttonCode](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPointF at) {
            Picture1_MouseMove(buttonCode(buttons), ToSingle(at.x()), ToSingle(at.y()));
          });
  connect(Picture1_, &CanvasWidget::mouseReleased, this,
          [this, buttonCode](Qt::MouseButton button, Qt::KeyboardModifiers, QPointF at) {
            Picture1_MouseUp(buttonCode(button), ToSingle(at.x()), ToSingle(at.y()));
          });
  // Qt reports a double click as press, release, double-click, release: the double-click
  // stands in for the second press, and the release after it redraws.
  connect(Picture1_, &CanvasWidget::mouseDoubleClicked, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, QPointF) { Picture1_DblClick(); });
  connect(Picture1_, &CanvasWidget::wheelTurned, this, [this](QPoint delta, QPointF at) {
    Picture1_Wheel(delta.y(), ToSingle(at.x()), ToSingle(at.y()));
  });

  connect(chkShowPartName_, &QCheckBox::clicked, this, &Form1::chkShowPartName_Click);
  connect(chkEnableRightMouse_, &QCheckBox::clicked, this, &Form1::chkEnableRightMouse_Click);
  Picture1_->raise();
  picNavigate_->raise();
}

void Form1::BuildMenus() {
  QMenuBar* bar = menuBar();
  mnuFile_ = bar->addMenu("&File");
  mnuFileOpen_ = mnuFile_->addAction("&Open");
  mnuFileOpen_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  mnuFileRecent_ = mnuFile_->addMenu("Open &Recent");
  mnuFileRecentClear_ = new QAction("&Clear list", this);
  connect(mnuFileRecentClear_, &QAction::triggered, this, [this] {
    recent_.clear();
    RebuildRecentMenu();
    SaveWindowSettings();
  });
  // A board deleted since it was listed shows greyed the next time the list opens.
  connect(mnuFileRecent_, &QMenu::aboutToShow, this, &Form1::RebuildRecentMenu);
  RebuildRecentMenu();
  mnuFile_->addSeparator();
  mnuFileExit_ = mnuFile_->addAction("E&xit");
  connect(mnuFileOpen_, &QAction::triggered, this, &Form1::mnuFileOpen_Click);
  connect(mnuFileExit_, &QAction::triggered, this, &Form1::mnuFileExit_Click);
  BuildExportMenus();

  // The command entries sit on the bar itself and act when clicked.
  const auto command = [bar](const char* caption) {
    QAction* action = bar->addAction(caption);
    action->setEnabled(false);
    return action;
  };
  mnuFindComponet_ = command("&Componet(Part)");
  mnuFindNail_ = command("N&ail");
  mnuFindPin_ = command("&Pin");
  mnuFindNet_ = command("&Net");
  mnuZoomin_ = command("Zoom&In");
  mnuZoomout_ = command("Zoom&Out");
  mnuZoomPerfect_ = command("&ZoomPerfect");
  mnuTurn_ = command("&Turn");

  connect(mnuFindComponet_, &QAction::triggered, this, &Form1::mnuFindComponet_Click);
  connect(mnuFindNail_, &QAction::triggered, this, &Form1::mnuFindNail_Click);
  connect(mnuFindPin_, &QAction::triggered, this, &Form1::mnuFindPin_Click);
  connect(mnuFindNet_, &QAction::triggered, this, &Form1::mnuFindNet_Click);
  connect(mnuZoomin_, &QAction::triggered, this, &Form1::mnuZoomin_Click);
  connect(mnuZoomout_, &QAction::triggered, this, &Form1::mnuZoomout_Click);
  connect(mnuZoomPerfect_, &QAction::triggered, this, &Form1::mnuZoomPerfect_Click);
  connect(mnuTurn_, &QAction::triggered, this, &Form1::mnuTurn_Click);

  mnuHelp_ = bar->addMenu("&Help");
  mnuHelpContents_ = mnuHelp_->addAction("&Contents...");
  mnuHelpContents_->setShortcut(QKeySequence(Qt::Key_F1));
  mnuHelp_->addSeparator();
  mnuHelpAbout_ = mnuHelp_->addAction("&About Velmora...");
  connect(mnuHelpContents_, &QAction::triggered, this, &Form1::mnuHelpContents_Click);
  connect(mnuHelpAbout_, &QAction::triggered, this, &Form1::mnuHelpAbout_Click);
}

void Form1::BuildExportMenus() {
  // Taking the board away: after Open and its recent boards, before the separator above Exit;
  // there is nothing to take before a load.
  const QList<QAction*> entries = mnuFile_->actions();
  QAction* beforeExit = entries.at(entries.indexOf(mnuFileExit_) - 1);
  mnuFileExportView_ = new QAction("Export &View...", this);
  mnuFilePrint_ = new QAction("&Print...", this);
  for (QAction* action : {mnuFileExportView_, mnuFilePrint_}) {
    action->setEnabled(false);
    mnuFile_->insertAction(beforeExit, action);
  }
  connect(mnuFileExportView_, &QAction::triggered, this, &Form1::mnuFileExportView_Click);
  connect(mnuFilePrint_, &QAction::triggered, this, &Form1::mnuFilePrint_Click);
}

ShownView Form1::ShownNow() {
  ShownView shown{Model(), view_, chkShowPartName_->isChecked(), std::nullopt};
  if (picNavigate_->isVisible()) {
    // Both canvases are drawn at device pixels.
    const double ratio = Picture1_->devicePixelRatioF();
    shown.navigatorAt = QPoint(qRound(Px(picNavigateRect_.left - picture1Rect_.left) * ratio),
                               qRound(Px(picNavigateRect_.top - picture1Rect_.top) * ratio));
  }
  return shown;
}

bool Form1::ExportView(const QString& path) {
  const std::optional<ExportFormat> format = ExportFormatOf(path);
  QString error;
  if (!format) {
    error = "'" + path + "': the name must end in .png, .svg or .pdf";
  } else if (WriteExportFile(path, RenderView(ShownNow(), *format), error)) {
    return true;
  }
  prompts_->ShowMessage(error, Prompts::Icon::Critical);
  return false;
}

void Form1::mnuFileExportView_Click() {
  if (!BoardLoaded()) return;
  const std::optional<QString> path = prompts_->ChooseSaveFile(
      {"PNG picture (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)"});
  if (path) ExportView(*path);
}

void Form1::mnuFilePrint_Click() {
  if (BoardLoaded()) ShowPrintPreview();
}

void Form1::ShowPrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(BestOrientation(Model()));
  QPrintPreviewDialog preview(&printer, this);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
    PrintBoard(*target, Model(), chkShowPartName_->isChecked(), windowTitle());
  });
  preview.exec();
}

void Form1::BuildSearchPanel() {
  // The View menu stands between File and the command entries.
  mnuView_ = new QMenu("&View", this);
  menuBar()->insertMenu(mnuFindComponet_, mnuView_);
  mnuViewSearch_ = mnuView_->addAction("&Search");
  mnuViewSearch_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(mnuViewSearch_, &QAction::triggered, this, &Form1::mnuViewSearch_Click);
  searchPanel_ = new SearchPanel(this);
  searchPanel_->SetCanvas(Picture1_);
  connect(searchPanel_, &SearchPanel::entryActivated, this, &Form1::SearchPanel_Activated);
  RestoreSearchPanelState(*this, *searchPanel_);
}

void Form1::mnuViewSearch_Click() { searchPanel_->ShowAndFocus(); }

void Form1::SearchPanel_Activated(const SearchEntry& entry) {
  if (BoardLoaded()) ApplyFindOutcome(GoToEntry(Model(), entry));
}

int Form1::Px(float twips) const { return static_cast<int>(RoundHalfEven(twips / twipsPerPixel_)); }

void Form1::PlaceTwips(QWidget* widget, const TwipsRect& rect) {
  QSize size(Px(rect.width), Px(rect.height));
  // Captions are never cut off: our fonts are wider than the ones the layout was drawn for.
  if (qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget)) {
    if (widget != Image1_) size = size.expandedTo(widget->sizeHint());
  }
  widget->setGeometry(QRect(QPoint(Px(rect.left), Px(rect.top)), size));
}

QString Form1::StatusText() const { return statusText_; }

void Form1::SetStatusText(const QString& text) {
  statusText_ = text;
  ShowStatusElided();
}

void Form1::ShowStatusElided() {
  const int room = statusPanel1_->contentsRect().width() - 2 * statusPanel1_->margin();
  const QString shown =
      statusPanel1_->fontMetrics().elidedText(statusText_, Qt::ElideRight, std::max(room, 0));
  statusPanel1_->setText(shown);
  statusPanel1_->setToolTip(shown == statusText_ ? QString() : statusText_);
}

void Form1::RefreshCanvases() {
  Picture1_->update();
  picNavigate_->update();
}

void Form1::RedrawBoard() {
  // After anything but a drag, the layer may show what is no longer so.
  view_.layer.Drop();
  DrawBoard();
}

void Form1::DrawBoard() {
  pan_.Settle(model_);
  velmora::RedrawBoard(model_, view_.picture1, view_.picNavigate, view_.boardImage,
                       chkShowPartName_->isChecked());
  RefreshCanvases();
}

void Form1::EnableAllControls() {
  // Controls are enabled once, by the first load: from then on there is a board.
  boardLoaded_ = true;
  for (QWidget* widget : client_->findChildren<QWidget*>()) widget->setEnabled(true);
  for (QAction* action : findChildren<QAction*>()) action->setEnabled(true);
  for (QAction* action : menuBar()->actions()) action->setEnabled(true);
}

void Form1::Form_Resize() {
  if (!resizeFrom_) resizeFrom_ = QSizeF(view_.picture1.Width(), view_.picture1.Height());
  const float formWidth = ToSingle(client_->width() * twipsPerPixel_);
  const float formHeight = ToSingle(client_->height() * twipsPerPixel_ + kFrameAllowanceHeight);
  LayOutCanvas(formWidth, formHeight, stbBarRect_.height, picture1Rect_);
  Picture1_->SetTwipsGeometry(picture1Rect_);
  // The status bar keeps to the bottom edge at full width, as a docked bar does.
  stbBarRect_.top = ToSingle(client_->height() * twipsPerPixel_) - stbBarRect_.height;
  stbBarRect_.width = formWidth;
  PlaceTwips(stbBar_, stbBarRect_);
  PlaceLogo(formWidth);
  if (PlaceNavigator(picture1Rect_, picNavigateRect_)) {
    picNavigate_->SetTwipsGeometry(picNavigateRect_);
    DrawLogo(view_.picture1, logo_);
    Picture1_->update();
  }
  if (!resizeTimer_.isActive()) resizeTimer_.start();
}

void Form1::ApplyResize() {
  resizeTimer_.stop();
  if (!resizeFrom_) return;
  const QSizeF from = *resizeFrom_;
  resizeFrom_.reset();
  const float w = view_.picture1.Width();
  const float h = view_.picture1.Height();
  if (from == QSizeF(w, h)) return;
  if (BoardLoaded()) {
    ShiftAll(Model(), ToSingle((w - from.width()) / 2), ToSingle((h - from.height()) / 2));
    RedrawBoard();
  } else {
    view_.picture1.Cls();
    DrawLogo(view_.picture1, logo_);
    Picture1_->update();
  }
}

void Form1::PlaceLogo(float formWidth) {
  // Kept inside the window's right edge, never further left than the side label's end.
  const float left = std::max(5340.0f, std::min(kLogoLeft, formWidth - kLogoWidth));
  PlaceTwips(Image1_, {left, 0, kLogoWidth, kLogoHeight});
}

void Form1::RememberBoard(const QString& path) {
  recent_ = AddRecentBoard(recent_, QFileInfo(path).absoluteFilePath());
  lastFolder_ = QFileInfo(path).absolutePath();
  RebuildRecentMenu();
  SaveWindowSettings();
}

void Form1::RebuildRecentMenu() {
  mnuFileRecent_->clear();
  for (const QString& path : recent_) {
    QAction* entry = mnuFileRecent_->addAction(path);
    entry->setEnabled(QFileInfo(path).isFile());
    connect(entry, &QAction::triggered, this, [this, path] { OpenBoardFile(path); });
  }
  mnuFileRecent_->addSeparator();
  mnuFileRecent_->addAction(mnuFileRecentClear_);
  mnuFileRecentClear_->setEnabled(!recent_.isEmpty());
  mnuFileRecent_->setEnabled(true);
}

void Form1::SaveWindowSettings() {
  QSettings settings;
  WindowSettings values;
  values.geometry = saveGeometry();
  values.maximized = isMaximized();
  values.lastFolder = lastFolder_;
  values.showPartName = chkShowPartName_->isChecked();
  values.rightMouse = chkEnableRightMouse_->isChecked();
  values.recent = recent_;
  WriteWindowSettings(settings, values);
  // The search panel keeps its own place beside these.
  SaveSearchPanelState(*this, *searchPanel_);
}

void Form1::RestoreWindowSettings() {
  QSettings settings;
  const WindowSettings values = ReadWindowSettings(settings);
  if (!values.geometry.isEmpty()) restoreGeometry(values.geometry);
  // Never larger than the screen, never off it: screens change between runs.
  if (const QScreen* shown = screen())
    setGeometry(FitOnScreen(geometry(), shown->availableGeometry()));
  if (values.maximized) setWindowState(windowState() | Qt::WindowMaximized);
  chkShowPartName_->setChecked(values.showPartName);
  chkEnableRightMouse_->setChecked(values.rightMouse);
  lastFolder_ = values.lastFolder;
  recent_ = values.recent;
  RebuildRecentMenu();
}

void Form1::mnuFileOpen_Click() {
  const std::optional<QString> path = prompts_->ChooseOpenFile({"*.vz (*.vz)", "*.* (*)"});
  if (path) OpenBoardFile(*path);
}

bool Form1::OpenBoardFile(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    prompts_->ShowMessage("Can't find the File\n" + QDir::toNativeSeparators(path),
                          Prompts::Icon::Critical);
    return false;
  }
  return LoadBoard(path);
}

namespace {

// What a read and fit off the user-interface thread came to.
struct LoadOutcome {
  std::optional<LoadedBoard> board;
  QString error;
  bool stopped = false;
};

LoadOutcome ReadAndFit(const QString& path, float width, float height, const DrawSettings& settings,
                       const std::atomic<bool>* stop) {
  LoadOutcome outcome;
  try {
    const BoardFileData data = ReadBoardFile(path, stop);
    outcome.board = FitBoard(data, width, height, settings, QFileInfo(path).fileName());
  } catch (const LoadStopped&) {
    outcome.stopped = true;
  } catch (const BoardFileError& error) {
    // Reading and fitting turn every failure, a lack of memory included, into this one.
    outcome.error = error.message();
  }
  return outcome;
}

}  // namespace

void Form1::CancelLoad() {
  if (loading_) stopLoad_.store(true);
}

bool Form1::LoadBoard(const QString& requested) {
  // One load at a time: a file dropped or chosen while one runs waits for no one.
  if (loading_) return false;
  const QString path =
      requested.isEmpty() ? QCoreApplication::applicationDirPath() + "/Nt1.vz" : requested;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  loading_ = true;
  stopLoad_.store(false);
  emit loadStarting(path);
  LoadOutcome outcome;
  std::atomic<bool> done{false};
  const DrawSettings settings = Model();
  const auto work = [&, width = view_.picture1.Width(), height = view_.picture1.Height()] {
    outcome = ReadAndFit(path, width, height, settings, &stopLoad_);
    done.store(true);
  };
  std::thread worker;
  try {
    worker = std::thread(work);
  } catch (const std::system_error&) {
    // No thread to be had: the load runs here, without progress, as it ever did.
    work();
  }
  {
    // The window goes on repainting; input is held back (eventFilter) but for Cancel.
    QElapsedTimer clock;
    clock.start();
    QEventLoop wait;
    QTimer poll;
    poll.setInterval(15);
    connect(&poll, &QTimer::timeout, &wait, [&] {
      if (done.load()) {
        wait.quit();
      } else if (loadProgress_->isHidden() && clock.elapsed() >= loadProgressDelay_) {
        loadProgress_->show();
        QApplication::changeOverrideCursor(Qt::BusyCursor);
      }
    });
    poll.start();
    if (!done.load()) wait.exec();
  }
  if (worker.joinable()) worker.join();
  loadProgress_->hide();
  loading_ = false;
  const bool stopped = outcome.stopped || stopLoad_.load();
  if (closeAfterLoad_) QTimer::singleShot(0, this, &QWidget::close);
  if (stopped || !outcome.board) {
    QApplication::restoreOverrideCursor();
    if (!stopped) prompts_->ShowMessage(outcome.error, Prompts::Icon::Critical);
    return false;
  }
  LoadedBoard board = std::move(*outcome.board);
  lblTB_->setText(SideCaption(true));
  setWindowTitle(path);
  // The board is centred on the canvas as it now stands: resizes before this are settled.
  resizeFrom_.reset();
  PresentBoard(Model(), view_, std::move(board), chkShowPartName_->isChecked());
  // Nothing of the board before may answer a search or a click.
  searchPanel_->Forget();
  pickIndex_.Reset();
  // Once the first picture is on the screen: the search panel's copy of the board, and the grids
  // of the side shown, ready for the first click. A later load does its own.
  QTimer::singleShot(0, this, [this, load = ++loads_] {
    if (load != loads_) return;
    const BoardModel& board = Model();
    searchPanel_->SetBoard(board);
    pickIndex_.Pins(board, board.showingTop);
    pickIndex_.Nails(board, board.showingTop);
  });
  SetStatusText(QString());
  picNavigate_->show();
  RefreshCanvases();
  EnableAllControls();
  // After the enabling, which would wake greyed entries of the list too.
  RememberBoard(path);
  Picture1_->setEnabled(true);
  Picture1_->setFocus();
  QApplication::restoreOverrideCursor();
  return true;
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() == 1 && urls.front().isLocalFile() &&
      urls.front().toLocalFile().endsWith(".vz", Qt::CaseInsensitive)) {
    event->acceptProposedAction();
  }
}

void Form1::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  OpenBoardFile(urls.front().toLocalFile());
}

void Form1::TranslateAll(float dx, float dy) {
  // The records move when something reads them (see Model), so that a drag frame of a large
  // board costs what the canvas shows.
  pan_.Add(model_, dx, dy);
  const DrawOffset offset{pan_.OffsetX(), pan_.OffsetY()};
  const float w = view_.picture1.Width();
  const float h = view_.picture1.Height();
  RedrawPanned(model_, view_, chkShowPartName_->isChecked(), offset,
               [&] { return pickIndex_.PinsOnCanvas(model_, w, h, offset.x, offset.y); });
  RefreshCanvases();
}

BoardModel& Form1::Model() {
  pan_.Settle(model_);
  // Whoever asks for the board may change what the layer shows: only pans may reuse it.
  view_.layer.Drop();
  return model_;
}

void Form1::ZoomAboutCentre(float factor) {
  ScaleAbout(Model(), factor, view_.picture1.Width() / 2, view_.picture1.Height() / 2);
  RedrawBoard();
}

void Form1::ZoomIn() { ZoomAboutCentre(2); }

void Form1::ZoomOut() { ZoomAboutCentre(0.5f); }

void Form1::ZoomPerfect() {
  velmora::ZoomPerfect(Model(), view_.picture1.Width(), view_.picture1.Height());
  RedrawBoard();
}

void Form1::TurnBoard() {
  MirrorBoard(Model(), view_.picture1.Width());
  lblTB_->setText(SideCaption(Model().showingTop));
}

void Form1::BringIntoView(const FindTarget& target) {
  velmora::BringIntoView(Model(), view_.picture1.Width(), view_.picture1.Height(), target);
  lblTB_->setText(SideCaption(Model().showingTop));
  RedrawBoard();
}

void Form1::ApplyFindOutcome(const FindOutcome& outcome) {
  if (outcome.status) SetStatusText(*outcome.status);
  // The view follows as the command line's does, so both show the same picture.
  if (!FollowFind(Model(), view_.picture1.Width(), view_.picture1.Height(), outcome)) return;
  lblTB_->setText(SideCaption(Model().showingTop));
  RedrawBoard();
}

void Form1::mnuFindComponet_Click() { ApplyFindOutcome(FindComponent(Model(), *prompts_)); }

void Form1::mnuFindNail_Click() { ApplyFindOutcome(FindNail(Model(), *prompts_)); }

void Form1::mnuFindPin_Click() { ApplyFindOutcome(FindPin(Model(), *prompts_)); }

void Form1::mnuFindNet_Click() { ApplyFindOutcome(FindNet(Model(), *prompts_)); }

void Form1::mnuZoomin_Click() { ZoomIn(); }

void Form1::mnuZoomout_Click() { ZoomOut(); }

void Form1::mnuZoomPerfect_Click() { ZoomPerfect(); }

void Form1::mnuTurn_Click() {
  TurnBoard();
  RedrawBoard();
}

void Form1::Picture1_MouseDown(int button, float x, float y) {
  if (!BoardLoaded()) return;
  mouse_.downX = x;
  mouse_.downY = y;
  mouse_.rubberBandDrawn = false;
  mouse_.downButton = static_cast<std::int16_t>(button);
  // A pan is measured from here even when no move event came before the press (touch, tablets).
  mouse_.lastMouseX = x;
  mouse_.lastMouseY = y;
  view_.savedImage = view_.picture1.Image();
  // From now on Cls clears back to the board as it was at the press.
  if (button == 2) view_.picture1.SetPicture(view_.savedImage);
}

void Form1::Picture1_MouseMove(int buttons, float x, float y) {
  if (!BoardLoaded()) return;
  if (buttons == 1) {
    TranslateAll(x - mouse_.lastMouseX, y - mouse_.lastMouseY);
  } else if (buttons == 2) {
    view_.picture1.Cls();
    view_.picture1.Box(mouse_.downX, mouse_.downY, x, y, view_.picture1.ForeColor());
    mouse_.rubberBandDrawn = true;
    Picture1_->update();
  }
  mouse_.lastMouseX = x;
  mouse_.lastMouseY = y;
}

void Form1::Picture1_MouseUp(int button, float x, float y) {
  if (!BoardLoaded()) return;
  // The board as it was at the press served the drag box; the gesture ends here.
  view_.picture1.DropPicture();
  if (button == 1) {
    if (x == mouse_.downX && y == mouse_.downY) {
      if (const auto status = PickPinAndNailNear(Model(), mouse_.downX, mouse_.downY,
                                                 kNearPickPixels * twipsPerPixel_, &pickIndex_))
        SetStatusText(*status);
      if (!AnyPinOrNailListed(Model())) {
        if (const auto status = PickPart(Model(), mouse_.downX, mouse_.downY))
          SetStatusText(*status);
      }
      RedrawBoard();
      return;
    }
    // A drag changed where the board lies and nothing else: the layer stays for the next one.
    DrawBoard();
    return;
  }
  if (mouse_.rubberBandDrawn) {
    const std::optional<BoxZoom> zoom = RubberBandZoom(
        mouse_.downX, mouse_.downY, x, y, view_.picture1.Width(), view_.picture1.Height());
    // A box without width or height zooms nothing; it stays on the canvas until a redraw.
    if (!zoom) return;
    ShiftAll(Model(), -zoom->left, -zoom->top);
    ScaleAbout(Model(), zoom->factor, 0, 0);
    RedrawBoard();
    return;
  }
  if (chkEnableRightMouse_->isChecked()) {
    if (const auto status = PickPinAndNailNear(Model(), mouse_.downX, mouse_.downY,
                                               kNearPickPixels * twipsPerPixel_, &pickIndex_))
      SetStatusText(*status);
    RedrawBoard();
    const std::optional<NailDetail> detail = CollectNailDetail(Model());
    if (!detail) return;
    prompts_->ShowNailDetail(*detail);
  }
  RedrawBoard();
}

void Form1::Picture1_DblClick() {
  if (!BoardLoaded()) return;
  ScaleAbout(Model(), mouse_.downButton == 1 ? 2.0f : 0.5f, mouse_.lastMouseX, mouse_.lastMouseY);
}

void Form1::Picture1_Wheel(int angleDelta, float x, float y) {
  if (!BoardLoaded()) return;
  const int steps = AccumulateWheelSteps(wheelRemainder_, angleDelta);
  if (steps == 0) return;
  ScaleAbout(Model(), WheelZoomFactor(steps), x, y);
  RedrawBoard();
}

void Form1::chkShowPartName_Click() {
  // Before a board is loaded there is nothing to redraw, and the logo stays.
  if (BoardLoaded()) RedrawBoard();
  Picture1_->setFocus();
}

void Form1::chkEnableRightMouse_Click() { Picture1_->setFocus(); }

void Form1::mnuFileExit_Click() { close(); }

void Form1::ShowHelpWindow() {
  if (!helpWindow_) helpWindow_ = std::make_unique<frmHelp>(twipsPerPixel_, this);
  helpWindow_->exec();
}

void Form1::mnuHelpContents_Click() {
  try {
    ShowHelpWindow();
  } catch (const std::exception& error) {
    prompts_->ShowMessage(QString::fromLocal8Bit(error.what()), Prompts::Icon::Information);
  }
}

void Form1::mnuHelpAbout_Click() {
  if (!aboutWindow_) {
    aboutWindow_ = std::make_unique<frmAbout>(twipsPerPixel_, this);
    connect(aboutWindow_.get(), &frmAbout::sysInfoUnavailable, this, [this] {
      prompts_->ShowMessage("System Information Is Unavailable At This Time",
                            Prompts::Icon::Information);
    });
  }
  aboutWindow_->exec();
}

void Form1::closeEvent(QCloseEvent* event) {
  if (loading_) {
    // The load stops first; the window closes once it has.
    closeAfterLoad_ = true;
    CancelLoad();
    event->ignore();
    return;
  }
  SaveWindowSettings();
  // Closing the main window ends the program at once, secondary windows included.
  event->accept();
  QApplication::closeAllWindows();
  QCoreApplication::quit();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (loading_ && HeldBackWhileLoading(watched, event)) return true;
  if (watched == client_ && event->type() == QEvent::Resize) {
    Form_Resize();
    return false;
  }
  if (watched == statusPanel1_ && event->type() == QEvent::Resize) {
    ShowStatusElided();
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    // A key goes first to the focus widget (or the window when nothing has the focus) and then
    // up the parent chain; the window sees it once, before anyone else.
    QWidget* first = QApplication::focusWidget();
    if (!first || first->window() != this) first = this;
    // What is typed into the search panel is text, not a command.
    if (searchPanel_->isAncestorOf(first)) return QMainWindow::eventFilter(watched, event);
    if (watched == first && isActiveWindow()) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (Form_KeyDown(key->key(), key->modifiers())) return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool Form1::HeldBackWhileLoading(QObject* watched, QEvent* event) {
  const auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) CancelLoad();
      return true;
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Drop: return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return widget != cmdCancelLoad_;
    default: return false;
  }
}

bool Form1::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (!BoardLoaded()) return false;
  const float w = view_.picture1.Width();
  const float h = view_.picture1.Height();
  switch (CommandForKey(key, modifiers)) {
    case KeyCommand::None: return false;
    case KeyCommand::PanLeftKey: TranslateAll(w / 10, 0); break;
    case KeyCommand::PanUpKey: TranslateAll(0, h / 10); break;
    case KeyCommand::PanRightKey: TranslateAll(-w / 10, 0); break;
    case KeyCommand::PanDownKey: TranslateAll(0, -h / 10); break;
    case KeyCommand::ZoomIn: ZoomIn(); break;
    case KeyCommand::ZoomOut: ZoomOut(); break;
    case KeyCommand::Turn: mnuTurn_Click(); break;
    case KeyCommand::FindPin: mnuFindPin_Click(); break;
    case KeyCommand::FindComponent: mnuFindComponet_Click(); break;
    case KeyCommand::FindNet: mnuFindNet_Click(); break;
    case KeyCommand::FindNail: mnuFindNail_Click(); break;
    case KeyCommand::ZoomPerfect: mnuZoomPerfect_Click(); break;
    case KeyCommand::ToggleNavigator: picNavigate_->setVisible(!picNavigate_->isVisible()); break;
  }
  return true;
}

}  // namespace velmora
