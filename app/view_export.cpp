/*
 * Turns what is on show into a file's bytes and writes them. The format comes from the path's
 * suffix. PNG copies the canvas image already drawn and lays the find mark and navigator over it.
 * SVG and PDF repaint the board through PaintShown onto a QSvgGenerator or QPdfWriter that writes
 * into an in-memory buffer. ExportViewTo chains ExportFormatOf, RenderView and WriteExportFile, so
 * nothing reaches the disk until the bytes are complete and the path has passed the refusal check.
 */
#include "app/view_export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "jet/file_names.h"
#include "model/numbers.h"

namespace velmora {

namespace {

// Fine enough that a one-pixel line of the canvas keeps its place on paper.
constexpr int kPdfDpi = 1200;

// The canvas's logical resolution: what its pixels are measured in, from its twips.
double CanvasDpi(const Canvas& canvas) { return kTwipsPerInch / canvas.TwipsPerPixel(); }

// The order of drawing sets what covers what: the board first, the find mark over it, and the
// navigator last on top of both, as CanvasPicture also does.
void PaintShown(QPainter& painter, const ShownView& shown) {
  PaintBoard(painter, shown.model, shown.view.canvas, shown.showPartName);
  if (shown.mark) PaintFindMark(painter, *shown.mark, shown.view.canvas.TwipsPerPixel());
  // The navigator is a picture on the screen too: it goes in as one.
  if (shown.navigatorAt) painter.drawImage(*shown.navigatorAt, shown.view.overview.Image());
}

QByteArray Svg(const ShownView& shown) {
  const Canvas& canvas = shown.view.canvas;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(canvas.PixelSize());
  svg.setViewBox(QRect(QPoint(0, 0), canvas.PixelSize()));
  // QSvgGenerator takes a whole number of dots per inch, so the canvas's fractional resolution is
  // rounded half to even.
  svg.setResolution(static_cast<int>(RoundHalfEven(CanvasDpi(canvas))));
  svg.setTitle(VELMORA_TITLE);
  QPainter painter(&svg);
  PaintShown(painter, shown);
  painter.end();
  return buffer.data();
}

QByteArray Pdf(const ShownView& shown) {
  const Canvas& canvas = shown.view.canvas;
  const double dpi = CanvasDpi(canvas);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setCreator(VELMORA_TITLE);
  pdf.setResolution(kPdfDpi);
  // One page the canvas's size at its own resolution.
  const QSizeF points = QSizeF(canvas.PixelSize()) * (72.0 / dpi);
  pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
  // With no margins the painter's origin is the page corner, so the canvas fills the page exactly.
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&pdf);
  // The painter works in device units at kPdfDpi, so this scale lets PaintShown draw in canvas
  // pixels; at 96 dpi the factor is 12.5.
  painter.scale(kPdfDpi / dpi, kPdfDpi / dpi);
  PaintShown(painter, shown);
  painter.end();
  return buffer.data();
}

}  // namespace

std::optional<ExportFormat> ExportFormatOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == "png") return ExportFormat::Png;
  if (suffix == "svg") return ExportFormat::Svg;
  if (suffix == "pdf") return ExportFormat::Pdf;
  return std::nullopt;
}

QImage CanvasPicture(const ShownView& shown) {
  // A deep copy, so the overlays painted next leave the canvas's own image as the screen shows it.
  QImage image = shown.view.canvas.Image().copy();
  // A painter is opened only when there is something to lay over the copy.
  if (shown.navigatorAt || shown.mark) {
    QPainter painter(&image);
    if (shown.mark) PaintFindMark(painter, *shown.mark, shown.view.canvas.TwipsPerPixel());
    if (shown.navigatorAt) painter.drawImage(*shown.navigatorAt, shown.view.overview.Image());
  }
  return image;
}

QByteArray RenderView(const ShownView& shown, ExportFormat format) {
  switch (format) {
    case ExportFormat::Svg: return Svg(shown);
    case ExportFormat::Pdf: return Pdf(shown);
    case ExportFormat::Png: break;
  }
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // If saving fails, the buffer stays empty, and WriteExportFile then refuses with "nothing was
  // drawn".
  CanvasPicture(shown).save(&buffer, "PNG");
  return buffer.data();
}

bool WriteExportFile(const QString& path, const QByteArray& bytes, const QString& drawnFrom,
                     QString& error) {
  if (const std::optional<QString> refused = RefusedOutput(
          path, drawnFrom, "the picture would overwrite the board file it is drawn from")) {
    error = "'" + path + "': " + *refused;
    return false;
  }
  QString reason;
  // Empty bytes count as a failed render: reason is set, so ReplaceFile is skipped and the message
  // carries this reason.
  if (bytes.isEmpty()) reason = "nothing was drawn";
  if (reason.isEmpty() && ReplaceFile(path, bytes, reason)) return true;
  error = "'" + path + "': the picture could not be written (" + reason + ")";
  return false;
}

bool ExportViewTo(const ShownView& shown, const QString& path, const QString& drawnFrom,
                  QString& error) {
  const std::optional<ExportFormat> format = ExportFormatOf(path);
  // A name such as "view.jpg" or one with no suffix is refused before anything is rendered.
  if (!format) {
    error = "'" + path + "': the name must end in .png, .svg or .pdf";
    return false;
  }
  return WriteExportFile(path, RenderView(shown, *format), drawnFrom, error);
}

}  // namespace velmora
