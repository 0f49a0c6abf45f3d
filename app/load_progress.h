#pragma once
// The window's loading state, for as long as a load job runs: input to the window waits (but for
// the Cancel button, and Esc, which cancels), the wait cursor shows, and a load that takes longer
// than Delay() shows this busy bar with Cancel in the status bar.

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "model/board_load_job.h"

namespace velmora {

class LoadProgress : public QWidget {
  Q_OBJECT

 public:
  // window is the one whose input waits; the bar is laid out by parent.
  LoadProgress(BoardLoadJob& job, QWidget* window, QWidget* parent);

  QPushButton* cancelButton() const { return cancelButton_; }
  int Delay() const { return delay_; }
  void SetDelay(int milliseconds) { delay_ = milliseconds; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Begin();
  void End();

  BoardLoadJob& job_;
  QWidget* window_;
  QProgressBar* bar_;
  QPushButton* cancelButton_;
  QTimer delayTimer_;
  int delay_ = 333;
};

}  // namespace velmora
