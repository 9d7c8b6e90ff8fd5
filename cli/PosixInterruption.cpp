#include "Interruption.h"

#include <pthread.h>

#include <initializer_list>

namespace orvandel::cli {

InterruptGuard::InterruptGuard() {
  sigemptyset(&held_);
  // A signal the program was started to ignore (nohup, a background job) asks for nothing.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) sigaddset(&held_, signal);
  }
  pthread_sigmask(SIG_BLOCK, &held_, &previous_);
}

InterruptGuard::~InterruptGuard() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

bool InterruptGuard::Requested() const {
  sigset_t pending;
  sigpending(&pending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (sigismember(&held_, signal) == 1 && sigismember(&pending, signal) == 1 &&
        sigismember(&previous_, signal) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace orvandel::cli
