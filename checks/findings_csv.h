#pragma once
// The findings as CSV, one row a finding under the header
// check,severity,name,side,x,y,other,distance,limit,detail: UTF-8, fields quoted as RFC 4180
// requires, coordinates and distances in the file's own units (y up, as stored) and numbers in
// their shortest exact form, so that a program reading it gets the file's values back.

#include <QIODevice>

#include "checks/board_checks.h"

namespace velmora {

inline constexpr char kFindingsCsvHeader[] =
    "check,severity,name,side,x,y,other,distance,limit,detail";

// Writes the header and the findings to device; false when the device refuses a write.
bool WriteFindingsCsv(QIODevice& device, const std::vector<Finding>& findings);

}  // namespace velmora
