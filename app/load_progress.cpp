#include "app/load_progress.h"

#include <QHBoxLayout>

namespace velmora {

LoadProgress::LoadProgress(QWidget* parent)
    : QWidget(parent),
      bar_(new QProgressBar(this)),
      cancelButton_(new QPushButton("Cancel", this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  bar_->setRange(0, 0);  // a read cannot tell how far it has come: busy
  bar_->setMaximumWidth(160);
  cancelButton_->setAutoDefault(false);
  layout->addWidget(bar_);
  layout->addWidget(cancelButton_);
  connect(cancelButton_, &QPushButton::clicked, this, &LoadProgress::cancelRequested);
  hide();
}

}  // namespace velmora
