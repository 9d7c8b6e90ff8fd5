/*
 * Turns the dates and shifts typed on the command line into half-open ranges of milliseconds.
 * ParseShift cuts its text into two moments and a signed number of minutes, has ParseMoment read
 * both moments, and joins the start of the first to the end of the second. Text that does not fit
 * gives an empty result, and the caller has to report it.
 */
#include "TimeSpanText.h"

#include <charconv>
#include <regex>

#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"

namespace orvandel::cli {
namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::int64_t kMillisecondsPerHour = 60 * kMillisecondsPerMinute;
// Shifts up to a century each way: enough for any wrong clock, small enough never to overflow.
constexpr std::int64_t kLargestShiftMinutes = std::int64_t{100} * 366 * 1440;

bool IsRealDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  const std::int64_t first = DayOfDate(year, month, 1);
  // The month's length is the distance between two firsts, which takes care of leap years: 29 for
  // February 2024. December has to look to January of the next year.
  const std::int64_t next = month == 12 ? DayOfDate(year + 1, 1, 1) : DayOfDate(year, month + 1, 1);
  return day <= next - first;
}

}  // namespace

std::optional<NamedMoment> ParseMoment(const std::string& text) {
  static const std::regex kPattern(R"((\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2}))?)?)");
  std::smatch match;
  if (!std::regex_match(text, match, kPattern)) return std::nullopt;
  const int year = std::stoi(match[1]);
  const int month = std::stoi(match[2]);
  const int day = std::stoi(match[3]);
  if (!IsRealDate(year, month, day)) return std::nullopt;
  NamedMoment moment;
  moment.firstMilliseconds = DayOfDate(year, month, day) * kMillisecondsPerDay;
  std::int64_t length = kMillisecondsPerDay;
  if (match[4].matched) {
    const int hour = std::stoi(match[4]);
    const int minute = std::stoi(match[5]);
    const int second = match[6].matched ? std::stoi(match[6]) : 0;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    moment.firstMilliseconds +=
        hour * kMillisecondsPerHour + minute * kMillisecondsPerMinute + second * kMillisecondsPerSecond;
    // The last part named sets the length: "14:30" starts 52,200,000 ms into the day and ends
    // 60,000 ms later, while "14:30:00" ends after 1,000.
    length = match[6].matched ? kMillisecondsPerSecond : kMillisecondsPerMinute;
  }
  moment.endMilliseconds = moment.firstMilliseconds + length;
  return moment;
}

std::optional<TimeShift> ParseShift(const std::string& text) {
  const std::size_t dots = text.find("..");
  const std::size_t equals = text.rfind('=');
  // An equals sign after the dots stands at least two places on, so the length taken for TO below
  // cannot wrap around.
  if (dots == std::string::npos || equals == std::string::npos || equals < dots) return std::nullopt;
  const std::optional<NamedMoment> from = ParseMoment(text.substr(0, dots));
  const std::optional<NamedMoment> to = ParseMoment(text.substr(dots + 2, equals - dots - 2));
  const std::string minutesText = text.substr(equals + 1);
  if (!from || !to || minutesText.size() < 2 || (minutesText[0] != '+' && minutesText[0] != '-'))
    return std::nullopt;
  std::int64_t minutes = 0;
  const char* end = minutesText.data() + minutesText.size();
  const auto [stop, error] = std::from_chars(minutesText.data() + 1, end, minutes);
  // Digits too many for 64 bits set `error`; trailing characters, as in "+60x", leave `stop` short
  // of `end`.
  if (error != std::errc{} || stop != end || minutes > kLargestShiftMinutes) return std::nullopt;
  // Compares the end of TO, so the same day twice is a valid span of one day.
  if (to->endMilliseconds <= from->firstMilliseconds) return std::nullopt;
  return TimeShift{from->firstMilliseconds, to->endMilliseconds, minutesText[0] == '-' ? -minutes : minutes};
}

}  // namespace orvandel::cli
