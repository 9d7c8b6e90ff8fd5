#include "TextOutput.h"

#include <cstdio>
#include <iostream>

#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"
#include "Console.h"
#include "core/time/MinuteKey.h"
#include "TerminalProgress.h"
#include "TimeBasis.h"

namespace orvandel::cli {
namespace {

// On Windows a backslash is a path's own separator, shown as it is; elsewhere it is escaped, so
// that an escape the program writes cannot be confused with one in the name.
#ifdef _WIN32
constexpr bool kBackslashSeparatesFolders = true;
#else
constexpr bool kBackslashSeparatesFolders = false;
#endif

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\\' && !kBackslashSeparatesFolders) {
      shown += "\\\\";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string Shown(std::ostream& stream, std::string_view name) {
  const int fd = &stream == &std::cout ? 1 : &stream == &std::cerr ? 2 : -1;
  return fd >= 0 && IsTerminal(fd) ? EscapeControls(name) : std::string(name);
}

std::optional<std::size_t> TerminalLineWidth(int fd) {
  if (!IsTerminal(fd)) return std::nullopt;
  const std::size_t columns = TerminalColumns(fd);
  return columns > 1 ? std::optional<std::size_t>(columns - 1) : std::nullopt;
}

std::string IsoDateTimeText(std::int64_t localMilliseconds, int minutesEast) {
  std::string text = DateTimeText(localMilliseconds);
  text[text.find(' ')] = 'T';
  return text + (minutesEast == 0 ? "Z" : UtcOffsetText(minutesEast));
}

std::string BytesText(std::int64_t bytes) {
  const std::string text = GroupedNumber(bytes) + (bytes == 1 ? " byte" : " bytes");
  return bytes < 1024 ? text : text + " (" + HumanBytes(static_cast<double>(bytes)) + ")";
}

std::int64_t UtcMilliseconds(std::int64_t localMilliseconds, int minutesEast) {
  return ClockUtcMilliseconds(localMilliseconds, minutesEast);
}

std::string DurationText(std::int64_t milliseconds) {
  const std::int64_t seconds = milliseconds / 1000;
  const auto part = [](std::int64_t count, const char* unit) {
    return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
  };
  if (seconds < 60) return part(seconds, "second");
  // To the minute, naming only the units that are not 0: "3 days 20 hours 40 minutes", "2 days 5 minutes".
  const std::int64_t parts[] = {seconds / 86400, seconds % 86400 / 3600, seconds % 3600 / 60};
  const char* units[] = {"day", "hour", "minute"};
  std::string text;
  for (std::size_t i = 0; i < 3; ++i) {
    if (parts[i] != 0) text += (text.empty() ? "" : " ") + part(parts[i], units[i]);
  }
  return text;
}

}  // namespace orvandel::cli
