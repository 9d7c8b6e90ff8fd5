#include "BackgroundWork.h"

#include <utility>

namespace orvandel::ui {

BackgroundWork::BackgroundWork(Wake wake) : wake_(std::move(wake)) {}

BackgroundWork::~BackgroundWork() {
  cancelRequested_ = true;
  if (worker_.joinable()) worker_.join();
}

void BackgroundWork::Start(Work work, OperationOptions options) {
  if (worker_.joinable()) worker_.join();  // a run nobody joined has ended its use of this object
  cancelRequested_ = false;
  finished_ = false;
  permille_ = 0;
  failure_ = nullptr;
  options.cancelled = [this] { return cancelRequested_.load(); };
  options.progress = [this](std::int64_t done, std::int64_t total) { ReportProgress(done, total); };
  running_ = true;
  worker_ = std::thread([this, work = std::move(work), options = std::move(options)] {
    try {
      work(options);
    } catch (...) {
      failure_ = std::current_exception();
    }
    finished_ = true;  // after failure_: the GUI thread reads it once this is seen
    wake_();
  });
}

void BackgroundWork::Wait() {
  if (worker_.joinable()) worker_.join();
}

void BackgroundWork::Join() {
  if (worker_.joinable()) worker_.join();
  running_ = false;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

// Only a change of a thousandth wakes the window: a block a millisecond would otherwise flood it.
void BackgroundWork::ReportProgress(std::int64_t done, std::int64_t total) {
  const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
  if (permille_.exchange(permille) != permille) wake_();
}

}  // namespace orvandel::ui
