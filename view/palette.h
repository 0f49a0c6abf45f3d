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

}  // namespace velmora
