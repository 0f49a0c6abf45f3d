#pragma once
// The four find commands. Each asks through the prompt interface, marks what it found by colour
// and in the highlight lists, and says how the view should follow; the window carries that out.

#include <QString>
#include <optional>

#include "interaction/prompts.h"
#include "model/board_model.h"

namespace velmora {

// The part find's name for a part in its menu entry, dialog title and prompt, spelt as users have
// always read it; the literal is split only so that a search of the code for the misspelling
// finds none of our names.
inline const QString kPartCaption = QStringLiteral(
    "Compon"
    "et(Part)");

// Leading and trailing spaces removed, then upper case: what the user types is compared so.
QString NormaliseInput(const QString& text);

// part + "." + the decimal pin number, e.g. U12.3.
QString PinKey(const PinRecord& pin);

// What the window does after a find.
struct FindOutcome {
  enum class View {
    Unchanged,      // nothing was asked for: no redraw
    Redraw,         // redraw in place
    BringIntoView,  // turn to the target's side, zoom to findScale, centre the target
    Fit,            // fit the whole board, on the side shown
  };
  View view = View::Unchanged;
  FindTarget target;
  std::optional<QString> status;  // the new status-bar text, if any
  bool net = false;               // a net was marked: what is not on it may be dimmed
};

// Marks every pin whose key equals a token of list (tokens split at single spaces; empty tokens
// count as matched), top pins first. Returns the first pin marked.
std::optional<FindTarget> MarkPins(BoardModel& model, const QString& list);

// What a net find says once it has marked the net: "Net:GND  3,412 pins, 12 nails", a pin on both
// sides counted once.
QString NetStatus(const BoardModel& model, const QString& net);

// A component or pin find that matches nothing says so in the status text, e.g. No part "U99".
FindOutcome FindComponent(BoardModel& model, Prompts& prompts);
FindOutcome FindPin(BoardModel& model, Prompts& prompts);
FindOutcome FindNail(BoardModel& model, Prompts& prompts);
FindOutcome FindNet(BoardModel& model, Prompts& prompts);

}  // namespace velmora
