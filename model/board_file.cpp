#include "model/board_file.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_map>

#include "jet/jet_reader.h"
#include "model/board_schema.h"
#include "model/numbers.h"

namespace velmora {

BoardFileError::BoardFileError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

namespace {

// Takes one table's rows as the reader decodes them and converts their fields with the strict
// conversions of a board file, naming the place of any bad value. The table is never held whole.
class TableReader : public JetRowVisitor {
 public:
  TableReader(const QString& fileName, const QString& table, const QStringList& columns)
      : fileName_(fileName), tableName_(table), columns_(columns) {}

  void Read(const JetDatabase& db) { db.VisitTable(tableName_, columns_, *this); }

  void Begin(const QString& tableName, std::size_t expectedRows) final {
    if (!tableName.isEmpty()) tableName_ = tableName;
    Expect(expectedRows);
  }

  void Row(std::size_t index, std::span<JetValue> values) final {
    row_ = index;
    values_ = values;
    Take();
  }

 protected:
  // How many rows to make room for: a bound from the file, not a promise.
  virtual void Expect(std::size_t rows) = 0;
  // Converts the current row.
  virtual void Take() = 0;

  const JetValue& Value(int column) const { return values_[static_cast<std::size_t>(column)]; }

  double Number(int column) const {
    const JetValue& value = NonNull(column);
    if (const auto* d = std::get_if<double>(&value); d != nullptr && std::isfinite(*d)) return *d;
    if (const std::optional<double> n = NumberOf(value)) {
      if (std::isfinite(*n)) return *n;
      Fail(column, "'" + TextOf(value) + "' is not a finite number");
    }
    if (const auto* b = std::get_if<bool>(&value)) return *b ? -1 : 0;
    if (const auto* d = std::get_if<JetDateTime>(&value)) return d->days;
    if (const auto* text = std::get_if<QString>(&value)) {
      bool ok = false;
      const double n = text->trimmed().toDouble(&ok);
      if (ok && std::isfinite(n)) return n;
    }
    Fail(column, "'" + TextOf(value) + "' is not a number");
  }

  std::int16_t Int16(int column) const {
    const double n = Number(column);
    if (const std::optional<std::int16_t> i = RoundToInt16(n)) return *i;
    Fail(column, QString::number(n, 'g', 15) + " is out of range (-32768 to 32767)");
  }

  // A number by way of its text form: fifteen significant digits, as the text form keeps them.
  double NumberByText(int column) const {
    const JetValue& value = NonNull(column);
    if (NumberOf(value)) return QString::number(Number(column), 'g', 15).toDouble();
    return Number(column);
  }

  // Takes the column's text out of the row: read each column once.
  QString TakeText(int column) {
    JetValue& value = values_[static_cast<std::size_t>(column)];
    NonNull(column);
    if (auto* text = std::get_if<QString>(&value)) return std::move(*text);
    if (const std::optional<double> n = NumberOf(value)) {
      // A number held as text in the form it is printed in.
      return QString::number(*n, 'g', 15);
    }
    return TextOf(value);
  }

  enum class Side { kNeither, kTop, kBottom };

  // The side a tb value names, compared as the database compares text: without regard to letter
  // case. The reader shares equal texts, so most rows repeat the row before and compare nothing.
  Side SideOf(int column) {
    const JetValue& value = Value(column);
    if (IsNull(value)) return Side::kNeither;
    const auto* text = std::get_if<QString>(&value);
    if (text != nullptr && lastSideKnown_ && text->constData() == lastSideText_.constData() &&
        text->size() == lastSideText_.size()) {
      return lastSide_;
    }
    const QString form = TextOf(value);
    const Side side =
        form.compare(QLatin1StringView(board::kTopSide), Qt::CaseInsensitive) == 0 ? Side::kTop
        : form.compare(QLatin1StringView(board::kBottomSide), Qt::CaseInsensitive) == 0
            ? Side::kBottom
            : Side::kNeither;
    if (text != nullptr) {
      // Holding the text keeps its characters where they are, so equal addresses mean equal text.
      lastSideText_ = *text;
      lastSide_ = side;
      lastSideKnown_ = true;
    }
    return side;
  }

  [[noreturn]] void Fail(int column, const QString& what) const {
    throw BoardFileError(QString("'%1': table '%2', row %3, column '%4': %5")
                             .arg(fileName_, tableName_)
                             .arg(row_ + 1)
                             .arg(columns_[column], what));
  }

 private:
  const JetValue& NonNull(int column) const {
    const JetValue& value = Value(column);
    if (IsNull(value)) Fail(column, "the value is missing (null)");
    return value;
  }

  QString fileName_;
  QString tableName_;
  QStringList columns_;
  std::size_t row_ = 0;
  std::span<JetValue> values_;
  QString lastSideText_;
  Side lastSide_ = Side::kNeither;
  bool lastSideKnown_ = false;
};

class LayoutReader : public TableReader {
 public:
  explicit LayoutReader(const QString& fileName, BoardFileData& data)
      : TableReader(fileName, board::kLayoutTable,
                    {board::kLayoutX, board::kLayoutY, board::kLayoutR}),
        data_(data) {}

