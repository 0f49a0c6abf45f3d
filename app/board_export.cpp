/*
 * Runs an export from the command line: ParseExportArguments turns the arguments into an
 * ExportRequest, and ExportBoard draws it without a window and writes it. Draw builds a model and
 * view like the window's, sized from the request at a fixed 15 twips a pixel. It then loads and
 * presents the board, turns it over, follows a named find and redraws as asked, before rendering
 * in the chosen format. The exit code is 0 on success, 1 when the find misses, and 2 when reading,
 * drawing or writing fails.
 */
#include "app/board_export.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <new>

#include "app/follow_find.h"
#include "jet/jet_reader.h"
#include "model/board_file.h"
#include "model/numbers.h"
#include "view/board_view.h"

namespace velmora {

namespace {

// At 1440 twips an inch, 15 twips a pixel lays the board out as a 96 DPI screen would.
constexpr double kExportTwipsPerPixel = 15;
// A side beyond this is refused: at four bytes a pixel the square takes 1 GiB, drawn in seconds.
constexpr int kMaxExportSide = 16384;
// The navigator's size before the first layout sizes it.
constexpr TwipsRect kNavigatorDesign{1320, 720, 1815, 1455};

int Draw(const ExportRequest& request, QTextStream& err);

// Always false, so that a parser step can return it directly.
bool UsageError(const QString& reason, QString& error) {
  error = "velmora: " + reason + "\n" + ExportUsageLine();
  return false;
}

// A value is missing at the end of the line or where the next option stands.
bool HasValue(const QStringList& arguments, qsizetype i) {
  // In "--size --bottom" the value of --size is missing, and so is the value of a --size at the
  // end of the line.
  return i + 1 < arguments.size() && !arguments[i + 1].startsWith("--");
}

}  // namespace

QString ExportUsageLine() {
  return "usage: velmora --export OUT.(png|svg|pdf) [--bottom] [--size WxH] [--show-names] "
         "[--no-mark] "
         "[--find-part NAME | --find-pin PART.PIN | --find-nail NAME | --find-net NAME] FILE";
}

bool ParseExportArguments(const QStringList& arguments, ExportRequest& request, QString& error) {
  static const QHash<QString, ScriptedFind::Kind> finds = {
      {"--find-part", ScriptedFind::Kind::Part},
      {"--find-pin", ScriptedFind::Kind::Pin},
      {"--find-nail", ScriptedFind::Kind::Nail},
      {"--find-net", ScriptedFind::Kind::Net},
  };
  bool pngOnly = false;
  QStringList files;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    const bool takesValue =
        a == "--export" || a == "--export-png" || a == "--size" || finds.contains(a);
    if (takesValue && !HasValue(arguments, i)) return UsageError(a + " wants a value", error);
    if (a == "--export" || a == "--export-png") {
      // A second --export or --export-png is refused rather than replacing the first.
      if (!request.outPath.isEmpty()) return UsageError("one output file only", error);
      request.outPath = arguments[++i];
      pngOnly = a == "--export-png";
    } else if (a == "--bottom") {
      request.bottom = true;
    } else if (a == "--show-names") {
      request.showNames = true;
    } else if (a == "--no-mark") {
      request.noMark = true;
    } else if (a == "--size") {
      const QRegularExpressionMatch m =
          QRegularExpression("^(\\d{1,5})x(\\d{1,5})$").match(arguments[++i]);
      if (!m.hasMatch() || m.captured(1).toInt() < 16 || m.captured(2).toInt() < 16) {
        return UsageError("--size wants WIDTHxHEIGHT in pixels, each at least 16, e.g. 1920x1080",
                          error);
      }
      request.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
      if (request.size.width() > kMaxExportSide || request.size.height() > kMaxExportSide) {
        return UsageError(QString("--size is at most %1x%1 pixels (a picture of that size takes "
                                  "1 GiB of memory)")
                              .arg(kMaxExportSide),
                          error);
      }
    } else if (finds.contains(a)) {
      if (request.find.kind != ScriptedFind::Kind::None) {
        return UsageError("one find at a time", error);
      }
      request.find = {finds.value(a), arguments[++i]};
    } else if (a.startsWith("--")) {
      return UsageError("unknown option '" + a + "'", error);
    } else {
      // Anything that does not start with -- is taken as a board file; exactly one must remain.
      files << a;
    }
  }
  if (request.outPath.isEmpty() || files.size() != 1) {
    return UsageError("one output (--export OUT) and one board FILE are wanted", error);
  }
  request.boardPath = files.front();
  // The synonym keeps its old meaning: a PNG, whatever the name.
  const std::optional<ExportFormat> format =
      pngOnly ? ExportFormat::Png : ExportFormatOf(request.outPath);
  if (!format) return UsageError("OUT must end in .png, .svg or .pdf", error);
  request.format = *format;
  return true;
}

