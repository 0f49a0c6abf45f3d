/*
 * Tests the dialog that lists the net of a picked nail on both board sides. Each test fills the
 * window from one small board through CollectNailDetail. Fill loads the lines and resets the
 * filter, and typing a filter hides lines rather than removing them. A double click reports the
 * line's row in the full list and accepts the dialog. Copy, Ctrl+C and Save give the same lines as
 * clipboard text, as CSV, or as a file; Save asks an injected chooser for the path and emits
 * listSaved with it. The button checks pin Close to a fixed place, with Copy and Save added below
 * it.
 */
#include "interaction/nail_detail_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/board_records.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Net GND on both sides, with a pin and a nail whose names need quoting in CSV; nail 12 picked.
NailDetail GroundDetail() {
  BoardModel model;
  // GND is matched exactly, so the bottom C3.1 on "gnd" stays out, and the detail comes out as
  // U1.1, R,7.2, U1.1, 12 and 4"0: top pins, bottom pins, top nails, bottom nails.
  model.showingTop = true;
  model.topPins = {PinAt(100, 100, "U1", "1", "GND"), PinAt(105, 100, "U1", "2", "VCC"),
                   PinAt(300, 100, "R,7", "2", "GND")};
  model.bottomPins = {PinAt(100, 100, "U1", "1", "GND"), PinAt(600, 600, "C3", "1", "gnd")};
  model.topNails = {NailAt(300, 100, "12", "GND"), NailAt(900, 900, "13", "VCC")};
  model.bottomNails = {NailAt(700, 700, "4\"0", "GND")};
  // Index 0 of topNails is nail 12, which the detail is built around; value() throws if no detail
  // comes back, so a broken board fails every test that uses it.
  model.hilitTopNails = {0};
  return CollectNailDetail(model).value();
}

// Texts of every item in list order, hidden ones included.
QStringList ListLines(const QListWidget& list) {
  QStringList lines;
  for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
  return lines;
}

// The CSV written for GroundDetail, row for row in the window's order.
const QStringList kGroundCsv = {"net,kind,name,side",    "GND,pin,U1.1,top",
                                "GND,pin,\"R,7.2\",top", "GND,pin,U1.1,bottom",
                                "GND,nail,12,top",       "GND,nail,\"4\"\"0\",bottom"};

}  // namespace