 private:
  enum { X, Y, R };
  void Expect(std::size_t rows) override { data_.layout.reserve(rows); }
  void Take() override {
    OutlineRow& row = data_.layout.emplace_back();
    row.x = Number(X);
    row.y = Number(Y);
    row.r = NumberByText(R);
    const double negY = -row.y;
    const bool any = data_.layout.size() > 1;
    data_.xmax = any ? std::max(data_.xmax, row.x) : row.x;
    data_.xmin = any ? std::min(data_.xmin, row.x) : row.x;
    data_.ymax = any ? std::max(data_.ymax, negY) : negY;
    data_.ymin = any ? std::min(data_.ymin, negY) : negY;
  }

  BoardFileData& data_;
};

// One side's part boxes, grouped by part name as the database groups text: without regard to
// letter case, the first spelling met naming the group; groups come in name order.
class PartGrouping {
 public:
  void Add(const QString& part, double x, double negY) {
    // Pins of a part are usually listed together: the part before needs no look-up.
    if (last_ == nullptr || part != lastPart_) {
      const auto [at, added] = index_.try_emplace(part.toCaseFolded(), groups_.size());
      if (added) groups_.push_back(PartGroup{part, x, x, negY, negY});
      last_ = &groups_[at->second];
      lastPart_ = part;
    }
    last_->x1 = std::min(last_->x1, x);
    last_->x2 = std::max(last_->x2, x);
    last_->y1 = std::min(last_->y1, negY);
    last_->y2 = std::max(last_->y2, negY);
  }

  std::vector<PartGroup> InNameOrder() {
    std::vector<std::pair<const QString*, std::size_t>> order;
    order.reserve(index_.size());
    for (const auto& [key, i] : index_) order.emplace_back(&key, i);
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return *a.first < *b.first; });
    std::vector<PartGroup> sorted;
    sorted.reserve(order.size());
    for (const auto& [key, i] : order) sorted.push_back(std::move(groups_[i]));
    return sorted;
  }

 private:
  std::unordered_map<QString, std::size_t> index_;  // by case-folded name
  std::vector<PartGroup> groups_;                   // in the order met
  PartGroup* last_ = nullptr;
  QString lastPart_;
};

class PinReader : public TableReader {
 public:
  explicit PinReader(const QString& fileName, BoardFileData& data)
      : TableReader(fileName, board::kPinTable,
                    {board::kPinX, board::kPinY, board::kPinNumber, board::kPinLayer,
                     board::kPinName, board::kPinNet, board::kPinPart, board::kPinSide}),
        data_(data) {}

  void Finish() {
    data_.topParts = topGroups_.InNameOrder();
    data_.bottomParts = bottomGroups_.InNameOrder();
  }

 private:
  enum { X, Y, Pin, Layer, Name, Net, Part, Tb };

  void Expect(std::size_t rows) override {
    data_.topPins.reserve(rows);
    data_.bottomPins.reserve(rows);
  }

  void Take() override {
    // Compared as the database compares: a null layer equals nothing.
    const double layer = IsNull(Value(Layer)) ? std::nan("") : Number(Layer);
    const bool top = layer == 1 || layer == 0;
    const bool bottom = layer == 2 || layer == 0;
    const Side side = SideOf(Tb);
    if (!top && !bottom && side == Side::kNeither) return;
    PinRow row;
    row.x = Number(X);
    row.y = Number(Y);
    if (top || bottom) {
      row.pin = Int16(Pin);
      row.layer = Int16(Layer);
      row.name = TakeText(Name);
      row.net = TakeText(Net);
    }
    row.part = TakeText(Part);
    if (side != Side::kNeither) {
      (side == Side::kTop ? topGroups_ : bottomGroups_).Add(row.part, row.x, -row.y);
    }
    if (top) data_.topPins.push_back(row);
    if (bottom) data_.bottomPins.push_back(std::move(row));
  }

  BoardFileData& data_;
  PartGrouping topGroups_;
  PartGrouping bottomGroups_;
};

class NailReader : public TableReader {
 public:
  explicit NailReader(const QString& fileName, BoardFileData& data)
      : TableReader(fileName, board::kNailTable,
                    {board::kNailX, board::kNailY, board::kNailGrid, board::kNailName,
                     board::kNailNet, board::kNailType, board::kNailSide}),
        data_(data) {}

 private:
  enum { X, Y, Grid, Nail, NetName, Type, Tb };

  void Expect(std::size_t rows) override {
    data_.bottomNails.reserve(rows);
    data_.topNails.reserve(rows);
  }

  void Take() override {
    const Side side = SideOf(Tb);
    if (side == Side::kNeither) return;
    NailRow& row = (side == Side::kBottom ? data_.bottomNails : data_.topNails).emplace_back();
    row.x = Number(X);
    row.y = Number(Y);
    row.grid = TakeText(Grid);
    row.nail = TakeText(Nail);
    row.netName = TakeText(NetName);
    row.type = TakeText(Type);
  }

  BoardFileData& data_;
};

}  // namespace

namespace {

BoardFileData ReadBoard(const JetDatabase& db, const QString& fileName) {
  BoardFileData data;
  LayoutReader(fileName, data).Read(db);
  if (data.layout.empty()) {
    throw BoardFileError(
        QString("'%1': the layout table is empty: the board has no outline").arg(fileName));
  }
  PinReader pins(fileName, data);
  pins.Read(db);
  pins.Finish();
  NailReader(fileName, data).Read(db);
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
