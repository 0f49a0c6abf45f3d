#pragma once
// The toolbar's icons, drawn by the program itself at every size asked for, so that they are
// sharp on any screen and need no theme: dark strokes with an orange accent.

#include <QIcon>

namespace velmora {

enum class CommandIcon { Open, Recent, Fit, ZoomIn, ZoomOut, Turn, Search };

QIcon MakeCommandIcon(CommandIcon which);

}  // namespace velmora
