#pragma once
// A board read and fitted off the user-interface thread. The job is started, may be cancelled,
// and always ends with finished(), delivered to the thread that started it once that thread's
// event loop runs: a load that ends at once reports the same way as a long one.

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

#include "model/board_loader.h"

namespace velmora {

// What a load came to: a board, an error to tell, or neither when it was cancelled.
struct LoadResult {
  QString path;
  std::optional<LoadedBoard> board;
  QString error;
  bool cancelled = false;
};

class BoardLoadJob : public QObject {
  Q_OBJECT

 public:
  explicit BoardLoadJob(QObject* parent = nullptr);
  // Cancels a load still running and waits for its thread, which the cancel ends promptly.
  ~BoardLoadJob() override;

  // Starts reading path and fitting it to a canvas of the given size (twips). False, and nothing
  // started, while another load runs. Where no thread can be had, the load runs here, and its
  // result still arrives by finished().
  bool Start(const QString& path, float canvasWidth, float canvasHeight,
             const DrawSettings& settings);
  // Asks the load to stop; it ends with a cancelled result.
  void Cancel();
  bool Running() const { return running_; }

  // The result of the load that finished last; valid from finished() until the next Start.
  LoadResult TakeResult();

 signals:
  void started();
  void finished();

 private:
  struct Run;
  std::shared_ptr<Run> run_;
  bool running_ = false;
};

}  // namespace velmora
