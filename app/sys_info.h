#pragma once
// Finding and starting the desktop's system-information tool. There is no registry here: the
// tool's path may be set in the environment (VELMORA_SYSINFO_PATH), and otherwise a known
// system-information program is looked for on PATH.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

// A value as a settings store keeps it: its type (1 text, 4 a 32-bit number) and its bytes.
struct StoredValue {
  int type = 1;
  QByteArray bytes;
};

// Text of a stored value: a trailing NUL is dropped; a 32-bit number, stored low byte first, is
// written in decimal. Other types give an empty text.
QString DecodeStoredValue(const StoredValue& value);

// Reads the value named valueName ("SYSINFO_PATH") from the environment, as VELMORA_ + name.
// False, with value empty, when it is not set.
bool GetKeyValue(const QString& valueName, QString& value);

// The programs looked for on PATH, in order.
QStringList KnownSystemInfoPrograms();

// Finds the tool and starts it detached, with no shell in between. False when there is none or
// it would not start; the caller then says that system information is unavailable.
bool StartSysInfo(const std::function<bool(const QString&)>& startDetached = {});

}  // namespace velmora
