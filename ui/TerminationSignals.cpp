/*
 * Carries signals from an asynchronous handler into the Qt event loop through a pipe. The
 * constructor makes the pipe, hands its write end to the handler and only then installs the
 * handler. Each signal number travels as one byte, which wakes the notifier and is emitted by
 * ReadPending.
 */
#include "TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <system_error>

namespace orvandel::ui {
namespace {

// Written by the handler, so it must be a plain value it can reach.
volatile sig_atomic_t writeEnd = -1;

void OnSignal(int signalNumber) {
  // The write may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(signalNumber);
  // A full pipe already holds a request; losing this one changes nothing.
  [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  // Non-blocking ends keep the handler from stalling on a full pipe and let ReadPending's loop
  // stop at an empty one.
  if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe for termination signals");
  }
  writeEnd = pipe_[1];
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::ReadPending);

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &previous_[i]);
}

TerminationSignals::~TerminationSignals() {
  // The old handlers return first, so that no signal is written to a closed descriptor.
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
  writeEnd = -1;
  // The notifier goes before the descriptor it watches is closed.
  delete notifier_;
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void TerminationSignals::ReadPending() {
  unsigned char byte = 0;
  while (::read(pipe_[0], &byte, 1) == 1) emit received(byte);
}

}  // namespace orvandel::ui
