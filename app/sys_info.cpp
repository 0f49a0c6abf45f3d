/*
 * Picks the tool: the environment's path wins, else the first listed program found on PATH. A
 * caller may pass startDetached to take the choice instead of starting it.
 */
#include "app/sys_info.h"

#include <QProcess>
#include <QStandardPaths>

namespace velmora {

QStringList KnownSystemInfoPrograms() {
  return {"hardinfo2", "hardinfo", "kinfocenter", "xfce4-about", "gnome-system-monitor"};
}

bool StartSysInfo(const std::function<bool(const QString&)>& startDetached) {
  QString tool = qEnvironmentVariable("VELMORA_SYSINFO_PATH");
  for (const QString& program : KnownSystemInfoPrograms()) {
    // Once a path is set, the search stops, so a later program is tried only while none has been
    // found.
    if (!tool.isEmpty()) break;
    tool = QStandardPaths::findExecutable(program);
  }
  if (tool.isEmpty()) return false;
  if (startDetached) return startDetached(tool);
  return QProcess::startDetached(tool, {});
}

}  // namespace velmora
