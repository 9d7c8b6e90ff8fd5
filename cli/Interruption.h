#pragma once
// Ctrl-C, a hang-up or a polite kill while an output is being written: the request is held back
// and seen between two blocks, so the operation can stop, remove its unfinished file and leave the
// old output as it was before the program ends.

#ifndef _WIN32
#include <signal.h>
#endif

namespace orvandel::cli {

// Holds back SIGINT, SIGTERM and SIGHUP for its lifetime. When it ends, a signal held back takes
// its normal course and ends the program, with the status a shell expects of it.
// On Windows the same for Ctrl-C and Ctrl-Break (raised as SIGINT and SIGBREAK when the guard
// ends) and for closing the console, which ends the program once the guard has ended.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // Whether a stop was asked for: one system call, cheap next to a block of reading.
  bool Requested() const;

#ifndef _WIN32
 private:
  sigset_t held_{};
  sigset_t previous_{};
#endif
};

#ifdef _WIN32
// What the system hands a console program's handler when Ctrl-C, Ctrl-Break or a close of the
// console arrives (CTRL_C_EVENT...), for the tests to play the system's part.
int HandleConsoleEvent(unsigned long event);
#endif

}  // namespace orvandel::cli
