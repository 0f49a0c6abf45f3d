/*
 * Holds the command-line text: the synopsis forms, the options with their help, the summary and
 * the exit status, which UsageText joins into the help page. BadWindowArguments checks the
 * arguments of a plain window start. It accepts at most one file and no options, and it returns an
 * empty string when they pass.
 */
#include "app/usage.h"

namespace velmora {

const std::vector<UsageForm>& UsageForms() {
  // Built once on first call and returned by reference for the rest of the run.
  static const std::vector<UsageForm> forms = {
      {"velmora [FILE]"},
      {"velmora --export OUT.(png|svg|pdf) [--bottom] [--size WxH] [--show-names] [--no-mark] "
       "[--find-part NAME | --find-pin PART.PIN | --find-nail NAME | --find-net NAME] FILE"},
      {"velmora --dump-table FILE TABLE"},
      {"velmora --check FILE [--units mm|mil|inch|FACTOR] [--min-spacing D] [--min-edge D] "
       "[--rule TYPEA,TYPEB,D]... [--strict] [--csv OUT.csv]"},
      {"velmora -h | --help | -v | --version"},
  };
  return forms;
}

const std::vector<UsageOption>& UsageOptions() {
  // The order here is the order the help page lists the options in.
  static const std::vector<UsageOption> options = {
      {"FILE", "the board file (a .vz Jet database) to open at start"},
      {"--export OUT",
       "draw FILE as the window shows it after opening (and after the find, if one is given), "
       "without a window, into OUT: a PNG at the canvas's pixels, or SVG or PDF as vectors, by "
       "OUT's suffix"},
      {"--export-png OUT", "the same as --export, always writing a PNG"},
      {"--bottom", "with --export: draw the bottom side instead of the top"},
      {"--size WxH", "with --export: canvas size in pixels, 16 to 16384 each (default 1920x1080)"},
      {"--show-names", "with --export: show every part's name, as the Show part Name box does"},
      {"--no-mark", "with --export: no ring round what the find found"},
      {"--find-part NAME", "with --export: find the part as Find Component(Part) does"},
      {"--find-pin PART.PIN",
       "with --export: find the pin, named PART.NUMBER or PART.PINNAME, as Find Pin does"},
      {"--find-nail NAME", "with --export: find the nail as Find Nail does"},
      {"--find-net NAME",
       "with --export: highlight the net and fit the board as Find Net does; one find at a time"},
      {"--dump-table FILE TABLE", "write one table of a Jet file as CSV to standard output"},
      {"--check FILE",
       "check the fixture of FILE: nets without a nail, nets with several, nails without a pin or "
       "a net, doubled nails, nail names used twice, nails too close together or to the board's "
       "edge; prints the counts and one line a finding"},
      {"--units U",
       "with --check: what the board's coordinates are in: mm, mil, inch, or a FACTOR of "
       "millimetres per board unit; distances are then given and told in mm, mil or inch (mm for "
       "a FACTOR), else in the board's own units"},
      {"--min-spacing D",
       "with --check: the least distance between the centres of two nails on one side (default "
       "100 mil when the units are known, none when not)"},
      {"--min-edge D",
       "with --check: the least distance from a nail's centre to the board's outline (default "
       "100 mil when the units are known, none when not)"},
      {"--rule TYPEA,TYPEB,D",
       "with --check: the least distance between a nail of type TYPEA and one of TYPEB, in "
       "either order, in place of --min-spacing; may be given again for other types"},
      {"--strict", "with --check: warnings fail the check too"},
      {"--csv OUT.csv",
       "with --check: also write the findings as CSV (check,severity,name,side,x,y,other,"
       "distance,limit,detail) in the file's own units"},
      {"-h, --help", "print this usage and exit"},
      {"-v, --version", "print the program's name and version and exit"},
  };
  return options;
}

QString UsageSummary() {
  return "printed-circuit-board viewer for bed-of-nails in-circuit testing";
}

QString UsageExitStatus() {
  return "0 on success; 1 when the find of an export finds nothing (not found: NAME), or when "
         "a check finds an error (with --strict, a warning too); 2 on "
         "bad usage or when a file cannot be read or written, with the reason on standard error. "
         "A failed export leaves no output file.";
}

QString UsageText() {
  QString text;
  for (std::size_t i = 0; i < UsageForms().size(); ++i) {
    // The first form follows "Usage: " and the others are indented by seven spaces so that all of
    // them line up.
    text += (i == 0 ? "Usage: " : "       ") + UsageForms()[i].synopsis + "\n";
  }
  text += "\nOptions:\n";
  int width = 0;
  // The longest name, "--dump-table FILE TABLE" with 23 characters, sets the width, so each name
  // is padded to 25 and every help text starts in one column.
  for (const UsageOption& option : UsageOptions()) width = std::max(width, int(option.name.size()));
  for (const UsageOption& option : UsageOptions()) {
    // For example, "-h, --help" (10 characters) gets 15 spaces after it.
    text += "  " + option.name.leftJustified(width + 2) + option.help + "\n";
  }
  text += "\nExit status: " + UsageExitStatus() + "\n";
  return text;
}

QString VersionText() { return QStringLiteral(VELMORA_TITLE " " VELMORA_VERSION); }

// file may be null. When there are no files it is set to an empty string, because value(0) of an
// empty list gives one.
QString BadWindowArguments(const QStringList& arguments, QString* file) {
  QStringList files = arguments;
  // A leading "--" makes every argument after it a file, even one starting with "-". A "--" found
  // later counts as an unknown option.
  if (files.value(0) == "--") {
    files.removeFirst();
  } else {
    for (const QString& argument : arguments) {
      // A lone "-" is taken as a file name, not as an option.
      if (!argument.startsWith('-') || argument.size() == 1) continue;
      // These options are refused here with a message saying they must be given alone.
      if (QStringList{"-h", "--help", "-v", "--version"}.contains(argument)) {
        return "'" + argument + "' stands alone";
      }
      // The first argument that looks like an option ends the check.
      return "unknown option '" + argument + "'";
    }
  }
  // For example, two files give "one board FILE at most, not 2".
  if (files.size() > 1) return "one board FILE at most, not " + QString::number(files.size());
  if (file) *file = files.value(0);
  return {};
}

}  // namespace velmora
