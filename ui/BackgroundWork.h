#pragma once
// One piece of work on a thread of its own, so that a window goes on painting and answering while
// it runs: the thread, its cancel flag, its progress reduced to the thousandths that changed, and
// the hand-back of its end (whatever it threw) to the thread that started it. Toolkit-free: a
// window gives `wake`, which brings its GUI thread back to look (a posted message, a queued call),
// and serves its own events until Finished(), then calls Join().

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "core/files/OperationOptions.h"

namespace orvandel::ui {

class BackgroundWork {
 public:
  using Work = std::function<void(const OperationOptions& options)>;
  // Called on the worker thread when there is news: the share done changed, or the work ended.
  using Wake = std::function<void()>;

  explicit BackgroundWork(Wake wake);
  // Work still going is cancelled and waited for: the thread never outlives what it uses.
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Starts `work` with `options`, its progress and cancellation check wired to this object.
  void Start(Work work, OperationOptions options);
  // The work has returned or thrown; Join() will not wait.
  bool Finished() const { return finished_; }
  // Waits for the work's end and rethrows whatever it threw.
  void Join();
  // Waits for the work's end only; Join() still hands back what it threw.
  void Wait();
  bool IsRunning() const { return running_; }

  // The work stops at its next check (the core checks once per block and before replacing).
  void Cancel() { cancelRequested_ = true; }
  bool CancelRequested() const { return cancelRequested_; }
  // The share of the sources read, in thousandths.
  int Permille() const { return permille_; }

 private:
  void ReportProgress(std::int64_t done, std::int64_t total);

  Wake wake_;
  std::atomic<bool> cancelRequested_{false};
  std::atomic<bool> finished_{false};
  std::atomic<int> permille_{0};
  bool running_ = false;
  std::exception_ptr failure_;
  std::thread worker_;
};

}  // namespace orvandel::ui