// Taking the nail detail's list away: the clipboard and a CSV file.
class NailDetailWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // clang-format off
  void theFilterShowsTheLinesHoldingItsText_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("nothing typed") << "" << QStringList{"U1.1", "R,7.2", "U1.1", "12", "4\"0"};
    // Matching ignores case: "u1" finds both U1.1 lines and nothing else.
    QTest::newRow("a part")        << "u1" << QStringList{"U1.1", "U1.1"};
    // The blanks around the text are dropped before matching, and the comma is matched as a plain
    // character.
    QTest::newRow("blanks aside")  << " r,7 " << QStringList{"R,7.2"};
    QTest::newRow("no line")       << "zz" << QStringList{};
  }
  // clang-format on

  void theFilterShowsTheLinesHoldingItsText() {
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    NailDetailWindow window(15);
    window.Fill(GroundDetail());
    // The shown lines are read straight after setText, so the filter has to act as the text
    // changes, with no button press or event loop in between.
    window.filterField->setText(filter);
    QStringList visible;
    for (int i = 0; i < window.detailList->count(); ++i) {
      // Filtered lines are hidden, not removed, so count() stays at five and each index keeps
      // naming the same row.
      if (!window.detailList->item(i)->isHidden()) visible << window.detailList->item(i)->text();
    }
    QCOMPARE(visible, shown);
    // The next showing starts unfiltered.
    window.Fill(GroundDetail());
    QVERIFY(window.filterField->text().isEmpty());
    // Item 1 is R,7.2, which the "u1" and "zz" filters hide, so its being shown proves the refill
    // dropped the old filter.
    QCOMPARE(window.detailList->item(1)->isHidden(), false);
  }

  // A double click on a line closes the window and says which row the user went to.
  void aDoubleClickedLineIsChosen() {
    NailDetailWindow window(15);
    window.Fill(GroundDetail());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Only 4"0, item 4, holds a "4", so it is the one line left shown.
    window.filterField->setText("4");
    QListWidgetItem* nail = window.detailList->item(4);
    const QRect place = window.detailList->visualItemRect(nail);
    // As a mouse sends it: a click, then the second press as a double click.
    QTest::mouseClick(window.detailList->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(window.detailList->viewport(), Qt::LeftButton, {}, place.center());
    // Chosen gives the row in the full list, 4, not the line's place among the shown ones, which
    // is 0.
    QCOMPARE(window.Chosen(), std::optional<std::size_t>(4));
    QVERIFY(!window.isVisible());
    // A chosen line accepts the dialog rather than rejecting it.
    QCOMPARE(window.result(), int(QDialog::Accepted));
  }

  // A line shows a pin as PART.PINNAME; a find knows it by PART.NUMBER.
  void aLineIsFoundByTheNameAFindKnows() {
    BoardModel model;
    PinRecord named = PinAt(1, 1, "U7", "VCC", "P5");
    named.pin = 3;
    model.topPins = {PinAt(0, 0, "U7", "VCC", "OTHER"), named};
    model.bottomNails = {NailAt(2, 2, "40", "P5")};
    // The first U7.VCC record sits on net OTHER, so the match also checks the net and lands on the
    // second record, whose pin number 3 makes U7.3.
    QCOMPARE(FindableName(model, {"P5", "pin", "U7.VCC", "top"}), std::optional<QString>("U7.3"));
    // A nail line's name is already the name a find knows.
    QCOMPARE(FindableName(model, {"P5", "nail", "40", "bottom"}), std::optional<QString>("40"));
    // The side selects the record list, and there are no bottom pins, so nothing is found.
    QCOMPARE(FindableName(model, {"P5", "pin", "U7.VCC", "bottom"}), std::nullopt);
  }

  void copyPutsTheLinesAndTheCsvOnTheClipboard() {
    NailDetailWindow window(15);
    window.Fill(GroundDetail());
    QClipboard& clipboard = *QGuiApplication::clipboard();
    // Emptied first so the checks cannot pass on what an earlier test left there.
    clipboard.clear();
    window.copyButton->click();
    const QMimeData* data = clipboard.mimeData();
    QVERIFY(data);
    // Plain text is every line followed by a newline, the last one included.
    QCOMPARE(data->text(), ListLines(*window.detailList).join('\n') + '\n');
    // The CSV goes under its own MIME type, header first; a field holding a comma or a quote is
    // wrapped in quotes and its quotes are doubled.
    QCOMPARE(QString::fromUtf8(data->data("text/csv")).split('\n', Qt::SkipEmptyParts), kGroundCsv);
  }

  void ctrlCCopiesAsTheButtonDoes() {
    NailDetailWindow window(15);
    window.Fill(GroundDetail());
    window.show();
    // A key press reaches only an active window, so the test waits until the window has focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), ListLines(*window.detailList).join('\n') + '\n');
  }

  void saveWritesTheCsvRowForRow() {
    NailDetailWindow window(15);
    window.Fill(GroundDetail());
    QTemporaryDir dir;
    const QString path = dir.filePath("gnd.csv");
    QString error;
    // SaveList reports failure through its return value and puts the reason in error.
    QVERIFY2(window.SaveList(path, error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts), kGroundCsv);
    // A folder that is not there: told, and nothing left behind.
    QVERIFY(!window.SaveList(dir.filePath("none/gnd.csv"), error));
    // The reason names the path that could not be written.
    QVERIFY(error.contains("none/gnd.csv"));
  }

  // clang-format off
  void saveOffersTheNetsNameInTheBoardsFolder_data() {
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("offered");
    QTest::newRow("beside the board")   << "GND"   << "/boards/x" << "/boards/x/GND.csv";
    QTest::newRow("a slash made safe")  << "+5V/A" << "/boards/x" << "/boards/x/+5V_A.csv";
    QTest::newRow("no board folder")    << "GND"   << ""          << "GND.csv";
  }
  // clang-format on

  void saveOffersTheNetsNameInTheBoardsFolder() {
    QFETCH(QString, net);
    QFETCH(QString, folder);
    QFETCH(QString, offered);
    NailDetailWindow window(15);
    NailDetail detail = GroundDetail();
    // The suggested name is taken from the caption with its "Net:" prefix removed.
    detail.netCaption = "Net:" + net;
    window.Fill(detail);
    window.SetFolder(folder);
    QTemporaryDir dir;
    const QString chosen = dir.filePath("list.csv");
    QList<QStringList> filters;
    QStringList suggested;
    // The chooser stands in for the file dialog. It gets the filters and the suggested path and
    // returns the path to write, here a real one so the save goes through.
    window.SetSaveChooser([&](const QStringList& f, const QString& s) {
      filters << f;
      suggested << s;
      return std::optional<QString>(chosen);
    });
    QSignalSpy saved(&window, &NailDetailWindow::listSaved);
    window.saveButton->click();
    QCOMPARE(suggested, QStringList{offered});
    // The chooser is asked once and offered only the CSV filter.
    QCOMPARE(filters, QList<QStringList>{QStringList{"CSV (*.csv)"}});
    QCOMPARE(saved.size(), 1);
    // listSaved carries the written path as its first argument.
    QCOMPARE(saved.first().first().toString(), chosen);
    QVERIFY(QFile::exists(chosen));
  }

  void aCancelledSaveWritesNothing() {
    NailDetailWindow window(15);
    window.Fill(GroundDetail());
    // Returning no path is how the chooser cancels; no listSaved follows.
    window.SetSaveChooser([](const QStringList&, const QString&) { return std::nullopt; });
    QSignalSpy saved(&window, &NailDetailWindow::listSaved);
    window.saveButton->click();
    QCOMPARE(saved.size(), 0);
  }

  void buttonsLeaveCloseWhereItWas() {
    NailDetailWindow window(15);
    // Close stays at this exact place and is the default button, so Enter still closes the window.
    QCOMPARE(window.closeButton->geometry(), QRect(48, 328, 137, 33));
    QVERIFY(window.closeButton->isDefault());
    // The ampersand makes C the mnemonic of Copy.
    QCOMPARE(window.copyButton->text(), QString("&Copy"));
    QCOMPARE(window.saveButton->text(), QString("Save..."));
    // Copy and Save are placed below Close and inside the window, leaving Close where it was.
    QVERIFY(window.copyButton->geometry().top() >= window.closeButton->geometry().bottom());
    QVERIFY(window.rect().contains(window.saveButton->geometry()));
  }
};

QTEST_MAIN(NailDetailWindowTest)
#include "nail_detail_window_test.moc"
