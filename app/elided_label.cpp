/*
 * Keeps the whole text apart from what the label shows. It re-elides on every text change and
 * resize, and sets a wrapped tooltip only when the text had to be cut.
 */
#include "app/elided_label.h"

#include <algorithm>

#include "interaction/wrapped_tool_tip.h"

namespace velmora {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  // An ignored horizontal size policy lets a layout give the label less width than its text needs.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::SetWholeText(const QString& text) {
  whole_ = text;
  Elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void ElidedLabel::Elide() {
  const int room = contentsRect().width() - 2 * margin();
  const QString shown = fontMetrics().elidedText(whole_, Qt::ElideRight, std::max(room, 0));
  setText(shown);
  setToolTip(shown == whole_ ? QString() : WrappedToolTip(whole_, *this));
}

}  // namespace velmora
