#pragma once
// The status bar's busy bar and Cancel button, shown while a long load runs.

#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace velmora {

class LoadProgress : public QWidget {
  Q_OBJECT

 public:
  explicit LoadProgress(QWidget* parent = nullptr);

  QPushButton* cancelButton() const { return cancelButton_; }

 signals:
  void cancelRequested();

 private:
  QProgressBar* bar_;
  QPushButton* cancelButton_;
};

}  // namespace velmora
