#pragma once
// One file operation on a thread of its own, so that the window goes on painting and answering
// while it works. The caller still waits for the end (in a local event loop on the GUI thread),
// so a command's steps keep their order. Progress and the end arrive as queued signals.

#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "OperationOptions.h"

namespace orvandel::ui {

class BackgroundRun : public QObject {
  Q_OBJECT

 public:
  using Work = std::function<void(const OperationOptions& options)>;

  explicit BackgroundRun(QObject* parent = nullptr);
  // A run still going is cancelled and waited for: the thread never outlives what it uses.
  ~BackgroundRun() override;
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  // Runs `work` with `options`, its progress and cancellation check wired to this object, and
  // serves the GUI thread's events until it ends. Rethrows whatever the work threw.
  void Run(const Work& work, OperationOptions options);
  bool IsRunning() const { return running_; }
  // The run stops at its next check (the core checks once per block and before replacing).
  void Cancel() { cancelRequested_ = true; }
  bool CancelRequested() const { return cancelRequested_; }

 signals:
  // The share of the sources read, in thousandths; sent only when it changes.
  void progressed(int permille);
  void finished();

 private:
  void ReportProgress(std::int64_t done, std::int64_t total);

  std::atomic<bool> cancelRequested_{false};
  std::atomic<int> lastPermille_{-1};
  bool running_ = false;
  std::exception_ptr failure_;
  std::thread worker_;
};

}  // namespace orvandel::ui
