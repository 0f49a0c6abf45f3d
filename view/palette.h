#pragma once
// The sixteen colours of the classic PC text-mode palette, indexed as the board records' color
// fields are.

#include <QColor>
#include <cstdint>

namespace velmora {

// Palette index to colour; indexes outside 0..15 wrap, as a colour field can never be invalid.
QRgb QBColor(int index);

// The outline's fixed colour.
constexpr QRgb kOutlineColor = 0xFFFF0000u;

// Paper is white, and a board's colours are made for a black screen: the paper palette keeps
// every colour's hue but makes it readable on white.
//   white (15) and the light grey of pins and parts (7)      -> black
//   bright green, cyan, magenta and yellow (10, 11, 13, 14)   -> their dark halves (2, 3, 5, 6)
//   every other colour (black, the dark ones, grey, red, blue) -> unchanged
// The canvas's yellow text thus prints dark yellow and the red outline stays red.
QRgb PaperColor(QRgb screen);

// The ground a printed board lies on.
constexpr QRgb kPaperBackColor = 0xFFFFFFFFu;

}  // namespace velmora
