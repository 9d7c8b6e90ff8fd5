// InterruptGuard on Windows: a console control handler notes the request, and the run sees it at
// its next cancellation check.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "Interruption.h"

namespace orvandel::cli {
namespace {

// The console handler runs on a thread of its own, so its state is process-wide.
std::atomic<bool> guarded{false};
std::atomic<int> heldSignal{0};  // SIGINT or SIGBREAK once one was asked for
std::atomic<bool> closing{false};

// Set while no guard is active: a console being closed need not wait.
HANDLE GuardEnded() {
  static const HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  return event;
}

// Windows gives a closing console's programs five seconds before it ends them.
constexpr DWORD kCloseWaitMilliseconds = 4500;

BOOL WINAPI OnConsoleEvent(DWORD event) { return HandleConsoleEvent(event); }

}  // namespace

int HandleConsoleEvent(unsigned long event) {
  if (!guarded) return FALSE;  // the usual course: the program ends
  switch (event) {
    case CTRL_C_EVENT:
      heldSignal = SIGINT;
      return TRUE;
    case CTRL_BREAK_EVENT:
      heldSignal = SIGBREAK;
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The system ends the program as soon as this returns: let the run stop and clean up first.
      closing = true;
      WaitForSingleObject(GuardEnded(), kCloseWaitMilliseconds);
      return FALSE;
    default:
      return FALSE;
  }
}

InterruptGuard::InterruptGuard() {
  heldSignal = 0;
  closing = false;
  ResetEvent(GuardEnded());
  guarded = true;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

InterruptGuard::~InterruptGuard() {
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  guarded = false;
  SetEvent(GuardEnded());
  if (const int signal = heldSignal.exchange(0); signal != 0 && !closing) std::raise(signal);
}

bool InterruptGuard::Requested() const { return heldSignal != 0 || closing; }

}  // namespace orvandel::cli
