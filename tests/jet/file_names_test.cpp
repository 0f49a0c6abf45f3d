/*
 * Tests the mapping between file-name bytes and QString. FileNameFromBytes and FileNameToBytes
 * must give back any byte string unchanged, reading valid UTF-8 as ordinary text, and ReplaceFile
 * must write under those exact bytes. Results are checked with fopen and readdir on the raw bytes.
 */
#include "jet/file_names.h"

#include <dirent.h>

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

namespace {

// Lists a folder by its raw bytes, skipping . and ..; a folder that cannot be opened gives an
// empty list.
QList<QByteArray> EntriesIn(const QByteArray& folder) {
  QList<QByteArray> names;
  DIR* dir = ::opendir(folder.constData());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") names << name;
  }
  ::closedir(dir);
  return names;
}

}  // namespace

// Names that are not UTF-8 come back as the same bytes; UTF-8 names read as text.
class FileNamesTest : public QObject {
  Q_OBJECT

 private slots:
  // clang-format off
  void bytesComeBackAsTheyWere_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("ascii")              << QByteArray("board.vz") << true;
    QTest::newRow("accented")           << QByteArray("r\xc3\xa9sistance.vz") << true;
    QTest::newRow("four-byte letter")   << QByteArray("\xf0\x9f\x94\x8c.vz") << true;
    // From here on each row is invalid UTF-8 of a different kind and must still come back byte for
    // byte.
    QTest::newRow("latin-1 byte")       << QByteArray("n\xff.vz") << false;
    QTest::newRow("overlong slash")     << QByteArray("a\xc0\xaf.vz") << false;
    QTest::newRow("encoded surrogate")  << QByteArray("\xed\xa0\x80.vz") << false;
    QTest::newRow("cut sequence")       << QByteArray("a\xe2\x82") << false;
    QTest::newRow("past U+10FFFF")      << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("letter then byte")   << QByteArray("\xf0\x9f\x94\x8c\xff") << false;
  }
  // clang-format on

  void bytesComeBackAsTheyWere() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    const QString name = FileNameFromBytes(bytes);
    QCOMPARE(FileNameToBytes(name), bytes);
    if (utf8) QCOMPARE(name, QString::fromUtf8(bytes));
    // QString::fromUtf8 replaces bad bytes with replacement characters, so the name has to differ
    // from that lossy reading.
    if (!utf8) QVERIFY(name != QString::fromUtf8(bytes));
  }

  // A file is written under the very bytes of its name, and replaces what was there whole.
  void aFileIsWrittenUnderItsOwnBytes() {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QString name = FileNameFromBytes(folder + "/o\xff.png");
    QString reason;
    QVERIFY2(ReplaceFile(name, "first", reason), qPrintable(reason));
    // The second write replaces the first rather than appending to it.
    QVERIFY2(ReplaceFile(name, "second", reason), qPrintable(reason));
    QFile written(QString::fromUtf8(folder) + "/o\uFFFD.png");
    // No file exists under the replacement-character spelling, so the write never went through
    // lossy text.
    QVERIFY(!written.exists());
    FILE* file = std::fopen((folder + "/o\xff.png").constData(), "rb");
    QVERIFY(file != nullptr);
    char content[16] = {};
    const size_t read = std::fread(content, 1, sizeof content, file);
    std::fclose(file);
    QCOMPARE(QByteArray(content, static_cast<qsizetype>(read)), QByteArray("second"));
    // Nothing else is left beside it (Qt's folder listing passes over names that are not UTF-8).
    QCOMPARE(EntriesIn(folder), QList<QByteArray>{"o\xff.png"});
  }

  void aWriteIntoAMissingFolderSaysWhyAndLeavesNothing() {
    QTemporaryDir dir;
    QString reason;
    QVERIFY(!ReplaceFile(dir.filePath("absent/x.png"), "x", reason));
    // The reason is the system's own message for a missing path.
    QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(ENOENT)));
    QVERIFY(QDir(dir.path())
                .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden)
                .isEmpty());
  }
};

QTEST_MAIN(FileNamesTest)
#include "file_names_test.moc"
