/*
 * Keeps one line of progress up to date on a terminal by returning to its start and writing over
 * it. Attach hooks the object into an operation's callbacks: Update redraws at most once per
 * kInterval, and Saving then puts up a fixed text that later updates leave alone. Draw and Clear
 * share drawnWidth_, the widest line since the last Clear, to know how much old text to blank out.
 */
#include "TerminalProgress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "Console.h"
#include "core/words/ByteSize.h"

namespace orvandel::cli {
namespace {

constexpr std::string_view kSavingText = "writing to disk";
constexpr std::size_t kFallbackColumns = 80;

// The result must stay within 63 characters: snprintf returns the full length even when it cuts
// the text short.
std::string Format(const char* format, auto... values) {
  std::array<char, 64> text{};
  const int length = std::snprintf(text.data(), text.size(), format, values...);
  return std::string(text.data(), static_cast<std::size_t>(std::max(length, 0)));
}

// "0:06", "12:34", "1:02:03".
std::string Duration(double seconds) {
  // Rounded before it is split, so that 59.6 seconds become "1:00" and not "0:60".
  const auto whole = static_cast<long long>(std::llround(seconds));
  if (whole < 3600) return Format("%lld:%02lld", whole / 60, whole % 60);
  return Format("%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
}

}  // namespace

std::string ProgressLine(std::int64_t bytesDone, std::int64_t bytesTotal,
                         std::chrono::duration<double> elapsed, std::size_t columns) {
  // Division rounds down, so 100% shows only once all is done; an empty total counts as done.
  const int percent = bytesTotal > 0 ? static_cast<int>(bytesDone * 100 / bytesTotal) : 100;
  const std::string share = Format("%3d%%", percent);
  const std::string bytes = "  " + BinarySize(static_cast<double>(bytesDone)) + " of " +
                            BinarySize(static_cast<double>(bytesTotal));
  std::string rate, left;
  // The time left assumes the average speed so far: 100 of 300 bytes in 2 seconds is 50 a second,
  // so 200 / 50 = 4 gives "0:04 left".
  if (bytesDone > 0 && elapsed.count() > 0) {
    const double perSecond = static_cast<double>(bytesDone) / elapsed.count();
    rate = "  " + BinarySize(perSecond) + "/s";
    left = "  " + Duration(static_cast<double>(bytesTotal - bytesDone) / perSecond) + " left";
  }
  // The widest that fits, dropping the rate first, then the time left, then the bytes.
  for (const std::string& line : {share + bytes + rate + left, share + bytes + left, share + bytes}) {
    if (line.size() <= columns) return line;
  }
  return share.substr(0, columns);
}

TerminalProgress::TerminalProgress(bool wanted, int fd) : fd_(fd), enabled_(wanted && IsTerminal(fd)) {}

// The callbacks capture `this`, so the object must stay in place and outlive the operation.
void TerminalProgress::Attach(OperationOptions& options) {
  if (!enabled_) return;
  options.progress = [this](std::int64_t done, std::int64_t total) { Update(done, total); };
  options.saving = [this] { Saving(); };
}

void TerminalProgress::Update(std::int64_t bytesDone, std::int64_t bytesTotal) {
  if (!enabled_ || saving_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - drawnAt_ < kInterval) return;
  drawnAt_ = now;
  const std::size_t columns = Columns();
  Draw(ProgressLine(bytesDone, bytesTotal, now - startedAt_, columns), columns);
}

void TerminalProgress::Saving() {
  if (!enabled_) return;
  saving_ = true;
  const std::size_t columns = Columns();
  Draw(kSavingText.substr(0, columns), columns);
}

void TerminalProgress::Clear() {
  if (drawnWidth_ == 0) return;
  // Capped at the present width, as the terminal may have been narrowed since the line was drawn
  // and extra spaces would wrap.
  Write("\r" + std::string(std::min(drawnWidth_, Columns()), ' ') + "\r");
  drawnWidth_ = 0;
}

// Spaces rather than an erase sequence, so that any terminal shows it right.
void TerminalProgress::Draw(std::string_view line, std::size_t columns) {
  std::string text = "\r";
  text += line;
  // A line of 50 after one of 60 gets 10 spaces, which cover the old tail.
  const std::size_t erase = std::min(drawnWidth_, columns);
  if (line.size() < erase) text.append(erase - line.size(), ' ');
  Write(text);
  drawnWidth_ = std::max(drawnWidth_, line.size());
}

// What does not reach the terminal only costs the user a view of the progress, never the run.
void TerminalProgress::Write(std::string_view bytes) const { WriteToTerminal(fd_, bytes); }

// One column is left free: a character in the last one makes some terminals wrap at once.
std::size_t TerminalProgress::Columns() const {
  const std::size_t columns = TerminalColumns(fd_);
  return (columns > 0 ? columns : kFallbackColumns) - 1;
}

}  // namespace orvandel::cli
