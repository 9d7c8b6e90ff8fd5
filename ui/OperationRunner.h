#pragma once
// How a front end runs a file operation: off the GUI thread, with a progress dialog whose Cancel
// stops it, while the window goes on painting. The call returns only when the run has ended, so
// a command's steps keep their order.

#include <functional>
#include <string>

#include "core/files/OperationOptions.h"

namespace orvandel::ui {

// What the progress dialog says of a run: what it does ("Extracting 2024...") and to which file.
struct RunDescription {
  std::string action;
  std::string file;
};

class OperationRunner {
 public:
  using Work = std::function<void(const OperationOptions& options)>;

  virtual ~OperationRunner() = default;
  // Runs `work` with `options`, its progress and cancellation check wired to the dialog that
  // shows `description`. Rethrows whatever the work threw.
  virtual void Run(const Work& work, OperationOptions options, const RunDescription& description) = 0;
  virtual bool IsRunning() const = 0;
  // The run stops at its next check.
  virtual void Cancel() = 0;
};

}  // namespace orvandel::ui
