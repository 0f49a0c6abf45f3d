/*
 * Builds the fixed key help dialog from two constant tables: one label per kLines entry at that
 * entry's top, and one sunken rule per kSeparators value. It ends with a Close button that accepts
 * the dialog. The labels are pushed into labels in table order, so index 0 is the topmost caption.
 */
#include "app/keys_window.h"

#include <QFrame>

namespace velmora {

namespace {

// One caption of the help page and the vertical position at which it is placed.
struct HelpLine {
  int top;
  const char16_t* caption;
};

constexpr HelpLine kLines[] = {
    {240,
     u"Find Compon"
     "et--------[C]"},  // spelt as users know it
    {600, u"Find Nail------------------[A]"},
    {960, u"Find Pin-------------------[P]"},
    {1320, u"Find Net------------------[N]"},
    {1920, u"Zoom in -----------------[=] (Double clike left mouse)"},
    {2280, u"Zoom Out---------------[-] (Double clike left mouse)"},
    {2640, u"Zoom Perfect---------[Z]"},
    {3000, u"Zoom Customer------Right mouse drag box"},
    {3360, u"Drig View----------------Left mouse drag"},
    {3720, u"Turn ----------------------[ ](Space)"},
    {4320, u"Move Wiew window ---------[\u2190,\u2191,\u2192,\u2193]"},
    {5040, u"Help  --------------------[F1]"},
    {5400, u"Open/Close navigator----------[F3]"},
};

// The vertical positions of the three rules that separate the groups of captions.
constexpr int kSeparators[] = {1680, 4080, 4800};

}  // namespace

KeysWindow::KeysWindow(double twipsPerPixel, QWidget* parent)
    : FixedDialog(twipsPerPixel, 4935, 6510, "Help", parent) {
  for (const HelpLine& line : kLines) {
    // The captions are UTF-16 literals, so fromUtf16 keeps characters such as the arrows.
    auto* label = new QLabel(QString::fromUtf16(line.caption), this);
    // The width 4935 - 840 - 120 = 3975 runs from the left edge at 840 to 120 short of the
    // dialog's 4935 width.
    Place(label, 840, line.top, 4935 - 840 - 120, 255);
    FitToText(label);
    labels.push_back(label);
  }
  // Etched separators: a dark line with a light one just below it.
  for (const int top : kSeparators) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The rule is sized from width(), the dialog's actual width, and not through Place; the +1
    // adds one pixel to the height.
    line->setGeometry(Px(120), Px(top), width() - Px(240), Px(35) + 1);
  }
  closeButton = new QPushButton("&Close", this);
  Place(closeButton, 1080, 5880, 2175, 375);
  closeButton->setDefault(true);
  // Close has no slot of its own: a click accepts the dialog directly.
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace velmora
