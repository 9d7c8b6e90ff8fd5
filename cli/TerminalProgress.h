#pragma once
// The line on the terminal that tells how a run is going: share done, bytes done of total, rate and
// time left, then "writing to disk" while the new file is synced and moved into place. It is drawn
// on stderr only when that is a terminal, and it is erased before the command prints anything.

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/OperationOptions.h"

namespace orvandel::cli {

// The text shown during a run, no wider than `columns` (the parts that matter least go first).
std::string ProgressLine(std::int64_t bytesDone, std::int64_t bytesTotal,
                         std::chrono::duration<double> elapsed, std::size_t columns);

// One per run. Everything it draws stays on one line of the terminal and never wraps.
class TerminalProgress {
 public:
  // Draws nothing at all unless wanted and `fd` is a terminal.
  explicit TerminalProgress(bool wanted, int fd = STDERR_FILENO);
  ~TerminalProgress() { Clear(); }
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // Makes the operation report its progress and its last phase here; leaves it alone when
  // nothing is drawn, so that the run does not pay for reports nobody sees.
  void Attach(OperationOptions& options);

  // Redrawn at most ten times a second, the first time a tenth of a second into the run: a quick
  // run shows no percentage, and a long one spends next to nothing on drawing.
  void Update(std::int64_t bytesDone, std::int64_t bytesTotal);
  // Every record is written and the file is being made durable: shown at once, since that phase
  // can take seconds on a slow disk however short the run was.
  void Saving();
  // Erases the line. Call it before printing anything, so that nothing shares the line.
  void Clear();

 private:
  void Draw(std::string_view line, std::size_t columns);
  void Write(std::string_view bytes) const;
  std::size_t Columns() const;

  static constexpr std::chrono::milliseconds kInterval{100};

  int fd_;
  bool enabled_;
  bool saving_ = false;
  std::size_t drawnWidth_ = 0;  // 0: nothing on the line
  std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point drawnAt_ = startedAt_;
};

}  // namespace orvandel::cli
