#include "app/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "app/board_print.h"
#include "app/follow_find.h"
#include "app/frm_about.h"
#include "app/frm_help.h"
#include "app/widget_prompts.h"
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

// The window's fonts: a sans-serif in the size given.
QFont Sans(double pointSize, bool bold) {
  QFont font;
  font.setFamilies({"MS Sans Serif", "DejaVu Sans", "Sans Serif"});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

void SetTextColor(QWidget* widget, QColor color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  widget->setPalette(palette);
}

}  // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  twipsPerPixel_ = velmora::TwipsPerPixel(screen ? screen->logicalDotsPerInchY() : 96.0);
  view_.picture1.SetTwipsPerPixel(twipsPerPixel_);
  view_.picNavigate.SetTwipsPerPixel(twipsPerPixel_);
  view_.picture1.SetFont(CanvasFont());
  logo_ = QImage(":/velmora/logo.png");

  setWindowTitle("No Image");
  setWindowIcon(QIcon(":/velmora/icon.png"));
  client_ = new QWidget(this);
  client_->setFont(Sans(8, false));
  setCentralWidget(client_);
  BuildControls();
  BuildMenus();
  BuildSearchPanel();

  resize(Px(kClientWidth), Px(kClientHeight) + menuBar()->sizeHint().height());
  move(Px(kStartLeft), Px(kStartTop));

  ownPrompts_ = std::make_unique<WidgetPrompts>(this, twipsPerPixel_);
  prompts_ = ownPrompts_.get();

  setAcceptDrops(true);
  client_->installEventFilter(this);
  qApp->installEventFilter(this);
}

Form1::~Form1() { qApp->removeEventFilter(this); }

void Form1::BuildControls() {
  Picture1_ = new CanvasWidget(view_.picture1, client_);
  Picture1_->setFocusPolicy(Qt::StrongFocus);
  Picture1_->SetTwipsGeometry(picture1Rect_);

  picNavigate_ = new CanvasWidget(view_.picNavigate, client_);
  picNavigate_->setToolTip("Press \"F3\" to show or hide it ");
  picNavigate_->SetTwipsGeometry(picNavigateRect_);
  picNavigate_->hide();

  chkShowPartName_ = new QCheckBox("&Show part Name", client_);
  PlaceTwips(chkShowPartName_, {120, 0, 1695, 255});
  chkEnableRightMouse_ = new QCheckBox("&Enable Right Mouse Function", client_);
  PlaceTwips(chkEnableRightMouse_, {120, 360, 2655, 195});

  Label1_ = new QLabel("View", client_);
  Label1_->setFont(Sans(9.75, true));
  SetTextColor(Label1_, QColor(0, 0, 0));
  PlaceTwips(Label1_, {3360, 120, 615, 255});

  lblTB_ = new QLabel("No image", client_);
  lblTB_->setFont(Sans(12, true));
  SetTextColor(lblTB_, QColor(0, 0, 255));
  PlaceTwips(lblTB_, {4080, 120, 1215, 375});

  Image1_ = new QLabel(client_);
  Image1_->setPixmap(QPixmap::fromImage(logo_));
  Image1_->setScaledContents(true);
  PlaceTwips(Image1_, {6480, 0, 3900, 555});

  stbBar_ = new QStatusBar(client_);
  statusPanel1_ = new QLabel(stbBar_);
  statusPanel1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  stbBar_->addWidget(statusPanel1_, 1);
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
  // Taking the board away: after Open, before Exit; there is nothing to take before a load.
  QAction* beforeExit = mnuFile_->actions().at(1);
  mnuFileExportView_ = new QAction("Export &View...", this);
  mnuFilePrint_ = new QAction("&Print...", this);
  for (QAction* action : {mnuFileExportView_, mnuFilePrint_}) {
    action->setEnabled(false);
    mnuFile_->insertAction(beforeExit, action);
  }
  connect(mnuFileExportView_, &QAction::triggered, this, &Form1::mnuFileExportView_Click);
  connect(mnuFilePrint_, &QAction::triggered, this, &Form1::mnuFilePrint_Click);
}

