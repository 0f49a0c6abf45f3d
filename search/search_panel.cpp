#include "search/search_panel.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMainWindow>
#include <QSettings>
#include <QVBoxLayout>

namespace velmora {

// The rows of the list: entry numbers into the index, shown as text on demand.
class SearchResultModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  void Set(std::shared_ptr<const SearchIndex> index, std::vector<std::uint32_t> rows) {
    beginResetModel();
    index_ = std::move(index);
    rows_ = std::move(rows);
    endResetModel();
  }
  std::optional<SearchEntry> EntryAt(int row) const {
    if (!index_ || row < 0 || row >= rowCount()) return std::nullopt;
    return index_->entry(rows_[static_cast<size_t>(row)]);
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const std::optional<SearchEntry> entry = EntryAt(index.row());
    if (!entry || role != Qt::DisplayRole) return {};
    return EntryText(*entry);
  }

 private:
  std::shared_ptr<const SearchIndex> index_;
  std::vector<std::uint32_t> rows_;
};

SearchPanel::SearchPanel(QWidget* parent) : QDockWidget("Search", parent) {
  setObjectName("searchPanel");
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  field_ = new QLineEdit(body);
  field_->setPlaceholderText("Part, part.pin, nail or net");
  field_->setClearButtonEnabled(true);
  summary_ = new QLabel(body);
  summary_->setObjectName("searchSummary");
  list_ = new QListView(body);
  results_ = new SearchResultModel(this);
  list_->setModel(results_);
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(field_);
  layout->addWidget(summary_);
  layout->addWidget(list_);
  setWidget(body);
  field_->installEventFilter(this);
  list_->installEventFilter(this);
  connect(field_, &QLineEdit::textChanged, this, &SearchPanel::Refresh);
  connect(list_, &QListView::activated, this, [this](const QModelIndex& i) { Activate(i.row()); });
  connect(list_, &QListView::doubleClicked, this,
          [this](const QModelIndex& i) { Activate(i.row()); });
}

SearchPanel::~SearchPanel() {
  // A builder still running posts to this panel: it must be done before the panel goes.
  for (const QPointer<QThread>& builder : builders_) {
    if (builder) builder->wait();
  }
}

void SearchPanel::Forget() {
  ++generation_;
  index_.reset();
  session_ = SearchSession();
  results_->Set(nullptr, {});
  summary_->setText("indexing...");
}

void SearchPanel::SetBoard(const BoardLists& board) {
  Forget();
  const quint64 generation = generation_;
  // Only what the index reads, and let go of as soon as it has been read.
  auto copy = std::make_shared<SearchSource>(board);
  QThread* builder = QThread::create([this, copy, generation] {
    // A board replaced before its turn came needs no index.
    if (generation != generation_.load()) return;
    std::shared_ptr<const SearchIndex> index;
    try {
      index = std::make_shared<const SearchIndex>(std::move(*copy));
    } catch (const std::exception&) {
      // Out of memory or threads: the panel says the search is unavailable; the board stays.
    }
    QMetaObject::invokeMethod(
        this, [this, index, generation] { IndexBuilt(index, generation); }, Qt::QueuedConnection);
  });
  connect(builder, &QThread::finished, builder, &QObject::deleteLater);
  std::erase_if(builders_, [](const QPointer<QThread>& b) { return b.isNull(); });
  builders_.emplace_back(builder);
  builder->start(QThread::LowPriority);
}

void SearchPanel::IndexBuilt(std::shared_ptr<const SearchIndex> index, quint64 generation) {
  // An index of a board loaded before the current one is dropped.
  if (generation != generation_) return;
  if (!index) {
    summary_->setText("search unavailable: the index could not be built");
    return;
  }
  index_ = std::move(index);
  session_ = SearchSession(index_.get());
  Refresh();
}