int ExportBoard(const ExportRequest& request, QTextStream& err) {
  try {
    // Out-of-memory and other standard exceptions thrown while drawing become a message naming the
    // board file, with code 2.
    return Draw(request, err);
  } catch (const std::bad_alloc&) {
    err << "'" << QFileInfo(request.boardPath).fileName()
        << "': the picture needs more memory than is available\n";
  } catch (const std::exception& error) {
    err << "'" << QFileInfo(request.boardPath).fileName()
        << "': the picture cannot be drawn: " << error.what() << "\n";
  }
  return 2;
}

namespace {

int Draw(const ExportRequest& request, QTextStream& err) {
  BoardModel model;
  BoardView view;
  const QSize size = request.size;
  // Both the board canvas and the overview take the export scale before anything is sized.
  for (Canvas* canvas : {&view.canvas, &view.overview}) {
    canvas->SetTwipsPerPixel(kExportTwipsPerPixel);
  }
  view.canvas.SetFont(CanvasFont());
  view.canvas.ResizePixels(size);
  // The navigator as the first layout places and sizes it over the canvas.
  const TwipsRect canvasRect{0, 0, view.canvas.Width(), view.canvas.Height()};
  TwipsRect navigator = kNavigatorDesign;
  // Starts from the design rectangle, so the navigator is placed over the canvas as the first
  // layout of the window places it.
  PlaceNavigator(canvasRect, navigator);
  const auto px = [](float twips) {
    return static_cast<int>(RoundHalfEven(twips / kExportTwipsPerPixel));
  };
  // If PlaceNavigator left the design size unchanged, 1815 by 1455 twips would give 121 by 97
  // pixels.
  view.overview.ResizePixels(QSize(px(navigator.width), px(navigator.height)));

  // A file of the wrong kind is refused with its reason before any reading is tried.
  if (const QString reason = FileKindReason(request.boardPath); !reason.isEmpty()) {
    err << "'" << request.boardPath << "' " << reason << "\n";
    return 2;
  }
  try {
    const BoardFileData data = ReadBoardFile(request.boardPath);
    // Fitted to the requested canvas and presented without part names; names come with the redraw
    // below when asked for.
    LoadedBoard board = FitBoard(data, view.canvas.Width(), view.canvas.Height(), model,
                                 QFileInfo(request.boardPath).fileName());
    PresentBoard(model, view, std::move(board), false);
  } catch (const BoardFileError& error) {
    err << error.message() << "\n";
    return 2;
  }
  // What the user would do in the window after opening: turn, find, tick the names.
  bool redraw = request.showNames;
  if (request.bottom) {
    MirrorBoard(model, view.canvas.Width());
    redraw = true;
  }
  std::optional<FindMark> mark;
  if (request.find.kind != ScriptedFind::Kind::None) {
    const FindOutcome outcome = RunScriptedFind(model, request.find);
    // A miss ends the export with code 1, before any file is written.
    if (FindMissed(model, outcome)) {
      err << "not found: " << request.find.name << "\n";
      return 1;
    }
    // The board is redrawn once at the end, when names, the turn or the find's change of view ask
    // for it.
    redraw |= FollowFind(model, view.canvas.Width(), view.canvas.Height(), outcome);
    // Ringed as the window rings it, at the screen's logical pixels.
    if (outcome.view == FindOutcome::View::BringIntoView && !request.noMark) {
      // The ring's minimum is given in twips: the minimum pixel count times the export scale.
      mark = FindMarkOf(model, outcome.target, kMarkMinimumPixels * kExportTwipsPerPixel);
    }
  }
  if (redraw) {
    RedrawBoard(model, view.canvas, view.overview, view.boardImage, request.showNames);
  }
  const ShownView shown{model, view, request.showNames,
                        QPoint(px(navigator.left), px(navigator.top - canvasRect.top)), mark};
  QString error;
  if (!WriteExportFile(request.outPath, RenderView(shown, request.format), request.boardPath,
                       error)) {
    err << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

}  // namespace velmora
