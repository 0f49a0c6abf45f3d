#include "app/sys_info.h"

#include <QProcess>
#include <QStandardPaths>

namespace velmora {

QString DecodeStoredValue(const StoredValue& value) {
  QByteArray bytes = value.bytes;
  if (!bytes.isEmpty() && bytes.back() == '\0') bytes.chop(1);
  if (value.type == 1) return QString::fromUtf8(bytes);
  if (value.type == 4) {
    // Low byte first; every byte gives two hexadecimal digits, so the number comes out whole.
    quint32 number = 0;
    for (qsizetype i = std::min<qsizetype>(bytes.size(), 4) - 1; i >= 0; --i) {
      number = (number << 8) | static_cast<quint8>(bytes[i]);
    }
    return QString::number(number);
  }
  return QString();
}

bool GetKeyValue(const QString& valueName, QString& value) {
  const QByteArray name = "VELMORA_" + valueName.toLatin1();
  if (!qEnvironmentVariableIsSet(name.constData())) {
    value.clear();
    return false;
  }
  value = DecodeStoredValue({1, qgetenv(name.constData())});
  return true;
}

QStringList KnownSystemInfoPrograms() {
  return {"hardinfo2", "hardinfo", "kinfocenter", "xfce4-about", "gnome-system-monitor"};
}

bool StartSysInfo(const std::function<bool(const QString&)>& startDetached) {
  QString tool;
  if (!GetKeyValue("SYSINFO_PATH", tool) || tool.isEmpty()) {
    for (const QString& program : KnownSystemInfoPrograms()) {
      tool = QStandardPaths::findExecutable(program);
      if (!tool.isEmpty()) break;
    }
  }
  if (tool.isEmpty()) return false;
  if (startDetached) return startDetached(tool);
  return QProcess::startDetached(tool, {});
}

}  // namespace velmora
