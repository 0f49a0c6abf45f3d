#pragma once
// The program's mark, drawn with vectors so that the logo, the window icon and the installed
// icons at every size come from one drawing.

#include <QImage>
#include <QPainter>
#include <QRectF>

namespace velmora::tools {

// A few traces and pads, then probe diamonds, in area; pitch is the distance between traces.
void DrawBoardMotif(QPainter& p, QRectF area, double pitch);

// The icon: the motif on a dark board with a red edge, size x size pixels, transparent around.
QImage MakeIcon(int size);

// The board file type's icon: a sheet with a folded corner carrying the icon.
QImage MakeBoardFileIcon(int size);

}  // namespace velmora::tools
