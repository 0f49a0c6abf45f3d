#pragma once
// A find run without a window: the command line names what to find, and the find's one question
// is answered with that name, so the board ends up exactly as the window's find would leave it.

#include <QString>

#include "model/board_model.h"
#include "search/find_commands.h"

namespace velmora {

struct ScriptedFind {
  enum class Kind { None, Part, Pin, Nail, Net };
  Kind kind = Kind::None;
  QString name;  // as the user would type it into the find's question
};

// Runs the window's find of that kind, answering its question with the name: the input box for
// a part or a net, the first field of the find dialog for a pin or a nail (the others left as
// the dialog leaves them).
FindOutcome RunScriptedFind(BoardModel& model, const ScriptedFind& find);

// True when the find found nothing to show: it did not bring a hit into view, or it fitted a net
// that has no pin and no nail.
bool FindMissed(const BoardModel& model, const FindOutcome& outcome);

}  // namespace velmora
