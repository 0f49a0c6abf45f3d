#pragma once
// "velmora --export OUT.(png|svg|pdf) [--bottom] [--size WxH] [--show-names] [--find-… NAME]
// FILE": draws a board as the window would show it after opening it (and after the find, when
// one is named), without a window, and writes the canvas with its navigator.

#include <QSize>
#include <QString>
#include <QTextStream>

#include "app/view_export.h"
#include "search/scripted_find.h"

namespace velmora {

struct ExportRequest {
  QString outPath;
  QString boardPath;
  QSize size{1920, 1080};  // canvas pixels, at 15 twips a pixel
  bool bottom = false;
  bool showNames = false;
  bool noMark = false;  // no ring round what the find found
  ScriptedFind find;
  ExportFormat format = ExportFormat::Png;
};

// The one-line usage of the export, told with every usage error.
QString ExportUsageLine();

// Parses the whole command line of an export ("--export OUT" or its synonym "--export-png OUT"
// among the options); false with a message and the usage line in error on bad usage.
bool ParseExportArguments(const QStringList& arguments, ExportRequest& request, QString& error);

// Returns 0; 1 after "not found: NAME" when the find found nothing; 2 when a file cannot be read
// or written. The reason goes to err, and no output file is left behind on a failure.
int ExportBoard(const ExportRequest& request, QTextStream& err);

}  // namespace velmora
