// Loads the input as a board file the way the window opens one: read, convert, fit to a small
// canvas and draw one frame with its navigator. Any outcome but a drawn board or a BoardFileError
// (a crash, a hang, a sanitizer report, another exception) is a finding.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

#include "model/board_file.h"
#include "model/board_loader.h"
#include "view/board_view.h"

namespace {

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "board_load_fuzz";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnsureApplication();
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    const velmora::BoardFileData board = velmora::ReadBoardBytes(bytes, QStringLiteral("fuzz.vz"));
    velmora::BoardModel model;
    velmora::BoardView view;
    for (velmora::Canvas* canvas : {&view.canvas, &view.overview}) {
      canvas->SetTwipsPerPixel(15);
    }
    view.canvas.ResizePixels(QSize(320, 240));
    view.overview.ResizePixels(QSize(64, 48));
    velmora::LoadedBoard fitted = velmora::FitBoard(
        board, view.canvas.Width(), view.canvas.Height(), model, QStringLiteral("fuzz.vz"));
    velmora::PresentBoard(model, view, std::move(fitted), false);
  } catch (const velmora::BoardFileError&) {
  }
  return 0;
}
