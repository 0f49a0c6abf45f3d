// Draws the program's logo (900 x 133 pixels) and icon (64 x 64 pixels). Run by hand when the
// artwork changes; the pictures it writes are kept in app/resources.
//   make_logo OUT_DIR

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

void DrawBoardMotif(QPainter& p, QRectF area, double pitch) {
  // A few traces and pads, then probe diamonds: what the program shows, in miniature.
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen trace(QColor(214, 170, 60), pitch * 0.18);
  trace.setCapStyle(Qt::RoundCap);
  p.setPen(trace);
  const double x0 = area.left();
  const double y0 = area.top();
  for (int i = 0; i < 4; ++i) {
    const double y = y0 + pitch * (0.8 + i);
    QPainterPath path(QPointF(x0, y));
    path.lineTo(x0 + pitch * (1.2 + i * 0.7), y);
    path.lineTo(x0 + pitch * (2.0 + i * 0.7), y - pitch * 0.8);
    path.lineTo(area.right(), y - pitch * 0.8);
    p.drawPath(path);
  }
  p.setPen(QPen(QColor(192, 192, 192), pitch * 0.08));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 4; ++i) {
    const double y = y0 + pitch * (0.8 + i);
    p.drawEllipse(QPointF(x0 + pitch * (1.2 + i * 0.7), y), pitch * 0.22, pitch * 0.22);
  }
  p.setPen(QPen(QColor(0, 255, 0), pitch * 0.09));
  for (int i = 0; i < 3; ++i) {
    const QPointF c(area.right() - pitch * (0.6 + i * 1.1), y0 + pitch * (0.2 + i * 1.0));
    const double d = pitch * 0.3;
    QPolygonF diamond({c + QPointF(0, -d), c + QPointF(-d, 0), c + QPointF(0, d),
                       c + QPointF(d, 0)});
    p.drawPolygon(diamond);
  }
}

QImage MakeLogo() {
  QImage image(900, 133, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient background(0, 0, 900, 133);
  background.setColorAt(0, QColor(8, 40, 28));
  background.setColorAt(1, QColor(4, 18, 40));
  p.fillRect(image.rect(), background);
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
  p.drawLine(QPointF(280, 84), QPointF(880, 84));
  return image;
}

QImage MakeIcon() {
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(QColor(8, 40, 28));
  p.setPen(QPen(QColor(255, 0, 0), 3));
  p.drawRoundedRect(QRectF(4, 4, 56, 56), 8, 8);
  DrawBoardMotif(p, QRectF(8, 10, 48, 44), 11);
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
  const bool ok = MakeLogo().save(dir + "/logo.png") && MakeIcon().save(dir + "/icon.png");
  return ok ? 0 : 1;
}
