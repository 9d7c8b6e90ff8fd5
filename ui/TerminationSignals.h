#pragma once
// SIGTERM, SIGHUP and SIGINT (a logout, a kill, Ctrl-C in the terminal) delivered as a Qt signal
// on the GUI thread, where the window can stop a run cleanly before it quits. The handler only
// writes a byte into a pipe; the event loop reads it.

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

namespace orvandel::ui {

class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  // Takes over the three signals; only one such object may exist at a time.
  explicit TerminationSignals(QObject* parent = nullptr);
  // Gives the signals back to the handlers they had before.
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

 signals:
  void received(int signalNumber);

 private:
  void ReadPending();

  std::array<int, 2> pipe_{-1, -1};  // read end, write end
  QSocketNotifier* notifier_ = nullptr;
  std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace orvandel::ui
