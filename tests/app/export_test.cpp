/*
 * Exports the view of a small loaded board as PNG, SVG and PDF, prints it through a print preview,
 * and runs the program's command-line export, comparing the results with what the window's canvas
 * and navigator hold. Each test opens the board in the fixture's main window and answers its
 * prompts through the fake prompts. Helpers parse SVG element counts and texts, and inflate PDF
 * content streams, so that vector output can be checked by its shapes and labels rather than by
 * pixels.
 */
#include <sys/resource.h>

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QXmlStreamReader>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "app/board_print.h"
#include "app/main_window.h"
#include "app/view_export.h"
#include "tests/support/board_window_fixture.h"
#include "tests/support/run_velmora.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The elements of an SVG by name, and the texts of its text elements in document order.
struct SvgContent {
  QHash<QString, int> elements;
  QStringList texts;
};

// Counts every start element by name. Reading a text element's text with IncludeChildElements
// moves the reader past its children, so child elements such as tspans are joined into the text
// and are not counted themselves.
SvgContent ReadSvg(const QByteArray& bytes) {
  SvgContent content;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString name = xml.name().toString();
    ++content.elements[name];
    if (name == "text") {
      content.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
  }
  return content;
}

// The uncompressed content streams of a PDF, joined.
QByteArray PdfContent(const QByteArray& pdf) {
  QByteArray all;
  qsizetype at = 0;
  // After each stream the search resumes past "endstream", so the "stream" inside that keyword is
  // never taken as a new start.
  while ((at = pdf.indexOf("stream", at)) >= 0) {
    // Skips the keyword's six letters and the end-of-line that must follow it, CRLF or LF, so the
    // slice starts at the first data byte.
    qsizetype begin = at + 6;
    if (pdf.mid(begin, 2) == "\r\n")
      begin += 2;
    else if (pdf.mid(begin, 1) == "\n")
      begin += 1;
    const qsizetype end = pdf.indexOf("endstream", begin);
    // A stream with no end stops the scan, keeping what was collected so far.
    if (end < 0) break;
    const QByteArray raw = pdf.mid(begin, end - begin);
    // qUncompress wants the size first; it grows its buffer when the guess is short.
    QByteArray sized(4, '\0');
    // The 4-byte size prefix is written most significant byte first. For example, a 500-byte
    // stream gives a guess of 5024, written as the bytes 0, 0, 19, 160.
    const quint32 guess = quint32(raw.size()) * 8 + 1024;
    for (int i = 0; i < 4; ++i) sized[i] = char((guess >> (24 - 8 * i)) & 0xFF);
    // Streams that are not zlib data make qUncompress return an empty array, so they add nothing
    // to the result.
    all += qUncompress(sized + raw);
    at = end + 9;
  }
  return all;
}

}  // namespace

// Taking the board away: File > Export View..., File > Print... and the command line's finds.
class ExportTest : public BoardWindowFixture {
  Q_OBJECT

 private:
  // Fails the test through QVERIFY when the fixture cannot load the small board.
  void Open() { QVERIFY(OpenBoard(*mainWindow, smallBoard)); }

  // Highlights the net GND (pins and nails of both sides) and shows every part's name.
  void FindGroundWithNames() {
    prompts.inputAnswers = QStringList{"GND"};
    mainWindow->findNetAction()->trigger();
    mainWindow->showPartNamesBox()->click();
    // At least one highlighted top pin shows that the net was found before anything is exported.
    QVERIFY(!model().hilitTopPins.empty());
  }

