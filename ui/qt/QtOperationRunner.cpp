/*
 * Runs each piece of work on one reused BackgroundRun, with a RunProgress that lives exactly as
 * long as the Run call.
 */
#include "QtOperationRunner.h"

#include "RunProgress.h"

namespace orvandel::ui {

QtOperationRunner::QtOperationRunner(QWidget& window) : window_(window), run_(new BackgroundRun(&window)) {}

void QtOperationRunner::Run(const Work& work, OperationOptions options, const RunDescription& description) {
  const RunProgress progress(window_, *run_, RunProgressText(description));
  run_->Run(work, std::move(options));
}

}  // namespace orvandel::ui
