#pragma once
// One key for every view and find command, whichever control has the focus.

#include <Qt>

namespace velmora {

enum class KeyCommand {
  None,
  PanLeftKey,   // the board moves right by a tenth of the canvas
  PanUpKey,     // the board moves down
  PanRightKey,  // the board moves left
  PanDownKey,   // the board moves up
  ZoomIn,
  ZoomOut,
  Turn,
  FindPin,
  FindComponent,
  FindNet,
  FindNail,
  ZoomPerfect,
  ToggleNavigator,
};

// The command of a key press. Shift and Caps Lock make no difference; the keypad's plus and
// minus are not mapped; a key held with Ctrl or Alt is left to the menus and their shortcuts.
KeyCommand CommandForKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace velmora
