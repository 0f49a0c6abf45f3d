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

// Finds what the name names as the search panel would go to it: a stored name equal to it, or
// else equal but for letter case (a pin also as PART.PINNAME, as its label shows it). A name
// that matches nothing stored is given to the window's find of that kind as its answer (the
// input box for a part or a net, the first field of the find dialog for a pin or a nail), which
// also takes the part find's PART.PIN.PIN.
FindOutcome RunScriptedFind(BoardModel& model, const ScriptedFind& find);

// True when the find found nothing to show: it did not bring a hit into view, or it fitted a net
// that has no pin and no nail.
bool FindMissed(const BoardModel& model, const FindOutcome& outcome);

}  // namespace velmora
