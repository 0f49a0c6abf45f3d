// Draws the program's logo (900 x 133 pixels) and icon (64 x 64 pixels). Run by hand when the
// artwork changes; the pictures it writes are kept in app/resources.
//   make_logo OUT_DIR

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>

#include "tools/logo_mark.h"

namespace {

using velmora::tools::DrawBoardMotif;

QImage MakeLogo() {
  QImage image(900, 133, QImage::Format_RGB32);
  QPainter p(&image);
  // The gradient runs along the image diagonal, from dark green at the top left to dark blue at
  // the bottom right.
  QLinearGradient background(0, 0, 900, 133);
  background.setColorAt(0, QColor(8, 40, 28));
  background.setColorAt(1, QColor(4, 18, 40));
  p.fillRect(image.rect(), background);
  // The motif fills pixels 20 to 250 across, and the text starts at 280 to clear it.
  DrawBoardMotif(p, QRectF(20, 14, 230, 105), 26);
  QFont title;
  title.setFamilies({"DejaVu Sans", "Sans Serif"});
  title.setPixelSize(64);
  title.setBold(true);
  title.setLetterSpacing(QFont::AbsoluteSpacing, 6);
  p.setFont(title);
  p.setPen(QColor(255, 255, 0));
  p.drawText(QRectF(280, 8, 600, 80), Qt::AlignLeft | Qt::AlignVCenter, "VELMORA");
  QFont subtitle = title;
  subtitle.setPixelSize(22);
  subtitle.setBold(false);
  subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 2);
  p.setFont(subtitle);
  p.setPen(QColor(192, 192, 192));
  p.drawText(QRectF(284, 86, 600, 36), Qt::AlignLeft | Qt::AlignVCenter,
             "Board viewer for in-circuit test");
  p.setPen(QPen(QColor(255, 0, 0), 2));
  // The red rule at y 84 lies between the title box (8 to 88) and the subtitle box (86 to 122).
  p.drawLine(QPointF(280, 84), QPointF(880, 84));
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_logo OUT_DIR\n");
    return 64;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  // The && skips the icon when the logo fails to save, and either failure gives exit status 1.
  const bool ok =
      MakeLogo().save(dir + "/logo.png") && velmora::tools::MakeIcon(64).save(dir + "/icon.png");
  return ok ? 0 : 1;
}
