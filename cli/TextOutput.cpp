#include "TextOutput.h"

#include <cstdio>
#include <iostream>

#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"
#include "Console.h"
#include "core/time/MinuteKey.h"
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
    // Compared as unsigned: where char is signed, the bytes of a UTF-8 letter are negative and
    // would pass for control characters.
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
  // The stream is recognised by its address, so a file or string stream gets -1 and its names stay
  // unescaped.
  const int fd = &stream == &std::cout ? 1 : &stream == &std::cerr ? 2 : -1;
  return fd >= 0 && IsTerminal(fd) ? EscapeControls(name) : std::string(name);
}

std::optional<std::size_t> TerminalLineWidth(int fd) {
  if (!IsTerminal(fd)) return std::nullopt;
  const std::size_t columns = TerminalColumns(fd);
  // Zero or one column gives no width, since 0 - 1 would wrap round to a huge size; 80 columns
  // give 79.
  return columns > 1 ? std::optional<std::size_t>(columns - 1) : std::nullopt;
}

}  // namespace orvandel::cli
