#include "SummaryPass.h"

#include "SourceSummaryLine.h"
#include "core/Errors.h"

namespace orvandel::ui {

void SummaryPass::Start(const std::string& path, FileSystem* fileSystem) {
  Stop();
  line_.clear();
  work_.Start([this, path, fileSystem](const OperationOptions& options) {
    line_ = ReadSourceSummaryLine(path, fileSystem, options);
  }, {});
}

void SummaryPass::Stop() {
  if (!work_.IsRunning()) return;
  work_.Cancel();
  try {
    work_.Join();
  } catch (const std::exception&) {
    // Abandoned: its end, cancelled or not, concerns a file the window no longer shows.
  }
}

std::optional<std::string> SummaryPass::Take() {
  if (!work_.IsRunning() || !work_.Finished()) return std::nullopt;  // a wake of news, or one already seen
  try {
    work_.Join();
  } catch (const HistoryError& error) {
    return std::string(error.what());
  }
  if (line_.empty()) return std::nullopt;
  return line_;
}

}  // namespace orvandel::ui
