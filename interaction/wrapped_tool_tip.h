#pragma once
// The whole text of a label cut short, as a tooltip that fits on the screen: a tooltip shows
// plain text one line a paragraph, and a long path would run far off the screen's edge.

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

namespace velmora {

// text broken into lines no wider than width in font, at a space where there is one and anywhere
// else; the line feeds of text stay, and removing the added ones gives text back.
inline QString WrapToWidth(const QString& text, const QFont& font, int width) {
  QStringList lines;
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (const QString& paragraph : text.split('\n')) {
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
  }
  return lines.join('\n');
}

// text as widget's tooltip, in lines that fit the screen the widget is on, frame included.
inline QString WrappedToolTip(const QString& text, const QWidget& widget) {
  const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
  const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
  const int frame =
      widget.style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, &widget);
  // The tooltip's frame and its margin of one pixel more, on both sides.
  const int room = screenWidth - 2 * (2 * frame + 1);
  return WrapToWidth(text, QToolTip::font(), std::max(room, 1));
}

}  // namespace velmora
