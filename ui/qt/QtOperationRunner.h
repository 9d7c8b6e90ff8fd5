#pragma once
// Runs the window's operations on a BackgroundRun, with the window held and RunProgress shown.

#include "BackgroundRun.h"
#include "OperationRunner.h"

class QWidget;

namespace orvandel::ui {

class QtOperationRunner final : public OperationRunner {
 public:
  explicit QtOperationRunner(QWidget& window);

  void Run(const Work& work, OperationOptions options, const RunDescription& description) override;
  bool IsRunning() const override { return run_->IsRunning(); }
  void Cancel() override { run_->Cancel(); }

 private:
  QWidget& window_;
  BackgroundRun* run_;  // owned by the window, so that it goes before the window's children
};

}  // namespace orvandel::ui