void SearchPanel::Refresh() {
  if (!index_) {
    summary_->setText(generation_ == 0 ? QString() : "indexing...");
    return;
  }
  const SearchMatches matches = session_.Find(field_->text(), kListLimit);
  const auto shown = static_cast<std::int64_t>(matches.entries.size());
  results_->Set(index_, matches.entries);
  const QLocale locale;
  if (SearchIndex::FoldQuery(field_->text()).isEmpty()) {
    summary_->clear();
  } else if (matches.total > shown) {
    summary_->setText("first " + locale.toString(shown) + " of " + locale.toString(matches.total) +
                      " matches");
  } else {
    summary_->setText(matches.total == 1 ? "1 match" : locale.toString(matches.total) + " matches");
  }
  if (shown > 0) list_->setCurrentIndex(results_->index(0));
}

int SearchPanel::rowCount() const { return results_->rowCount(); }

std::optional<SearchEntry> SearchPanel::EntryAt(int row) const { return results_->EntryAt(row); }

void SearchPanel::Activate(int row) {
  // A copy of its own: the slot may load another board, which replaces the index.
  const std::optional<SearchEntry> entry = results_->EntryAt(row);
  if (!entry) return;
  list_->setCurrentIndex(results_->index(row));
  emit entryActivated(*entry);
}

void SearchPanel::ShowAndFocus() {
  show();
  raise();
  // Floating, the panel is a window of its own: the keys reach its field only once it is active.
  if (isFloating()) activateWindow();
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDockWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Escape) {
    if (canvas_) {
      if (canvas_->window() != window()) canvas_->window()->activateWindow();
      canvas_->setFocus(Qt::OtherFocusReason);
    }
    return true;
  }
  if (watched == field_) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Activate(list_->currentIndex().isValid() ? list_->currentIndex().row() : 0);
      return true;
    }
    if (key == Qt::Key_Down && rowCount() > 0) {
      // Into the list at its first match; the list's own keys walk on from there.
      list_->setCurrentIndex(results_->index(0));
      list_->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  if (watched == list_ && key == Qt::Key_Up && list_->currentIndex().row() <= 0) {
    field_->setFocus(Qt::OtherFocusReason);
    return true;
  }
  return QDockWidget::eventFilter(watched, event);
}

void SearchPanel::resizeEvent(QResizeEvent* event) {
  QDockWidget::resizeEvent(event);
  if (isVisible() && !isFloating()) dockedWidth_ = width();
}

void SaveSearchPanelState(const QMainWindow& window, const SearchPanel& panel) {
  QSettings settings;
  settings.setValue("searchPanel/visible", !panel.isHidden());
  settings.setValue("searchPanel/area",
                    static_cast<int>(window.dockWidgetArea(const_cast<SearchPanel*>(&panel))));
  settings.setValue("searchPanel/floating", panel.isFloating());
  settings.setValue("searchPanel/geometry", panel.saveGeometry());
  settings.setValue("searchPanel/width", panel.DockedWidth());
}

void RestoreSearchPanelState(QMainWindow& window, SearchPanel& panel) {
  const QSettings settings;
  auto area = static_cast<Qt::DockWidgetArea>(
      settings.value("searchPanel/area", static_cast<int>(Qt::RightDockWidgetArea)).toInt());
  if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea &&
      area != Qt::TopDockWidgetArea && area != Qt::BottomDockWidgetArea) {
    area = Qt::RightDockWidgetArea;
  }
  window.addDockWidget(area, &panel);
  // A panel narrower than its size hint cuts its list's entries short.
  const int narrowest = panel.sizeHint().width();
  if (settings.value("searchPanel/floating", false).toBool()) {
    panel.setFloating(true);
    panel.restoreGeometry(settings.value("searchPanel/geometry").toByteArray());
    if (panel.width() < narrowest) panel.resize(narrowest, panel.height());
  }
  const int width = std::max(settings.value("searchPanel/width", 0).toInt(), narrowest);
  panel.SetDockedWidth(width);
  if (!panel.isFloating()) window.resizeDocks({&panel}, {width}, Qt::Horizontal);
  // Hidden until the user first asks for it, so the window starts as it always did.
  panel.setVisible(settings.value("searchPanel/visible", false).toBool());
}

}  // namespace velmora
