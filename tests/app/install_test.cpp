/*
 * Runs the project's install step into a temporary staging root, then checks the installed tree
 * from the outside: the exact file list, the icon sizes, the desktop entry and metainfo as judged
 * by external validators, file-type detection through a freshly built MIME database, and the
 * installed program's version output, PNG export and man page. initTestCase must run first,
 * because every test reads the tree under root or prefix. It also points the XDG data variables at
 * the temporary directory, so later MIME look-ups see only the test's database. Start runs each
 * child process, and Tool finds the validators.
 */
#include <QDirIterator>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Base name shared by the desktop entry, the metainfo, the MIME package file and the application
// icons.
const QString kAppId = "org.velmora.Velmora";
// The type that detection must report for board files, and that the desktop entry's MimeType list
// must contain.
const QString kBoardType = "application/x-velmora-board";
// Each size adds two installed icons, so six sizes give 12 icon files on top of the 7 fixed files.
// It also drives the rows of the icon test.
const QList<int> kIconSizes = {16, 32, 48, 64, 128, 256};

// exitCode stays -1 when the child did not start, ran too long or crashed, so any check for 0
// fails in those cases.
struct Run {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs the program synchronously. The output is read only after the child has finished, so out and
// err hold everything it wrote.
Run Start(const QString& program, const QStringList& arguments,
          const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  Run run;
  // The wait gives up after 120000 ms, or at once if the program cannot start; the kill stops a
  // child that is still hung.
  if (!process.waitForFinished(120000)) {
    process.kill();
    run.err = program + " did not start or finish: " + process.errorString();
    return run;
  }
  // A crash gives -1, not whatever exit code Qt reports for it.
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// A validator that is missing is a machine not set up by tools/dev.sh: fail, never skip.
QString Tool(const QString& name, const QString& package) {
  // Searches PATH and returns an empty string when the tool is absent.
  const QString path = QStandardPaths::findExecutable(name);
  // Only warns here; each caller turns the empty path into a failure with QVERIFY.
  if (path.isEmpty()) {
    qWarning("%s is missing: tools/dev.sh installs it (Debian package %s)", qPrintable(name),
             qPrintable(package));
  }
  return path;
}

// Minimal key=value reader that ignores groups, so a key repeated in a later group replaces the
// earlier value in the map. Values are kept raw, and a file that cannot be opened gives an empty
// map, so the callers' comparisons fail.
QMap<QString, QString> DesktopEntry(const QString& path) {
  QMap<QString, QString> keys;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return keys;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    const qsizetype at = line.indexOf('=');
    // at > 0 drops lines without '=' and lines starting with it; keys such as Name[xx] stay
    // distinct from Name.
    if (at > 0 && !line.startsWith('#')) keys.insert(line.left(at), line.mid(at + 1));
  }
  return keys;
}

}  // namespace

// `cmake --install` into a temporary DESTDIR, then the installed tree as a desktop sees it.
class InstallTest : public QObject {
  Q_OBJECT

 private:
  // Owns the staging root and the MIME database; both go when the test object is destroyed.
  QTemporaryDir dir;
  QString root;    // DESTDIR
  QString prefix;  // DESTDIR/usr

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    root = dir.filePath("root");
    prefix = root + "/usr";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With DESTDIR set, files land under root while /usr stays the install prefix, so an installed
    // path is root + "/usr/...".
    environment.insert("DESTDIR", root);
    const Run run =
        Start(VELMORA_CMAKE,
              {"--install", VELMORA_BUILD_DIR, "--prefix", "/usr", "--config", VELMORA_CONFIG},
              environment);
    // The install's output is shown only when it fails.
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    // File types are looked up in a database made as the package's install makes it, not in the
    // user's or the machine's; Qt reads these at its first look-up, which comes later.
    QVERIFY(QDir(dir.path()).mkpath("home"));
    // Left empty here; the board-detection test fills it and builds the database in it.
    QVERIFY(QDir(dir.path()).mkpath("share/mime/packages"));
    // An empty data home keeps the user's own MIME definitions out of the look-ups.
    qputenv("XDG_DATA_HOME", dir.filePath("home").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", dir.filePath("share").toLocal8Bit());
  }

