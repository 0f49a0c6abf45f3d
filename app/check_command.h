#pragma once
// "velmora --check FILE [--units U] [--min-spacing D] [--min-edge D] [--rule A,B,D]... [--strict]
// [--csv OUT.csv]": the fixture checks of a board on the command line, Qt Core only.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "checks/check_rules.h"

namespace velmora {

struct CheckRequest {
  QString boardPath;
  QString csvPath;  // empty: no CSV
  BoardUnits units;
  CheckRules rules;  // in units' reported unit, or board units when units are unknown
  bool strict = false;
};

// The one-line usage of the check, told with every usage error.
QString CheckUsageLine();

// Parses the whole command line of a check (starting "--check FILE"); false with a message and
// the usage line in error on bad usage.
bool ParseCheckArguments(const QStringList& arguments, CheckRequest& request, QString& error);

// Reads the board, writes the CSV and prints the counts and the findings to out. Returns 0 when
// there is no error (and, when strict, no warning), 1 when there is, 2 when the board cannot be
// read or the CSV cannot be written, with the reason on err.
int RunCheck(const CheckRequest& request, QTextStream& out, QTextStream& err);

// Parses and runs: what main calls.
int RunCheckCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace velmora
