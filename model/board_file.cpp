#include "model/board_file.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <new>

#include "jet/jet_reader.h"
#include "model/board_schema.h"
#include "model/numbers.h"

namespace velmora {

BoardFileError::BoardFileError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

namespace {

// Reads the fields of one table's rows with the strict conversions of a board file, naming the
// place of any bad value.
class TableReader {
 public:
  TableReader(const JetDatabase& db, const QString& fileName, const QString& table,
              const QStringList& columns)
      : fileName_(fileName), columns_(columns), table_(db.ReadTable(table, columns)) {
    tableName_ = table_.name.isEmpty() ? table : table_.name;
  }

  size_t RowCount() const { return table_.rows.size(); }

  const JetValue& Value(size_t row, int column) const { return table_.rows[row][column]; }

  double Number(size_t row, int column) const {
    const JetValue& value = NonNull(row, column);
    if (const std::optional<double> n = NumberOf(value)) {
      if (std::isfinite(*n)) return *n;
      Fail(row, column, "'" + TextOf(value) + "' is not a finite number");
    }
    if (const auto* b = std::get_if<bool>(&value)) return *b ? -1 : 0;
    if (const auto* d = std::get_if<JetDateTime>(&value)) return d->days;
    if (const auto* text = std::get_if<QString>(&value)) {
      bool ok = false;
      const double n = text->trimmed().toDouble(&ok);
      if (ok && std::isfinite(n)) return n;
    }
    Fail(row, column, "'" + TextOf(value) + "' is not a number");
  }

  std::int16_t Int16(size_t row, int column) const {
    const double n = Number(row, column);
    if (const std::optional<std::int16_t> i = RoundToInt16(n)) return *i;
    Fail(row, column, QString::number(n, 'g', 15) + " is out of range (-32768 to 32767)");
  }

  // A number by way of its text form: fifteen significant digits, as the text form keeps them.
  double NumberByText(size_t row, int column) const {
    const JetValue& value = NonNull(row, column);
    if (NumberOf(value)) return QString::number(Number(row, column), 'g', 15).toDouble();
    return Number(row, column);
  }

  QString Text(size_t row, int column) const {
    const JetValue& value = NonNull(row, column);
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    if (const std::optional<double> n = NumberOf(value)) {
      // A number held as text in the form it is printed in.
      return QString::number(*n, 'g', 15);
    }
    return TextOf(value);
  }

  // Text compared as the database compares text: without regard to letter case.
  bool TextEquals(size_t row, int column, const QString& wanted) const {
    const JetValue& value = Value(row, column);
    if (IsNull(value)) return false;
    return TextOf(value).compare(wanted, Qt::CaseInsensitive) == 0;
  }

  [[noreturn]] void Fail(size_t row, int column, const QString& what) const {
    throw BoardFileError(QString("'%1': table '%2', row %3, column '%4': %5")
                             .arg(fileName_, tableName_)
                             .arg(row + 1)
                             .arg(columns_[column], what));
  }

 private:
  const JetValue& NonNull(size_t row, int column) const {
    const JetValue& value = Value(row, column);
    if (IsNull(value)) Fail(row, column, "the value is missing (null)");
    return value;
  }

