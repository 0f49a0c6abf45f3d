#pragma once
// What lies under the pointer: picks mark the records they find by colour, list them in the
// highlight lists and describe them for the status bar. The highlight lists are the one record
// of what is off its base colour, so clearing touches only what was listed.

#include <QString>
#include <optional>

#include "interaction/pick_index.h"
#include "model/board_model.h"

namespace velmora {

// Status-bar texts.
QString PinStatusText(const PinRecord& pin);
QString NailStatusText(const NailRecord& nail);
QString PartStatusText(const PartBox& part);

// Gives every listed pin and nail (both sides) its base colour and empties the four lists.
// Entries beyond the end of their list are skipped.
void ClearPinNailHighlights(BoardModel& model);
// The same for the two part lists.
void ClearPartHighlights(BoardModel& model);
void ClearAllHighlights(BoardModel& model);

// Clears every highlight, then marks the first pin and the first nail of the side shown whose
// hit square (half-size scale / pinSize) strictly contains the point (x, y), in twips.
// Returns the new status text, the nail's when both were hit; nullopt when nothing was hit.
// With an index of the board, only the records near the point are looked at; the outcome is the
// same.
std::optional<QString> PickPinAndNail(BoardModel& model, float x, float y,
                                      PickIndex* index = nullptr);

// Screen pixels within which a click that hits no pin or nail takes the nearest one.
constexpr double kNearPickPixels = 4;

// PickPinAndNail; where that hits nothing, the nearest pin and the nearest nail of the side shown
// whose centres lie within radius twips of (x, y), marked and described as a hit is. Of a pin and
// a nail only the nearer is taken (both at equal distance); among equals the lower index.
std::optional<QString> PickPinAndNailNear(BoardModel& model, float x, float y, double radius,
                                          PickIndex* index = nullptr);

// Marks the first part box of the side shown that strictly contains the point, after
// clearing the part highlights; nothing changes when no box contains it.
std::optional<QString> PickPart(BoardModel& model, float x, float y);

// True when a pick marked a pin or nail of either side.
bool AnyPinOrNailListed(const BoardModel& model);
// True when a nail of either side is listed.
bool AnyNailListed(const BoardModel& model);

}  // namespace velmora
