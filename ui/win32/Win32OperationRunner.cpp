#include "Win32OperationRunner.h"

#include <commctrl.h>

#include <exception>
#include <thread>

#include "ProgressDialog.h"

namespace orvandel::ui {
namespace {

constexpr UINT_PTR kDelayTimer = 1;

// Input meant for the window or its controls while a run lasts; the frame's own (title bar,
// close box) is not input of this kind.
bool IsHeldInput(const MSG& message, HWND window) {
  const bool input = (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
                     (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST);
  return input && (message.hwnd == window || IsChild(window, message.hwnd));
}

}  // namespace

void Win32OperationRunner::Run(const Work& work, OperationOptions options, const std::string& output) {
  cancelRequested_ = false;
  permille_ = 0;
  options.cancelled = [this] { return cancelRequested_.load(); };
  options.progress = [this](std::int64_t done, std::int64_t total) {
    const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
    if (permille_.exchange(permille) != permille) PostMessageW(window_, WM_NULL, 0, 0);  // wakes the loop
  };

  const ProgressDialog progress(window_, output, [this] { Cancel(); });
  SetTimer(progress.Handle(), kDelayTimer, static_cast<UINT>(kDialogDelay.count()), nullptr);
  const HCURSOR previousCursor = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
  std::atomic<bool> done{false};
  std::exception_ptr failure;
  running_ = true;
  std::thread worker([&, work, options] {
    try {
      work(options);
    } catch (...) {
      failure = std::current_exception();
    }
    done = true;
    PostMessageW(window_, WM_NULL, 0, 0);
  });
  ServeUntilDone(done, progress.Handle());
  worker.join();
  running_ = false;
  SetCursor(previousCursor);
  if (failure) std::rethrow_exception(failure);
}

// A message loop of its own until the run ends. A quit of the program meanwhile stops the run as
// if cancelled, and is passed on once it has ended.
void Win32OperationRunner::ServeUntilDone(const std::atomic<bool>& done, HWND progressDialog) {
  bool quit = false;
  int quitCode = 0;
  while (!done) {
    MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = true;
        quitCode = static_cast<int>(message.wParam);
        Cancel();
        continue;
      }
      if (message.message == WM_TIMER && message.hwnd == progressDialog && message.wParam == kDelayTimer) {
        KillTimer(progressDialog, kDelayTimer);
        if (!cancelRequested_) ShowWindow(progressDialog, SW_SHOWNORMAL);
        continue;
      }
      if (IsHeldInput(message, window_)) continue;
      if (IsDialogMessageW(progressDialog, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    ShowProgress(progressDialog, permille_);
  }
  if (quit) PostQuitMessage(quitCode);
}

}  // namespace orvandel::ui
