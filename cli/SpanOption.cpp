/*
 * Turns --year, --from and --to into one half-open span in milliseconds. Define only stores the
 * texts; Span parses them, since the verb whose help an error names is known there. ParseWhen
 * returns a start and a length, so --from can use the start and --to the end of what was named. An
 * option not given leaves its side of the span open.
 */
#include "SpanOption.h"

#include <charconv>
#include <string_view>

#include "UsageError.h"
#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"

namespace orvandel::cli {
namespace {

// Quotes the whole text, not the part that failed. Being noreturn, it lets callers go on as if
// their check had passed.
[[noreturn]] void RefuseWhen(const std::string& option, std::string_view whole, const std::string& verb) {
  throw UsageError(option + " takes YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DDTHH:MM:SS, not '" +
                       std::string(whole) + "'",
                   HelpCommandOf(verb));
}

int ParseNumber(std::string_view text, std::string_view whole, const std::string& option, const std::string& verb) {
  int value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number has to fill its part to the end: "1x" stops from_chars early and is refused.
  if (text.empty() || error != std::errc{} || stop != text.data() + text.size()) RefuseWhen(option, whole, verb);
  return value;
}

// A local standard time given as YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DDTHH:MM:SS: its start in
// milliseconds since 1899-12-30, and the length of what it names (a day, a minute or a second).
struct NamedTime {
  std::int64_t start;
  std::int64_t length;
};

NamedTime ParseWhen(const std::string& text, const std::string& option, const std::string& verb) {
  const std::string_view whole(text);
  const auto part = [&](std::size_t at, std::size_t length) {
    // Checked before substr, which would quietly return a shorter part at the end of the text.
    if (whole.size() < at + length) RefuseWhen(option, whole, verb);
    return ParseNumber(whole.substr(at, length), whole, option, verb);
  };
  // The length is tested first, so that reading positions 4 and 7 stays within the text.
  if (whole.size() < 10 || whole[4] != '-' || whole[7] != '-') RefuseWhen(option, whole, verb);
  const int year = part(0, 4), month = part(5, 2), day = part(8, 2);
  // A day its month does not have is caught by the round trip: 30 February turned into a day
  // number and back comes out with another day of the month.
  if (month < 1 || month > 12 || day < 1 || day > 31 || DateOfDay(DayOfDate(year, month, day)).day != day)
    throw UsageError(option + ": there is no date '" + text + "'", HelpCommandOf(verb));
  NamedTime named{DayOfDate(year, month, day) * kMillisecondsPerDay, kMillisecondsPerDay};
  if (whole.size() == 10) return named;
  // Position 10 exists here, as a text of exactly 10 characters has already returned.
  if ((whole[10] != ' ' && whole[10] != 'T') || whole.size() < 16 || whole[13] != ':') RefuseWhen(option, whole, verb);
  const int hour = part(11, 2), minute = part(14, 2);
  int second = 0;
  named.length = kMillisecondsPerMinute;
  // Past 16 characters only the full 19 with seconds will do. What is named then shrinks from a
  // minute to one second.
  if (whole.size() > 16) {
    if (whole[16] != ':' || whole.size() != 19) RefuseWhen(option, whole, verb);
    second = part(17, 2);
    named.length = 1000;
  }
  if (hour > 23 || minute > 59 || second > 59)
    throw UsageError(option + ": there is no time of day '" + text + "'", HelpCommandOf(verb));
  // 06:30:00 gives 23,400 seconds, so 23,400,000 ms are added to the day's start.
  named.start += (hour * 3600 + minute * 60 + second) * std::int64_t{1000};
  return named;
}

// The calendar year of --year, as the rows' times can show it.
int ParseYear(const std::string& text, const std::string& verb) {
  int year = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, year);
  if (text.empty() || error != std::errc{} || stop != end || year < 1 || year > 9999)
    throw UsageError("--year takes a year from 1 to 9999, not '" + text + "'", HelpCommandOf(verb));
  return year;
}

}  // namespace

void SpanOption::Define(CLI::App& verb) {
  CLI::Option* year = verb.add_option("-y,--year", year_, "Only this calendar year")->option_text("YEAR");
  // excludes() makes the parser refuse --year beside either end, so Span never has to choose
  // between them.
  verb.add_option("--from", from_, "Only records from this date or time on")->option_text("WHEN")->excludes(year);
  verb.add_option("--to", to_, "Only records up to this date or time, included")->option_text("WHEN")->excludes(year);
}

RecordSpan SpanOption::Span(const std::string& verb) const {
  RecordSpan span;
  if (!year_.empty()) {
    const int year = ParseYear(year_, verb);
    span.from = DayOfDate(year, 1, 1) * kMillisecondsPerDay;
    // The end is the first moment of the next year, which leaves leap years to DayOfDate.
    span.until = DayOfDate(year + 1, 1, 1) * kMillisecondsPerDay;
  }
  if (!from_.empty()) span.from = ParseWhen(from_, "--from", verb).start;
  if (!to_.empty()) {
    const NamedTime last = ParseWhen(to_, "--to", verb);
    // The end lies just past what was named: "2024-03-05" runs to midnight of 6 March, "2024-03-05
    // 12:30" to 12:31:00.
    span.until = last.start + last.length;
  }
  // Equal ends are an empty span: --from 2024-03-06 with --to 2024-03-05 meets at the same
  // midnight and is refused, while one date for both spans a day.
  if (span.from && span.until && *span.from >= *span.until)
    throw UsageError("--to is earlier than --from: the span ends before it starts", HelpCommandOf(verb));
  return span;
}

}  // namespace orvandel::cli
