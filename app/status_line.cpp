/*
 * Remembers with each text whether it is a miss or tied to one side, and blanks it once that stops
 * holding.
 */
#include "app/status_line.h"

namespace velmora {

void StatusLine::Show(const QString& text, bool miss, std::optional<bool> side) {
  SetWholeText(text);
  miss_ = miss;
  side_ = side;
}

void StatusLine::CommandStarts() {
  if (miss_) Show(QString());
}

void StatusLine::SideShown(bool top) {
  if (side_ && *side_ != top) Show(QString());
}

}  // namespace velmora
