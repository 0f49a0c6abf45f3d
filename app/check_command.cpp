/*
 * Runs the command-line board check. ParseCheckArguments turns the arguments into a CheckRequest.
 * RunCheck refuses a board that cannot be checked and a CSV path that would overwrite the board,
 * then reads and checks the board, writes the optional CSV and prints the summary and findings.
 * Every usage, read or write failure ends in exit code 2 with a message on err, and the findings
 * decide between 0 and 1.
 */
#include "app/check_command.h"

#include <QBuffer>
#include <QFileInfo>
#include <cmath>
#include <new>

#include "checks/board_checks.h"
#include "checks/findings_csv.h"
#include "jet/file_names.h"
#include "jet/jet_reader.h"
#include "model/board_file.h"

namespace velmora {

namespace {

// Always returns false, so callers can write return UsageError(...).
bool UsageError(const QString& reason, QString& error) {
  error = "velmora: " + reason + "\n" + CheckUsageLine();
  return false;
}

std::optional<double> Distance(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  // Rejects text that is not a number, NaN, infinity and negatives; 0 is allowed.
  if (!ok || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

bool WriteCsv(const QString& path, const std::vector<Finding>& findings, QString& error) {
  // The CSV is built in memory first, so ReplaceFile only ever gets complete data, and a failed
  // conversion never reaches the file.
  QBuffer csv;
  csv.open(QIODevice::WriteOnly);
  QString reason;
  if (!WriteFindingsCsv(csv, findings)) {
    reason = "the findings could not be put as CSV";
  } else if (ReplaceFile(path, csv.data(), reason)) {
    return true;
  }
  error = "'" + path + "': the report could not be written (" + reason + ")";
  return false;
}

QString Length(double boardDistance, const BoardUnits& units) {
  // A distance of 0 or less means that check was not run; otherwise the value is shown in the
  // reported unit with up to six significant digits and the unit's name.
  if (boardDistance <= 0) return "not checked";
  return QString::number(units.ToReported(boardDistance), 'g', 6) + " " + units.ReportedName();
}

void PrintReport(const QString& fileName, const CheckReport& report, QTextStream& out) {
  const BoardUnits& units = report.units;
  out << fileName << ": units " << (units.isKnown() ? units.ToText() : "unknown (board units)")
      << "; spacing " << Length(report.minSpacing, units) << ", edge "
      << Length(report.minEdge, units) << "\n";
  out << "nails: " << report.topNails + report.bottomNails << " (top " << report.topNails
      << ", bottom " << report.bottomNails << ")\n";
  for (const NailTypeCount& type : report.nailTypes) {
    out << "  type " << (type.type.isEmpty() ? "(none)" : type.type) << ": top " << type.top
        << ", bottom " << type.bottom << "\n";
  }
  out << "nets with pins: " << report.netsWithPins << ", with a nail " << report.coveredNets
      << "\n";
  out << "findings: " << report.Errors() << " errors, " << report.Warnings() << " warnings\n";
  QStringList counts;
  // Every check kind is listed in the enum's order, with zero counts included.
  for (int i = 0; i < kCheckKindCount; ++i) {
    counts << CheckName(CheckKind(i)) + " " + QString::number(report.Count(CheckKind(i)));
  }
  out << "  " << counts.join(", ") << "\n";
  for (const QString& note : report.notes) out << "note: " << note << "\n";
  for (const Finding& finding : report.findings) out << FindingText(finding, units) << "\n";
}

}  // namespace

QString CheckUsageLine() {
  return "usage: velmora --check FILE [--units mm|mil|inch|FACTOR] [--min-spacing D] "
         "[--min-edge D] [--rule TYPEA,TYPEB,D]... [--strict] [--csv OUT.csv]";
}

bool ParseCheckArguments(const QStringList& arguments, CheckRequest& request, QString& error) {
  // The first argument must be --check and the second the board path, not another option.
  if (arguments.value(0) != "--check" || arguments.size() < 2 || arguments[1].startsWith("--")) {
    return UsageError("--check wants the board FILE", error);
  }
  request.boardPath = arguments[1];
  QString units;
  std::optional<double> minSpacing;
  std::optional<double> minEdge;
  std::vector<TypeSpacingRule> typeRules;
  QStringList seen;
  for (qsizetype i = 2; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == "--strict") {
      request.strict = true;
      continue;
    }
    // Only --strict stands alone. Any other argument must be one of these options, so a bare word
    // counts as a second board file and an unknown --word as an unknown option.
    const bool takesValue = a == "--units" || a == "--min-spacing" || a == "--min-edge" ||
                            a == "--rule" || a == "--csv";
    if (!takesValue) {
      return UsageError(a.startsWith("--") ? "unknown option '" + a + "'"
                                           : "one board FILE only ('" + a + "' is another)",
                        error);
    }
    // A following argument that starts with -- is taken as a missing value, so no value can begin
    // with --.
    if (i + 1 >= arguments.size() || arguments[i + 1].startsWith("--")) {
      return UsageError(a + " wants a value", error);
    }
    // Every option but --rule may appear once; --rule may repeat, adding one type rule each time.
    if (a != "--rule" && seen.contains(a)) return UsageError(a + " is given twice", error);
    seen << a;
    const QString value = arguments[++i];
    if (a == "--units") {
      units = value;
    } else if (a == "--csv") {
      request.csvPath = value;
    } else if (a == "--rule") {
      const QStringList parts = value.split(',');
      // Example: "SIG,GND,1.9" gives 1.9. "SIG,GND" (two parts) or "SIG,GND,-1" (negative) gives
      // no minimum and a usage error.
      const std::optional<double> minimum = parts.size() == 3 ? Distance(parts[2]) : std::nullopt;
      if (!minimum || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty()) {
        return UsageError(
            "--rule wants TYPEA,TYPEB,D with D a distance of 0 or more, e.g. "
            "SIG,GND,1.9 ('" +
                value + "')",
            error);
      }
      typeRules.push_back({parts[0].trimmed(), parts[1].trimmed(), *minimum});
    } else {
      const std::optional<double> distance = Distance(value);
      if (!distance) {
        return UsageError(a + " wants a distance of 0 or more ('" + value + "')", error);
      }
      (a == "--min-spacing" ? minSpacing : minEdge) = distance;
    }
  }
  // Units are parsed after the loop, so their place on the line does not matter. Without --units,
  // request.units keeps its default.
  if (!units.isEmpty()) {
    QString reason;
    const std::optional<BoardUnits> parsed = BoardUnits::Parse(units, &reason);
    if (!parsed) return UsageError("--units: " + reason, error);
    request.units = *parsed;
  }
  // Every distance given is in the unit distances are reported in.
  request.rules = DefaultCheckRules(request.units);
  if (minSpacing) request.rules.minSpacing = minSpacing;
  if (minEdge) request.rules.minEdge = minEdge;
  request.rules.typeRules = std::move(typeRules);
  return true;
}

int RunCheck(const CheckRequest& request, QTextStream& out, QTextStream& err) {
  // A non-empty reason means the path cannot be checked; it is tested before anything is read or
  // written.
  if (const QString reason = FileKindReason(request.boardPath); !reason.isEmpty()) {
    err << "'" << request.boardPath << "' " << reason << "\n";
    return 2;
  }
  if (!request.csvPath.isEmpty()) {
    if (const std::optional<QString> refused =
            RefusedOutput(request.csvPath, request.boardPath,
                          "the report would overwrite the board file it checks")) {
      err << "'" << request.csvPath << "': " << *refused << "\n";
      return 2;
    }
  }
  CheckReport report;
  // A read failure and a lack of memory both end with code 2 before any CSV or report is written.
  try {
    const BoardFileData board = ReadBoardFile(request.boardPath);
    report = CheckBoard(board, request.rules, request.units);
  } catch (const BoardFileError& error) {
    err << error.message() << "\n";
    return 2;
  } catch (const std::bad_alloc&) {
    err << "'" << QFileInfo(request.boardPath).fileName()
        << "': the checks need more memory than is available\n";
    return 2;
  }
  // The report first: a reader of the printed lines that stops early leaves it whole.
  if (!request.csvPath.isEmpty()) {
    QString error;
    if (!WriteCsv(request.csvPath, report.findings, error)) {
      err << error << "\n";
      return 2;
    }
  }
  out.setEncoding(QStringConverter::Utf8);
  PrintReport(QFileInfo(request.boardPath).fileName(), report, out);
  out.flush();
  // Example: 0 errors and 2 warnings return 0, or 1 with --strict.
  const bool failed = report.Errors() > 0 || (request.strict && report.Warnings() > 0);
  return failed ? 1 : 0;
}

int RunCheckCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  CheckRequest request;
  QString error;
  if (!ParseCheckArguments(arguments, request, error)) {
    err << error << "\n";
    return 2;
  }
  return RunCheck(request, out, err);
}

}  // namespace velmora
