#pragma once
// How file names and times appear in what the command line prints.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/words/ByteSize.h"
#include "core/words/DateTimeText.h"
#include "core/words/DurationText.h"
#include "core/words/GroupedNumber.h"

namespace orvandel::cli {

// Control characters as C escapes (\n, \t, \x1b), so that a file name cannot move the cursor,
// clear the screen or fake a line of output. Backslashes are doubled so the text stays readable.
std::string EscapeControls(std::string_view text);

// The name as the stream shows it: escaped where the stream is a terminal, as it is otherwise
// (a script reading the output gets the bytes of the name).
std::string Shown(std::ostream& stream, std::string_view name);

// The widest line a terminal at `fd` shows without wrapping (its columns less one, as the progress
// line keeps free); nothing when `fd` is no terminal.
std::optional<std::size_t> TerminalLineWidth(int fd);

// "yyyy-mm-dd hh:nn:ss", written once for every front end.
using orvandel::DateTimeText;
// The same as ISO 8601 with its offset, "2024-01-01T00:00:00+01:00" ("...Z" at offset 0).
using orvandel::IsoDateTimeText;
// A count with its thousands grouped, "11,100,000", for people (never in JSON or CSV).
using orvandel::GroupedNumber;
// A size in bytes, grouped, with binary units beside it from 1 KiB on: "399,507,456 bytes (381 MiB)".
using orvandel::BytesText;
// "3 days 20 hours 40 minutes", "45 minutes", "12 seconds": to the minute once a minute is reached.
using orvandel::DurationText;

}  // namespace orvandel::cli
