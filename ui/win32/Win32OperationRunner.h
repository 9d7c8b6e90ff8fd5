#pragma once
// Runs the window's operations on a thread of their own while the GUI thread goes on serving the
// window. Input to the window is held back meanwhile (its title bar stays live, so that closing
// it can ask first); after a moment a progress dialog shows, whose Cancel stops the run.

#include <windows.h>

#include <atomic>
#include <chrono>

#include "OperationRunner.h"

namespace orvandel::ui {

class Win32OperationRunner final : public OperationRunner {
 public:
  static constexpr std::chrono::milliseconds kDialogDelay{400};

  // The window whose input is held and that owns the progress dialog.
  void SetWindow(HWND window) { window_ = window; }

  void Run(const Work& work, OperationOptions options, const std::string& output) override;
  bool IsRunning() const override { return running_; }
  void Cancel() override { cancelRequested_ = true; }

 private:
  void ServeUntilDone(const std::atomic<bool>& done, HWND progressDialog);

  HWND window_ = nullptr;
  bool running_ = false;
  std::atomic<bool> cancelRequested_{false};
  std::atomic<int> permille_{0};
};

}  // namespace orvandel::ui
