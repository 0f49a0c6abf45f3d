#pragma once
// The canvas as the user sees it, taken away as a file: PNG at the canvas's own pixels, SVG and
// PDF drawn as vectors by the renderer's second target. Shared by File > Export View... and the
// command line.

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <optional>

#include "model/board_model.h"
#include "view/board_view.h"
#include "view/find_mark.h"

namespace velmora {

enum class ExportFormat { Png, Svg, Pdf };

// The format a file name asks for by its suffix (any letter case); nullopt for any other.
std::optional<ExportFormat> ExportFormatOf(const QString& path);

// What is on show: the board on the canvas and, when the navigator is shown, where its top-left
// corner lies on the canvas, in canvas pixels.
struct ShownView {
  const BoardModel& model;
  const BoardView& view;
  bool showPartName = false;
  std::optional<QPoint> navigatorAt;
  std::optional<FindMark> mark;  // the ring round what a find found, drawn over the board
};

// The canvas image itself, with the navigator laid over it when shown.
QImage CanvasPicture(const ShownView& shown);

// The file's bytes in the given format.
QByteArray RenderView(const ShownView& shown, ExportFormat format);

// Writes bytes to path through a temporary file renamed into place, so that a failed export
// leaves no half-written file and an older file stays as it was. Every picture written goes
// through here, and here alone it is refused where path, its links followed, is anything but a
// regular file or a new name (a folder, a device, a pipe), or is the board file drawnFrom itself
// however it is named. False with the reason in error.
bool WriteExportFile(const QString& path, const QByteArray& bytes, const QString& drawnFrom,
                     QString& error);

// The view written to path in the format its suffix names, as File > Export View... writes it;
// false with the reason in error.
bool ExportViewTo(const ShownView& shown, const QString& path, const QString& drawnFrom,
                  QString& error);

}  // namespace velmora
