/*
 * Runs the built program and checks that its help and version options, its bad-usage errors and
 * its man page all agree with the usage text and with the form and option lists that the usage
 * module exposes. Each run gives the exit code and both output streams, so every case pins all
 * three. The man-page test reads the file named by a build-time macro and undoes roff escapes
 * before comparing.
 */
#include "app/usage.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include "tests/support/run_velmora.h"

using namespace velmora;
using namespace velmora::test;

// `--help`, `--version`, bad usage and the man page all tell the one usage text.
class UsageTest : public QObject {
  Q_OBJECT

 private slots:
  // clang-format off
  void helpAndVersionPrintAndSucceed_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("help") << "--help" << UsageText();
    QTest::newRow("short help") << "-h" << UsageText();
    QTest::newRow("version") << "--version"
                             << "Velmora " PROJECT_VERSION "\n";
    QTest::newRow("short version") << "-v"
                                   << "Velmora " PROJECT_VERSION "\n";
  }
  // clang-format on

  void helpAndVersionPrintAndSucceed() {
    QFETCH(QString, option);
    QFETCH(QString, expected);
    // Each row runs the program once with one option; success means exit code 0, exactly the
    // expected text on stdout and an empty stderr.
    const Run run = Velmora({option});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
    QCOMPARE(run.err, QString());
  }

  // clang-format off
  void badUsageTellsTheUsageAndExitsWithTwo_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "a.vz"} << "unknown option '--frobnicate'";
    QTest::newRow("unknown short option") << QStringList{"-x"} << "unknown option '-x'";
    QTest::newRow("two files") << QStringList{"a.vz", "b.vz"} << "one board FILE at most, not 2";
    QTest::newRow("help with more") << QStringList{"--help", "a.vz"} << "'--help' stands alone";
  }
  // clang-format on

  void badUsageTellsTheUsageAndExitsWithTwo() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const Run run = Velmora(arguments);
    // Bad usage must exit with 2 and leave stdout empty, with everything written to stderr.
    QCOMPARE(run.exitCode, 2);
    // The culprit first, then how the program is used.
    QCOMPARE(run.err, "velmora: " + reason + "\n" + UsageText());
    QCOMPARE(run.out, QString());
  }

  void helpListsEveryFormAndOption() {
    const QStringList lines = UsageText().split('\n');
    for (const UsageForm& form : UsageForms()) {
      // Each form's synopsis must appear on exactly one line, so a synopsis that is repeated or
      // split over lines fails.
      QVERIFY2(lines.filter(form.synopsis).size() == 1, qPrintable(form.synopsis));
    }
    for (const UsageOption& option : UsageOptions()) {
      // value(0) gives an empty string when no line holds the help text, so a missing option fails
      // the startsWith check below rather than crashing.
      const QString line = lines.filter(option.help).value(0);
      // The option name must lead its trimmed line, followed by two spaces before its help text.
      QVERIFY2(line.trimmed().startsWith(option.name + "  "), qPrintable(option.name));
    }
  }

  void manPageCarriesTheUsage() {
    QFile file(VELMORA_MAN_PAGE);
    QVERIFY2(file.open(QIODevice::ReadOnly), VELMORA_MAN_PAGE);
    const QStringList raw = QString::fromUtf8(file.readAll()).split('\n');
    // Every hyphen is escaped, or roff may break a line there or print a typographic dash.
    for (const QString& line : raw) {
      // Escaped hyphens are removed first, so any '-' still left is bare, and the failing line is
      // printed.
      QVERIFY2(!QString(line).remove("\\-").contains('-'), qPrintable(line));
    }
    QStringList lines = raw;
    // Only after the hyphen check are the escapes undone: "\-" becomes "-" and "\e" a backslash,
    // so lines compare with the plain synopsis and help strings.
    lines.replaceInStrings("\\-", "-").replaceInStrings("\\e", "\\");
    // The title line must open as a section-1 ".TH VELMORA" header and carry the quoted program
    // name with the project version.
    QVERIFY2(lines.value(0).startsWith(".TH VELMORA 1 ") &&
                 lines.value(0).contains("\"Velmora " PROJECT_VERSION "\""),
             qPrintable(lines.value(0)));
    for (const UsageForm& form : UsageForms()) {
      QVERIFY2(lines.contains(form.synopsis), qPrintable(form.synopsis));
    }
    for (const UsageOption& option : UsageOptions()) {
      // Each option must sit on a ".B name" line, with ".TP" before it and its help text after it;
      // at > 0 rules out both "not found" (-1) and index 0, which has no line before it.
      const qsizetype at = lines.indexOf(".B " + option.name);
      QVERIFY2(at > 0 && lines.value(at - 1) == ".TP", qPrintable(option.name));
      QCOMPARE(lines.value(at + 1), option.help);
    }
  }
};

QTEST_MAIN(UsageTest)
#include "usage_test.moc"
