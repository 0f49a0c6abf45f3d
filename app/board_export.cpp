#include "app/board_export.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <new>

#include "model/board_file.h"
#include "model/numbers.h"
#include "view/board_view.h"

namespace velmora {

namespace {

constexpr double kExportTwipsPerPixel = 15;
// The navigator's size before the first layout sizes it.
constexpr TwipsRect kNavigatorDesign{1320, 720, 1815, 1455};

// Whether the output would land on the input: the same file however it is named (links, "..").
bool SameFile(const QString& a, const QString& b) {
  struct stat first {};
  struct stat second {};
  if (::stat(QFile::encodeName(a).constData(), &first) != 0 ||
      ::stat(QFile::encodeName(b).constData(), &second) != 0) {
    return false;  // the output does not exist yet
  }
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int Draw(const ExportRequest& request, QTextStream& err);

}  // namespace

bool ParseExportArguments(const QStringList& arguments, ExportRequest& request, QString& error) {
  QStringList rest;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == "--bottom") {
      request.bottom = true;
    } else if (a == "--size") {
      const QRegularExpressionMatch m =
          QRegularExpression("^(\\d{1,5})x(\\d{1,5})$").match(arguments.value(i + 1));
      if (!m.hasMatch() || m.captured(1).toInt() < 16 || m.captured(2).toInt() < 16) {
        error = "--size wants WIDTHxHEIGHT in pixels, each at least 16, e.g. 1920x1080";
        return false;
      }
      request.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
      ++i;
    } else {
      rest << a;
    }
  }
  if (rest.size() != 2) {
    error = "usage: velmora --export-png OUT.png [--bottom] [--size WxH] FILE";
    return false;
  }
  request.outPath = rest[0];
  request.boardPath = rest[1];
  return true;
}

int ExportPng(const ExportRequest& request, QTextStream& err) {
  if (SameFile(request.outPath, request.boardPath)) {
    err << "'" << request.outPath
        << "': the picture would overwrite the board file it is drawn from\n";
    return 2;
  }
  try {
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
  for (Canvas* canvas : {&view.picture1, &view.picNavigate}) {
    canvas->SetTwipsPerPixel(kExportTwipsPerPixel);
  }
  view.picture1.ResizePixels(size);
  // The navigator as the first layout places and sizes it over the canvas.
  const TwipsRect canvasRect{0, 0, view.picture1.Width(), view.picture1.Height()};
  TwipsRect navigator = kNavigatorDesign;
  PlaceNavigator(canvasRect, navigator);
  const auto px = [](float twips) {
    return static_cast<int>(RoundHalfEven(twips / kExportTwipsPerPixel));
  };
  view.picNavigate.ResizePixels(QSize(px(navigator.width), px(navigator.height)));

  if (!QFileInfo(request.boardPath).isFile()) {
    err << "'" << request.boardPath << "': no such file\n";
    return 2;
  }
  try {
    const BoardFileData data = ReadBoardFile(request.boardPath);
    LoadedBoard board = FitBoard(data, view.picture1.Width(), view.picture1.Height(), model,
                                 QFileInfo(request.boardPath).fileName());
    PresentBoard(model, view, std::move(board), false);
  } catch (const BoardFileError& error) {
    err << error.message() << "\n";
    return 2;
  }
  if (request.bottom) {
    MirrorBoard(model, view.picture1.Width());
    RedrawBoard(model, view.picture1, view.picNavigate, view.boardImage, false);
  }
  QImage image = view.picture1.Image().copy();
  {
    QPainter painter(&image);
    painter.drawImage(px(navigator.left), px(navigator.top - canvasRect.top),
                      view.picNavigate.Image());
  }
  // Written beside the target and renamed into place: a failed export leaves no half file, and
  // a file in the way is replaced only by a whole picture.
  QSaveFile file(request.outPath);
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
    err << "'" << request.outPath << "': the picture could not be written: " << file.errorString()
        << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

}  // namespace velmora
