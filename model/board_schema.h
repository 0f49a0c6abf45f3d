#pragma once
// The board file's three tables as stored: table and column names, written once here for the
// board file reader and for everything that writes boards, the columns' types, and the rows that
// tests, tools and the demo board write (model/board_writer.h writes them).

#include <QString>
#include <vector>

#include "jet/jet_reader.h"

namespace velmora {

namespace board {

inline constexpr char kLayoutTable[] = "layout";
inline constexpr char kLayoutX[] = "x";
inline constexpr char kLayoutY[] = "y";
inline constexpr char kLayoutR[] = "r";

inline constexpr char kPinTable[] = "pin";
inline constexpr char kPinX[] = "X";
inline constexpr char kPinY[] = "Y";
inline constexpr char kPinNumber[] = "Pin";
inline constexpr char kPinLayer[] = "Layer";
inline constexpr char kPinName[] = "Name";
inline constexpr char kPinNet[] = "Net";
inline constexpr char kPinPart[] = "Part";
inline constexpr char kPinSide[] = "tb";

inline constexpr char kNailTable[] = "Nail";
inline constexpr char kNailX[] = "X";
inline constexpr char kNailY[] = "Y";
inline constexpr char kNailName[] = "Nail";
inline constexpr char kNailType[] = "Type";
inline constexpr char kNailGrid[] = "Grid";
inline constexpr char kNailNet[] = "NetName";
inline constexpr char kNailSide[] = "tb";

// Values of the tb columns: the side a part or a nail is on.
inline constexpr char kTopSide[] = "(T)";
inline constexpr char kBottomSide[] = "(B)";

// A column as boards store it; maxLength counts the characters of a text column.
struct ColumnSpec {
  const char* name;
  JetType type;
  int maxLength;
};

// Columns in stored order.
// clang-format off
inline constexpr ColumnSpec kLayoutColumns[] = {
    {kLayoutX, JetType::kDouble, 0},
    {kLayoutY, JetType::kDouble, 0},
    {kLayoutR, JetType::kDouble, 0}};
inline constexpr ColumnSpec kPinColumns[] = {
    {kPinX,      JetType::kDouble, 0},
    {kPinY,      JetType::kDouble, 0},
    {kPinNumber, JetType::kInt16,  0},
    {kPinLayer,  JetType::kInt16,  0},
    {kPinName,   JetType::kText,   50},
    {kPinNet,    JetType::kText,   100},
    {kPinPart,   JetType::kText,   50},
    {kPinSide,   JetType::kText,   10}};
inline constexpr ColumnSpec kNailColumns[] = {
    {kNailX,    JetType::kDouble, 0},
    {kNailY,    JetType::kDouble, 0},
    {kNailName, JetType::kText,   50},
    {kNailType, JetType::kText,   50},
    {kNailGrid, JetType::kText,   50},
    {kNailNet,  JetType::kText,   100},
    {kNailSide, JetType::kText,   10}};
// clang-format on

}  // namespace board

// Rows of the three tables as they are written, fields in stored column order.

struct BoardOutlineRow {
  double x = 0;
  double y = 0;
  double r = 0;
};

struct BoardPinRow {
  double x = 0;
  double y = 0;
  int pin = 0;
  int layer = 0;  // 1 top, 2 bottom, 0 both
  QString name;
  QString net;
  QString part;
  QString tb;  // "(T)" or "(B)"
};

struct BoardNailRow {
  double x = 0;
  double y = 0;
  QString nail;
  QString type;
  QString grid;
  QString netName;
  QString tb;  // "(T)" or "(B)"
};

}  // namespace velmora
