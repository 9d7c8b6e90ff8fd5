#pragma once
// What the user sees of a run while it lasts: a busy cursor, a window that takes no input, and,
// once the run has taken longer than a moment, a progress dialog whose Cancel stops it. A quick
// run ends before the dialog would show, so nothing flickers.

#include <QGuiApplication>
#include <QProgressDialog>
#include <QTimer>
#include <chrono>

#include "BackgroundRun.h"
#include "InputHold.h"
#include "OperationRunner.h"

namespace orvandel::ui {

// What runs, and under it the file it works on.
QString RunProgressText(const RunDescription& description);

class RunProgress {
 public:
  static constexpr std::chrono::milliseconds kDialogDelay{400};

  RunProgress(QWidget& window, BackgroundRun& run, const QString& text);
  ~RunProgress();
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

 private:
  InputHold hold_;
  QProgressDialog dialog_;
  QTimer delay_;
};

}  // namespace orvandel::ui
