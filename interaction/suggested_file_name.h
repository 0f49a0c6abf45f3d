#pragma once
// The names the save and export choosers offer: made of the board's and what is shown, and safe
// on every system a board file travels to.

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace velmora {

// text with "_" for each character a file name cannot hold somewhere: the path separators, the
// characters Windows reserves and the control characters.
inline QString SafeFileName(const QString& text) {
  static const QString kReserved = QStringLiteral("/\\:*?\"<>|");
  QString safe = text;
  for (QChar& c : safe) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || kReserved.contains(c)) c = u'_';
  }
  return safe;
}

// "<board>-<side>-<found>.<suffix>" (found left out when empty), safe as a file name: the board
// file's name without its suffix, side "top" or "bottom", suffix without its dot.
inline QString SuggestedFileName(const QString& boardPath, const QString& side,
                                 const QString& found, const QString& suffix) {
  QStringList parts;
  for (const QString& part : {QFileInfo(boardPath).completeBaseName(), side, found.trimmed()}) {
    if (!part.isEmpty()) parts << part;
  }
  return SafeFileName(parts.join('-') + '.' + suffix);
}

}  // namespace velmora
