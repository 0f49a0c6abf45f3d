// Writes the man page velmora(1) from the usage text that `velmora --help` prints, so the two
// cannot disagree:
//   make_man_page OUT.1 DATE

#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "app/usage.h"

namespace {

// Roff reads a backslash as an escape, a plain '-' as a hyphen that may break, and a leading '.'
// or '\'' as a request.
QString Roff(QString text) {
  text.replace('\\', "\\e").replace('-', "\\-");
  if (text.startsWith('.') || text.startsWith('\'')) text.prepend("\\&");
  return text;
}

QString ManPage(const QString& date) {
  using namespace velmora;
  QString page;
  QTextStream s(&page);
  s << ".TH VELMORA 1 \"" << Roff(date) << "\" \"" << Roff(VersionText())
    << "\" \"User Commands\"\n"
    << ".SH NAME\n"
    << "velmora \\- " << Roff(UsageSummary()) << "\n"
    << ".SH SYNOPSIS\n"
    << ".nf\n";
  for (const UsageForm& form : UsageForms()) s << Roff(form.synopsis) << "\n";
  s << ".fi\n"
    << ".SH DESCRIPTION\n"
    << "Velmora opens one board file (\\fI.vz\\fR, a Jet database) and shows one side of the "
       "board at a time: zoom, pan, fit, turn it over, click pins, nails and parts for their "
       "details, and find parts, pins, nails and nets.\n"
    << "Without options it opens the main window, with FILE loaded if one is given.\n"
    << ".SH OPTIONS\n";
  for (const UsageOption& option : UsageOptions()) {
    s << ".TP\n"
      << ".B " << Roff(option.name) << "\n"
      << Roff(option.help) << "\n";
  }
  s << ".SH EXIT STATUS\n" << Roff(UsageExitStatus()) << "\n";
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_man_page OUT.1 DATE\n");
    return 64;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "make_man_page: cannot write %s\n", argv[1]);
    return 1;
  }
  file.write(ManPage(QString::fromLocal8Bit(argv[2])).toUtf8());
  return file.flush() ? 0 : 1;
}
