// The file under the reader: only regular files are opened, with a reason for anything else; a
// file that shrinks or is rewritten during a read ends it with a message, never a signal; a scan
// for a table's pages passes over the holes of a sparse file and stops when asked.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <functional>

#include "jet/jet_reader.h"
#include "model/board_writer.h"
#include "tests/support/jet_pages.h"

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr int kPins = 3000;
constexpr std::uint32_t kPinTableDef = 4;  // after the catalog (2) and the layout table (3)

// A board whose pin table fills some 50 pages, more than the reader reads in one go.
QByteArray BoardBytes(int pins = kPins) {
  std::vector<BoardPinRow> rows;
  for (int i = 0; i < pins; ++i) {
    rows.push_back({i * 0.5, i * 0.25, i % 16 + 1, 1, QString::number(i % 16 + 1),
                    QStringLiteral("NET%1").arg(i % 97), QStringLiteral("U%1").arg(i / 16),
                    QStringLiteral("(T)")});
  }
  return WriteJetDatabase({LayoutTable({{0, 0, 0}, {10, 10, 0}}), PinTable(rows), NailTable({})});
}

// The same board with the pin table's usage map of a kind no reader knows: its pages are found
// by looking at every page of the file.
QByteArray UnknownMapBoard() {
  QByteArray bytes = BoardBytes();
  bytes[UsageMapStart(bytes, kPinTableDef)] = 7;
  return bytes;
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// Calls onRow(index) for each row the reader hands over.
struct Hook : JetRowVisitor {
  std::function<void(std::size_t)> onRow;
  std::size_t rows = 0;
  void Begin(const QString&, std::size_t) override {}
  void Row(std::size_t index, std::span<JetValue>) override {
    ++rows;
    if (onRow) onRow(index);
  }
};

using Change = std::function<void(const QString& path)>;

}  // namespace

Q_DECLARE_METATYPE(Change)

class JetFileTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    Write(Path("board.vz"), BoardBytes(10));
    QVERIFY(QDir(dir_.path()).mkdir("folder.vz"));
    QCOMPARE(::mkfifo(qPrintable(Path("pipe.vz")), 0600), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listening >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(Path("socket.vz"));
    QVERIFY(socketPath.size() < qsizetype(sizeof address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), socketPath.size());
    QCOMPARE(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(listening);
    QVERIFY(QFile::link(Path("loop2.vz"), Path("loop.vz")));
    QVERIFY(QFile::link(Path("loop.vz"), Path("loop2.vz")));
    QVERIFY(QFile::link(Path("nowhere.vz"), Path("dangling.vz")));
    QVERIFY(QFile::link(Path("board.vz"), Path("link.vz")));
  }

  // clang-format off
  void fileKinds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");  // empty: the file opens
    QTest::newRow("regular file")      << "board.vz"         << "";
    QTest::newRow("link to a board")   << "link.vz"          << "";
    QTest::newRow("folder")            << "folder.vz"        << "is a folder";
    QTest::newRow("pipe")              << "pipe.vz"          << "is not a regular file";
    QTest::newRow("socket")            << "socket.vz"        << "is not a regular file";
    QTest::newRow("device")            << "/dev/null"        << "is not a regular file";
    QTest::newRow("symlink loop")      << "loop.vz"          << "cannot be opened: too many symlinks";
    QTest::newRow("missing")           << "missing.vz"       << "cannot be opened: no such file";
    QTest::newRow("dangling link")     << "dangling.vz"      << "cannot be opened: no such file";
    QTest::newRow("below a file")      << "board.vz/pin.vz"  << "cannot be opened: no such file";
  }
  // clang-format on

  // Anything but a regular file is refused by its kind before it is opened: a pipe would
  // otherwise block the open or the first read for ever.
  void fileKinds() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString path = name.startsWith('/') ? name : Path(name);
    QCOMPARE(FileKindReason(path), reason);
    try {
      const JetDatabase db = JetDatabase::Open(path);
      QVERIFY2(reason.isEmpty(), "the file opened");
      QCOMPARE(db.TableNames().size(), 3);
    } catch (const JetError& error) {
      QCOMPARE(error.message(), "'" + QFileInfo(path).fileName() + "' " + reason);
    }
  }

  // clang-format off
  void changedWhileRead_data() {
    QTest::addColumn<bool>("duringTheRead");  // else between opening and reading
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("message");  // empty: the read ends well
    const QString changed = "'changing.vz' changed while it was read";
    const Change halve = [](const QString& path) { QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2)); };
    const Change empty = [](const QString& path) { QVERIFY(QFile::resize(path, 0)); };
    const Change longer = [](const QString& path) { Write(path, BoardBytes(2 * kPins)); };
    const Change sameSize = [](const QString& path) {
      // A rewrite that keeps the size shows in the modification time.
      QByteArray bytes = BoardBytes();
      bytes.replace(bytes.indexOf("NET1"), 4, "NETX");
      Write(path, bytes);
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    };
    const Change replaced = [](const QString& path) {
      // As editors save: a new file renamed over the old, which the open file still is.
      Write(path + ".new", BoardBytes(10));
      QVERIFY(::rename(qPrintable(path + ".new"), qPrintable(path)) == 0);
    };
    QTest::newRow("shrunk during the read")           << true  << halve    << changed;
    QTest::newRow("emptied during the read")          << true  << empty    << changed;
    QTest::newRow("rewritten longer during the read") << true  << longer   << changed;
    QTest::newRow("rewritten at its size")            << true  << sameSize << changed;
    QTest::newRow("shrunk before the read")           << false << halve    << changed;
    QTest::newRow("replaced by another file")         << true  << replaced << "";
  }
  // clang-format on

  // The reader's hook between two reads of the file is the visitor: the file changes when the
  // first row is handed over, pages of the table still to be read.
  void changedWhileRead() {
    QFETCH(bool, duringTheRead);
    QFETCH(Change, change);
    QFETCH(QString, message);
    const QString path = Path("changing.vz");
    Write(path, BoardBytes());
    const JetDatabase db = JetDatabase::Open(path);
    Hook hook;
    if (duringTheRead) {
      hook.onRow = [&](std::size_t index) {
        if (index == 0) change(path);
      };
    } else {
      change(path);
    }
    try {
      db.VisitTable(QStringLiteral("pin"), hook);
      QVERIFY2(message.isEmpty(), "the read ended well");
      QCOMPARE(hook.rows, std::size_t(kPins));
    } catch (const JetError& error) {
      QCOMPARE(error.message(), message);
    }
  }

  // A table whose pages must be looked for reads the pages that hold data, not the gigabyte of
  // hole after them.
  void scanPassesOverHoles() {
    const QString path = Path("holes.vz");
    const QByteArray bytes = UnknownMapBoard();
    Write(path, bytes);
    QVERIFY(QFile::resize(path, qint64{1} << 30));
    {
      const int fd = ::open(qPrintable(path), O_RDONLY);
      const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
      ::close(fd);
      if (hole < 0 || hole >= (qint64{1} << 30)) QSKIP("this file system keeps no holes");
    }
    const JetDatabase db = JetDatabase::Open(path);
    const std::uint64_t before = db.PagesRead();
    QCOMPARE(db.ReadTable(QStringLiteral("pin")).rows.size(), std::size_t(kPins));
    const std::uint64_t read = db.PagesRead() - before;
    QVERIFY2(read <= std::uint64_t(bytes.size() / kJet4PageSize + 32),
             qPrintable(QStringLiteral("%1 pages read").arg(read)));
  }

  // Cancel stops a scan of the whole file at the next page, rows or none: here after the
  // table's last row, thousands of pages of the file still to be looked at.
  void stopEndsAScan() {
    const QString path = Path("scan.vz");
    Write(path, UnknownMapBoard() + QByteArray(2000 * kJet4PageSize, '\0'));
    std::atomic<bool> stop{false};
    const JetDatabase db = JetDatabase::Open(path, &stop);
    std::uint64_t atStop = 0;
    Hook hook;
    hook.onRow = [&](std::size_t index) {
      if (index + 1 == kPins) {
        stop = true;
        atStop = db.PagesRead();
      }
    };
    try {
      db.VisitTable(QStringLiteral("pin"), hook);
      QFAIL("the scan went on to its end");
    } catch (const JetStopped& stopped) {
      QCOMPARE(stopped.message(), QStringLiteral("'scan.vz': the read was stopped"));
    }
    QCOMPARE(hook.rows, std::size_t(kPins));
    QVERIFY2(
        db.PagesRead() - atStop <= 32,
        qPrintable(QStringLiteral("%1 pages read after the stop").arg(db.PagesRead() - atStop)));
  }

 private:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(JetFileTest)
#include "jet_file_test.moc"
