#include "model/board_load_job.h"

#include <QFileInfo>
#include <QMetaObject>
#include <system_error>
#include <thread>

namespace velmora {

// Shared by the job and its thread, so that neither outlives what it touches.
struct BoardLoadJob::Run {
  std::atomic<bool> stop{false};
  LoadResult result;
  std::thread thread;
};

namespace {

void ReadAndFit(LoadResult& result, float width, float height, const DrawSettings& settings,
                const std::atomic<bool>& stop) {
  try {
    const BoardFileData data = ReadBoardFile(result.path, &stop);
    result.board = FitBoard(data, width, height, settings, QFileInfo(result.path).fileName());
  } catch (const LoadStopped&) {
    result.cancelled = true;
  } catch (const BoardFileError& error) {
    // Reading and fitting turn every failure, a lack of memory included, into this one.
    result.error = error.message();
  }
}

}  // namespace

BoardLoadJob::BoardLoadJob(QObject* parent) : QObject(parent) {}

BoardLoadJob::~BoardLoadJob() {
  if (run_ && run_->thread.joinable()) {
    run_->stop.store(true);
    run_->thread.join();
  }
}

bool BoardLoadJob::Start(const QString& path, float canvasWidth, float canvasHeight,
                         const DrawSettings& settings) {
  if (running_) return false;
  if (run_ && run_->thread.joinable()) run_->thread.join();
  running_ = true;
  run_ = std::make_shared<Run>();
  run_->result.path = path;
  const auto report = [this] {
    if (run_->thread.joinable()) run_->thread.join();
    // A cancel that came after the read's last look at the flag still wins: whoever cancelled
    // has not seen the board and asked for none.
    if (run_->stop.load()) {
      run_->result.board.reset();
      run_->result.cancelled = true;
    }
    running_ = false;
    emit finished();
  };
  const auto work = [this, run = run_, report, canvasWidth, canvasHeight, settings] {
    ReadAndFit(run->result, canvasWidth, canvasHeight, settings, run->stop);
    // Queued to this object: dropped unread when the job is gone by then.
    QMetaObject::invokeMethod(this, report, Qt::QueuedConnection);
  };
  try {
    run_->thread = std::thread(work);
  } catch (const std::system_error&) {
    work();
  }
  emit started();
  return true;
}

void BoardLoadJob::Cancel() {
  if (running_) run_->stop.store(true);
}

LoadResult BoardLoadJob::TakeResult() {
  if (!run_ || running_) return {};
  return std::move(run_->result);
}

}  // namespace velmora
