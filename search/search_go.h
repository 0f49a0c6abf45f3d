#pragma once
// Going to a search entry: runs the seed's find of the entry's kind with the entry's name as the
// answer, so the colours, the side and the view are the ones that find gives. Names that find
// cannot reach (it upper-cases what it is given) are marked directly with the same colours.

#include "model/board_model.h"
#include "search/find_commands.h"
#include "search/search_index.h"

namespace velmora {

FindOutcome GoToEntry(BoardModel& model, const SearchEntry& entry);

}  // namespace velmora