  QString fileName_;
  QString tableName_;
  QStringList columns_;
  JetTable table_;
};

void ReadLayout(const TableReader& t, BoardFileData& data) {
  enum { X, Y, R };
  const size_t n = t.RowCount();
  data.layout.resize(n);
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    OutlineRow& row = data.layout[i];
    row.x = t.Number(i, X);
    row.y = t.Number(i, Y);
    row.r = t.NumberByText(i, R);
    const double negY = -row.y;
    data.xmax = any ? std::max(data.xmax, row.x) : row.x;
    data.xmin = any ? std::min(data.xmin, row.x) : row.x;
    data.ymax = any ? std::max(data.ymax, negY) : negY;
    data.ymin = any ? std::min(data.ymin, negY) : negY;
    any = true;
  }
}

void ReadPins(const TableReader& t, BoardFileData& data) {
  enum { X, Y, Pin, Layer, Name, Net, Part, Tb };
  const size_t n = t.RowCount();
  // Groups by part name as the database groups text: without regard to letter case, the first
  // spelling met naming the group; groups come in name order.
  struct Group {
    PartGroup box;
    bool any = false;
  };
  std::map<QString, Group> topGroups;
  std::map<QString, Group> bottomGroups;
  for (size_t i = 0; i < n; ++i) {
    // Compared as the database compares: a null layer equals nothing.
    const double layer = IsNull(t.Value(i, Layer)) ? std::nan("") : t.Number(i, Layer);
    const bool top = layer == 1 || layer == 0;
    const bool bottom = layer == 2 || layer == 0;
    const bool topPart = t.TextEquals(i, Tb, board::kTopSide);
    const bool bottomPart = !topPart && t.TextEquals(i, Tb, board::kBottomSide);
    if (!top && !bottom && !topPart && !bottomPart) continue;
    PinRow row;
    row.x = t.Number(i, X);
    row.y = t.Number(i, Y);
    if (top || bottom) {
      row.pin = t.Int16(i, Pin);
      row.layer = t.Int16(i, Layer);
      row.name = t.Text(i, Name);
      row.net = t.Text(i, Net);
    }
    row.part = t.Text(i, Part);
    if (topPart || bottomPart) {
      Group& group = (topPart ? topGroups : bottomGroups)[row.part.toCaseFolded()];
      const double negY = -row.y;
      if (!group.any) {
        group.box = PartGroup{row.part, row.x, row.x, negY, negY};
        group.any = true;
      } else {
        group.box.x1 = std::min(group.box.x1, row.x);
        group.box.x2 = std::max(group.box.x2, row.x);
        group.box.y1 = std::min(group.box.y1, negY);
        group.box.y2 = std::max(group.box.y2, negY);
      }
    }
    if (top) data.topPins.push_back(row);
    if (bottom) data.bottomPins.push_back(std::move(row));
  }
  for (auto& [key, group] : topGroups) data.topParts.push_back(std::move(group.box));
  for (auto& [key, group] : bottomGroups) data.bottomParts.push_back(std::move(group.box));
}

void ReadNails(const TableReader& t, BoardFileData& data) {
  enum { X, Y, Grid, Nail, NetName, Type, Tb };
  const size_t n = t.RowCount();
  for (size_t i = 0; i < n; ++i) {
    const bool bottom = t.TextEquals(i, Tb, board::kBottomSide);
    if (!bottom && !t.TextEquals(i, Tb, board::kTopSide)) continue;
    NailRow row;
    row.x = t.Number(i, X);
    row.y = t.Number(i, Y);
    row.grid = t.Text(i, Grid);
    row.nail = t.Text(i, Nail);
    row.netName = t.Text(i, NetName);
    row.type = t.Text(i, Type);
    (bottom ? data.bottomNails : data.topNails).push_back(std::move(row));
  }
}

}  // namespace

namespace {

BoardFileData ReadBoard(const JetDatabase& db, const QString& fileName) {
  BoardFileData data;
  using namespace board;
  ReadLayout(TableReader(db, fileName, kLayoutTable, {kLayoutX, kLayoutY, kLayoutR}), data);
  if (data.layout.empty()) {
    throw BoardFileError(
        QString("'%1': the layout table is empty: the board has no outline").arg(fileName));
  }
  ReadPins(
      TableReader(db, fileName, kPinTable,
                  {kPinX, kPinY, kPinNumber, kPinLayer, kPinName, kPinNet, kPinPart, kPinSide}),
      data);
  ReadNails(TableReader(db, fileName, kNailTable,
                        {kNailX, kNailY, kNailGrid, kNailName, kNailNet, kNailType, kNailSide}),
            data);
  return data;
}

// Every failure of a load leaves as a BoardFileError: the window and the command line have one
// error to show, and running out of memory loses nothing.
template <typename Load>
BoardFileData Guarded(const QString& fileName, Load&& load) {
  try {
    return load();
  } catch (const BoardFileError&) {
    throw;
  } catch (const JetStopped& stopped) {
    throw LoadStopped(stopped.message());
  } catch (const JetError& error) {
    throw BoardFileError(error.message());
  } catch (const std::bad_alloc&) {
    throw BoardFileError(
        QString("'%1': the board needs more memory than is available").arg(fileName));
  } catch (const std::exception& error) {
    throw BoardFileError(QString("'%1': the board cannot be read: %2")
                             .arg(fileName, QString::fromLocal8Bit(error.what())));
  }
}

}  // namespace

BoardFileData ReadBoardFile(const QString& path, const std::atomic<bool>* stop) {
  const QString fileName = QFileInfo(path).fileName();
  return Guarded(fileName, [&] { return ReadBoard(JetDatabase::Open(path, stop), fileName); });
}

BoardFileData ReadBoardBytes(const QByteArray& bytes, const QString& fileName) {
  return Guarded(fileName,
                 [&] { return ReadBoard(JetDatabase::FromBytes(bytes, fileName), fileName); });
}

}  // namespace velmora
