#pragma once
// The status bar's first panel, where every detail text goes, and how long a text is true: a
// find's miss is news for one command only, and a text naming what lies on one side alone stops
// being true when the board turns to the other.

#include <optional>

#include "app/elided_label.h"

namespace velmora {

class StatusLine : public ElidedLabel {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent = nullptr) : ElidedLabel(parent) {}

  // A text true until replaced.
  void Show(const QString& text) { Show(text, false, std::nullopt); }
  // A text that says a find found nothing (miss), or names what lies on one side alone.
  void Show(const QString& text, bool miss, std::optional<bool> side);
  // A command starts: a miss goes.
  void CommandStarts();
  // The board now shows the side given: a text naming the other side alone goes.
  void SideShown(bool top);

 private:
  bool miss_ = false;
  std::optional<bool> side_;
};

}  // namespace velmora
