#pragma once
// Ctrl-C, a hang-up or a polite kill while an output is being written: the request is held back
// and seen between two blocks, so the operation can stop, remove its unfinished file and leave the
// old output as it was before the program ends.

#include <signal.h>

namespace orvandel::cli {

// Holds back SIGINT, SIGTERM and SIGHUP for its lifetime. When it ends, a signal held back takes
// its normal course and ends the program, with the status a shell expects of it.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // Whether a stop was asked for: one system call, cheap next to a block of reading.
  bool Requested() const;

 private:
  sigset_t held_{};
  sigset_t previous_{};
};

}  // namespace orvandel::cli
