#pragma once
// The find-as-you-type panel: a dock with one field and one list. It indexes each board on a
// worker thread, lists what the field matches as the user types, and reports the entry the user
// activates; the window carries that out. Its place is kept in the settings.

#include <QDockWidget>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "search/search_index.h"

class QLabel;
class QLineEdit;
class QListView;
class QMainWindow;

namespace velmora {

class SearchResultModel;

class SearchPanel : public QDockWidget {
  Q_OBJECT

 public:
  // The most entries listed at once.
  static constexpr std::size_t kListLimit = 1000;

  explicit SearchPanel(QWidget* parent = nullptr);
  ~SearchPanel() override;

  // Starts indexing a copy of the board's names; until it is done the panel says "indexing...".
  void SetBoard(const BoardLists& board);
  // Drops the index of the board before and says "indexing...": a new board is on its way.
  void Forget();
  bool Ready() const { return index_ != nullptr; }

  // Where Esc sends the focus.
  void SetCanvas(QWidget* canvas) { canvas_ = canvas; }
  // Shows the panel and puts the caret in its field, the text selected.
  void ShowAndFocus();

  // The width the panel last had shown and docked: kept while it is hidden, so that a run that
  // never shows it remembers the width of the run before.
  int DockedWidth() const { return dockedWidth_; }
  void SetDockedWidth(int width) { dockedWidth_ = width; }

  QLineEdit* field() const { return field_; }
  QListView* list() const { return list_; }
  QLabel* summary() const { return summary_; }
  int rowCount() const;
  // The entry listed at row, or none.
  std::optional<SearchEntry> EntryAt(int row) const;

 signals:
  void entryActivated(const velmora::SearchEntry& entry);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Refresh();
  void IndexBuilt(std::shared_ptr<const SearchIndex> index, quint64 generation);
  void Activate(int row);

  QLineEdit* field_ = nullptr;
  QListView* list_ = nullptr;
  QLabel* summary_ = nullptr;
  SearchResultModel* results_ = nullptr;
  QPointer<QWidget> canvas_;
  std::shared_ptr<const SearchIndex> index_;
  SearchSession session_;
  std::atomic<quint64> generation_{0};
  std::vector<QPointer<QThread>> builders_;
  int dockedWidth_ = 0;
};

// The panel's visibility, dock area, floating state, floating geometry and docked width, under
// "searchPanel/" in the application's settings.
void SaveSearchPanelState(const QMainWindow& window, const SearchPanel& panel);
// Docks the panel where it was last (the right edge, hidden, the first time), never narrower than
// its size hint.
void RestoreSearchPanelState(QMainWindow& window, SearchPanel& panel);

}  // namespace velmora
