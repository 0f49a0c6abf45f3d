#pragma once
// The board's outline as segments (the layout rows in stored order, closed), banded by height so
// that a nail is measured against the few segments near its own height.

#include <cstdint>
#include <vector>

#include "model/board_file.h"

namespace velmora {

struct EdgeDistance {
  bool tooNear = false;
  bool outside = false;  // off the board: the distance is then not given (NaN)
  double distance = 0;
};

class BoardEdge {
 public:
  // minimum in board units, positive.
  BoardEdge(const std::vector<OutlineRow>& layout, double minimum);

  EdgeDistance Near(double x, double y) const;

 private:
  struct Segment {
    double x1, y1, x2, y2;
  };

  int BandOf(double y) const;

  std::vector<Segment> segments_;
  std::vector<std::uint32_t> bandStart_;  // bands_ + 1 offsets into bandSegments_
  std::vector<std::uint32_t> bandSegments_;
  double minimum_ = 0;
  double bottom_ = 0;  // where the first band starts
  double bandHeight_ = 1;
  int bands_ = 1;
  bool hasInside_ = false;
};

}  // namespace velmora
