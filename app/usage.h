#pragma once
// The command line in one place: `--help` prints it and the man page is made from it at build
// time, so a new option is one row here and shows up in both.

#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

// One way to start the program, e.g. "velmora --dump-table FILE TABLE".
struct UsageForm {
  QString synopsis;
};

// One option or operand and what it does, e.g. {"--bottom", "with --export-png: ..."}.
struct UsageOption {
  QString name;
  QString help;
};

const std::vector<UsageForm>& UsageForms();
const std::vector<UsageOption>& UsageOptions();

// What the program does, in one sentence for the man page's NAME line.
QString UsageSummary();

// Said once after the options: the exit statuses.
QString UsageExitStatus();

// The text `velmora --help` prints, ending in a newline.
QString UsageText();

// "Velmora 1.1.0": what `velmora --version` prints.
QString VersionText();

// What is wrong with the arguments of a start of the window ("velmora [FILE]"), in a few words
// naming the culprit, or an empty text when nothing is; then file, when given, is the board
// named (after "--" a name is a file even when it starts with a dash), or empty.
QString BadWindowArguments(const QStringList& arguments, QString* file = nullptr);

}  // namespace velmora
