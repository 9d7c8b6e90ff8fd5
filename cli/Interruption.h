#pragma once
// Ctrl-C, a hang-up or a polite kill while an output is being written: the request is held back
// and seen between two blocks, so the operation can stop, remove its unfinished file and leave the
// old output as it was before the program ends.

#include <signal.h>

#include <chrono>
#include <stdexcept>

namespace orvandel::cli {

class Interrupted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Holds back SIGINT, SIGTERM and SIGHUP for its lifetime. When it ends, a signal held back takes
// its normal course and ends the program, with the status a shell expects of it.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // Throws Interrupted once a stop was asked for. Cheap enough for every block: it asks the
  // kernel at most every few milliseconds.
  void ThrowIfRequested();

 private:
  static constexpr std::chrono::milliseconds kPollInterval{20};

  sigset_t held_{};
  sigset_t previous_{};
  std::chrono::steady_clock::time_point polledAt_{};
};

}  // namespace orvandel::cli
