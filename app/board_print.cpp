#include "app/board_print.h"

#include <QDate>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "model/numbers.h"
#include "view/board_view.h"

namespace velmora {

namespace {

// The board is laid out on paper as on a screen of this many twips a pixel (96 DPI), so that
// labels keep the size they have on the screen.
constexpr double kPaperTwipsPerPixel = 15;

}  // namespace

QPageLayout::Orientation BestOrientation(const BoardModel& model) {
  return model.boardExtentX > model.boardExtentY ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QString PrintHeader(const QString& fileName, bool showingTop) {
  return fileName + "   " + SideCaption(showingTop) + "   " +
         QDate::currentDate().toString(Qt::ISODate);
}

void PrintBoard(QPrinter& printer, const BoardModel& model, bool showPartName,
                const QString& filePath) {
  QPainter painter(&printer);
  if (!painter.isActive()) return;
  const double dpi = printer.resolution();
  const QRectF page(QPointF(0, 0), QSizeF(printer.pageLayout().paintRectPixels(int(dpi)).size()));

  const QFont headerFont = SansFont(10, false);
  painter.setFont(headerFont);
  painter.setPen(Qt::black);
  const double headerHeight = QFontMetricsF(headerFont, &printer).height() * 1.5;
  painter.drawText(QRectF(page.left(), page.top(), page.width(), headerHeight),
                   Qt::AlignLeft | Qt::AlignTop,
                   PrintHeader(QFileInfo(filePath).fileName(), model.showingTop));

  // A canvas the size of the rest of the page, and the board fitted into it as Z fits it.
  const QRectF area(page.left(), page.top() + headerHeight, page.width(),
                    page.height() - headerHeight);
  const double pixelsPerDot = (kTwipsPerInch / kPaperTwipsPerPixel) / dpi;
  Canvas paper(kPaperBackColor, kCanvasForeColor);
  paper.SetTwipsPerPixel(kPaperTwipsPerPixel);
  paper.SetFont(CanvasFont());
  paper.ResizePixels(QSize(int(area.width() * pixelsPerDot), int(area.height() * pixelsPerDot)));
  BoardModel fitted = model;
  ZoomPerfect(fitted, paper.Width(), paper.Height());

  painter.translate(area.topLeft());
  painter.scale(1 / pixelsPerDot, 1 / pixelsPerDot);
  PaintBoard(painter, fitted, paper, showPartName, BoardPalette::Paper);
}

std::optional<QString> ShowPrintPreview(QWidget* parent, const BoardModel& model, bool showPartName,
                                        const QString& filePath) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(BestOrientation(model));
  QPrintPreviewDialog preview(&printer, parent);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&](QPrinter* target) { PrintBoard(*target, model, showPartName, filePath); });
  // The preview accepts itself once it has printed.
  if (preview.exec() != QDialog::Accepted) return std::nullopt;
  return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

}  // namespace velmora