 private slots:
  void pngIsTheCanvasPixelForPixel() {
    Open();
    FindGroundWithNames();
    // Exports twice, without and then with the navigator, because the navigator is painted over
    // the exported picture.
    for (const bool navigator : {false, true}) {
      mainWindow->overview()->setVisible(navigator);
      const QString path = dir.filePath(navigator ? "with.png" : "without.png");
      prompts.fileToSave = path;
      mainWindow->exportViewAction()->trigger();
      // Any message shown means the export failed; the messages are printed as the failure text.
      QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.join('\n')));
      QCOMPARE(mainWindow->StatusText(), "Exported to " + QDir::toNativeSeparators(path));
      const QImage written = QImage(path).convertToFormat(QImage::Format_RGB32);
      QImage expected = mainWindow->view().canvas.Image();
      if (navigator) {
        // The navigator's own image must appear unchanged at the point where it is shown, and the
        // whole picture must then differ from the bare canvas.
        const QPoint at = *mainWindow->ShownNow().navigatorAt;
        QCOMPARE(written.copy(QRect(at, mainWindow->view().overview.PixelSize())),
                 mainWindow->view().overview.Image());
        QVERIFY(written != expected);
      } else {
        QCOMPARE(written, expected);
      }
    }
  }

  // Export View offers a name beside the board: the board's, the side and what was found.
  void exportOffersANameBesideTheBoard() {
    Open();
    prompts.inputAnswers = QStringList{"u1"};
    mainWindow->findPartAction()->trigger();
    // With no file given to the save prompt, only the name it suggests is checked.
    prompts.fileToSave.reset();
    mainWindow->exportViewAction()->trigger();
    const QFileInfo board(smallBoard);
    // The suggestion sits in the board's folder. The part typed as "u1" appears as "U1", and
    // completeBaseName drops only the last suffix of the board's file name.
    QCOMPARE(prompts.saveSuggestions.last(),
             board.dir().filePath(board.completeBaseName() + "-top-U1.png"));
  }

  // Export View through a link that leads to the board shown leaves the board as it was.
  void exportOverTheBoardShownIsRefused() {
    Open();
    QFile board(smallBoard);
    QVERIFY(board.open(QIODevice::ReadOnly));
    const QByteArray before = board.readAll();
    board.close();
    const QString link = dir.filePath("board-link.png");
    // The link is saved under a .png name, so the refusal has to come from the link's target being
    // the open board and not from the name typed.
    QVERIFY(QFile::link(smallBoard, link));
    prompts.fileToSave = link;
    mainWindow->exportViewAction()->trigger();
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.messages[0].contains("would overwrite the board file"),
             qPrintable(prompts.messages[0]));
    QVERIFY(board.open(QIODevice::ReadOnly));
    QCOMPARE(board.readAll(), before);
  }

  // A write the system refuses (here: past the largest file a process may write) says why.
  void aRefusedWriteSaysWhy() {
    struct rlimit old {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &old) == 0);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring it makes
    // the write fail with EFBIG instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // A soft limit of 1000 bytes is far below the 100000 bytes written next.
    small.rlim_cur = 1000;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    QString error;
    const bool written =
        WriteExportFile(dir.filePath("big.png"), QByteArray(100000, 'x'), QString(), error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    QVERIFY(!written);
    QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(error));
    // A failed write leaves no partial file behind.
    QVERIFY(!QFileInfo::exists(dir.filePath("big.png")));
  }

  void svgDrawsEveryPinAsACircleAndEveryLabelAsText() {
    Open();
    FindGroundWithNames();
    // The navigator is hidden, so the export holds no raster image and the image count below can
    // be zero.
    mainWindow->overview()->hide();
    const SvgContent svg = ReadSvg(RenderView(mainWindow->ShownNow(), ExportFormat::Svg));
    // The board is fitted: every pin of the side shown lies on the canvas and is drawn.
    const std::vector<PinRecord>& pins = model().shownPins();
    QCOMPARE(svg.elements.value("ellipse") + svg.elements.value("circle"), int(pins.size()));
    QStringList labels;
    for (const PinRecord& pin : pins) {
      // Only pins whose colour differs from the usual pin colour are labelled, named as part.pin;
      // part names are added because the names box was checked.
      if (pin.color != model().pinColor) labels << pin.part + "." + pin.name;
    }
    for (const PartBox& box : model().shownParts()) labels << box.name;
    // Requiring at least three labels keeps the comparison from passing on two empty lists.
    QVERIFY(labels.size() >= 3);
    QStringList texts = svg.texts;
    labels.sort();
    // Both lists are sorted because drawing order does not have to match the model's order.
    texts.sort();
    QCOMPARE(texts, labels);
    QCOMPARE(svg.elements.value("image"), 0);
  }

  void pdfIsAVectorPage() {
    Open();
    FindGroundWithNames();
    mainWindow->overview()->hide();
    const QByteArray pdf = RenderView(mainWindow->ShownNow(), ExportFormat::Pdf);
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    // A match counts only when "/Type /Page" is followed by a newline, a CR or a space, so "/Type
    // /Pages" is left out and the count is the number of page objects.
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
             1);
    QVERIFY(!pdf.contains("/Subtype /Image"));
    const QByteArray content = PdfContent(pdf);
    // Lines and curves as path operators, labels as text.
    QVERIFY2(content.contains(" l\n") && content.contains(" c\n"), content.left(400).constData());
    // BT begins a text object; Tj and TJ show text.
    QVERIFY(content.contains("BT") && (content.contains("Tj") || content.contains("TJ")));
  }

  void printPreviewRendersOnePage() {
    Open();
    FindGroundWithNames();
    // A copy of the model is kept so that the scale and pin positions can be compared after
    // printing.
    const BoardModel before = model();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(BestOrientation(model()));
    // The small board is 10 wide and 8 high.
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QPrintPreviewWidget preview(&printer);
    int painted = 0;
    // The preview asks for its pages through paintRequested; the counter shows that updatePreview
    // painted exactly once.
    connect(&preview, &QPrintPreviewWidget::paintRequested, this, [&](QPrinter* target) {
      PrintBoard(*target, model(), true, smallBoard);
      ++painted;
    });
    preview.updatePreview();
    QCOMPARE(painted, 1);
    QCOMPARE(preview.pageCount(), 1);
    // Printing fits a copy: the window's board stays where it was.
    QCOMPARE(model().scale, before.scale);
    QCOMPARE(model().topPins[0].x, before.topPins[0].x);
  }

  // clang-format off
  void commandLineFindShowsWhatTheWindowShows_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bottom");
    QTest::newRow("part") << "--find-part" << "u1" << false;
    QTest::newRow("pin on the other side") << "--find-pin" << "R7.2" << false;
    QTest::newRow("nail on the other side") << "--find-nail" << "2" << false;
    QTest::newRow("net") << "--find-net" << "GND" << false;
    QTest::newRow("net from the bottom") << "--find-net" << "SIG" << true;
    QTest::newRow("part from the bottom") << "--find-part" << "U1" << true;
  }
  // clang-format on

  void commandLineFindShowsWhatTheWindowShows() {
    QFETCH(QString, option);
    QFETCH(QString, name);
    QFETCH(bool, bottom);
    // The command line's picture has a fixed density, so the pixel comparison holds only on
    // screens at 15 twips a pixel.
    if (mainWindow->TwipsPerPixel() != 15) QSKIP("the command line draws at 15 twips a pixel");
    Open();
    if (bottom) mainWindow->turnAction()->trigger();
    if (option == "--find-part" || option == "--find-net") prompts.inputAnswers = {name};
    if (option == "--find-pin") prompts.findAnswer = {name, "", ""};
    // A nail is found through the same find prompt as a pin, with "$" in the two other fields.
    if (option == "--find-nail") prompts.findAnswer = {name, "$", "$"};
    if (option == "--find-part") mainWindow->findPartAction()->trigger();
    if (option == "--find-pin") mainWindow->findPinAction()->trigger();
    if (option == "--find-nail") mainWindow->findNailAction()->trigger();
    if (option == "--find-net") mainWindow->findNetAction()->trigger();
    const QImage window = CanvasPicture(mainWindow->ShownNow());

    // The data tag is part of the file name, so each row writes its own file.
    const QString out = dir.filePath(QString("find-%1.png").arg(QTest::currentDataTag()));
    const QSize size = mainWindow->view().canvas.PixelSize();
    QStringList arguments{"--export", out,
                          option,     name,
                          "--size",   QString("%1x%2").arg(size.width()).arg(size.height())};
    if (bottom) arguments << "--bottom";
    // The board file is passed last, after all the options.
    const Run run = Velmora(arguments << smallBoard);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(QImage(out).convertToFormat(QImage::Format_RGB32), window);
  }
};

QTEST_MAIN(ExportTest)
#include "export_test.moc"
