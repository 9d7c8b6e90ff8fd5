#pragma once
// Runs the window's operations on BackgroundWork while the GUI thread goes on serving the window.
// Input to the window is held back meanwhile (its title bar stays live, so that closing it can
// ask first); after a moment a progress dialog shows, whose Cancel stops the run.

#include <windows.h>

#include <chrono>

#include "BackgroundWork.h"
#include "OperationRunner.h"

namespace orvandel::ui {

class Win32OperationRunner final : public OperationRunner {
 public:
  static constexpr std::chrono::milliseconds kDialogDelay{400};

  Win32OperationRunner();

  // The window whose input is held and that owns the progress dialog.
  void SetWindow(HWND window) { window_ = window; }

  void Run(const Work& work, OperationOptions options, const RunDescription& description) override;
  bool IsRunning() const override { return work_.IsRunning(); }
  void Cancel() override { work_.Cancel(); }
  // Cancels a run under way and returns once it has stopped (and removed its unfinished file),
  // for when the program may be ended as soon as the caller returns.
  void WaitUntilStopped() {
    work_.Cancel();
    work_.Wait();
  }

 private:
  void ServeUntilDone(HWND progressDialog);

  HWND window_ = nullptr;
  BackgroundWork work_;
};

}  // namespace orvandel::ui
