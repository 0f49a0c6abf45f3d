#pragma once
// The board on paper: the side shown, fitted to one page under a header line that names the file,
// the side and the date, in the paper palette.

#include <QPageLayout>
#include <QString>
#include <optional>

#include "model/board_model.h"

class QPrinter;
class QWidget;

namespace velmora {

// Landscape for a board wider than high, portrait otherwise: the board then fills more paper.
QPageLayout::Orientation BestOrientation(const BoardModel& model);

// The header line, e.g. "board.vz   TOP   2024-05-01".
QString PrintHeader(const QString& fileName, bool showingTop);

// Prints one page: the header, then the side shown fitted to the rest of the page with the
// highlights as on the screen. The model is not changed.
void PrintBoard(QPrinter& printer, const BoardModel& model, bool showPartName,
                const QString& filePath);

// The print preview of the side shown, modal over parent; printing starts from it. Where the
// pages went (the printer's name or the file printed to), or nothing when none was printed.
std::optional<QString> ShowPrintPreview(QWidget* parent, const BoardModel& model, bool showPartName,
                                        const QString& filePath);

}  // namespace velmora
