/*
 * Tests SuggestedFileName. It joins three parts with hyphens and adds the given suffix: the board
 * file's name without its last suffix, the side, and the found text. An empty board or empty found
 * text drops its part. Characters reserved in Windows file names and control characters become
 * underscores, a trailing newline is dropped, and dots and other scripts stay as they are.
 */
#include "interaction/suggested_file_name.h"

#include <QtTest>

using namespace velmora;

class SuggestedFileNameTest : public QObject {
  Q_OBJECT

 private slots:
  // clang-format off
  void nameOfBoardSideAndFind_data() {
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");
    QTest::newRow("a part found")      << "/b/board.vz"    << "top"    << "U7"      << "png" << "board-top-U7.png";
    QTest::newRow("nothing found")     << "/b/board.vz"    << "bottom" << ""        << "svg" << "board-bottom.svg";
    QTest::newRow("a pin keeps dots")  << "/b/my.board.vz" << "top"    << "U7.2"    << "pdf" << "my.board-top-U7.2.pdf";
    QTest::newRow("a slash in a net")  << "/b/board.vz"    << "top"    << "+5V/A"   << "png" << "board-top-+5V_A.png";
    QTest::newRow("reserved on Windows") << "/b/board.vz"    << "top"    << "a\\b:c*d?e\"f<g>h|i" << "png"
                                       << "board-top-a_b_c_d_e_f_g_h_i.png";
    // The tab becomes an underscore, while the trailing newline leaves nothing.
    QTest::newRow("control characters") << "/b/board.vz"   << "top"    << "N\t1\n"  << "csv" << "board-top-N_1.csv";
    QTest::newRow("no board")          << ""               << "top"    << "U7"      << "png" << "top-U7.png";
    QTest::newRow("other scripts stay") << "/b/板.vz"      << "top"    << "电阻R5"  << "png" << "板-top-电阻R5.png";
  }
  // clang-format on

  void nameOfBoardSideAndFind() {
    QFETCH(QString, board);
    QFETCH(QString, side);
    QFETCH(QString, found);
    QFETCH(QString, suffix);
    QFETCH(QString, name);
    QCOMPARE(SuggestedFileName(board, side, found, suffix), name);
  }
};

QTEST_MAIN(SuggestedFileNameTest)
#include "suggested_file_name_test.moc"
