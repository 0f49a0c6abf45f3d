/*
 * Fits a board file's rows to a canvas and swaps the result into the model. FitBoard runs Fit,
 * which takes a whole-number scale from the canvas direction the outline fills first and
 * multiplies every coordinate by it, negating y for outline, pins and nails. Fit also widens part
 * boxes by a margin and refuses any board it cannot show with BoardFileError; running out of
 * memory is reported the same way. ReplaceBoard then moves the fitted lists and view state into a
 * BoardModel and leaves its draw settings alone.
 */
#include "model/board_loader.h"

#include <cmath>
#include <new>

#include "model/numbers.h"

namespace velmora {

namespace {

[[noreturn]] void Refuse(const QString& fileName, const QString& why) {
  throw BoardFileError(QString("'%1': %2").arg(fileName, why));
}

LoadedBoard Fit(const BoardFileData& data, float canvasWidth, float canvasHeight,
                const DrawSettings& settings, const QString& fileName) {
  LoadedBoard board;
  const double extentX = data.xmax - data.xmin;
  const double extentY = data.ymax - data.ymin;
  if (extentX == 0) Refuse(fileName, "the board outline has no width (all its x are equal)");
  if (extentY == 0) Refuse(fileName, "the board outline has no height (all its y are equal)");
  const double w = canvasWidth;
  const double h = canvasHeight;
  // The smaller ratio fits; on a tie the height's is taken.
  const double ratio = h / extentY > w / extentX ? w / extentX : h / extentY;
  // A ratio beyond 32 bits, as from a tiny outline, gives nullopt; a ratio at or below 0.5 rounds
  // to 0.
  const std::optional<std::int32_t> fitting = RoundToInt32(ratio);
  if (!fitting || !std::isfinite(ratio)) {
    Refuse(fileName, "the board outline is too small to be shown at a whole scale");
  }
  if (*fitting == 0) {
    Refuse(fileName, "the board outline is too large to be shown at a whole scale");
  }
  // The extents are the board lengths the full canvas spans at the fitting ratio; in the example
  // above they are 100 and 75.
  board.boardExtentX = w / *fitting;
  board.boardExtentY = h / *fitting;
  // The scale leaves a tenth of the canvas free: 144 * 0.9 = 129.6 rounds to 130.
  board.scale = static_cast<std::int32_t>(RoundHalfEven(*fitting * 0.9));
  if (board.scale == 0) {
    Refuse(fileName, "the board outline is too large to be shown at a whole scale");
  }
  const double s = board.scale;
  // The reference point is the outline's centre in canvas units, taken before any y is negated.
  board.boardRefX = s * ((data.xmin + data.xmax) / 2);
  board.boardRefY = s * ((data.ymin + data.ymax) / 2);

  board.outline.reserve(data.layout.size());
  for (const OutlineRow& row : data.layout) board.outline.push_back({row.x * s, -row.y * s, row.r});

  const auto pins = [&](const std::vector<PinRow>& rows, std::vector<PinRecord>& records) {
    records.reserve(rows.size());
    for (const PinRow& row : rows) {
      records.push_back(PinRecord{row.x * s, -row.y * s, row.pin, row.name, row.part, row.layer,
                                  row.net, settings.pinColor});
    }
  };
  pins(data.topPins, board.topPins);
  pins(data.bottomPins, board.bottomPins);

  // The box reaches a margin of partBoxFactor pin radii beyond the outermost pin centres.
  const double d = static_cast<double>(settings.partBoxFactor) * s / settings.pinSize;
  const auto parts = [&](const std::vector<PartGroup>& groups, std::vector<PartBox>& boxes) {
    boxes.reserve(groups.size());
    for (const PartGroup& g : groups) {
      boxes.push_back(PartBox{g.x1 * s - d, g.y1 * s - d, g.x2 * s + d, g.y2 * s + d, g.name,
                              settings.partColor});
    }
  };
  parts(data.topParts, board.topParts);
  parts(data.bottomParts, board.bottomParts);

  const auto nails = [&](const std::vector<NailRow>& rows, std::vector<NailRecord>& records) {
    records.reserve(rows.size());
    for (const NailRow& row : rows) {
      records.push_back(NailRecord{row.x * s, -row.y * s, row.nail, row.type, row.grid, row.netName,
                                   settings.pinColor});
    }
  };
  nails(data.bottomNails, board.bottomNails);
  nails(data.topNails, board.topNails);
  bool finite = true;
  // x + y is finite only when both x and y are, so one test covers a pair; a coordinate that
  // overflows when multiplied by the scale, or a NaN from the file, fails it.
  ForEachPoint(board, [&finite](double& x, double& y) { finite &= std::isfinite(x + y); });
  if (!finite) Refuse(fileName, "some coordinates lie too far off the board to be shown");
  return board;
}

}  // namespace

LoadedBoard FitBoard(const BoardFileData& data, float canvasWidth, float canvasHeight,
                     const DrawSettings& settings, const QString& fileName) {
  try {
    return Fit(data, canvasWidth, canvasHeight, settings, fileName);
  } catch (const std::bad_alloc&) {
    Refuse(fileName, "the board needs more memory than is available");
  }
}

void ReplaceBoard(BoardModel& model, LoadedBoard&& board) {
  // These are slice assignments: the lists are moved, the view state is copied, and the model's
  // DrawSettings base is not touched.
  static_cast<BoardLists&>(model) = std::move(static_cast<BoardLists&>(board));
  static_cast<ViewState&>(model) = static_cast<const ViewState&>(board);
  // Set after the copy, because the copy brings over the loaded board's default of false.
  model.showingTop = true;
  // Indexes into the old lists mean nothing in the new ones.
  static_cast<HighlightLists&>(model) = HighlightLists();
}

}  // namespace velmora
