#pragma once
// BackgroundWork on Qt: its news reaches the GUI thread as queued signals, and the caller waits
// for the end in a local event loop, so that a command's steps keep their order while the window
// goes on painting and answering.

#include <QObject>

#include "BackgroundWork.h"

namespace orvandel::ui {

class BackgroundRun : public QObject {
  Q_OBJECT

 public:
  using Work = BackgroundWork::Work;

  explicit BackgroundRun(QObject* parent = nullptr);

  // Runs `work` with `options` and serves the GUI thread's events until it ends. Rethrows
  // whatever the work threw.
  void Run(const Work& work, OperationOptions options);
  bool IsRunning() const { return work_.IsRunning(); }
  void Cancel() { work_.Cancel(); }
  bool CancelRequested() const { return work_.CancelRequested(); }

 signals:
  // The share of the sources read, in thousandths; sent only when it changes.
  void progressed(int permille);
  void finished();

 private:
  void ShowNews();

  BackgroundWork work_;
};

}  // namespace orvandel::ui
