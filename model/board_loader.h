#pragma once
// Turns a board file's rows into canvas records fitted to a canvas: the scale at which the board
// fills 90 % of the canvas in its tighter direction, every coordinate multiplied by it. A board
// is read and fitted whole before it replaces the one shown, so a failure loses nothing.

#include <QString>

#include "model/board_file.h"
#include "model/board_model.h"

namespace velmora {

// The lists in canvas units and where they sit: the reference point before centring, the extents
// in board units that the canvas shows at the fitting scale.
struct LoadedBoard : BoardLists, ViewState {};

// Fits the board to a canvas of the given size (twips), drawn with the given settings (pin size,
// part-box margin, colours). Throws BoardFileError naming fileName when the outline has no width
// or height, or when the board cannot be shown at a whole scale.
LoadedBoard FitBoard(const BoardFileData& data, float canvasWidth, float canvasHeight,
                     const DrawSettings& settings, const QString& fileName);

// Puts a loaded board in place of the model's: all seven lists, scale, reference point and
// extents; the top side shown; no highlight left over from the board before.
void ReplaceBoard(BoardModel& model, LoadedBoard&& board);

}  // namespace velmora
