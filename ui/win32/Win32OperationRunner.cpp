#include "Win32OperationRunner.h"

#include <commctrl.h>

#include "ModalOwner.h"
#include "ProgressDialog.h"

namespace orvandel::ui {
namespace {

constexpr UINT_PTR kDelayTimer = 1;

// Input meant for any of our windows but the progress dialog while a run lasts: the window and
// a dialog the run was started from (the details) alike. The frame's own (title bar, close box)
// is not input of this kind.
bool IsHeldInput(const MSG& message, HWND progressDialog) {
  const bool input = (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
                     (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST);
  return input && message.hwnd != progressDialog && !IsChild(progressDialog, message.hwnd);
}

}  // namespace

// The worker's news wakes the loop below with a message that does nothing itself.
Win32OperationRunner::Win32OperationRunner() : work_([this] { PostMessageW(window_, WM_NULL, 0, 0); }) {}

void Win32OperationRunner::Run(const Work& work, OperationOptions options, const RunDescription& description) {
  // Over the dialog the run was started from, if any, so that closing it gives that one back.
  const ProgressDialog progress(ModalTop(window_), description, [this] { Cancel(); });
  SetTimer(progress.Handle(), kDelayTimer, static_cast<UINT>(kDialogDelay.count()), nullptr);
  const HCURSOR previousCursor = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
  work_.Start(work, std::move(options));
  ServeUntilDone(progress.Handle());
  SetCursor(previousCursor);
  work_.Join();
}

// A message loop of its own until the run ends. A quit of the program meanwhile stops the run as
// if cancelled, and is passed on once it has ended.
void Win32OperationRunner::ServeUntilDone(HWND progressDialog) {
  bool quit = false;
  int quitCode = 0;
  while (!work_.Finished()) {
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
        if (!work_.CancelRequested()) ShowWindow(progressDialog, SW_SHOWNORMAL);
        continue;
      }
      if (IsHeldInput(message, progressDialog)) continue;
      if (IsDialogMessageW(progressDialog, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    ShowProgress(progressDialog, work_.Permille());
  }
  if (quit) PostQuitMessage(quitCode);
}

}  // namespace orvandel::ui
