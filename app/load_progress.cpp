/*
 * Gives the main window a busy state for the length of a BoardLoadJob. The job's started signal
 * runs Begin, which pushes a wait cursor, installs this object as an application-wide event
 * filter, and shows the bar either at once or after delay_ milliseconds through a single-shot
 * timer. The finished signal runs End, which undoes each of those steps. While the filter is in
 * place, input to window_ is swallowed, except mouse events on the Cancel button; Esc cancels the
 * job.
 */
#include "app/load_progress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace velmora {

LoadProgress::LoadProgress(BoardLoadJob& job, QWidget* window, QWidget* parent)
    : QWidget(parent),
      job_(job),
      window_(window),
      bar_(new QProgressBar(this)),
      cancelButton_(new QPushButton("Cancel", this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  bar_->setRange(0, 0);  // a read cannot tell how far it has come: busy
  bar_->setMaximumWidth(160);
  cancelButton_->setAutoDefault(false);
  layout->addWidget(bar_);
  layout->addWidget(cancelButton_);
  hide();
  delayTimer_.setSingleShot(true);
  connect(&delayTimer_, &QTimer::timeout, this, [this] {
    show();
    // changeOverrideCursor replaces the wait cursor that Begin pushed instead of stacking a new
    // one, so the single restoreOverrideCursor in End still balances.
    QApplication::changeOverrideCursor(Qt::BusyCursor);
  });
  // Cancel is wired straight to the job; the eventFilter lets its clicks through.
  connect(cancelButton_, &QPushButton::clicked, &job_, &BoardLoadJob::Cancel);
  connect(&job_, &BoardLoadJob::started, this, &LoadProgress::Begin);
  connect(&job_, &BoardLoadJob::finished, this, &LoadProgress::End);
}

void LoadProgress::Begin() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  qApp->installEventFilter(this);
  // A delay of zero or less shows the bar immediately.
  if (delay_ > 0) {
    delayTimer_.start(delay_);
  } else {
    show();
  }
}

void LoadProgress::End() {
  // Stopping the timer first means that a load finishing inside the delay never shows the bar at
  // all.
  delayTimer_.stop();
  hide();
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
}

bool LoadProgress::eventFilter(QObject* watched, QEvent* event) {
  const auto* widget = qobject_cast<QWidget*>(watched);
  // Only events aimed at widgets of window_ are held back; other windows, such as dialogs, keep
  // working.
  if (widget == nullptr || widget->window() != window_) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) job_.Cancel();
      // Every key press is consumed, and Esc additionally cancels the job.
      return true;
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Drop: return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    // Mouse events pass only when they are aimed at the Cancel button itself.
    case QEvent::MouseMove: return widget != cancelButton_;
    default: return false;
  }
}

}  // namespace velmora
