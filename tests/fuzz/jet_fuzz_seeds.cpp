// Writes small Jet files that cover the reader's paths, as starting points for the fuzzer.
// Usage: jet_fuzz_seeds DIR
#include <QDir>
#include <QTextStream>

#include "model/board_writer.h"

using namespace velmora;

int main(int argc, char** argv) {
  // Exits with status 64 and writes nothing unless exactly one argument, the target folder, is
  // given.
  if (argc != 2) return 64;
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  std::vector<BoardPinRow> pins;
  std::vector<BoardNailRow> nails;
  // Builds 40 pins with fractional and negative y values, nets NET0 to NET4, and sides alternating
  // (B) and (T); i / 4 groups them into parts U0 to U9.
  for (int i = 0; i < 40; ++i) {
    pins.push_back({i * 1.5, i * -2.25, i % 4 + 1, i % 3, QString::number(i),
                    QStringLiteral("NET%1").arg(i % 5), QStringLiteral("U%1").arg(i / 4),
                    i % 2 ? QStringLiteral("(T)") : QStringLiteral("(B)")});
    // A nail is added for every fifth pin (i = 0, 5, …, 35), which gives 8 nails, all on NET0
    // because i % 5 is 0 for each of them.
    if (i % 5 == 0) {
      nails.push_back({i * 1.5, i * 2.0, QString::number(i), QStringLiteral("T"),
                       QStringLiteral("A%1").arg(i), QStringLiteral("NET%1").arg(i % 5),
                       i % 2 ? QStringLiteral("(T)") : QStringLiteral("(B)")});
    }
  }
  // The last outline point repeats the first one.
  const std::vector<BoardOutlineRow> outline{{0, 0, 0}, {100, 0, 1}, {100, 50, 2}, {0, 0, 0}};

  // One column for each listed JetType, so a single table covers every value kind the writer
  // takes.
  JetWriterTable types;
  types.name = QStringLiteral("types");
  types.columns = {{QStringLiteral("b"), JetType::kBoolean, 0},
                   {QStringLiteral("u8"), JetType::kByte, 0},
                   {QStringLiteral("i16"), JetType::kInt16, 0},
                   {QStringLiteral("i32"), JetType::kInt32, 0},
                   {QStringLiteral("cur"), JetType::kCurrency, 0},
                   {QStringLiteral("f"), JetType::kSingle, 0},
                   {QStringLiteral("d"), JetType::kDouble, 0},
                   {QStringLiteral("when"), JetType::kDateTime, 0},
                   {QStringLiteral("t"), JetType::kText, 255},
                   {QStringLiteral("m"), JetType::kMemo, 0},
                   {QStringLiteral("bin"), JetType::kBinary, 0}};
  // Memo values of 3000 and 9000 characters, far longer than the 255 declared for the text column
  // t.
  const QString longText = QString(3000, QChar(u'x'));
  const QString chainText = QString(9000, QChar(u'y'));
  // The first row fills every column, the second holds nulls in all but the boolean and the memo,
  // and the third holds zeros, a negative date and empty binary.
  types.rows = {
      {true, std::uint8_t{7}, std::int16_t{-3}, std::int32_t{123456}, JetCurrency{12345}, 1.5f, 0.1,
       JetDateTime{45000.25}, QStringLiteral("abc"), QStringLiteral("short"),
       QByteArray("\x01\x02", 2)},
      {false, JetValue(), JetValue(), JetValue(), JetValue(), JetValue(), JetValue(), JetValue(),
       JetValue(), longText, JetValue()},
      {true, std::uint8_t{0}, std::int16_t{0}, std::int32_t{0}, JetCurrency{0}, 0.0f, 0.0,
       JetDateTime{-1.25}, QString(200, QChar(u'z')), chainText, QByteArray()},
  };
  // Row indices: the second row is written as deleted and the first as moved.
  types.deletedRows = {1};
  types.movedRows = {0};

  // Jet 3 rows over 256 bytes carry jump bytes; 60 columns make a definition span pages.
  JetWriterTable wide;
  wide.name = QStringLiteral("wide");
  std::vector<JetValue> wideRow;
  // Each of the 60 text columns is declared with 20 characters and holds 1 to 20 copies of one
  // letter, the letter cycling every 26 columns.
  for (int c = 0; c < 60; ++c) {
    wide.columns.push_back(
        {QStringLiteral("column_with_a_long_name_%1").arg(c), JetType::kText, 20});
    wideRow.emplace_back(QString(c % 20 + 1, QChar(u'a' + c % 26)));
  }
  wide.rows = {wideRow, wideRow};

  struct Seed {
    const char* name;
    std::vector<JetWriterTable> tables;
    JetWriterOptions options;
  };
  // The board tables and the wide table are each written with both option sets whose file names
  // carry 3 and 4.
  const std::vector<Seed> seeds{
      {"board4.vz", {LayoutTable(outline), PinTable(pins), NailTable(nails)}, {4, 1252}},
      {"board3.vz", {LayoutTable(outline), PinTable(pins), NailTable(nails)}, {3, 1252}},
      {"types4.vz", {types}, {4, 1252}},
      {"types3.vz", {types}, {3, 936}},
      {"wide3.vz", {wide}, {3, 1252}},
      {"wide4.vz", {wide}, {4, 1252}},
  };
  for (const Seed& seed : seeds) {
    WriteJetFile(dir.filePath(QString::fromLatin1(seed.name)), seed.tables, seed.options);
  }
  return 0;
}