  // Compares the sets exactly: a missing or an extra file fails. Only files are counted, not
  // directories.
  void installsTheViewerFilesAndNothingElse() {
    QStringList expected = {
        "usr/bin/velmora",
        "usr/share/applications/" + kAppId + ".desktop",
        "usr/share/metainfo/" + kAppId + ".metainfo.xml",
        "usr/share/mime/packages/" + kAppId + ".xml",
        "usr/share/man/man1/velmora.1.gz",
        "usr/share/doc/velmora/copyright",
        "usr/share/doc/velmora/changelog.gz",
    };
    for (const int size : kIconSizes) {
      // This local dir hides the member. For a size of 16 it gives
      // "usr/share/icons/hicolor/16x16/".
      const QString dir = QString("usr/share/icons/hicolor/%1x%1/").arg(size);
      expected << dir + "apps/" + kAppId + ".png"
               << dir + "mimetypes/application-x-velmora-board.png";
    }
    QStringList installed;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) installed << QDir(root).relativeFilePath(it.next());
    // Sorting both lists makes the walk order irrelevant.
    installed.sort();
    expected.sort();
    QCOMPARE(installed, expected);
  }

  // clang-format off
  void iconsAreTheSizeTheirFolderSays_data() {
    QTest::addColumn<int>("size");
    // Row names read like "16x16".
    for (const int size : kIconSizes) QTest::addRow("%dx%d", size, size) << size;
  }
  // clang-format on

  void iconsAreTheSizeTheirFolderSays() {
    QFETCH(int, size);
    const QString dir = prefix + QString("/share/icons/hicolor/%1x%1/").arg(size);
    // A missing or unreadable file gives a null image, whose size does not match.
    const QImage app(dir + "apps/" + kAppId + ".png");
    const QImage boardFile(dir + "mimetypes/application-x-velmora-board.png");
    QCOMPARE(app.size(), QSize(size, size));
    QCOMPARE(boardFile.size(), QSize(size, size));
    QVERIFY(app.hasAlphaChannel());
    // Compares pixels, so a copy of the application icon installed as the board-file icon fails.
    QVERIFY(app != boardFile);
  }

  void desktopEntryIsValidAndOpensBoards() {
    const QString path = prefix + "/share/applications/" + kAppId + ".desktop";
    const QString validator = Tool("desktop-file-validate", "desktop-file-utils");
    QVERIFY(!validator.isEmpty());
    const Run run = Start(validator, {path});
    // Requiring empty stdout as well as exit 0 fails the test on anything the validator prints,
    // not only on a non-zero exit.
    QVERIFY2(run.exitCode == 0 && run.out.isEmpty(), qPrintable(run.out + run.err));
    const QMap<QString, QString> keys = DesktopEntry(path);
    QCOMPARE(keys.value("Exec"), "velmora %f");
    QCOMPARE(keys.value("Icon"), kAppId);
    QCOMPARE(keys.value("Categories"), "Graphics;Viewer;Engineering;");
    // The value is split on ';' so that only an exact entry counts, not a longer name that
    // contains it.
    QVERIFY2(keys.value("MimeType").split(';').contains(kBoardType), qPrintable(keys["MimeType"]));
  }

  void metainfoIsValidAndItsScreenshotIsInTheProject() {
    const QString path = prefix + "/share/metainfo/" + kAppId + ".metainfo.xml";
    const QString validator = Tool("appstreamcli", "appstream");
    QVERIFY(!validator.isEmpty());
    // --no-net keeps validation offline.
    const Run run = Start(validator, {"validate", "--no-net", path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString metainfo = QString::fromUtf8(file.readAll());
    QVERIFY(metainfo.contains("<launchable type=\"desktop-id\">" + kAppId + ".desktop<"));
    // A substring check: the screenshot URL only has to end with this file name.
    QVERIFY(metainfo.contains("/main-window.png</image>"));
    const QString screenshot = VELMORA_SOURCE_DIR "/packaging/screenshots/main-window.png";
    // Limit of 200 * 1024 = 204800 bytes. A missing file has size 0 and passes here, so the next
    // line catches it with a null image.
    QVERIFY2(QFileInfo(screenshot).size() < 200 * 1024, qPrintable(screenshot));
    QVERIFY(!QImage(screenshot).isNull());
  }

  // clang-format off
  void boardFilesAreKnownByNameAndByContent_data() {
    QTest::addColumn<QString>("name");
    // jet: the file's content is the demo board; board: detection is expected to report
    // kBoardType.
    QTest::addColumn<bool>("jet");
    QTest::addColumn<bool>("board");
    QTest::newRow("board named .vz") << "demo.vz" << true << true;
    // With no extension, only the content can give the board type.
    QTest::newRow("board renamed without extension") << "demo" << true << true;
    QTest::newRow("text without extension") << "notes" << false << false;
  }
  // clang-format on

  void boardFilesAreKnownByNameAndByContent() {
    QFETCH(QString, name);
    QFETCH(bool, jet);
    QFETCH(bool, board);
    // One database holding the common types and ours, as update-mime-database makes in
    // /usr/share/mime when the package is installed: priorities are compared within one database.
    const QString mimeDir = dir.filePath("share/mime");
    // The cache exists once update-mime-database has run, so the first row builds the database and
    // later rows reuse it. This also keeps QFile::copy, which will not overwrite, from failing on
    // those rows.
    if (!QFile::exists(mimeDir + "/mime.cache")) {
      const QString common = "/usr/share/mime/packages/freedesktop.org.xml";
      QVERIFY2(QFile::copy(common, mimeDir + "/packages/freedesktop.org.xml"),
               "no common types: tools/dev.sh installs them (Debian package shared-mime-info)");
      // Copies from the installed tree, so the definition under test is the installed one.
      QVERIFY(QFile::copy(prefix + "/share/mime/packages/" + kAppId + ".xml",
                          mimeDir + "/packages/" + kAppId + ".xml"));
      const QString updater = Tool("update-mime-database", "shared-mime-info");
      QVERIFY(!updater.isEmpty());
      const Run run = Start(updater, {mimeDir});
      // Any warning on stderr from the updater fails the test.
      QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.out + run.err));
    }
    const QString path = dir.filePath(name);
    if (jet) {
      // QFile::copy will not overwrite an existing file.
      QFile::remove(path);
      QVERIFY(QFile::copy(VELMORA_DEMO_BOARD, path));
    } else {
      QFile text(path);
      QVERIFY(text.open(QIODevice::WriteOnly));
      text.write("Standard Jet DB is not at the start of this file.\n");
    }
    // The default match uses both the name and the content, read from the database that the XDG
    // variables point to.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // Checks both directions: a board must be detected, and a non-board must not be.
    QVERIFY2((type.name() == kBoardType) == board, qPrintable(type.name()));
    if (board) {
      QCOMPARE(type.comment(), "Velmora circuit board");
      QVERIFY2(type.inherits("application/vnd.ms-access"),
               qPrintable(type.parentMimeTypes().join(' ')));
    }
  }

  void installedProgramTellsItsVersion() {
    const Run run = Start(prefix + "/bin/velmora", {"--version"});
    QCOMPARE(run.exitCode, 0);
    // Exact stdout, including the newline; PROJECT_VERSION is a string literal joined at compile
    // time.
    QCOMPARE(run.out, "Velmora " PROJECT_VERSION "\n");
  }

  void installedProgramExportsTheDemoBoard() {
    const QString out = dir.filePath("demo.png");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program render without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const Run run =
        Start(prefix + "/bin/velmora",
              {"--export-png", out, "--size", "320x240", VELMORA_DEMO_BOARD}, environment);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QImage image(out);
    QCOMPARE(image.size(), QSize(320, 240));
    QSet<QRgb> colours;
    // Samples every fourth pixel in each direction: 80 x 60 = 4800 samples for 320 x 240. More
    // than two colours are needed, so a background with one other colour fails.
    for (int y = 0; y < image.height(); y += 4) {
      for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 2, "the export is blank");
  }

  void manPageIsTheOneBuiltFromTheUsage() {
    const QString gzip = Tool("gzip", "gzip");
    QVERIFY(!gzip.isEmpty());
    // -dc writes the decompressed page to stdout, which is compared with the built page as UTF-8
    // text.
    const Run run = Start(gzip, {"-dc", prefix + "/share/man/man1/velmora.1.gz"});
    QCOMPARE(run.exitCode, 0);
    QFile built(VELMORA_MAN_PAGE);
    QVERIFY(built.open(QIODevice::ReadOnly));
    QCOMPARE(run.out, QString::fromUtf8(built.readAll()));
  }
};

QTEST_MAIN(InstallTest)
#include "install_test.moc"
