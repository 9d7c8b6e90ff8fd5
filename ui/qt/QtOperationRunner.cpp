#include "QtOperationRunner.h"

#include <QApplication>

#include "RunProgress.h"

namespace orvandel::ui {
namespace {

// The window a run is started from: a dialog open over the window (the details), else the window.
// Its input is held and the progress shows over it, where Cancel can be reached.
QWidget& StartedFrom(QWidget& window) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal->isVisible() ? *modal : window;
}

}  // namespace

QtOperationRunner::QtOperationRunner(QWidget& window) : window_(window), run_(new BackgroundRun(&window)) {}

void QtOperationRunner::Run(const Work& work, OperationOptions options, const RunDescription& description) {
  const RunProgress progress(StartedFrom(window_), *run_, RunProgressText(description));
  run_->Run(work, std::move(options));
}

}  // namespace orvandel::ui
