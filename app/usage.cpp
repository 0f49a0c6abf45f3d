#include "app/usage.h"

namespace velmora {

const std::vector<UsageForm>& UsageForms() {
  static const std::vector<UsageForm> forms = {
      {"velmora [FILE]"},
      {"velmora --export-png OUT.png [--bottom] [--size WxH] FILE"},
      {"velmora --dump-table FILE TABLE"},
      {"velmora --help | --version"},
  };
  return forms;
}

const std::vector<UsageOption>& UsageOptions() {
  static const std::vector<UsageOption> options = {
      {"FILE", "the board file (a .vz Jet database) to open at start"},
      {"--export-png OUT.png",
       "draw FILE as the window shows it right after opening, without a window, into OUT.png"},
      {"--bottom", "with --export-png: draw the bottom side instead of the top"},
      {"--size WxH",
       "with --export-png: canvas size in pixels, at least 16 each (default 1920x1080)"},
      {"--dump-table FILE TABLE", "write one table of a Jet file as CSV to standard output"},
      {"--help", "print this usage and exit"},
      {"--version", "print the program's name and version and exit"},
  };
  return options;
}

QString UsageSummary() {
  return "printed-circuit-board viewer for bed-of-nails in-circuit testing";
}

QString UsageExitStatus() {
  return "0 on success; 2 on bad usage or when a file cannot be read, with the reason on "
         "standard error.";
}

QString UsageText() {
  QString text;
  for (std::size_t i = 0; i < UsageForms().size(); ++i) {
    text += (i == 0 ? "Usage: " : "       ") + UsageForms()[i].synopsis + "\n";
  }
  text += "\nOptions:\n";
  int width = 0;
  for (const UsageOption& option : UsageOptions()) width = std::max(width, int(option.name.size()));
  for (const UsageOption& option : UsageOptions()) {
    text += "  " + option.name.leftJustified(width + 2) + option.help + "\n";
  }
  text += "\nExit status: " + UsageExitStatus() + "\n";
  return text;
}

QString VersionText() { return QStringLiteral(VELMORA_TITLE " " VELMORA_VERSION); }

}  // namespace velmora
