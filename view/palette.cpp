/*
 * Maps palette indexes to colours, and screen colours to paper colours by comparing them against
 * palette entries.
 */
#include "view/palette.h"

#include <array>

namespace velmora {

QRgb QBColor(int index) {
  static constexpr std::array<QRgb, 16> kPalette = {
      0xFF000000u, 0xFF000080u, 0xFF008000u, 0xFF008080u, 0xFF800000u, 0xFF800080u,
      0xFF808000u, 0xFFC0C0C0u, 0xFF808080u, 0xFF0000FFu, 0xFF00FF00u, 0xFF00FFFFu,
      0xFFFF0000u, 0xFFFF00FFu, 0xFFFFFF00u, 0xFFFFFFFFu,
  };
  // Masking the low four bits wraps any index, negative ones too, into 0..15.
  return kPalette[static_cast<unsigned>(index) & 15u];
}

QRgb PaperColor(QRgb screen) {
  if (screen == QBColor(15) || screen == QBColor(7)) return QBColor(0);
  for (const int bright : {10, 11, 13, 14}) {
    if (screen == QBColor(bright)) return QBColor(bright - 8);
  }
  return screen;
}

}  // namespace velmora
