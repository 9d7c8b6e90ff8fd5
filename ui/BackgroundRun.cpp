#include "BackgroundRun.h"

#include <QEventLoop>

namespace orvandel::ui {

BackgroundRun::BackgroundRun(QObject* parent) : QObject(parent) {}

BackgroundRun::~BackgroundRun() {
  cancelRequested_ = true;
  if (worker_.joinable()) worker_.join();
}

void BackgroundRun::Run(const Work& work, OperationOptions options) {
  cancelRequested_ = false;
  lastPermille_ = -1;
  failure_ = nullptr;
  options.cancelled = [this] { return cancelRequested_.load(); };
  options.progress = [this](std::int64_t done, std::int64_t total) { ReportProgress(done, total); };

  QEventLoop loop;
  bool done = false;
  const QMetaObject::Connection quit = connect(this, &BackgroundRun::finished, &loop, [&] {
    done = true;
    loop.quit();
  });
  running_ = true;
  worker_ = std::thread([this, work, options] {
    try {
      work(options);
    } catch (...) {
      failure_ = std::current_exception();
    }
    QMetaObject::invokeMethod(this, &BackgroundRun::finished, Qt::QueuedConnection);
  });
  // A quit of the whole application ends this loop too, and any later one at once (exec returns
  // -1): then the program is going down, so the run stops as if cancelled and is waited for.
  while (!done) {
    if (loop.exec() != 0 && !done) {
      cancelRequested_ = true;
      break;
    }
  }
  worker_.join();
  running_ = false;
  disconnect(quit);
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void BackgroundRun::ReportProgress(std::int64_t done, std::int64_t total) {
  const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
  if (lastPermille_.exchange(permille) == permille) return;
  QMetaObject::invokeMethod(
      this, [this, permille] { emit progressed(permille); }, Qt::QueuedConnection);
}

}  // namespace orvandel::ui
