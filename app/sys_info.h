#pragma once
// Finding and starting the desktop's system-information tool: the path set in the environment
// (VELMORA_SYSINFO_PATH), else the first known system-information program on PATH.

#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

// The programs looked for on PATH, in order.
QStringList KnownSystemInfoPrograms();

// Finds the tool and starts it detached, with no shell in between. False when there is none or
// it would not start; the caller then says that system information is unavailable.
bool StartSysInfo(const std::function<bool(const QString&)>& startDetached = {});

}  // namespace velmora
