#pragma once
// "velmora --export-png OUT.png [--bottom] [--size WxH] FILE": draws a board as the window would
// show it right after opening, without a window, and writes the canvas with its navigator.

#include <QSize>
#include <QString>
#include <QTextStream>

namespace velmora {

struct ExportRequest {
  QString outPath;
  QString boardPath;
  QSize size{1920, 1080};  // canvas pixels, at 15 twips a pixel
  bool bottom = false;
};

// Parses the arguments after "--export-png"; false with a message in error on bad usage.
bool ParseExportArguments(const QStringList& arguments, ExportRequest& request, QString& error);

// Returns 0, or 2 after writing the reason to err.
int ExportPng(const ExportRequest& request, QTextStream& err);

}  // namespace velmora
