#pragma once
// The pass behind a source's summary line, on a thread of its own so that the window answers
// while it reads: one at a time per source, a newer choice abandoning the older pass, whose end
// is then never shown. Toolkit-free: the window gives `wake` (BackgroundWork's), and on each wake
// asks Take() whether the line is ready.

#include <optional>
#include <string>

#include "BackgroundWork.h"
#include "core/files/FileSystem.h"

namespace orvandel::ui {

class SummaryPass {
 public:
  explicit SummaryPass(BackgroundWork::Wake wake) : work_(std::move(wake)) {}
  SummaryPass(const SummaryPass&) = delete;
  SummaryPass& operator=(const SummaryPass&) = delete;

  // Reads `path` (UTF-8) through `fileSystem` (the machine's own when empty), abandoning the pass
  // under way.
  void Start(const std::string& path, FileSystem* fileSystem);
  // Abandons the pass under way, waiting the moment it takes to stop.
  void Stop();
  // The line (SourceSummaryLine of the whole file), once, when the pass has ended; nothing while
  // it runs, after Stop, or for a file that is no history file. A file that fails part-way says
  // why instead.
  std::optional<std::string> Take();
  bool IsRunning() const { return work_.IsRunning(); }

 private:
  std::string line_;  // written by the worker, read only once it has finished
  BackgroundWork work_;  // last: its end waits for the worker before line_ is gone
};

}  // namespace orvandel::ui
