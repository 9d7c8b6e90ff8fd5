#pragma once
// Runs the window's operations on BackgroundWork while the GUI thread goes on serving the window.
// Input to the window and to a dialog of its own above it is held back meanwhile (title bars stay
// live, so that closing the window can ask first); after a moment a progress dialog shows, over
// the dialog the run came from, whose Cancel stops the run.

#include <windows.h>

#include <chrono>

#include "BackgroundWork.h"
#include "OperationRunner.h"

namespace orvandel::ui {

class Win32OperationRunner final : public OperationRunner {
 public:
  static constexpr std::chrono::milliseconds kDialogDelay{400};

  Win32OperationRunner();

  // The window whose input is held and that owns the progress dialog (or its modal dialog does).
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
