/*
 * Builds filled-in pin, nail and part-box records in one call, so a test can set a BoardModel's
 * lists without reading a board file. A pin takes the colour it is given, white by default; nails
 * and boxes always come out white.
 */
#pragma once
// Board records for tests that build a model in memory, in their base colours unless told.

#include "model/board_model.h"

namespace velmora::test {

inline PinRecord PinAt(double x, double y, const QString& part, const QString& name,
                       const QString& net = {}, std::int16_t color = kQBWhite) {
  PinRecord pin;
  pin.x = x;
  pin.y = y;
  pin.part = part;
  pin.name = name;
  pin.net = net;
  pin.color = color;
  return pin;
}

inline NailRecord NailAt(double x, double y, const QString& name, const QString& net,
                         const QString& type = "T", const QString& grid = "A1") {
  NailRecord nail;
  nail.x = x;
  nail.y = y;
  // The name argument goes to the nail field and the net to netName.
  nail.nail = name;
  nail.type = type;
  nail.grid = grid;
  nail.netName = net;
  nail.color = kQBWhite;
  return nail;
}

inline PartBox BoxAt(double x1, double y1, double x2, double y2, const QString& name) {
  PartBox box;
  box.x1 = x1;
  box.y1 = y1;
  box.x2 = x2;
  box.y2 = y2;
  box.name = name;
  box.color = kQBWhite;
  return box;
}

}  // namespace velmora::test
