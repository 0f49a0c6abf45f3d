/*
 * Translates a key press into one of the view and find commands, or into None.
 */
#include "interaction/key_map.h"

namespace velmora {

KeyCommand CommandForKey(int key, Qt::KeyboardModifiers modifiers) {
  // Shift is not tested here, and Qt reports a letter by the same key code with or without Shift
  // or Caps Lock.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    return KeyCommand::None;
  }
  const bool keypad = modifiers & Qt::KeypadModifier;
  switch (key) {
    case Qt::Key_Left: return KeyCommand::PanLeftKey;
    case Qt::Key_Up: return KeyCommand::PanUpKey;
    case Qt::Key_Right: return KeyCommand::PanRightKey;
    case Qt::Key_Down: return KeyCommand::PanDownKey;
    // The "=" key, which carries "+" with Shift; the keypad's plus is another key.
    case Qt::Key_Equal:
    // The keypad's plus and minus also arrive as these codes, but with the keypad modifier set.
    case Qt::Key_Plus: return keypad ? KeyCommand::None : KeyCommand::ZoomIn;
    case Qt::Key_Minus:
    // Underscore is the minus key pressed with Shift.
    case Qt::Key_Underscore: return keypad ? KeyCommand::None : KeyCommand::ZoomOut;
    case Qt::Key_Space: return KeyCommand::Turn;
    case Qt::Key_P: return KeyCommand::FindPin;
    case Qt::Key_C: return KeyCommand::FindComponent;
    case Qt::Key_N: return KeyCommand::FindNet;
    case Qt::Key_A: return KeyCommand::FindNail;
    case Qt::Key_Z: return KeyCommand::ZoomPerfect;
    case Qt::Key_F3: return KeyCommand::ToggleNavigator;
    default: return KeyCommand::None;
  }
}

}  // namespace velmora