ShownView Form1::ShownNow() const {
  ShownView shown{model_, view_, chkShowPartName_->isChecked(), std::nullopt};
  if (picNavigate_->isVisible()) {
    shown.navigatorAt = QPoint(Px(picNavigateRect_.left - picture1Rect_.left),
                               Px(picNavigateRect_.top - picture1Rect_.top));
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
  printer.setPageOrientation(BestOrientation(model_));
  QPrintPreviewDialog preview(&printer, this);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
    PrintBoard(*target, model_, chkShowPartName_->isChecked(), windowTitle());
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
  if (BoardLoaded()) ApplyFindOutcome(GoToEntry(model_, entry));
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

QString Form1::StatusText() const { return statusPanel1_->text(); }

void Form1::SetStatusText(const QString& text) { statusPanel1_->setText(text); }

void Form1::RefreshCanvases() {
  Picture1_->update();
  picNavigate_->update();
}

void Form1::RedrawBoard() {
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
  const float formWidth = ToSingle(client_->width() * twipsPerPixel_);
  const float formHeight = ToSingle(client_->height() * twipsPerPixel_ + kFrameAllowanceHeight);
  LayOutCanvas(formWidth, formHeight, stbBarRect_.height, picture1Rect_);
  Picture1_->SetTwipsGeometry(picture1Rect_);
  // The status bar keeps to the bottom edge at full width, as a docked bar does.
  stbBarRect_.top = ToSingle(client_->height() * twipsPerPixel_) - stbBarRect_.height;
  stbBarRect_.width = formWidth;
  PlaceTwips(stbBar_, stbBarRect_);
  if (PlaceNavigator(picture1Rect_, picNavigateRect_)) {
    picNavigate_->SetTwipsGeometry(picNavigateRect_);
    DrawLogo(view_.picture1, logo_);
    Picture1_->update();
  }
}

void Form1::mnuFileOpen_Click() {
  const std::optional<QString> path = prompts_->ChooseOpenFile({"*.vz (*.vz)", "*.* (*)"});
  if (path) OpenBoardFile(*path);
}

bool Form1::OpenBoardFile(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    prompts_->ShowMessage("Can't find the File", Prompts::Icon::Critical);
    return false;
  }
  return LoadBoard(path);
}

bool Form1::LoadBoard(const QString& requested) {
  const QString path =
      requested.isEmpty() ? QCoreApplication::applicationDirPath() + "/Nt1.vz" : requested;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LoadedBoard board;
  try {
    const BoardFileData data = ReadBoardFile(path);
    board = FitBoard(data, view_.picture1.Width(), view_.picture1.Height(), model_,
                     QFileInfo(path).fileName());
  } catch (const BoardFileError& error) {
    QApplication::restoreOverrideCursor();
    prompts_->ShowMessage(error.message(), Prompts::Icon::Critical);
    return false;
  }
  lblTB_->setText(SideCaption(true));
  setWindowTitle(path);
  PresentBoard(model_, view_, std::move(board), chkShowPartName_->isChecked());
  searchPanel_->SetBoard(model_);
  picNavigate_->show();
  RefreshCanvases();
  EnableAllControls();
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
  ShiftAll(model_, dx, dy);
  RedrawBoard();
}

void Form1::ZoomAboutCentre(float factor) {
  ScaleAbout(model_, factor, view_.picture1.Width() / 2, view_.picture1.Height() / 2);
  RedrawBoard();
}

void Form1::ZoomIn() { ZoomAboutCentre(2); }

void Form1::ZoomOut() { ZoomAboutCentre(0.5f); }

void Form1::ZoomPerfect() {
  velmora::ZoomPerfect(model_, view_.picture1.Width(), view_.picture1.Height());
  RedrawBoard();
}

void Form1::TurnBoard() {
  MirrorBoard(model_, view_.picture1.Width());
  lblTB_->setText(SideCaption(model_.showingTop));
}

void Form1::BringIntoView(const FindTarget& target) {
  velmora::BringIntoView(model_, view_.picture1.Width(), view_.picture1.Height(), target);
  lblTB_->setText(SideCaption(model_.showingTop));
  RedrawBoard();
}

void Form1::ApplyFindOutcome(const FindOutcome& outcome) {
  if (outcome.status) SetStatusText(*outcome.status);
  // The view follows as the command line's does, so both show the same picture.
  if (!FollowFind(model_, view_.picture1.Width(), view_.picture1.Height(), outcome)) return;
  lblTB_->setText(SideCaption(model_.showingTop));
  RedrawBoard();
}

void Form1::mnuFindComponet_Click() { ApplyFindOutcome(FindComponent(model_, *prompts_)); }

void Form1::mnuFindNail_Click() { ApplyFindOutcome(FindNail(model_, *prompts_)); }

void Form1::mnuFindPin_Click() { ApplyFindOutcome(FindPin(model_, *prompts_)); }

void Form1::mnuFindNet_Click() { ApplyFindOutcome(FindNet(model_, *prompts_)); }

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
      if (const auto status = PickPinAndNail(model_, mouse_.downX, mouse_.downY))
        SetStatusText(*status);
      if (!AnyPinOrNailListed(model_)) {
        if (const auto status = PickPart(model_, mouse_.downX, mouse_.downY))
          SetStatusText(*status);
      }
    }
    RedrawBoard();
    return;
  }
  if (mouse_.rubberBandDrawn) {
    const std::optional<BoxZoom> zoom = RubberBandZoom(
        mouse_.downX, mouse_.downY, x, y, view_.picture1.Width(), view_.picture1.Height());
    // A box without width or height zooms nothing; it stays on the canvas until a redraw.
    if (!zoom) return;
    TranslateAll(-zoom->left, -zoom->top);
    ScaleAbout(model_, zoom->factor, 0, 0);
    RedrawBoard();
    return;
  }
  if (chkEnableRightMouse_->isChecked()) {
    if (const auto status = PickPinAndNail(model_, mouse_.downX, mouse_.downY))
      SetStatusText(*status);
    RedrawBoard();
    const std::optional<NailDetail> detail = CollectNailDetail(model_);
    if (!detail) return;
    prompts_->ShowNailDetail(*detail);
  }
  RedrawBoard();
}

void Form1::Picture1_DblClick() {
  if (!BoardLoaded()) return;
  ScaleAbout(model_, mouse_.downButton == 1 ? 2.0f : 0.5f, mouse_.lastMouseX, mouse_.lastMouseY);
}

void Form1::Picture1_Wheel(int angleDelta, float x, float y) {
  if (!BoardLoaded()) return;
  const int steps = AccumulateWheelSteps(wheelRemainder_, angleDelta);
  if (steps == 0) return;
  ScaleAbout(model_, WheelZoomFactor(steps), x, y);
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
  // Closing the main window ends the program at once, secondary windows included.
  SaveSearchPanelState(*this, *searchPanel_);
  event->accept();
  QApplication::closeAllWindows();
  QCoreApplication::quit();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    Form_Resize();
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
